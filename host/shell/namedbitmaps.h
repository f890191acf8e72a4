// The bitmaps that the shell's commands make and use, by name, in storages that the loaded modules
// publish. They are deleted when the session ends, before those modules are unloaded.
#pragma once

#include <string>

#include "bitmap.h"
#include "shellsession.h"

// Connects the bitmap manager to the session's storage classes and image I/O.
void ConnectStorages(ShellSession& session);
// Keeps the bitmap under the name, deleting the one that had it before; "" (no error).
std::string Add(const std::string& name, Bitmap* bitmap);
// The bitmap of that name, or null with the error.
Bitmap* Find(const std::string& name, std::string& error);
// Forgets and deletes the bitmap of that name.
void Forget(const std::string& name);
