// PlaySound: recorded; nothing is heard.
#include <sys/stat.h>

#include <deque>
#include <mutex>

#include "headless.h"
#include "headless_multimedia.h"

namespace headless {
namespace {

constexpr size_t maxSoundRecords = 1000;

// Guards the list in sounds(), which is read and changed only with this held.
std::mutex soundMutex;

std::deque<SoundRecord>& sounds()
{
    static auto* list = new std::deque<SoundRecord>;
    return *list;
}

}  // namespace

std::vector<SoundRecord> Sounds()
{
    std::lock_guard<std::mutex> lock(soundMutex);
    return std::vector<SoundRecord>(sounds().begin(), sounds().end());
}

void ClearSounds()
{
    std::lock_guard<std::mutex> lock(soundMutex);
    sounds().clear();
}

}  // namespace headless

// A null sound succeeds. A named one succeeds only with SND_FILENAME and a regular file at the
// mapped path, so a name passed without that flag gives FALSE. Either way the call is recorded.
BOOL PlaySound(LPCSTR sound, HMODULE, DWORD flags)
{
    headless::SoundRecord record;
    record.flags = flags;
    if (sound) {
        record.sound = sound;
        struct stat info;
        record.result = (flags & SND_FILENAME) && stat(headless::MapPath(sound).c_str(), &info) == 0 &&
                        S_ISREG(info.st_mode);
    } else {
        record.result = TRUE;
    }
    std::lock_guard<std::mutex> lock(headless::soundMutex);
    // Trimming before the push keeps the list at 1000 or fewer.
    if (headless::sounds().size() == headless::maxSoundRecords)
        headless::sounds().pop_front();
    headless::sounds().push_back(record);
    return record.result;
}
