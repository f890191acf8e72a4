// BitmapInfo: the host's description of an image (size, aspect, gamma, flags, layout type, frame
// range, file name and the window that receives per-line progress). Copied by value into each
// storage and each image reader.
#pragma once

#include <cstdint>

#include "hostapi.h"
#include "windows.h"

// Flag bits of BitmapInfo::Flags.
enum : uint32_t {
    BMM_FLAG_ALPHA = 0x2,        // an alpha channel is wanted
    BMM_FLAG_GAMMA_GIVEN = 0x10  // the description's own gamma applies
};

// The host's numbering of image layouts (StorageTypeCode): 1 to 7 are the standard storages;
// 3, 4, 8 and 9 also name plane kinds in GetStoragePtr/GetAlphaPtr; readers set 10 for a frame.
enum : int {
    BMM_LINE_ART = 1,
    BMM_PALETTED = 2,
    BMM_GRAY_8 = 3,
    BMM_GRAY_16 = 4,
    BMM_TRUE_16 = 5,
    BMM_TRUE_32 = 6,
    BMM_TRUE_64 = 7,
    BMM_TRUE_24 = 8,
    BMM_TRUE_48 = 9,
    BMM_YUV_422 = 10
};

class HOST_API BitmapInfo {
public:
    BitmapInfo();

    int Width() const { return width_; }
    int Height() const { return height_; }
    float Aspect() const { return aspect_; }
    float Gamma() const { return gamma_; }
    uint32_t Flags() const { return flags_; }
    int Type() const { return type_; }
    int FirstFrame() const { return firstFrame_; }
    int LastFrame() const { return lastFrame_; }
    int CurrentFrame() const { return currentFrame_; }
    const char* Name() const { return name_; }
    HWND GetUpdateWindow() const { return window_; }

    void SetWidth(int width) { width_ = static_cast<uint16_t>(width); }
    void SetHeight(int height) { height_ = static_cast<uint16_t>(height); }
    void SetAspect(float aspect) { aspect_ = aspect; }
    void SetGamma(float gamma) { gamma_ = gamma; }
    void SetFlags(uint32_t flags) { flags_ = flags; }
    void SetFlag(uint32_t flag) { flags_ |= flag; }
    void ResetFlag(uint32_t flag) { flags_ &= ~flag; }
    void SetType(int type) { type_ = type; }
    void SetFirstFrame(int frame) { firstFrame_ = frame; }
    void SetLastFrame(int frame) { lastFrame_ = frame; }
    void SetCurrentFrame(int frame) { currentFrame_ = frame; }
    void SetName(const char* name);  // null clears; longer names are cut to MAX_PATH - 1
    void SetUpdateWindow(HWND window) { window_ = window; }

    // Accepts a description a storage can be made for: a size, a positive aspect, and a gamma
    // from 0.2 to 5 when the description gives one.
    bool Validate() const;
    // Copies the image part (size, aspect, gamma, flags, type, frames, name, window).
    void CopyImageInfo(const BitmapInfo* from);

private:
    uint16_t width_ = 0;
    uint16_t height_ = 0;
    float aspect_ = 1.0f;
    float gamma_ = 1.0f;
    uint32_t flags_ = 0;
    int type_ = 0;
    int firstFrame_ = 0;
    int lastFrame_ = 0;
    int currentFrame_ = 0;
    char name_[MAX_PATH] = {};
    HWND window_ = nullptr;
};
