/*
 * Numeric ids by which the code finds its string and bitmap resources.
 */
#pragma once

#define IDS_VERTEX 5
#define IDS_ENDPOINT 6
#define IDS_EDGE 7
#define IDS_MIDPOINT 8
#define IDS_FACE 9
#define IDS_CENTER_FACE 10
#define IDS_LIB_DESCRIPTION 11
#define IDB_STRIP 111
#define IDB_STRIP_MASK 112
