/*
 * Runs an image filter for the host and carries its configuration between filter objects through
 * the scene's app data. A render connects the bitmap manager and the filter to the core interface,
 * hands over the job's bitmaps and frames, then counts the progress reports a temporary window
 * collected. Keeping and restoring use the same key, the class id with sub-id 0, so a block kept
 * from one filter can start another of its class.
 */
#include "filterrunner.h"

#include <cstdlib>
#include <vector>

#include "animatable.h"
#include "bitmapmanager.h"
#include "interface.h"
#include "progresswindow.h"

FilterOutcome RunImageFilter(ImageFilter& filter, FilterJob job)
{
    Interface* host = GetCOREInterface();
    if (TheManager && !TheManager->Max()) {
        TheManager->SetInterface(host);
    }
    filter.SetInterface(host);
    filter.SetSource(job.source);
    filter.SetForeground(job.foreground);
    filter.SetFilterInfo(&job.frames);
    ImageProgressWindow progress;
    progress.AbortAtLine(job.abortLine);
    FilterOutcome outcome;
    outcome.rendered = filter.RenderFilter(progress.Window());
    outcome.lines = static_cast<int>(progress.Lines(FLT_PROGRESS).size());
    // The filter holds a pointer into job, which is a by-value parameter and ends with this call,
    // so the pointer is cleared first.
    filter.SetFilterInfo(nullptr);
    return outcome;
}

bool RestoreFilterConfig(ImageFilter& filter, Class_ID classId)
{
    Interface* host = GetCOREInterface();
    Animatable* scene = host ? host->GetSceneData() : nullptr;
    const AppDataChunk* kept =
        scene ? scene->AppData().Get(classId, ImageFilterSuperClass, 0) : nullptr;
    const DWORD size = filter.ConfigBlockSize();
    // A kept block of another size does not fit the layout this filter expects, so it is refused
    // before the filter sees it.
    if (!kept || size == 0 || kept->length != size) {
        return false;
    }
    // A copy: the filter is handed a block it may write to.
    std::vector<unsigned char> block(static_cast<unsigned char*>(kept->data),
                                     static_cast<unsigned char*>(kept->data) + size);
    return filter.ReadConfigBlock(block.data()) != FALSE;
}

void KeepFilterConfig(ImageFilter& filter, Class_ID classId)
{
    Interface* host = GetCOREInterface();
    Animatable* scene = host ? host->GetSceneData() : nullptr;
    const DWORD size = filter.ConfigBlockSize();
    if (!scene || size == 0) {
        return;
    }
    // Zeroed, so bytes the filter leaves unwritten are stored as 0. The block is freed here only
    // when it was not handed to the store.
    void* block = std::calloc(1, size);
    if (block && filter.WriteConfigBlock(block)) {
        scene->AppData().Add(classId, ImageFilterSuperClass, 0, size, block);
    } else {
        std::free(block);
    }
}
