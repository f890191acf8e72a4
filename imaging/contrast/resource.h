/*
 * Ids of the strings, dialogs and controls in the module's resources.
 */
#pragma once

#define IDS_CLASS_NAME 1
#define IDS_CATEGORY 2
#define IDS_LIBDESCRIPTION 3

#define IDD_ABOUT 101
#define IDD_CONTROL 102
#define IDC_AUTHOR 1101
#define IDC_NOTICE 1102
