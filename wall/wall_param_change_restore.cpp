/*
 * Swaps a wall between its states before and after a change and keeps the panel's spinners in
 * step. The later state is captured by the first Restore, so Redo has nothing to apply until one
 * has run. One table of spinner ids and members drives both reading and writing.
 */
#include "wall_param_change_restore.h"

#include "custcont.h"
#include "wall_object.h"

namespace {

constexpr int WidthSpinner = 1008;
constexpr int HeightSpinner = 1011;
constexpr int OffsetSpinner = 1012;

// Each spinner with the member of the sizes it shows.
struct SizeSpinner {
    int id;
    float WallSizes::*value;
};
constexpr SizeSpinner sizeSpinners[] = {
    {WidthSpinner, &WallSizes::width}, {HeightSpinner, &WallSizes::height}, {OffsetSpinner, &WallSizes::offset}};

// A panel closed since, or one showing another wall, is not the record's to read or write.
bool Shows(HWND panel, const WallObject* wall) {
    // IsWindow comes first because the stored handle can outlive its window; the window's user
    // data then tells which wall it shows.
    return panel && IsWindow(panel) &&
           reinterpret_cast<const WallObject*>(GetWindowLongPtr(panel, GWLP_USERDATA)) == wall;
}

}  // namespace

WallSizes ReadSizeSpinners(HWND panel, const WallSizes& fallback) {
    WallSizes sizes = fallback;
    if (!panel || !IsWindow(panel)) return sizes;
    for (const SizeSpinner& s : sizeSpinners)
        if (ISpinnerControl* spin = GetISpinner(GetDlgItem(panel, s.id))) {
            sizes.*s.value = spin->GetFVal();
            ReleaseISpinner(spin);
        }
    return sizes;
}

WallParamChangeRestore::WallParamChangeRestore(WallObject* wall, HWND panel, const WallSizes& sizes)
    : WallRestore(wall), panel(panel), sizesBefore(sizes), sizesAfter(sizes), shown(sizes) {}

void WallParamChangeRestore::show(const WallSizes& sizes) {
    // Recorded before the panel test, so Shown answers even when no spinner could be set.
    shown = sizes;
    if (!Shows(panel, wall)) return;
    for (const SizeSpinner& s : sizeSpinners)
        if (ISpinnerControl* spin = GetISpinner(GetDlgItem(panel, s.id))) {
            spin->SetValue(sizes.*s.value, 0);
            ReleaseISpinner(spin);
        }
}

void WallParamChangeRestore::Restore(int) {
    // This must come before RestoreInto, while the wall still holds the changed data. Later undos
    // reuse the first capture.
    if (!after) {
        after = std::make_unique<WallSnapshot>(*wall);
        if (Shows(panel, wall)) sizesAfter = ReadSizeSpinners(panel, sizesAfter);
    }
    before.RestoreInto(*wall);
    show(sizesBefore);
    NotifyWallRestored(*wall);
}

void WallParamChangeRestore::Redo() {
    if (!after) return;
    after->RestoreInto(*wall);
    show(sizesAfter);
    NotifyWallRestored(*wall);
}
