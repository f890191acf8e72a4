/*
 * Numbers of the TrueType module's strings, passed to its text loader.
 */
#pragma once

#define IDS_CLASS_NAME 1
#define IDS_CATEGORY 2
#define IDS_LIB_DESCRIPTION 3
