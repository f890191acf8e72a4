// The headless platform's own controls of the multimedia services (mmsystem.h), for tests and the
// shell; not part of the Windows API.
#pragma once

#include <string>
#include <vector>

#include "mmsystem.h"
#include "windows.h"

namespace headless {

// MCI command strings, in order, with what each answered. Only the latest 1000 are kept.
struct MciRecord {
    std::string command;
    HWND callback = nullptr;
    MCIERROR result = 0;
};
std::vector<MciRecord> MciCommands();
// Forgets the records and the scripted failure and closes every device, without notices.
void ClearMciCommands();
// Makes every later open and play answer this error (0: answer as usual again).
void SetMciFailure(MCIERROR error);
// The names of the open devices that play, oldest first.
std::vector<std::string> PlayingMciDevices();
// Ends the play of the named device (the oldest playing one for an empty name), posting its
// MM_MCINOTIFY when it was started with notify; false when nothing played.
bool EndMciPlay(const std::string& device = std::string());

// PlaySound calls, in order. Only the latest 1000 are kept.
struct SoundRecord {
    std::string sound;  // empty for a stop
    DWORD flags = 0;
    BOOL result = FALSE;
};
std::vector<SoundRecord> Sounds();
void ClearSounds();

// Wave output: without a device (true), waveOutOpen fails as on a system without sound.
void SetWaveDeviceMissing(bool missing);
// The wave outputs open now.
int OpenWaveOutputs();

}  // namespace headless
