/*
 * Runs the action text of hot spots: ExecuteHotSpot cuts the text into elements and hands each, in
 * text order, to the method for its kind of target. RunAutomaticHotSpots does this for the hot
 * spots of the current stream frame and holds their panorama jumps back until its loop has ended.
 * Targets marked with '~' are looked up in the engine's temp folder, and a FolderKeeper puts the
 * former current folder back. actionBinding_ links the run to its owner: cursor, continuous flag,
 * pending text and messages. Sounds have two routes, MCI for those played once and PlaySound for
 * loops, so starting one stops both.
 */
#include "hotspotactions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <mmsystem.h>
#include <tchar.h>

#include "actiontext.h"
#include "glidera.h"

namespace {

constexpr const char* caption = "Glidera";
// Longer action text is cut here both when it is run and when ClearIfOnly judges it, so both see
// the same elements.
constexpr size_t textLimit = 2047;

// The current folder, put back when the element is done.
class FolderKeeper {
public:
    // GetCurrentDirectory answers 0 on failure and the needed size when the buffer is too small.
    // Either leaves folder_ empty, and the destructor then changes nothing.
    FolderKeeper() {
        char folder[MAX_PATH] = {};
        const DWORD length = GetCurrentDirectory(sizeof folder, folder);
        if (length > 0 && length < sizeof folder) folder_ = folder;
    }
    ~FolderKeeper() {
        if (!folder_.empty()) SetCurrentDirectory(folder_.c_str());
    }
    FolderKeeper(const FolderKeeper&) = delete;
    FolderKeeper& operator=(const FolderKeeper&) = delete;

private:
    std::string folder_;
};

MediaObject* FirstInactiveObject(CGlideraEngine& engine) {
    // The engine ends the search by answering null past its last object; the test on i ends it if
    // the counter wraps after 32767.
    for (int16_t i = 0; i >= 0; ++i) {
        MediaObject* object = engine.GetMediaObject(i);
        if (!object) return nullptr;
        if (!object->Active()) return object;
    }
    return nullptr;
}

// Opens the target into the first inactive media object, bound to the hot spot and not yet
// visible; the text to show when it cannot be.
const char* OpenOnHotSpot(CGlideraEngine& engine, const ActionElement& element, int16_t index, MediaObject*& object,
                          const char* allActive, const char* failed) {
    object = FirstInactiveObject(engine);
    if (!object) return allActive;
    // The keeper must live until the open has returned, because a relative '~' name is resolved
    // against the current folder. An empty target does no harm in the test below: its index 0
    // reads the terminating zero.
    FolderKeeper folder;
    if (element.target[0] == '~') engine.TempFolder().Enter();
    return object->OpenForHotSpot(element.target.c_str(), index, false) == 0 ? nullptr : failed;
}

int ShowMode(const ActionElement& element) {
    if (HasOption(element, "maximized")) return SW_SHOWMAXIMIZED;
    if (HasOption(element, "minimized")) return SW_SHOWMINIMIZED;
    return SW_SHOWNORMAL;
}

void StopSystemSounds() {
    PlaySound(nullptr, nullptr, SND_ASYNC | SND_NODEFAULT);
}

// Deactivates the hot spot when no element is left that a user could still run. Elements without a
// target do not count, so an empty text deactivates it too. Two "auto" elements deactivate it; one
// "auto" sound beside a plain program keeps it active. With staticToo, "#tag" targets and "static"
// elements also count as done.
bool ClearIfOnly(HotSpotRecord& record, bool staticToo) {
    for (const ActionElement& element : SplitActionText(record.actionText.substr(0, textLimit))) {
        if (element.target.empty()) continue;
        const bool passed = element.target[0] == '"' || HasOption(element, "auto") ||
                            (staticToo && (element.target.compare(0, 4, "#tag") == 0 || HasOption(element, "static")));
        if (!passed) return false;
    }
    SetHotSpotActive(record, 0);
    return true;
}

}  // namespace

void ClearIfAutoOnly(HotSpotRecord& record) {
    ClearIfOnly(record, false);
}

void ClearIfStaticOnly(HotSpotRecord& record) {
    ClearIfOnly(record, true);
}

void CGlidera::HoverAt(int, int, int) {
    if (actionBinding_.engineCursor && *actionBinding_.engineCursor) SetCursor(*actionBinding_.engineCursor);
}

// A movie on its hot spot inside the panorama, or over the whole window in the engine's own object.
void CGlidera::ShowMovie(const ActionElement& element, int16_t index) {
    const bool fullWindow = HasOption(element, "full window");
    // For a full window the object is the engine's own; otherwise OpenOnHotSpot fills it in. After
    // the failure check below it is therefore set on both paths.
    MediaObject* object = fullWindow ? ownMediaObject_.get() : nullptr;
    const char* failure = nullptr;
    if (fullWindow) {
        // A full-window movie, too, needs a free object in the panorama.
        FolderKeeper folder;
        if (element.target[0] == '~') TempFolder().Enter();
        if (!FirstInactiveObject(*this))
            failure = "Maximum number of objects exceeded";
        else if (object->OpenMedia(element.target.c_str(), 0, 0, 0, false) != 0)
            failure = "Failed to load Movie";
    } else {
        failure =
            OpenOnHotSpot(*this, element, index, object, "Maximum number of objects exceeded", "Failed to load Movie");
    }
    if (failure) {
        Inform(failure);
        return;
    }
    if (fullWindow) {
        // With "preload" the movie is only opened; a later "#play" element starts it through
        // PlayFullWindow.
        if (!HasOption(element, "preload")) PlayFullWindow();
    } else {
        StartMovie(*object, HasOption(element, "repeat") ? -1 : 1, false);
        if (actionBinding_.continuous) *actionBinding_.continuous = 1;
        RunAnimation(-1, 1);
    }
    if (HasOption(element, "static")) {
        // The record is looked up by index only now and may be null, in which case just the
        // clearing is skipped.
        if (HotSpotRecord* record = GetHotSpotRecord(index)) ClearIfStaticOnly(*record);
        object->SetMovable(false);
    }
    // Made visible last, so the object does not appear before its playback and movability are
    // settled.
    object->SetVisible(true);
}

// When the lock is refused the movie is not started, but the pending notice is still sent. The
// sending stands after the release so that it happens without the lock on both paths.
void CGlidera::StartMovie(MediaObject& object, int32_t repeatCount, bool windowPlayback) {
    if (TakeLock()) {
        object.StartMovie(repeatCount, windowPlayback);
        ReleaseLock();
    }
    SendPendingNotice();
}

// The engine's own movie over the whole window, with the panorama standing still.
void CGlidera::PlayFullWindow() {
    StartMovie(*ownMediaObject_, 1, true);
    if (actionBinding_.continuous) *actionBinding_.continuous = 0;
    RunAnimation(0, 1);
}

void CGlidera::ShowAvatarOnHotSpot(const ActionElement& element, int16_t index) {
    double columnRate = 0, rowRate = 0;
    // Text that does not match leaves the rates at 0, and a single number sets only the column
    // rate.
    if (!element.options.empty()) std::sscanf(element.options.c_str(), "(%lf,%lf", &columnRate, &rowRate);
    MediaObject* object = nullptr;
    if (const char* failure = OpenOnHotSpot(*this, element, index, object, "Maximum number of avatars exceeded",
                                            "Failed to load Avatar")) {
        Inform(failure);
        return;
    }
    if (columnRate != 0 || rowRate != 0) {
        uint32_t lastColumn = 0, lastRow = 0;
        object->GetFrameGrid(lastColumn, lastRow);
        // The grid gives the last indexes, so the counts are one higher, and the rates are scaled
        // by them. Last column 7, last row 2 and options "(0.5,1)" give 8 columns and 3 rows,
        // hence -4 and -8 for the columns, -3 and -3 for the rows.
        const double columns = double(lastColumn) + 1, rows = double(lastRow) + 1;
        object->SetCellAnimation(-1, -1, -columnRate * columns, -int32_t(columns), -1, -1, -rowRate * rows,
                                 -int32_t(rows), 0);
    }
    if (HasOption(element, "static")) {
        if (HotSpotRecord* record = GetHotSpotRecord(index)) ClearIfStaticOnly(*record);
        object->SetMovable(false);
    }
    if (actionBinding_.continuous) *actionBinding_.continuous = 1;
    RunAnimation(-1, 1);
    object->SetVisible(true);
}

void CGlidera::Inform(const std::string& text) {
    // The box is modal: the elements that follow in the action text wait until the user closes it.
    MessageBox(DrawWindow(), text.c_str(), caption, MB_OK);
}

int CGlidera::SendMciCommand(const std::string& command, char* reply, UINT replyLength, HWND callback) {
    const MCIERROR error = mciSendString(command.c_str(), reply, replyLength, callback);
    if (error) {
        char text[256];
        mciGetErrorString(error, text, sizeof text);
    }
    return int(error);
}

// soundDevice_ holds the one MCI device that PlayActionSound opened, named by its short path. It
// is emptied here so that a second call does nothing, and a new device may be opened only after
// this, or the old name would be lost.
void CGlidera::CloseSoundDevice() {
    if (soundDevice_.empty()) return;
    SendMciCommand("close \"" + soundDevice_ + "\"", nullptr, 0, nullptr);
    soundDevice_.clear();
}

void CGlidera::StopSound() {
    CloseSoundDevice();
    StopSystemSounds();
}

void CGlidera::LoopSound(const std::string& path) {
    CloseSoundDevice();
    StopSystemSounds();
    StopSystemSounds();
    // The loop plays in the background until a later PlaySound call, such as StopSystemSounds,
    // ends it. A missing file stays silent instead of giving the default sound.
    PlaySound(path.c_str(), nullptr, SND_FILENAME | SND_LOOP | SND_ASYNC | SND_NODEFAULT | SND_NOWAIT);
}

// Looks for a sound named after the panorama. For "tours\hall.pan" it tries "tours\hall.pan.wav"
// first, then "~hall.pan.wav" in the temp folder. The extension may stand anywhere in the name but
// only in the three spellings listed; other names are ignored.
void CGlidera::PlayCompanionSound(const char* fileName) {
    if (!fileName) return;
    const std::string name = fileName;
    bool panorama = false;
    for (const char* kind : {".pan", ".PAN", ".Pan", ".hlv", ".HLV", ".Hlv"})
        panorama = panorama || name.find(kind) != std::string::npos;
    if (!panorama) return;
    const auto exists = [](const std::string& path) {
        const DWORD attributes = GetFileAttributes(path.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    };
    if (exists(name + ".wav")) {
        LoopSound(name + ".wav");
        return;
    }
    const size_t slash = name.find_last_of("\\/");
    const std::string companion = "~" + name.substr(slash == std::string::npos ? 0 : slash + 1) + ".wav";
    // The path and the name are joined without a separator, so Path() has to end with one.
    if (!TempFolder().Path().empty() && exists(TempFolder().Path() + companion))
        LoopSound(TempFolder().Path() + companion);
}

void CGlidera::PlayActionSound(const ActionElement& element) {
    FolderKeeper folder;
    if (element.target[0] == '~') TempFolder().Enter();
    if (HasOption(element, "repeat")) {
        LoopSound(element.target);
        return;
    }
    CloseSoundDevice();
    StopSystemSounds();
    char shortPath[256] = {};
    const DWORD length = GetShortPathName(element.target.c_str(), shortPath, sizeof shortPath);
    bool played = false;
    // The length is 0 when the file is not found and at least the buffer size when it does not
    // fit; both lead to the failure message.
    if (length > 0 && length < sizeof shortPath) {
        const std::string device = std::string("\"") + shortPath + "\"";
        if (SendMciCommand("open " + device, nullptr, 0, nullptr) == 0) {
            // Noted as soon as the open succeeds, so that CloseSoundDevice can release the device
            // even when the play command fails.
            soundDevice_ = shortPath;
            played = SendMciCommand("play " + device + " from 0 notify", nullptr, 0, DrawWindow()) == 0;
            if (!played) CloseSoundDevice();
        }
    }
    if (!played) Inform("Failed to run audio");
}

void CGlidera::Launch(const ActionElement& element, bool program) {
    FolderKeeper folder;
    // A program's target is a command line, where the '~' may follow a quote or stand in an
    // argument, so it is searched for anywhere. A document's target is a plain name and is tested
    // only at its start.
    const bool temporary = program ? element.target.find('~') != std::string::npos : element.target[0] == '~';
    if (temporary) TempFolder().Enter();
    if (program) {
        // WinExec reports success with a value above 31; ShellExecute below does so with one above
        // 32.
        if (WinExec(element.target.c_str(), UINT(ShowMode(element))) <= 31) Inform("Failed to run program");
        return;
    }
    // Read after the temp folder may have been entered, so a carried document is opened with that
    // folder as its working folder.
    char current[MAX_PATH] = {};
    const DWORD length = GetCurrentDirectory(sizeof current, current);
    const HINSTANCE result =
        element.target.empty()
            ? nullptr
            : ShellExecute(DrawWindow(), "open", element.target.c_str(), nullptr,
                           length > 0 && length < sizeof current ? current : nullptr, ShowMode(element));
    if (reinterpret_cast<uintptr_t>(result) <= 32) Inform(element.target);
}

// Numbers missing from the script keep the current view, because sscanf stops at the first
// mismatch. "#swingto(30,0)" changes pan and tilt, keeps roll and field, and leaves step at -90. A
// negative step is a speed, here 90; otherwise it is a duration in milliseconds, so 1500 becomes
// 1.5 seconds.
void CGlidera::RunSwing(const ActionElement& element) {
    double view[4] = {};
    if (GetView(view[0], view[1], view[2], view[3]) != EngineDone) return;
    short step = -90;
    std::sscanf(element.target.c_str(), "#swingto(%lf,%lf,%lf,%lf,%hd)", &view[0], &view[1], &view[2], &view[3], &step);
    // A view the engine refuses (values that are not finite) leaves the view where it was.
    if (step < 0)
        SwingTo(view[0], view[1], view[2], view[3], -int32_t(step), 2);
    else
        SwingToTimed(view[0], view[1], view[2], view[3], step / 1000.0, 2);
    SwingTo(view[0], view[1], view[2], view[3], 30, 2);
    if (actionBinding_.continuous && *actionBinding_.continuous == 1) RunAnimation(-1, 1);
}

// Gives an empty text when the path cannot be formed or does not fit the buffer. The path must be
// formed before the keeper puts the folder back.
std::string CGlidera::FullPathOf(const std::string& target) {
    FolderKeeper folder;
    if (target[0] == '~') TempFolder().Enter();
    char fullPath[256] = {};
    const DWORD length = GetFullPathName(target.c_str(), sizeof fullPath, fullPath, nullptr);
    return length > 0 && length < sizeof fullPath ? fullPath : std::string();
}

// Answers false only when loading failed after the old panorama was closed, which tells
// ExecuteHotSpot to stop. A target that cannot be opened answers true, since the old panorama is
// still there and the remaining elements can run.
bool CGlidera::JumpToPanorama(const ActionElement& element) {
    enum { Absolute, Preserved, Relative, None } viewKind = None;
    double view[4] = {};
    if (HasOption(element, "preserve view")) {
        viewKind = GetView(view[0], view[1], view[2], view[3]) == EngineDone ? Preserved : None;
    } else if (HasOption(element, "relative view")) {
        viewKind = GetView(view[0], view[1], view[2], view[3]) == EngineDone ? Relative : None;
    } else if (HasOption(element, "(") &&
               std::sscanf(element.options.c_str(), "(%lf,%lf,%lf,%lf)", &view[0], &view[1], &view[2], &view[3]) == 4) {
        if (view[3] == 0) view[3] = 90;
        viewKind = Absolute;
    }
    {
        FolderKeeper folder;
        if (element.target[0] == '~') TempFolder().Enter();
        // Opened only to see that it can be read, before anything of the current panorama is given
        // up.
        std::FILE* file = _tfopen(element.target.c_str(), "rb");
        if (!file) {
            Inform("Failed to load panorama");
            return true;
        }
        std::fclose(file);
    }
    // From here to the close, everything the new panorama takes over is read while the old one is
    // still loaded.
    const KeptSettings kept = KeepSettings();
    int16_t frameRate = 48;
    QueryFrameRate(frameRate);
    // An engine that runs its frames backwards passes its rate negated: the new one runs at 48.
    double step = 0;
    if (GetStreamRate(step) == EngineDone && step < 0) frameRate = int16_t(-frameRate);
    const HWND window = DrawWindow();
    const int32_t message = NotifyMessage();
    // A negative count becomes 0 first; converted directly, -1 would turn into 65535.
    const uint16_t objects = uint16_t(std::max<int16_t>(MediaObjectCount(), 0));
    const int16_t depth = TargetDepth();
    std::string path = FullPathOf(element.target);
    // A panorama carried in the temp folder is moved out first, as the close empties that folder.
    std::string carried;
    if (element.target[0] == '~') {
        char folder[MAX_PATH] = {}, name[MAX_PATH] = {};
        const DWORD length = GetTempPath(sizeof folder, folder);
        // GetTempFileName creates an empty file to reserve the name, so the move has to replace
        // it, and a failed move deletes it. The path then still points into the temp folder.
        if (length > 0 && length < sizeof folder && GetTempFileName(folder, "pan", 0, name)) {
            if (MoveFileEx(path.c_str(), name, MOVEFILE_REPLACE_EXISTING))
                path = carried = name;
            else
                DeleteFile(name);
        }
    }
    ClosePanorama(1, 1);
    bool loaded = true;
    try {
        LoadPanoramaDocument(path.c_str(), window, message, frameRate, objects, depth);
    } catch (const std::string& text) {
        loaded = false;
        Inform(text);
    }
    // The moved copy served only this load and is deleted whether or not it succeeded.
    if (!carried.empty()) DeleteFile(carried.c_str());
    if (!loaded) return false;
    RestoreSettings(kept);
    if (viewKind == Absolute || viewKind == Preserved) {
        SetView(view[0], view[1], view[2], view[3], 0);
    } else if (viewKind == Relative) {
        double start[4] = {};
        // Pan, tilt and roll of the old view are added to the new start view, while the field of
        // view is taken over as it was. An old pan of 20 on a start pan of 100 gives 120.
        if (GetView(start[0], start[1], start[2], start[3]) == EngineDone)
            SetView(start[0] + view[0], start[1] + view[1], start[2] + view[2], view[3], 0);
    }
    if (actionBinding_.refresh) actionBinding_.refresh();
    return true;
}

void CGlidera::ExecuteHotSpot(int16_t index, const char* text, int flags) {
    HotSpotRecord* record = GetHotSpotRecord(index);
    if (!record) return;
    // A copy: a jump below replaces the hot spots.
    const std::string action = (text ? std::string(text) : record->actionText).substr(0, textLimit);
    const ActionBinding binding = actionBinding_;
    // The text to run was copied above first, so a caller may pass the pending text itself without
    // losing it here.
    if (binding.pendingText) binding.pendingText->clear();
    bool hadPanorama = false;
    for (const ActionElement& element : SplitActionText(action)) {
        // With an owner message set, elements of such a run are sent to the owner instead of being
        // carried out, whatever their "auto" option. RunAutomaticHotSpots passes both flags, so
        // this covers its runs too.
        if ((flags & RunByUser) && binding.ownerMessage) {
            const std::string& carried = element.options.empty() ? element.target : element.options;
            // The hot spot index goes in the high word: index 3 gives 3 * 65536 + 4 = 196612.
            // SendMessage returns only after the owner has handled it, so the text pointer stays
            // valid for the whole call.
            SendMessage(binding.ownerWindow, UINT(binding.ownerMessage), WPARAM(uint32_t(uint16_t(index)) * 65536 + 4),
                        reinterpret_cast<LPARAM>(carried.c_str()));
            continue;
        }
        // An automatic run takes only the "auto" elements, any other run only the rest.
        if (bool(flags & RunAutomatic) != HasOption(element, "auto")) continue;
        const TargetKind kind = KindOfTarget(element.target);
        switch (kind) {
        case TargetKind::Sound:
            PlayActionSound(element);
            break;
        case TargetKind::Movie:
            ShowMovie(element, index);
            break;
        case TargetKind::Avatar:
            // After a panorama element the index no longer belongs to the panorama this avatar was
            // meant for. In an automatic run this holds even though the jump is still waiting.
            if (hadPanorama)
                Inform("Avatar Off Screen");
            else
                ShowAvatarOnHotSpot(element, index);
            break;
        case TargetKind::Panorama:
            hadPanorama = true;
            if (flags & RunAutomatic) {
                // Jumping now would replace the hot spots that RunAutomaticHotSpots is still
                // walking through.
                deferredJumps_.push_back(element);
                break;
            }
            if (!JumpToPanorama(element)) return;
            break;
        case TargetKind::Program:
        case TargetKind::Document:
            // Programs and documents are skipped in an automatic run, even when marked "auto".
            if (!(flags & RunAutomatic)) Launch(element, kind == TargetKind::Program);
            break;
        case TargetKind::Script:
            if (element.target.compare(0, 8, "#swingto") == 0) {
                RunSwing(element);
            } else if (element.target.compare(0, 6, "#pause") == 0) {
                // Without a readable number the value stays -1, an open-ended pause: the run ends
                // and the text after this element is kept with its hot spot index for a later
                // call. A pause at the very end keeps nothing.
                int milliseconds = -1;
                std::sscanf(element.target.c_str(), "#pause(%d)", &milliseconds);
                if (milliseconds < 0) {
                    if (binding.pendingText && element.end < action.size()) {
                        *binding.pendingHotSpot = uint16_t(index);
                        *binding.pendingText = action.substr(element.end + 1);
                    }
                    return;
                }
                if (binding.pendingText) binding.pendingText->clear();
                // A timed pause blocks the calling thread, for at most MaxPauseMilliseconds.
                Sleep(DWORD(std::min(milliseconds, MaxPauseMilliseconds)));
            } else if (element.target.compare(0, 5, "#play") == 0) {
                PlayFullWindow();
            }
            break;
        }
    }
}

void CGlidera::RunAutomaticHotSpots(const std::string& shownPath) {
    deferredJumps_.clear();
    double frame[3] = {};
    // The second stream value, cut to a whole number, selects the hot spots of this frame. If the
    // engine refuses the call it stays 0.
    GetStreamPosition(frame[0], frame[1], frame[2]);
    for (int16_t i = 0; i < HotSpotCount(); ++i) {
        HotSpotRecord* record = GetHotSpotRecord(i);
        if (!record || record->streamFrame != int32_t(frame[1])) continue;
        ExecuteHotSpot(i, nullptr, RunAutomatic | RunByUser);
        // Looked up again because the actions just run may have changed the hot spot list.
        if (HotSpotRecord* still = GetHotSpotRecord(i)) ClearIfAutoOnly(*still);
    }
    std::vector<ActionElement> jumps;
    // Moved to a local list, since a nested call of this method would clear deferredJumps_ during
    // the loop below.
    jumps.swap(deferredJumps_);
    for (const ActionElement& jump : jumps) {
        const std::string path = FullPathOf(jump.target);
        // A jump to the panorama already shown is passed over, as it could repeat itself
        // endlessly. The paths are compared exactly, including case.
        if (path.empty() || path == shownPath) continue;
        // Counts the automatic jumps in progress, so panoramas that lead on to each other during
        // loading stop at the limit.
        if (automaticJumps_ >= MaxAutomaticJumps) break;
        ++automaticJumps_;
        JumpToPanorama(jump);
        --automaticJumps_;
        // Only the first usable jump is taken; the later ones came from hot spots of the panorama
        // just left.
        break;
    }
}
