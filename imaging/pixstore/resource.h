/*
 * Number of the string that LibDescription loads through LoadResText.
 */
#pragma once

#define IDS_LIBDESCRIPTION 1
