/*
 * Finds fonts through the registered loader classes and shares opened ones between callers.
 * Enumeration creates a short-lived loader per class and records which class reported each name;
 * OpenFont uses that record to create a loader that lives until the last user closes the handle.
 * The records and open fonts sit in one state object behind State(), not in the manager itself.
 * BuildCharacter needs a handle from OpenFont that is still open.
 */
#include "bezfont.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fontloaders.h"
#include "superclass.h"

BezFontManager theBezFontManager;

BezFontMetrics::BezFontMetrics(const TEXTMETRIC* tm) {
    if (!tm) return;
    Height = tm->tmHeight;
    Ascent = tm->tmAscent;
    Descent = tm->tmDescent;
    InternalLeading = tm->tmInternalLeading;
    ExternalLeading = tm->tmExternalLeading;
    AveCharWidth = tm->tmAveCharWidth;
    MaxCharWidth = tm->tmMaxCharWidth;
    Weight = tm->tmWeight;
    Overhang = tm->tmOverhang;
    DigitizedAspectX = tm->tmDigitizedAspectX;
    DigitizedAspectY = tm->tmDigitizedAspectY;
    FirstChar = tm->tmFirstChar;
    LastChar = tm->tmLastChar;
    DefaultChar = tm->tmDefaultChar;
    BreakChar = tm->tmBreakChar;
    Italic = tm->tmItalic;
    Underlined = tm->tmUnderlined;
    StruckOut = tm->tmStruckOut;
    PitchAndFamily = tm->tmPitchAndFamily;
    CharSet = tm->tmCharSet;
}

namespace {

struct KnownFont {
    BezFontInfo info;
    PluginClassDescriptor* loaderClass;
};

// One loader instance serves all callers that opened this name; users counts their OpenFont calls
// not yet matched by CloseFont.
struct OpenedFont {
    std::string name;
    BezFontLoader* loader;
    int users;
};

struct ManagerState {
    standin::FontLoaderClasses classes;
    std::vector<KnownFont> fonts;
    std::map<BEZFONTHANDLE, OpenedFont> open;
    // Handles only count up and a reset doesn't rewind them, so a stale handle isn't taken for a
    // newer font.
    BEZFONTHANDLE nextHandle = 1;
};

// Built on first use, so it is ready even when another file's static initialiser calls the
// manager.
ManagerState& State() {
    static ManagerState state;
    return state;
}

BezFontLoader* NewLoader(PluginClassDescriptor* loaderClass) {
    // The superclass is checked before the cast, since only font loader classes create objects of
    // that type.
    if (!loaderClass || loaderClass->GetSuperClassCode() != FontLoaderSuperClass) return nullptr;
    return static_cast<BezFontLoader*>(loaderClass->CreateInstanceForHost(FALSE));
}

// Records each style a loader reports and hands it on to the caller's procedure, if any.
class Recorder : public BezFontMgrEnumProc {
public:
    Recorder(PluginClassDescriptor* loaderClass, BezFontEnumProc* proc, LPARAM userInfo)
        : loaderClass(loaderClass), proc(proc), userInfo(userInfo) {}
    BOOL CALLBACK Entry(BezFontInfo& info, LPARAM, DllData*) override {
        std::vector<KnownFont>& fonts = State().fonts;
        bool known = false;
        // The first class to report a name keeps it. A repeat isn't recorded again but is still
        // passed to the caller below.
        for (const KnownFont& f : fonts) known = known || f.info.name == info.name;
        if (!known) fonts.push_back(KnownFont{info, loaderClass});
        // Without a caller's procedure, TRUE asks the loader to go on, so a lookup collects all it
        // has to report.
        return proc ? proc->Entry(info, userInfo) : TRUE;
    }

private:
    PluginClassDescriptor* loaderClass;
    BezFontEnumProc* proc;
    LPARAM userInfo;
};

// Rebuilds the list of known fonts from nothing, which invalidates pointers that Find returned
// earlier.
void Enumerate(BezFontEnumProc* proc, LPARAM userInfo) {
    ManagerState& state = State();
    state.fonts.clear();
    if (!state.classes) return;
    for (PluginClassDescriptor* loaderClass : state.classes()) {
        BezFontLoader* loader = NewLoader(loaderClass);
        if (!loader) continue;
        Recorder recorder(loaderClass, proc, userInfo);
        loader->EnumerateFonts(recorder, 0);
        loader->DeleteThis();
    }
}

const KnownFont* Find(const CStr& name) {
    for (const KnownFont& f : State().fonts)
        if (f.info.name == name) return &f;
    return nullptr;
}

}  // namespace

void BezFontManager::EnumerateFonts(BezFontEnumProc& proc, LPARAM userInfo) {
    Enumerate(&proc, userInfo);
}

BOOL BezFontManager::GetFontInfo(const CStr& name, BezFontInfo& info) {
    // A miss may only mean that nothing was enumerated yet or that a caller stopped early, so the
    // loaders are asked once more before giving up.
    if (!Find(name)) Enumerate(nullptr, 0);
    const KnownFont* font = Find(name);
    if (!font) return FALSE;
    info = font->info;
    return TRUE;
}

BEZFONTHANDLE BezFontManager::OpenFont(const CStr& name, DWORD flags) {
    ManagerState& state = State();
    // A font already open under this name gains a user and returns the same handle, without a new
    // loader.
    for (auto& [handle, opened] : state.open)
        if (opened.name == name.str()) {
            ++opened.users;
            return handle;
        }
    if (!Find(name)) Enumerate(nullptr, 0);
    BezFontLoader* loader = nullptr;
    if (const KnownFont* font = Find(name)) {
        loader = NewLoader(font->loaderClass);
        // A reported font is tried only with the class that reported it. A loader that fails to
        // open it is deleted here, as no handle will own it.
        if (loader && !loader->OpenFont(name, flags, font->info.type)) {
            loader->DeleteThis();
            loader = nullptr;
        }
    } else if (state.classes) {
        // For a name nobody reported, each class is asked in turn with type 0. The break keeps the
        // successful loader, and resetting the pointer after a failure makes it null if none
        // succeeds.
        for (PluginClassDescriptor* loaderClass : state.classes()) {
            loader = NewLoader(loaderClass);
            if (loader && loader->OpenFont(name, flags, 0)) break;
            if (loader) loader->DeleteThis();
            loader = nullptr;
        }
    }
    if (!loader) return -1;
    BEZFONTHANDLE handle = state.nextHandle++;
    state.open[handle] = OpenedFont{name.str(), loader, 1};
    return handle;
}

BOOL BezFontManager::CloseFont(BEZFONTHANDLE handle) {
    ManagerState& state = State();
    auto found = state.open.find(handle);
    if (found == state.open.end()) return FALSE;
    // With two users the first close only lowers the count to 1; the second ends the font. The
    // entry is erased last because the loader is reached through it.
    if (--found->second.users == 0) {
        found->second.loader->CloseFont();
        found->second.loader->DeleteThis();
        state.open.erase(found);
    }
    return TRUE;
}

BOOL BezFontManager::BuildCharacter(BEZFONTHANDLE handle, UINT index, float height, BezierShape& shape, float& width,
                                    int fontShapeVersion) {
    auto found = State().open.find(handle);
    if (found == State().open.end()) return FALSE;
    return found->second.loader->BuildCharacter(index, height, shape, width, fontShapeVersion);
}

namespace standin {

void SetFontLoaderClasses(FontLoaderClasses classes) {
    State().classes = std::move(classes);
    // The records point at classes of the replaced set, so they are dropped. Fonts already open
    // keep their loaders.
    State().fonts.clear();
}

// Ends the open fonts whatever their user counts, but keeps the loader classes.
void ResetFontManager() {
    ManagerState& state = State();
    for (auto& [handle, opened] : state.open) {
        opened.loader->CloseFont();
        opened.loader->DeleteThis();
    }
    state.open.clear();
    state.fonts.clear();
}

int OpenFontCount() {
    return static_cast<int>(State().open.size());
}

}  // namespace standin
