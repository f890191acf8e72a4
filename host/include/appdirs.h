// The host's application folders by number, as Interface::GetAppDirectory and the bitmap
// manager's GetDir give them (one table for both).
#pragma once

#include <string>

enum : int { APP_HELP_DIR = 4, APP_PLUGCFG_DIR = 9 };

// A file of an application folder (the plug-in configuration folder's INI files): the folder, a
// backslash unless the folder is empty or already ends with a backslash or a slash, then the name.
// An empty folder leaves the bare name, which the INI calls place in the Windows folder rather
// than at the root of the drive.
inline std::string AppFolderFile(const char* folder, const char* name) {
    std::string path = folder ? folder : "";
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
    return path + (name ? name : "");
}
