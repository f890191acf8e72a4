// BitmapManager: the host's keeper of bitmaps and storages (TheManager). It makes bitmaps for a
// description through the storage classes that the loaded modules publish, keeps the storages
// registered with it, answers folder queries and collects image I/O error reports.
//
// Stand-in choices: a bitmap made by Create belongs to the manager until DelBitmap (or
// Bitmap::DeleteThis); storages register themselves on allocation and leave on destruction.
// Error reports are kept (count and last text) for the shell and the tests to read. Files load
// and save through the image I/O class (super-class 0xB30) whose extension matches the name's,
// without regard to case; a name with no such class gives BMMRES_NODRIVER.
#pragma once

#include <string>
#include <vector>

#include "appdirs.h"
#include "bitmap.h"
#include "bitmapinfo.h"
#include "bitmapstorage.h"
#include "hostapi.h"
#include "windows.h"

class BitmapIO;
class ClassRegistry;
class Interface;

class HOST_API BitmapManager {
public:
    BitmapManager() = default;
    ~BitmapManager();
    BitmapManager(const BitmapManager&) = delete;
    BitmapManager& operator=(const BitmapManager&) = delete;

    // A new bitmap in a new storage of the description's type, allocated for it; null when no
    // storage class of that type is loaded or the storage refuses the description.
    Bitmap* Create(const BitmapInfo* info);
    // A new bitmap over an allocated storage (the bitmap becomes one of its users).
    Bitmap* Create(BitmapStorage* storage);
    void DelBitmap(Bitmap* bitmap);
    int BitmapCount() const { return static_cast<int>(bitmaps_.size()); }

    // The image in the description's file, through ReadImageInfo and LoadFrame of the I/O class
    // of its extension: a new bitmap, or null with the code in status.
    Bitmap* Load(BitmapInfo* info, int* status);
    // The bitmap written to the description's file through BeginOutput, WriteFrame (the
    // description's current frame) and EndOutput of the I/O class of its extension.
    int Save(Bitmap* bitmap, BitmapInfo* info);
    // A new instance of the I/O class for the file's extension, null when there is none.
    BitmapIO* CreateImageIO(const char* fileName) const;

    int AddStorage(BitmapStorage* storage);
    void DelStorage(BitmapStorage* storage);
    bool HasStorage(const BitmapStorage* storage) const;

    // Where the storage classes are found: the host's class registry of loaded modules. A
    // manager without one uses TheManager's.
    void SetClassRegistry(const ClassRegistry* registry) { registry_ = registry; }
    const ClassRegistry* GetClassRegistry() const { return registry_; }

    // The host's main interface (its log, folders and scene), set by the host application;
    // until it is set, the host's core interface (GetCOREInterface), so a module never gets null
    // while the host runs.
    void SetInterface(Interface* host) { interface_ = host; }
    Interface* Max() const;

    // Application folders by the host's number (appdirs.h), the interface's GetAppDirectory.
    const char* GetDir(int which) const;
    void SetDir(int which, const char* folder);

    // Image I/O error reports (BitmapIO::ProcessImageIOError).
    void ReportError(const std::string& text);
    int ErrorCount() const { return static_cast<int>(errors_.size()); }
    const std::string& LastError() const;
    void ClearErrors() { errors_.clear(); }

private:
    const ClassRegistry* registry_ = nullptr;
    Interface* interface_ = nullptr;
    std::vector<Bitmap*> bitmaps_;
    std::vector<BitmapStorage*> storages_;
    std::vector<std::string> errors_;
};

HOST_API extern BitmapManager* TheManager;

// A new, unallocated storage of the given type code from the loaded storage classes
// (super-class 0xB10, class id (type, 0)); null when there is none.
HOST_API BitmapStorage* BMMCreateStorage(BitmapManager* manager, int type);

// Whether a file of that name exists (a folder does not count), through the platform's path
// mapping.
HOST_API BOOL BMMIsFile(const char* name);

// The base name with the frame number, four digits and zero-filled, put before its extension:
// "out.bmp", 7 gives "out0007.bmp". The result is cut to MAX_PATH - 1 characters.
HOST_API void BMMCreateNumberedFilename(const char* name, int frame, char* result);
