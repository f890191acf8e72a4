/*
 * Creates bitmaps, keeps the lists of bitmaps and storages, and remembers reported errors. A
 * bitmap made here is deleted by DelBitmap or with the manager, while storages are only listed and
 * take themselves off the list when destroyed. Two free functions help with image file names.
 */
#include "bitmapmanager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "appfolders.h"
#include "headless.h"
#include "interface.h"

// Never destroyed: storages of unloaded modules must not be touched at exit.
BitmapManager* TheManager = new BitmapManager;

BitmapManager::~BitmapManager()
{
    // Walks a copy, so that a change to the member list during a deletion cannot upset the loop.
    const std::vector<Bitmap*> bitmaps = bitmaps_;
    for (Bitmap* bitmap : bitmaps) {
        delete bitmap;
    }
    for (BitmapStorage* storage : storages_) {
        // Storages that outlive the manager must drop their pointer to it, because their
        // destructor calls DelStorage on any manager they still hold.
        storage->ForgetManager();
    }
}

Bitmap* BitmapManager::Create(const BitmapInfo* info)
{
    if (!info) {
        return nullptr;
    }
    BitmapStorage* storage = BMMCreateStorage(this, info->Type());
    if (!storage) {
        return nullptr;
    }
    if (!storage->AllocateStorage(info, this, 2)) {
        delete storage;
        return nullptr;
    }
    return Create(storage);
}

// Refuses a storage without allocated pixels, and leaves it to the caller in that case.
Bitmap* BitmapManager::Create(BitmapStorage* storage)
{
    if (!storage || !storage->IsAllocated()) {
        return nullptr;
    }
    Bitmap* bitmap = new Bitmap(this, storage);
    bitmaps_.push_back(bitmap);
    return bitmap;
}

void BitmapManager::DelBitmap(Bitmap* bitmap)
{
    const auto it = std::find(bitmaps_.begin(), bitmaps_.end(), bitmap);
    // A pointer that is not listed is ignored, not deleted.
    if (it != bitmaps_.end()) {
        bitmaps_.erase(it);
        delete bitmap;
    }
}

// Adding a storage twice succeeds but lists it once.
int BitmapManager::AddStorage(BitmapStorage* storage)
{
    if (!storage) {
        return 0;
    }
    if (!HasStorage(storage)) {
        storages_.push_back(storage);
    }
    return 1;
}

void BitmapManager::DelStorage(BitmapStorage* storage)
{
    storages_.erase(std::remove(storages_.begin(), storages_.end(), storage), storages_.end());
}

bool BitmapManager::HasStorage(const BitmapStorage* storage) const
{
    return std::find(storages_.begin(), storages_.end(), storage) != storages_.end();
}

const char* BitmapManager::GetDir(int which) const
{
    return standin::AppFolder(which);
}

void BitmapManager::SetDir(int which, const char* folder)
{
    standin::SetAppFolder(which, folder);
}

Interface* BitmapManager::Max() const
{
    return interface_ ? interface_ : GetCOREInterface();
}

void BitmapManager::ReportError(const std::string& text)
{
    errors_.push_back(text);
}

const std::string& BitmapManager::LastError() const
{
    // Static, so that the returned reference stays valid when there is no error to refer to.
    static const std::string none;
    return errors_.empty() ? none : errors_.back();
}

BOOL BMMIsFile(const char* name)
{
    if (!name || !*name) {
        return FALSE;
    }
    std::error_code error;
    // The error_code overload keeps a missing or unreadable path from throwing; folders give
    // FALSE.
    return std::filesystem::is_regular_file(headless::MapPath(name), error) ? TRUE : FALSE;
}

void BMMCreateNumberedFilename(const char* name, int frame, char* result)
{
    const std::string base = name ? name : "";
    const size_t slash = base.find_last_of("/\\");
    size_t dot = base.find_last_of('.');
    // A dot before the last slash belongs to a folder: "a.b/shot" with frame 7 becomes
    // "a.b/shot0007", while "shot.tga" becomes "shot0007.tga".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        dot = base.size();
    }
    char number[16];
    std::snprintf(number, sizeof(number), "%04d", frame);
    const std::string numbered = base.substr(0, dot) + number + base.substr(dot);
    result[0] = '\0';
    // The result buffer must hold MAX_PATH characters, and longer names are cut.
    std::strncat(result, numbered.c_str(), MAX_PATH - 1);
}
