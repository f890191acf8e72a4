// The MCI command-string interface over a table of open devices; plays end only when
// headless::EndMciPlay says so.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "headless.h"
#include "headless_multimedia.h"
#include "text_copy.h"

namespace headless {
namespace {

// Only the latest records are kept: a long session must not grow the list without bound.
constexpr size_t maxMciRecords = 1000;

// Made by "open" and removed by "close". It is stopped at first, with no window to notify.
struct Device {
    std::string name;  // the alias, else the element
    MCIDEVICEID id;
    bool playing = false;
    HWND notifyWindow = nullptr;  // of the play that wants its end posted
};

// The mutex guards every other field; helpers that take an MciState expect the caller to hold it.
struct MciState {
    std::mutex mutex;
    std::deque<MciRecord> records;
    std::vector<Device> devices;
    MCIDEVICEID nextId = 1;
    // While this is not 0, "open" and "play" return it; the other verbs ignore it.
    MCIERROR failure = 0;
};

MciState& state()
{
    static auto* mci = new MciState;
    return *mci;
}

// The cast matters because tolower is undefined for negative char values.
std::string lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Words split at blanks; a double-quoted word keeps its blanks and loses its quotes.
std::vector<std::string> words(const std::string& command)
{
    std::vector<std::string> list;
    size_t i = 0;
    while (i < command.size()) {
        while (i < command.size() && std::isspace(static_cast<unsigned char>(command[i])))
            ++i;
        if (i == command.size())
            break;
        std::string word;
        // A quote counts only at the start of a word. For example, open "my song.wav" alias tune
        // gives four words: open, my song.wav, alias, tune.
        if (command[i] == '"') {
            const size_t end = command.find('"', i + 1);
            // An unclosed quote takes the rest of the command.
            word = command.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            i = end == std::string::npos ? command.size() : end + 1;
        } else {
            while (i < command.size() && !std::isspace(static_cast<unsigned char>(command[i])))
                word += command[i++];
        }
        list.push_back(word);
    }
    return list;
}

// The pointer leads into the devices vector, so it is valid only until a device is added or
// removed.
Device* find(MciState& mci, const std::string& name)
{
    for (Device& device : mci.devices)
        if (equalsNoCase(device.name, name))
            return &device;
    return nullptr;
}

// The end of a play; posting under the lock is safe, as the message queue never calls MCI.
void notifyEnd(Device& device, WPARAM flag)
{
    if (device.notifyWindow)
        PostMessage(device.notifyWindow, MM_MCINOTIFY, flag, LPARAM(device.id));
    // Clearing the window ensures that one play posts a single end message.
    device.notifyWindow = nullptr;
    device.playing = false;
}

bool fileExists(const std::string& name)
{
    struct stat info;
    return stat(MapPath(name.c_str()).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Returns 0 or an MCI error, and fills reply only for "open" and "status". The checks run in a
// fixed order, which decides the error when several apply.
MCIERROR run(MciState& mci, const std::vector<std::string>& list, HWND callback, std::string& reply)
{
    if (list.empty())
        return MCIERR_UNRECOGNIZED_COMMAND;
    const std::string verb = lower(list[0]);
    // A known verb alone lacks its parameter, while an unknown one is unrecognized. Returning here
    // also makes the begin() + 2 below valid.
    if (list.size() < 2)
        return verb == "open" || verb == "play" || verb == "stop" || verb == "close" || verb == "status"
                   ? MCIERR_MISSING_PARAMETER
                   : MCIERR_UNRECOGNIZED_COMMAND;
    // The search starts after the device name, so a device called "notify" does not ask for a
    // message by its name.
    const bool notify = std::any_of(list.begin() + 2, list.end(),
                                    [](const std::string& word) { return lower(word) == "notify"; });
    if (verb == "open") {
        if (mci.failure)
            return mci.failure;
        std::string name = list[1];
        // The last alias wins, and a trailing "alias" with no word after it is ignored.
        for (size_t i = 2; i + 1 < list.size(); ++i)
            if (lower(list[i]) == "alias")
                name = list[i + 1];
        if (find(mci, name))
            return MCIERR_DEVICE_OPEN;
        // The file is the element itself, whatever the alias.
        if (!fileExists(list[1]))
            return MCIERR_FILE_NOT_FOUND;
        mci.devices.push_back({name, mci.nextId++});
        reply = std::to_string(mci.devices.back().id);
        return 0;
    }
    // Must come before the lookup, which would treat "all" as a device name. It succeeds even with
    // nothing open.
    if (verb == "close" && lower(list[1]) == "all") {
        for (Device& device : mci.devices)
            notifyEnd(device, MCI_NOTIFY_ABORTED);
        mci.devices.clear();
        return 0;
    }
    if (verb != "play" && verb != "stop" && verb != "close" && verb != "status")
        return MCIERR_UNRECOGNIZED_COMMAND;
    Device* device = find(mci, list[1]);
    if (!device)
        return MCIERR_INVALID_DEVICE_NAME;
    if (verb == "play") {
        if (mci.failure)
            return mci.failure;
        // Only a play that itself asks for notification supersedes a waiting one; a plain play
        // leaves the earlier window in place. This precedes setting playing, because notifyEnd
        // clears it.
        if (device->notifyWindow && notify)
            notifyEnd(*device, MCI_NOTIFY_SUPERSEDED);
        device->playing = true;
        if (notify)
            device->notifyWindow = callback;
    } else if (verb == "status") {
        reply = device->playing ? "playing" : "stopped";
    } else {
        // Stopping a device that is not playing succeeds and posts nothing.
        if (device->playing)
            notifyEnd(*device, MCI_NOTIFY_ABORTED);
        // The pointer is turned into an index for erase. The end is posted first, because erasing
        // moves later devices into this slot.
        if (verb == "close")
            mci.devices.erase(mci.devices.begin() + (device - mci.devices.data()));
    }
    return 0;
}

}  // namespace

std::vector<MciRecord> MciCommands()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return std::vector<MciRecord>(state().records.begin(), state().records.end());
}

// Devices are dropped without posting any end message, and ids go on counting from where they
// were.
void ClearMciCommands()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().records.clear();
    state().devices.clear();
    state().failure = 0;
}

// Passing 0 lets "open" and "play" work again.
void SetMciFailure(MCIERROR error)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().failure = error;
}

std::vector<std::string> PlayingMciDevices()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    std::vector<std::string> names;
    for (const Device& device : state().devices)
        if (device.playing)
            names.push_back(device.name);
    return names;
}

// Ends one play at most. An empty name picks the first playing device in the order they were
// opened; false means none matched.
bool EndMciPlay(const std::string& name)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    for (Device& device : state().devices)
        if (device.playing && (name.empty() || equalsNoCase(device.name, name))) {
            notifyEnd(device, MCI_NOTIFY_SUCCESSFUL);
            return true;
        }
    return false;
}

}  // namespace headless

// The lock spans both the command and its record, so records keep the order in which commands ran.
// A null command counts as an empty one and is unrecognized.
MCIERROR mciSendString(LPCSTR command, LPSTR returnString, UINT returnLength, HWND callback)
{
    auto& mci = headless::state();
    std::lock_guard<std::mutex> lock(mci.mutex);
    const std::string text = command ? command : "";
    std::string reply;
    const MCIERROR result = headless::run(mci, headless::words(text), callback, reply);
    // On failure the caller's buffer receives an empty string in place of old text.
    if (returnString && returnLength > 0)
        headless::copyTruncated(result == 0 ? reply : std::string(), returnString, int(returnLength));
    // Failed commands are recorded too; at 1000 records the oldest makes room.
    if (mci.records.size() == headless::maxMciRecords)
        mci.records.pop_front();
    mci.records.push_back({text, callback, result});
    return result;
}

// An error missing from the table gives FALSE and an empty text, while 0 has a text of its own.
BOOL mciGetErrorString(MCIERROR error, LPSTR buffer, UINT length)
{
    static const struct {
        MCIERROR code;
        const char* text;
    } texts[] = {
        {MCIERR_UNRECOGNIZED_COMMAND, "The driver cannot recognize the specified command."},
        {MCIERR_INVALID_DEVICE_NAME, "The specified device is not open or is not recognized by MCI."},
        {MCIERR_DEVICE_OPEN, "The device name is already being used as an alias by this application."},
        {MCIERR_FILE_NOT_FOUND, "The specified file cannot be found."},
        {MCIERR_MISSING_PARAMETER, "The specified command requires a parameter."},
    };
    const char* found = error == 0 ? "The specified command was carried out." : nullptr;
    for (const auto& entry : texts)
        if (entry.code == error)
            found = entry.text;
    if (buffer && length > 0)
        headless::copyTruncated(found ? found : "", buffer, int(length));
    return found ? TRUE : FALSE;
}
