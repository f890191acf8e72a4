// An engine's private folder for the files a panorama carries, inside the user's private temporary
// folder (GetTempPath). Its name holds the engine's whole address and is created exclusively: a
// folder of that name left by anyone else is passed over for the next free number, so an engine
// never works in a folder it did not make. Deleting removes only regular files found in the folder
// itself, by full path; a link is removed, never followed; a missing folder is left alone.
#pragma once

#include <string>

class EngineTempFolder {
public:
    // The folder's path with its trailing backslash; empty until created.
    const std::string& Path() const { return path_; }
    // Makes the folder once; true when it exists (made now or before by this engine).
    bool Create(const void* engine);
    // Makes the folder current; false when it was never made or cannot be entered.
    bool Enter() const;
    // Empties and removes the folder, leaving the current folder as it was.
    void Delete();

private:
    std::string path_;
};
