#include "filterrunner.h"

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
    filter.SetFilterInfo(nullptr);
    return outcome;
}
