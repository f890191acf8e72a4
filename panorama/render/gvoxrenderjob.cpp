// Numbered names divide with floor, and a frame list steps by single frames, so that no two
// frames of a render share a number, negative times included.
#include "gvoxrenderjob.h"

#include <cstdio>
#include <cstring>

#include <mbstring.h>
#include <windows.h>

#include "PanoramaStrings.h"
#include "bitmapmanager.h"
#include "cameraobject.h"
#include "inode.h"
#include "interface.h"

namespace {

// Counts leading zeros too. The parser gives up at the first value above INT32_MAX, so only a
// number padded with zeros can reach this cap.
constexpr int MaxDigits = 31;

// C++ division truncates toward zero, which would give times -1 and 1 the same frame 0; here -1
// divided by 160 gives -1.
int64_t FloorDivide(int64_t value, int64_t divisor) {
    const int64_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

// The decimal digits of a frame number, with the overflow of 32 bits noted.
class FrameNumber {
public:
    // Leaves overflow as it is, which is enough because the parser stops as soon as overflow is
    // set.
    void Clear() {
        digits = 0;
        value = 0;
    }
    bool Append(char digit) {
        if (digits == MaxDigits) return false;
        ++digits;
        value = value * 10 + (digit - '0');
        if (value > INT32_MAX) overflow = true;
        return true;
    }
    bool overflow = false;
    int digits = 0;
    int64_t value = 0;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

char FirstCharacter(int id) {
    return ResString(id).Text()[0];
}

}  // namespace

GvOxRenderJob::GvOxRenderJob(Interface* ip, int32_t rendererChoice)
    : rendererChoice(rendererChoice), frameList(StringDefaultFrameList), ip(ip) {
    // Frame 100, worked out in the body because TicksPerFrame reads ip, which must be set by then.
    rangeEnd = 100 * TicksPerFrame();
}

int32_t GvOxRenderJob::TicksPerFrame() const {
    // Without a host, 30 frames a second are assumed. The result is at least 1, so that divisions
    // by it are valid and loops stepping by it advance.
    const int ticks = ip ? ip->GetTicksPerFrame() : TicksPerSecond / 30;
    return ticks > 0 ? ticks : 1;
}

void GvOxRenderJob::CopyFromHost(Interface* host) {
    ip = host;
    // A null host still clears ip; the other settings keep their values.
    if (!host) return;
    const RenderSettings settings = host->GetRenderSettings();
    rendererChoice = settings.useDraft ? 0 : 1;
    timeType = settings.timeType;
    rangeStart = settings.start;
    rangeEnd = settings.end;
    everyNth = settings.nthFrame;
    frameList = settings.frameList.c_str();
    width = settings.width;
    height = settings.height;
    pixelAspect = settings.pixelAspect;
    secondRenderValue = settings.apertureWidth;
    // The low six bits become one flag each: a value of 5 sets entries 0 and 2.
    for (int i = 0; i < 6; ++i) hostFlags[i] = (settings.flags >> i) & 1;
    saveOutput = settings.saveOutput;
    showResult = settings.showResult;
}

void GvOxRenderJob::ApplyToHost(Interface* host) const {
    if (!host) return;
    // Starts from the host's present settings, so the fields not assigned below go back unchanged.
    RenderSettings settings = host->GetRenderSettings();
    // The choice is passed on only when the host has that renderer; otherwise useDraft stays as
    // the host had it.
    if (rendererChoice == 0 && host->GetDraftRenderer())
        settings.useDraft = 1;
    else if (rendererChoice == 1 && host->GetProductionRenderer())
        settings.useDraft = 0;
    settings.timeType = timeType;
    settings.start = rangeStart;
    settings.end = rangeEnd;
    settings.nthFrame = everyNth;
    settings.width = width;
    settings.height = height;
    settings.pixelAspect = pixelAspect;
    settings.apertureWidth = secondRenderValue;
    settings.flags = 0;
    for (int i = 0; i < 6; ++i) settings.flags |= hostFlags[i] ? DWORD(1) << i : 0;
    settings.saveOutput = saveOutput;
    settings.showResult = showResult;
    host->SetRenderSettings(settings);
}

// Reads one item, a number or a range, and moves position past its separator. With comma and
// hyphen as separators, "5-8,12" gives 5 and 8 with position 4, then 12 and 12 with position 6. On
// failure position stays put, though first and last may already have been written.
bool GvOxRenderJob::ParseFrameListItem(int32_t& first, int32_t& last, size_t& position) const {
    const char* text = frameList.Text();
    const size_t length = text ? std::strlen(text) : 0;
    // Refuses to start at the end of the text or just after a lead byte, which would be inside a
    // double-byte character.
    if (position >= length || (position > 0 && IsDBCSLeadByte(BYTE(text[position - 1])))) return false;
    const char itemSeparator = FirstCharacter(StringFrameItemSeparator);
    const char rangeSeparator = FirstCharacter(StringFrameRangeSeparator);
    enum class State { ExpectFirst, InFirst, AfterNumber, ExpectLast, InLast } state = State::ExpectFirst;
    FrameNumber firstNumber;
    FrameNumber lastNumber;
    const auto setFirst = [&] { first = int32_t(firstNumber.value); };
    const auto setLast = [&] { last = int32_t(lastNumber.value); };
    const char* at = text + position;
    while (*at) {
        const char c = *at;
        // Steps over a double-byte character as a whole, so its second byte is never taken for a
        // digit or separator.
        const char* next = CharNext(at);
        const bool space = _ismbcspace(BYTE(c)) != 0;
        const bool endsItem = c != '\0' && c == itemSeparator;
        const bool endsFirst = c != '\0' && c == rangeSeparator;
        switch (state) {
        case State::ExpectFirst:
        case State::ExpectLast: {
            if (space) break;
            FrameNumber& number = state == State::ExpectFirst ? firstNumber : lastNumber;
            // A number has to begin with a digit, so a signed one is refused.
            if (!IsDigit(c) || !number.Append(c) || number.overflow) return false;
            if (state == State::ExpectFirst) {
                setFirst();
                // Last follows first until a range separator brings its own number, so "12" is the
                // range 12 to 12.
                last = first;
                state = State::InFirst;
            } else {
                setLast();
                state = State::InLast;
            }
            break;
        }
        case State::InFirst:
        case State::InLast: {
            FrameNumber& number = state == State::InFirst ? firstNumber : lastNumber;
            if (IsDigit(c)) {
                if (!number.Append(c) || number.overflow) return false;
                if (state == State::InFirst) {
                    setFirst();
                    last = first;
                } else {
                    setLast();
                }
            } else if (space) {
                // After a space only more spaces, a separator or the end may follow: "1 2" is
                // refused, while "1 - 2" is a range.
                state = State::AfterNumber;
            } else if (endsItem) {
                position = size_t(next - text);
                return true;
            } else if (endsFirst) {
                // Starts the last number afresh, since a further range separator may replace one
                // already read: "1-5-9" gives 1 to 9.
                lastNumber.Clear();
                state = State::ExpectLast;
            } else {
                return false;
            }
            break;
        }
        case State::AfterNumber:
            if (space) break;
            if (endsItem) {
                position = size_t(next - text);
                return true;
            }
            if (!endsFirst) return false;
            lastNumber.Clear();
            state = State::ExpectLast;
            break;
        }
        at = next;
    }
    // The end of the text closes an item as a separator does, and a position equal to the length
    // ends the callers' loops.
    position = length;
    return true;
}

// Walks the list item by item, each success moving position forward, so the loop ends. An empty
// list is valid; a reversed range such as "8-5" or a number beyond FrameLimit is not.
bool GvOxRenderJob::IsFrameListValid() const {
    const char* text = frameList.Text();
    const size_t length = text ? std::strlen(text) : 0;
    size_t position = 0;
    while (position < length) {
        int32_t first = 0;
        int32_t last = 0;
        if (!ParseFrameListItem(first, last, position) || last < first || first < -FrameLimit || last > FrameLimit)
            return false;
    }
    return true;
}

// Takes the smallest first or the largest last over all items, so the list need not be sorted:
// "7-9,2-4" answers 2 and 9. An empty list answers true with frame 0.
bool GvOxRenderJob::ListedFrame(int32_t& frame, bool firstWanted) const {
    frame = 0;
    if (!IsFrameListValid()) return false;
    const size_t length = std::strlen(frameList.Text());
    size_t position = 0;
    bool any = false;
    while (position < length) {
        int32_t first = 0;
        int32_t last = 0;
        // The answer needs no test, because IsFrameListValid has just parsed the same items.
        ParseFrameListItem(first, last, position);
        const int32_t value = firstWanted ? first : last;
        if (!any || (firstWanted ? value < frame : value > frame)) frame = value;
        any = true;
    }
    return true;
}

bool GvOxRenderJob::FirstListedFrame(int32_t& frame) const {
    return ListedFrame(frame, true);
}

bool GvOxRenderJob::LastListedFrame(int32_t& frame) const {
    return ListedFrame(frame, false);
}

void GvOxRenderJob::Span(int32_t& start, int32_t& end, int32_t& step) const {
    start = rangeStart;
    end = rangeEnd;
    step = everyNth > 0 ? everyNth : 1;
    // Type 1 takes the host's animation range and falls back to the stored one without a host;
    // type 2 uses the stored range. The other types number from 0 with step 1.
    if (timeType == 1 && ip) {
        const Interval range = ip->GetAnimRange();
        start = range.Start();
        end = range.End();
    } else if (timeType != 1 && timeType != 2) {
        start = 0;
        step = 1;
    }
}

int64_t GvOxRenderJob::FileNumber(int32_t time) const {
    const int64_t ticks = TicksPerFrame();
    int64_t number = FloorDivide(time, ticks);
    if (ip && ip->GetRenderSettings().serialNumbering) {
        int32_t start = 0;
        int32_t end = 0;
        int32_t step = 1;
        Span(start, end, step);
        // Counts rendered steps instead of frames. At 160 ticks per frame with start 1600 and step
        // 5, time 1600 gives (0 + 10) / 5 = 2 and time 2400 gives (5 + 10) / 5 = 3, so
        // neighbouring files get neighbouring numbers.
        number = FloorDivide(FloorDivide(int64_t(time) - start, ticks) + FloorDivide(start, ticks), step);
    }
    // Added after the division, so the step does not scale it.
    return number + fileNumberBase;
}

std::string GvOxRenderJob::NumberedFileName(const char* base, int32_t time) const {
    char name[MAX_PATH];
    BMMCreateNumberedFilename(base ? base : "", int(FileNumber(time)), name);
    return name;
}

bool GvOxRenderJob::NamesFit(const char* base) const {
    const size_t baseLength = base ? std::strlen(base) : 0;
    std::vector<int32_t> times;
    // For a single frame, or when no times can be listed, only the length of the bare name is
    // checked.
    if (timeType == 0 || !FrameTimes(times) || times.empty()) return baseLength < MAX_PATH;
    // Numbers grow with time, so the widest name is at one end.
    for (const int32_t time : {times.front(), times.back()}) {
        const int64_t number = FileNumber(time);
        // NumberedFileName narrows the number to int, so a wider one would come out as a different
        // number.
        if (number < INT32_MIN || number > INT32_MAX) return false;
        char digits[16];
        // Pads to at least four characters, sign included: 7 gives 0007, -5 gives -005 and 12345
        // keeps its five digits.
        const int count = std::snprintf(digits, sizeof digits, "%04d", int(number));
        // Leaves room for the closing zero: with MAX_PATH at 260, a base of 255 and four digits
        // fit, a base of 256 does not.
        if (baseLength + size_t(count) >= MAX_PATH) return false;
    }
    return true;
}

double GvOxRenderJob::CameraFovDegrees(int32_t time) const {
    if (!camera) return 0.0;
    Object* object = camera->EvalWorldState(time).obj;
    if (!object || object->SuperClassID() != CameraSuperClass) return 0.0;
    // From radians to degrees: about 0.7854 becomes 45. The answer 0.0 above stands for no usable
    // camera.
    return double(static_cast<CameraObject*>(object)->GetFOV(time)) * 57.29578;
}

// Lists the times to render, in ticks, as the time type asks. The stop callback is asked before
// each time of a range or list, so a long one can be broken off; after false, times may hold a
// part of the list.
bool GvOxRenderJob::FrameTimes(std::vector<int32_t>& times, const std::function<bool()>& stop) const {
    times.clear();
    const auto stopped = [&] { return stop && stop(); };
    if (reserved != 0) return false;
    const int64_t ticks = TicksPerFrame();
    switch (timeType) {
    case 0:
        if (!ip) return false;
        times.push_back(ip->CurrentTime());
        return true;
    case 1:
    case 2: {
        if (timeType == 1 && !ip) return false;
        int32_t start = 0;
        int32_t end = 0;
        int32_t step = 1;
        Span(start, end, step);
        // Both ends are included: 0 to 1600 at 160 ticks and step 5 gives 0, 800 and 1600. The
        // 64-bit counter can pass an end near INT32_MAX without wrapping, and an end before the
        // start gives no times and so false.
        for (int64_t time = start; time <= end; time += ticks * step) {
            if (stopped()) return false;
            times.push_back(int32_t(time));
        }
        return !times.empty();
    }
    case 3: {
        if (!IsFrameListValid()) return false;
        const size_t length = std::strlen(frameList.Text());
        size_t position = 0;
        // Times keep the order of the list, and a frame named twice is listed twice: "1-3,2" gives
        // frames 1, 2, 3 and 2.
        while (position < length) {
            int32_t first = 0;
            int32_t last = 0;
            ParseFrameListItem(first, last, position);
            for (int64_t frame = first; frame <= last; ++frame) {
                // Multiplied in 64 bits and then checked, as a frame that fits 32 bits may not fit
                // as ticks: at 160 ticks, frame 13421773 is already too late.
                const int64_t time = frame * ticks;
                if (stopped() || time < INT32_MIN || time > INT32_MAX) return false;
                times.push_back(int32_t(time));
            }
        }
        return !times.empty();
    }
    default:
        return false;
    }
}
