/*
 * Moves the driver's settings between memory, "wsd.ini" and the scene block, and checks what comes
 * in. The file carries the host name, the system and the highest frame; the scene block carries
 * the start frame, the chroma choice, the host name and the system, but not the highest frame.
 * Numbers in texts, from the file or a recorder's reply, go through ParseFrameNumber, which leaves
 * its target alone when it refuses.
 */
#include "wsdsettings.h"

#include <cstring>

#include "bitmapmanager.h"
#include "recorderlink.h"
#include "resource.h"
#include "windows.h"

namespace {

const char* const Section = "Default State";

// Shifting instead of copying memory makes the byte order independent of the processor: 201
// becomes C9 00 00 00.
void Put32(uint8_t* at, int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<uint8_t>(bits >> (8 * i));
    }
}

int32_t Get32(const uint8_t* at)
{
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        // The cast comes before the shift, because a top byte of 0x80 or more would not fit an int
        // when shifted by 24.
        bits |= static_cast<uint32_t>(at[i]) << (8 * i);
    }
    return static_cast<int32_t>(bits);
}

}  // namespace

void WsdSettings::SetHostName(const char* name)
{
    // Clearing first guarantees the terminator after at most 259 copied characters, and leaves an
    // empty name for null. `name` must therefore not point into hostName itself.
    std::memset(hostName, 0, sizeof(hostName));
    if (name) {
        std::memcpy(hostName, name, strnlen(name, sizeof(hostName) - 1));
    }
}

// The flag and the line count describe the same choice, so they are changed together here.
void WsdSettings::SetSystem(bool isNtsc)
{
    ntsc = isNtsc ? 1 : 0;
    lines = isNtsc ? NtscLines : PalLines;
}

std::string WsdIniPath()
{
    std::string path = TheManager->GetDir(APP_PLUGCFG_DIR);
    // A folder that already ends in a backslash gets no second one; an empty folder gives the bare
    // file name.
    if (!path.empty() && path.back() != '\\') {
        path += '\\';
    }
    return path + "wsd.ini";
}

bool ReadWsdIni(WsdSettings& settings)
{
    const std::string path = WsdIniPath();
    if (!BMMIsFile(path.c_str())) {
        LogResourceText(SYSLOG_WARN, false, IDS_NO_CONFIGURATION);
        return false;
    }
    char text[HostNameSize] = {};
    // The present name is the default for a missing key. The text goes to a buffer of its own,
    // because SetHostName clears the field before it copies.
    GetPrivateProfileString(Section, "Hostname", settings.hostName, text, sizeof(text),
                            path.c_str());
    settings.SetHostName(text);
    char system[16] = {};
    GetPrivateProfileString(Section, "System", "ntsc", system, sizeof(system), path.c_str());
    // A missing key means NTSC; any text other than exactly "ntsc" means PAL.
    settings.SetSystem(std::strcmp(system, "ntsc") == 0);
    char highest[32] = {};
    GetPrivateProfileString(Section, "Max Frames", "", highest, sizeof(highest), path.c_str());
    int value = 0;
    // A missing, non-numeric or too large entry keeps the present highest frame.
    if (ParseFrameNumber(highest, sizeof(highest), value)) {
        settings.highest = value;
    }
    return true;
}

void WriteWsdIni(const WsdSettings& settings)
{
    const std::string path = WsdIniPath();
    WritePrivateProfileString(Section, "Hostname", settings.hostName, path.c_str());
    WritePrivateProfileString(Section, "System", settings.ntsc ? "ntsc" : "pal", path.c_str());
    WritePrivateProfileString(Section, "Max Frames", std::to_string(settings.highest).c_str(),
                              path.c_str());
}

void WriteSceneBlock(const WsdSettings& settings, uint8_t* block)
{
    std::memset(block, 0, SceneBlockSize);
    Put32(block, SceneBlockVersion);
    Put32(block + 4, settings.startFrame);
    Put32(block + 8, settings.chroma);
    std::memcpy(block + 12, settings.hostName, strnlen(settings.hostName, HostNameSize - 1));
    Put32(block + 272, settings.ntsc);
    Put32(block + 276, settings.lines);
}

bool ReadSceneBlock(const uint8_t* block, WsdSettings& settings)
{
    const char* name = reinterpret_cast<const char*>(block + 12);
    const int32_t start = Get32(block + 4);
    const int32_t lines = Get32(block + 276);
    // All checks precede the first assignment, which keeps the settings whole when a block is
    // refused. The system is later taken from the line count; the flag at 272 is not consulted.
    if (Get32(block) != SceneBlockVersion || strnlen(name, HostNameSize) == HostNameSize ||
        (lines != NtscLines && lines != PalLines) || start < 0 || start > MaxFramesLimit) {
        return false;
    }
    settings.startFrame = start;
    settings.chroma = Get32(block + 8) ? 1 : 0;
    settings.SetHostName(name);
    settings.SetSystem(lines == NtscLines);
    return true;
}

bool ParseFrameNumber(const char* text, size_t size, int& value)
{
    size_t i = 0;
    while (i < size && text[i] == ' ') {
        ++i;
    }
    long number = 0;
    size_t digits = 0;
    for (; i < size && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        number = number * 10 + (text[i] - '0');
        // Checked after each digit, so the number never exceeds 999999 and cannot overflow.
        // "100000" fails at its sixth digit, while "  120x" gives 120, since text after the digits
        // is ignored.
        if (number > MaxFramesLimit) {
            return false;
        }
    }
    if (digits == 0) {
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

int FrameFromReply(const char* reply, size_t size)
{
    const void* mark = std::memchr(reply, '#', size);
    if (!mark) {
        return 0;
    }
    // Only the bytes left after the mark are passed on, so the parse stays within the reply even
    // without a terminator. In "ok #123" the mark is at 3 and the parse starts at 4.
    const size_t after = static_cast<const char*>(mark) - reply + 1;
    int frame = 0;
    return ParseFrameNumber(reply + after, size - after, frame) ? frame : 0;
}
