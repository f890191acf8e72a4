/*
 * Draws stars over a rendered bitmap as the configured camera sees them. RenderFilter checks the
 * frame's render information, has BuildStars load or generate the star table, finds the camera,
 * and then runs one pass for a full frame or two for a field render. Each pass evaluates the
 * camera at two times, and DrawStars projects the table through those views and paints it. The
 * dialog, the config block methods and the render share config, and render failures are logged
 * through Report.
 */
#include "starsfilter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "cameranodes.h"
#include "customcontrols.h"
#include "interface.h"
#include "kit/framedialogs.h"
#include "logsys.h"
#include "resource.h"
#include "starfield.h"
#include "starpainter.h"
#include "stars.h"

namespace {

const char* const Author = "Brontal Imaging";
const char* const Notice = "Copyright 1996, Brontal";

const kit::AboutBox aboutBox{IDD_ABOUT, IDC_AUTHOR, IDC_NOTICE, Author, Notice};

// The pass of stars seen through one camera pose, with the pose before it for motion blur.
struct StarPass {
    // 3 stands for the whole frame, 1 for the even lines and 2 for the odd lines.
    int fieldMode;
    TimeValue current;
    TimeValue previous;
};

// Pass times are worked out in 64 bits and saturate here, so a time 160 ticks before the lowest
// one stays at the lowest instead of wrapping.
TimeValue Ticks(int64_t t)
{
    return static_cast<TimeValue>(std::clamp<int64_t>(t, INT32_MIN, INT32_MAX));
}

// Keeps the host's folder order, skips null entries, and gives an empty list without an interface.
std::vector<std::string> MapFolders(Interface* ip)
{
    std::vector<std::string> folders;
    for (int i = 0; ip && i < ip->MapPathCount(); ++i) {
        if (const TCHAR* folder = ip->MapPathAt(i)) {
            folders.emplace_back(folder);
        }
    }
    return folders;
}

}  // namespace

const char* StarsFilter::DescriptionText()
{
    return LoadResText(IDS_DESCRIPTION);
}

const char* StarsFilter::AuthorText()
{
    return Author;
}

const char* StarsFilter::NoticeText()
{
    return Notice;
}

void StarsFilter::OpenAboutBox(HWND parent)
{
    kit::OpenAboutBox(parent, aboutBox);
}

// The dialog procedure receives this instance as its creation parameter. Only an end result of 1
// counts as accepted; a cancel or a dialog that fails to open gives FALSE.
BOOL StarsFilter::OpenControlDialog(HWND parent)
{
    InitCustomControls(hInstance);
    return DialogBoxParam(hInstance, MAKEINTRESOURCE(IDD_CONTROL), parent, ControlDialogProc,
                          reinterpret_cast<LPARAM>(this)) == 1;
}

void StarsFilter::Report(int message)
{
    LogSys* log = Host()->Log();
    // Copied into a string because the second LoadResText call comes before the title is used.
    const std::string title = LoadResText(IDS_ERROR_TITLE);
    log->LogEntry(SYSLOG_ERROR, TRUE, title.c_str(), "%s", LoadResText(message));
}

Interface* StarsFilter::Host()
{
    return ip ? ip : GetCOREInterface();
}

bool StarsFilter::BuildStars(std::vector<StarRecord>& stars)
{
    if (config.database) {
        switch (LoadStarDatabase(config.databaseName, MapFolders(Host()), stars)) {
        case StarDatabaseResult::Loaded:
            break;
        case StarDatabaseResult::NotFound:
            Report(IDS_NO_DATABASE);
            return false;
        case StarDatabaseResult::Damaged:
            Report(IDS_BAD_DATABASE);
            return false;
        case StarDatabaseResult::OutOfMemory:
            Report(IDS_NO_MEMORY);
            return false;
        }
        // Only database stars need this step; RandomStars already places its stars at distance
        // 1000.
        PlaceOnSky(stars);
    } else {
        try {
            stars = RandomStars(static_cast<uint32_t>(config.seed), config.count);
        } catch (const std::bad_alloc&) {
            Report(IDS_NO_MEMORY);
            return false;
        }
    }
    for (StarRecord& star : stars) {
        star.brightness = StarBrightness(star.magnitude, config);
    }
    return true;
}

void StarsFilter::DrawStars(StarPainter& painter, const std::vector<StarRecord>& stars,
                            const CameraView& now, const CameraView& before, float aspect)
{
    std::vector<ProjectedStar> current;
    std::vector<ProjectedStar> previous;
    ProjectStars(stars, now, srcmap->Width(), srcmap->Height(), aspect, current);
    if (config.motionBlur) {
        ProjectStars(stars, before, srcmap->Width(), srcmap->Height(), aspect, previous);
    }
    // The blur amount is a percentage of the path: 25 gives a start of 0.75, so the streak covers
    // the last quarter, and 100 covers all of it.
    const StarStroke stroke{config.size, 1.0f - static_cast<float>(config.blurAmount) * 0.01f,
                            config.dimming};
    for (size_t i = 0; i < stars.size(); ++i) {
        const ProjectedStar& star = current[i];
        if (config.motionBlur) {
            // Visibility is 1 on the image, 0 in front but off it, and -1 behind. The sum is
            // positive only when one end is on the image and the other is not behind the camera: 1
            // + 0 draws, 1 - 1 does not.
            if (previous[i].visibility + star.visibility > 0) {
                painter.Streak(previous[i].x, previous[i].y, star.x, star.y, stroke,
                               stars[i].brightness);
            }
        } else if (star.visibility == 1) {
            if (config.size >= 1.0f) {
                painter.Disc(star.x, star.y, config.size / 2.0f, stars[i].brightness);
            } else {
                painter.Box(star.x, star.y, config.size, aspect * config.size, stars[i].brightness);
            }
        }
    }
}

BOOL StarsFilter::RenderFilter(HWND)
{
    const RenderInfo* info = srcmap ? srcmap->Storage()->GetRenderInfo() : nullptr;
    if (!info) {
        Report(IDS_NO_RENDER_INFO);
        return FALSE;
    }
    if (info->projType != 0) {
        Report(IDS_NOT_PERSPECTIVE);
        return FALSE;
    }
    const float aspect =
        std::isfinite(srcmap->Aspect()) && srcmap->Aspect() > 0.0f ? srcmap->Aspect() : 1.0f;
    std::vector<StarRecord> stars;
    if (!BuildStars(stars)) {
        return FALSE;
    }
    // The root is released before the camera is tested, so the early return needs no release of
    // its own.
    INode* root = Host()->RootNode();
    INode* camera = FindCameraByName(root, config.camera);
    Host()->ReleaseTempNode(root);
    if (!camera) {
        Report(IDS_NO_CAMERA);
        return FALSE;
    }

    const int64_t t = info->renderTime[0];
    const int64_t u = info->renderTime[1];
    std::vector<StarPass> passes;
    if (!info->fieldRender) {
        passes.push_back({3, Ticks(t), Ticks(t - 160)});
    } else {
        const int first = info->fieldOdd ? 2 : 1;
        // The pose before the first field lies one field step back: with t = 1000 and u = 1080 it
        // is 920, and the second pass then runs from 1000 to 1080.
        passes.push_back({first, Ticks(t), Ticks(2 * t - u)});
        passes.push_back({3 - first, Ticks(u), Ticks(t)});
    }
    StarPainter painter(*srcmap, aspect, config.foreground != 0);
    for (const StarPass& pass : passes) {
        CameraView now;
        CameraView before;
        if (!EvalCameraView(camera, pass.current, now) ||
            !EvalCameraView(camera, pass.previous, before)) {
            Report(IDS_NO_CAMERA);
            return FALSE;
        }
        painter.SetFieldMode(pass.fieldMode);
        DrawStars(painter, stars, now, before, aspect);
    }
    return TRUE;
}

// Fills a local copy first, so a refused block leaves config as it was. The block carries no
// length; the caller must supply at least ConfigBlockSize bytes.
BOOL StarsFilter::ReadConfigBlock(void* block)
{
    StarsConfig read;
    if (!block) {
        return FALSE;
    }
    std::memcpy(&read, block, sizeof(read));
    if (read.version != 100) {
        return FALSE;
    }
    BoundStarsConfig(read);
    config = read;
    return TRUE;
}

// The block is a raw image of StarsConfig, so a change to that layout also changes what
// ReadConfigBlock must accept.
BOOL StarsFilter::WriteConfigBlock(void* block)
{
    if (!block) {
        return FALSE;
    }
    std::memcpy(block, &config, sizeof(config));
    return TRUE;
}
