// The recorder driver's settings: "wsd.ini" in the host's plug-in configuration folder, the
// block kept in the scene, and the bounded readings of the numbers that texts carry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr int NtscLines = 486;
constexpr int PalLines = 576;
constexpr int RecorderWidth = 720;
constexpr int HostNameSize = 260;
constexpr int SceneBlockSize = 280;
constexpr int SceneBlockVersion = 201;
constexpr int MaxFramesLimit = 99999;

struct WsdSettings {
    char hostName[HostNameSize] = "wsd";
    int32_t ntsc = 1;
    int32_t width = RecorderWidth;
    int32_t lines = NtscLines;
    int32_t highest = 1860;
    int32_t startFrame = 0;
    int32_t chroma = 1;

    void SetHostName(const char* name);
    void SetSystem(bool isNtsc);
};

std::string WsdIniPath();
// The three keys of "wsd.ini" into the settings: true when the file exists. Otherwise logs that
// the defaults apply and leaves the settings as they are.
bool ReadWsdIni(WsdSettings& settings);
void WriteWsdIni(const WsdSettings& settings);

// The scene block (SceneBlockSize bytes, little-endian), every byte written.
void WriteSceneBlock(const WsdSettings& settings, uint8_t* block);
// False, with the settings unchanged, for a block of another version, a host name without its
// terminator, a line count other than NTSC's or PAL's or a start frame outside 0 to
// MaxFramesLimit.
bool ReadSceneBlock(const uint8_t* block, WsdSettings& settings);

// The decimal number that starts `text` (up to `size` bytes, spaces first allowed), when it is
// one within 0 to MaxFramesLimit.
bool ParseFrameNumber(const char* text, size_t size, int& value);
// The frame number right after the first '#' of a recorder's reply of `size` bytes; 0 when
// there is none or it is not a frame number.
int FrameFromReply(const char* reply, size_t size);
