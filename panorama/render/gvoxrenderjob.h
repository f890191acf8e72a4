// A render job: what to render (renderer, frames, size, camera) and where to put it. Frame
// numbers of a frame list are held to the parameters page's range, so that every frame's time
// fits the host's ticks; times are stepped in 64 bits, so a range ending near the largest time
// ends.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "../viewer/ResString.h"

class Interface;
class INode;
class GvOxRenderProgress;

class GvOxRenderJob {
public:
    // The frames the parameters page accepts, either way from 0.
    static constexpr int32_t FrameLimit = 447392;

    GvOxRenderJob(Interface* ip, int32_t rendererChoice);

    // Reads the host's render settings into the job and keeps the interface.
    void CopyFromHost(Interface* host);
    // Writes the job's values back into the host's render settings (not the frame list).
    void ApplyToHost(Interface* host) const;

    // One item of the frame list from position, which moves past it. False for an item that does
    // not parse, a number of more than 31 digits or one past 32 bits.
    bool ParseFrameListItem(int32_t& first, int32_t& last, size_t& position) const;
    // Every item parses, has last >= first and lies within FrameLimit; an empty list is valid.
    bool IsFrameListValid() const;
    // The smallest first and the largest last frame of the items, 0 without items.
    bool FirstListedFrame(int32_t& frame) const;
    bool LastListedFrame(int32_t& frame) const;

    // The output name of the frame at that time; numbered frames count from the first rendered.
    std::string NumberedFileName(const char* base, int32_t time) const;
    // Whether every name the job writes fits a path: the base as typed for a single frame, its
    // numbered forms otherwise.
    bool NamesFit(const char* base) const;
    // The camera's horizontal field of view at that time in degrees; 0 without a camera.
    double CameraFovDegrees(int32_t time) const;

    // The times of the frames to render, in order. False when the job renders nothing (a reserved
    // field set, a frame list that fails or is empty, an unknown time type), or when
    // stop answers true while the list is built.
    bool FrameTimes(std::vector<int32_t>& times, const std::function<bool()>& stop = {}) const;
    // The panorama's size: the job's size truncated to multiples of 4.
    int32_t RenderWidth() const { return width / 4 * 4; }
    int32_t RenderHeight() const { return height / 4 * 4; }

    int32_t rendererChoice;
    int32_t timeType = 0;
    int32_t rangeStart = 0;
    int32_t rangeEnd;
    ResString frameList;
    int32_t everyNth = 1;
    int32_t fileNumberBase = 0;
    int32_t width = 1024;
    int32_t height = 512;
    float pixelAspect = 1.0f;
    float secondRenderValue = 36.0f;
    int32_t hostFlags[6] = {0, 0, 0, 0, 0, 1};
    ResString outputName{""};
    int32_t saveOutput = 0;
    int32_t reserved = 0;
    int32_t format = 0;
    int32_t quality = 75;
    ResString secondOutputName{""};
    int32_t secondOutput = 0;
    int32_t showResult = 1;
    // Borrowed.
    Interface* ip;
    int32_t reservedWord = 0;
    int32_t hostValueA = 0;
    int32_t hostValueB = 0;
    // Borrowed.
    INode* camera = nullptr;
    GvOxRenderProgress* progress = nullptr;

private:
    int32_t TicksPerFrame() const;
    // The number in the output name of the frame at that time.
    int64_t FileNumber(int32_t time) const;
    // The first and last time that types 1 and 2 render between, and the step of numbering.
    void Span(int32_t& start, int32_t& end, int32_t& step) const;
    bool ListedFrame(int32_t& frame, bool first) const;
};
