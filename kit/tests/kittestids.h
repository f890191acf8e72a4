// The resources of the kit's test program.
#pragma once

#define IDS_NAME 1
#define IDS_CATEGORY 2
#define IDS_DESCRIPTION 3

#define IDD_ABOUT 201
#define IDD_CONTROL 202
#define IDC_AUTHOR 1101
#define IDC_NOTICE 1102
