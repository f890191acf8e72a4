// The bookmark picker: the modal "Bookmarks" dialog over the list kept in virivo.ini in the host's
// plug-in configuration folder, where the user adds, deletes and imports bookmarks and chooses one.
//
// Choices:
// - Every pick starts from the file, and only a confirmed pick writes the list back.
// - The list view's row i is always entry i of the list: rows are appended and deleted together
//   with their entries, so a row never stands for another entry.
// - A file that cannot be read whole, a folder too long for the file's path, a save that failed
//   and an HTML file that cannot be read are each told in a message box; the stored bookmarks are
//   never overwritten by a part of them.
#pragma once

#include <string>

#include "interface.h"
#include "windows.h"

// Shows the dialog preset with url (followed by "#" and the camera when one is given and not
// empty) and the description (when given). 1 when the user confirmed: url, camera and description
// (those given) then hold the choice, the camera split off after the last "#"; 0 when cancelled,
// leaving them as they were.
int PickBookmark(Interface* ip, std::string& url, std::string* camera, std::string* description);

// The whole text of a dialog's item, however long.
std::string DialogItemText(HWND dialog, int id);

// Dialog 119's procedure; its creation parameter is the picker's state.
INT_PTR CALLBACK BookmarksDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
