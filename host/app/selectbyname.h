// The host's select-by-name dialog: its template and the id of its list of nodes.
#pragma once

#define IDD_SELECT_BY_NAME 1
#define IDC_NODE_LIST 1000
