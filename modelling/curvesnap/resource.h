/*
 * Numbers the string resources that the module loads by id.
 */
#pragma once

#define IDS_PERPENDICULAR 6
#define IDS_TANGENT 7
#define IDS_LIB_DESCRIPTION 8
