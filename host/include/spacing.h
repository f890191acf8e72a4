// The host's spacing tool: spaces objects of a given width along a path and hands the result back
// through the caller's record.
//
// Stand-in choices (deterministic, no dialog of its own): the path is the first spline of the
// record's shape, its length L. Object centres run from the start offset to L minus the end
// offset. Spacing mode 0 keeps the count (at least 1, at most the record's maximum) and sets the
// spacing to the centre distance that fills that run (0 for one object); mode 1 keeps the spacing
// (the gap between objects) and sets the count to as many objects as fit, at least 1. A callback
// that is not silent "shows the dialog": the tool counts it (SpacingDialogCount) and takes the
// record as the user left it. The tool never calls the callback's apply; it returns 0 (done) or -1
// when the record has no path.
#pragma once

#include <cstdint>

#include "hostapi.h"

class SplineShape;

struct HOST_API SpacingRecord {
    SplineShape* path = nullptr;
    float startOffset = 0;
    float endOffset = 0;
    float spacing = 0;
    int count = 1;
    int32_t reserved = 0;
    uint8_t reservedByte = 0;
    int spacingMode = 0;
    int lockMode = 0;
    float objectWidth = 0;
    float pathLength = 0;  // host-owned: what the tool measured
    int maxCount = 0x7FFFFFFF;
};

class HOST_API SpacingCallback {
public:
    virtual ~SpacingCallback() = default;
    virtual int SpacesByCount() { return 1; }
    virtual int FollowsPath() { return 0; }
    virtual const char* GetTitleText() { return ""; }
    virtual const char* GetStartMessage() { return ""; }
    virtual const char* GetButtonText() { return "OK"; }
    virtual int IsSilent() { return 0; }
    virtual int ShowsPreview() { return 1; }
    virtual void ApplySpacing() {}

    SpacingRecord record;
};

HOST_API int RunSpacingTool(SpacingCallback* callback);
HOST_API int SpacingDialogCount();
