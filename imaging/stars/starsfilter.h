// StarsFilter: the starfield image filter. After a render it adds stars, as the camera node
// named in its settings sees them, to the rendered image (the source bitmap, which carries the
// renderer's information on the frame). Errors go to the host's log and the render answers 0.
//
// A field of view of 0 (or one of 180 degrees and more) is brought to 0.1 (179.9) degrees, so that
// the projection stays finite.
#pragma once

#include <vector>

#include "imagefilter.h"
#include "starfield.h"
#include "starpainter.h"
#include "starsconfig.h"
#include "windows.h"

class StarsFilter : public ImageFilter {
public:
    const char* DescriptionText() override;
    const char* AuthorText() override;
    const char* NoticeText() override;
    unsigned int VersionNumber() override { return 100; }
    int CapabilityBits() override { return IMGFLT_CONTROL | IMGFLT_FILTER; }
    void OpenAboutBox(HWND parent) override;
    BOOL OpenControlDialog(HWND parent) override;
    BOOL RenderFilter(HWND window) override;
    DWORD ConfigBlockSize() override { return sizeof(StarsConfig); }
    // A block of another version is refused; the values of one taken are bounded.
    BOOL ReadConfigBlock(void* block) override;
    BOOL WriteConfigBlock(void* block) override;

    const StarsConfig& Config() const { return config; }

private:
    static INT_PTR CALLBACK ControlDialogProc(HWND dialog, UINT message, WPARAM wParam,
                                              LPARAM lParam);
    Interface* Host();
    void Report(int message);
    // The star table with each star's brightness; false after an error was reported.
    bool BuildStars(std::vector<StarRecord>& stars);
    // One pass of stars into the painter, streaked from the view before with motion blur.
    void DrawStars(StarPainter& painter, const std::vector<StarRecord>& stars,
                   const CameraView& now, const CameraView& before, float aspect);

    StarsConfig config;
};
