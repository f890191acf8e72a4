// Loading corrects every stored value to what the page could have set, the range in ticks, so a
// block written by hand or by another release cannot take the job out of its bounds.
#include "panoramaparams.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include <windows.h>

#include "PanoramaStrings.h"
#include "SettingsResources.h"
#include "animatable.h"
#include "interface.h"

namespace {

constexpr SClass_ID BlockSuperClass = 0x1020;
// Blocks are written under this id alone. The two ids below are still searched when loading and
// removed when saving.
const Class_ID BlockClass(GvOxPanoramaParams::ClassA, GvOxPanoramaParams::ClassB);
const Class_ID OlderBlockClass(0x640D42AF, 0x7706613A);
const Class_ID SceneBlockClass(0x5E4D1573, 0x1B2D7C6A);
// The bytes before the texts: 9 leading words, 12 preset sizes, 5 flags, 6 tail words and 3 floats
// make 35 words of 4 bytes. A field added to EncodeBlock changes this and the offsets in
// DecodeBlock.
constexpr size_t FixedPart = 140;
const int32_t DefaultPresets[6][2] = {{512, 256}, {1024, 512}, {2048, 1024}, {768, 384}, {1536, 768}, {3072, 1536}};

// Writes the lowest byte first whatever the machine's order: 0x12345678 is stored as 78 56 34 12.
void PutWord(std::vector<uint8_t>& block, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) block[offset + size_t(i)] = uint8_t(value >> (8 * i));
}

uint32_t WordAt(const uint8_t* bytes, size_t offset) {
    uint32_t value = 0;
    // Starts at the highest byte, the inverse of PutWord.
    for (int i = 3; i >= 0; --i) value = (value << 8) | bytes[offset + size_t(i)];
    return value;
}

int32_t IntAt(const uint8_t* bytes, size_t offset) {
    return int32_t(WordAt(bytes, offset));
}

float FloatAt(const uint8_t* bytes, size_t offset) {
    const uint32_t word = WordAt(bytes, offset);
    float value;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

uint32_t FloatWord(float value) {
    uint32_t word;
    // Copies the bit pattern, so a float passes through the block without rounding.
    std::memcpy(&word, &value, sizeof word);
    return word;
}

bool Within(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

// Truncated to a multiple of 4 within the page's sizes: a locked aspect far from 1 would
// otherwise bring the smaller side to 0.
int32_t Truncate4(double value) {
    // 1023.9 is cut to 1023 and then to 1020.
    const int32_t size = int32_t(value) / 4 * 4;
    return size < GvOxPanoramaParams::SizeMin   ? GvOxPanoramaParams::SizeMin
           : size > GvOxPanoramaParams::SizeMax ? GvOxPanoramaParams::SizeMax
                                                : size;
}

}  // namespace

GvOxPanoramaParams::GvOxPanoramaParams(Interface* ip, int32_t rendererChoice) : job(ip, rendererChoice) {
    if (!ip) {
        // Static, so that the thrown text outlives this constructor.
        static const ResString text(StringParamsNoInterface);
        throw text.Text();
    }
    // Comes last, because a missing or foreign block leaves the defaults set up before it.
    LoadFromScene();
}

int32_t GvOxPanoramaParams::TicksPerFrame() const {
    const int ticks = job.ip ? job.ip->GetTicksPerFrame() : 1;
    // Callers divide by this, so it is at least 1.
    return ticks > 0 ? ticks : 1;
}

void GvOxPanoramaParams::SetWidth(int32_t value) {
    double width = std::clamp(value, SizeMin, SizeMax);
    double height = job.height;
    if (lockAspect) {
        // The other side follows the locked ratio: at ratio 2, a width of 1023 gives a height of
        // 511, and the two are stored as 1020 and 508.
        height = std::trunc(width / imageAspect);
        // When the height hits a bound, the width is worked out again from that bound to keep the
        // ratio. At ratio 0.1 a width of 2000 would need a height of 20000, so the result is 1000
        // by 10000.
        if (height > SizeMax) {
            height = SizeMax;
            width = imageAspect * SizeMax;
        } else if (height < SizeMin) {
            height = SizeMin;
            width = imageAspect * SizeMin;
        }
    }
    job.width = Truncate4(width);
    job.height = Truncate4(height);
    // A free ratio is measured from the stored sizes. A locked one is left alone, so that
    // truncation does not make it drift from edit to edit.
    if (!lockAspect && job.height > 0) imageAspect = float(job.width) / float(job.height);
}

void GvOxPanoramaParams::SetHeight(int32_t value) {
    double width = job.width;
    double height = std::clamp(value, SizeMin, SizeMax);
    if (lockAspect) {
        // The mirror of SetWidth: at ratio 2, a height of 8000 would need a width of 16000, so the
        // result is 10000 by 5000.
        width = std::trunc(height * imageAspect);
        if (width > SizeMax) {
            width = SizeMax;
            height = SizeMax / imageAspect;
        } else if (width < SizeMin) {
            width = SizeMin;
            height = SizeMin / imageAspect;
        }
    }
    job.width = Truncate4(width);
    job.height = Truncate4(height);
    if (!lockAspect && job.height > 0) imageAspect = float(job.width) / float(job.height);
}

// The values stored as they are given, by index; null for the others.
int32_t* GvOxPanoramaParams::PlainField(int index) {
    switch (index) {
    case 3:
        return &job.everyNth;
    case 4:
        return &job.fileNumberBase;
    // The parameter order is not the flag order: 10 is flag 4 and 13 is flag 2.
    case 9:
        return &job.hostFlags[1];
    case 10:
        return &job.hostFlags[4];
    case 11:
        return &job.hostFlags[3];
    case 12:
        return &job.hostFlags[5];
    case 13:
        return &job.hostFlags[2];
    case 14:
        return &job.saveOutput;
    case 15:
        return &job.format;
    case 16:
        return &job.quality;
    case 17:
        return &job.showResult;
    default:
        return nullptr;
    }
}

int GvOxPanoramaParams::SetIntValue(int index, TimeValue t, int value) {
    Interval valid;
    int old = 0;
    // Reading first also tests the index, which is why the default branch below can use PlainField
    // without a null check.
    if (!GetIntValue(index, t, old, valid)) return 0;
    // An unchanged value succeeds without marking the set as changed or touching the page.
    if (old == value) return 1;
    changed = 1;
    const int64_t ticks = TicksPerFrame();
    const int64_t limit = GvOxRenderJob::FrameLimit;
    switch (index) {
    case 0:
        job.timeType = value;
        // One id stands for its whole group here. The format comes before the JPEG controls,
        // because updating it can change job.format, which decides whether they are enabled.
        Refresh({ControlTimeSingle, ControlNthEdit, ControlAlwaysOff, ControlFormatBmp, ControlJpegFirst});
        break;
    case 1:
    case 2: {
        // The frame is clamped before it is multiplied, and the product is formed in 64 bits. At
        // 160 ticks per frame, frame 10 is stored as 1600.
        const int32_t time = int32_t((value < -limit ? -limit : value > limit ? limit : value) * ticks);
        // Editing either end selects the range type, through this same method so that the radio
        // buttons follow.
        if (job.timeType != 2) SetIntValue(0, t, 2);
        if (index == 1) {
            job.rangeStart = time;
            // A start moved past the end takes the end with it: with a range of 0 to 100, a start
            // of 150 gives 150 to 150. Only the other end's control needs a refresh.
            if (job.rangeEnd < time) {
                job.rangeEnd = time;
                Refresh({ControlEndEdit});
            }
        } else {
            job.rangeEnd = time;
            if (job.rangeStart > time) {
                job.rangeStart = time;
                Refresh({ControlStartEdit});
            }
        }
        break;
    }
    case 5:
    case 6:
        if (index == 5)
            SetWidth(value);
        else
            SetHeight(value);
        // Both are shown again, since the edited side can be clamped or truncated too.
        Refresh({ControlWidthEdit, ControlHeightEdit});
        if (!lockAspect) Refresh({ControlAspectEdit});
        break;
    default:
        *PlainField(index) = value;
        if (index == 14) Refresh({ControlAlwaysOff, ControlFormatBmp, ControlJpegFirst});
        if (index == 15) Refresh({ControlJpegFirst});
        if (index == 16) Refresh({ControlQualityBar});
        break;
    }
    return 1;
}

int GvOxPanoramaParams::GetIntValue(int index, TimeValue, int& value, Interval&) {
    const int32_t ticks = TicksPerFrame();
    switch (index) {
    case 0:
        value = job.timeType;
        return 1;
    case 1:
        // Stored ticks come back as frames, cut toward zero: 1650 ticks at 160 per frame read as
        // 10.
        value = job.rangeStart / ticks;
        return 1;
    case 2:
        value = job.rangeEnd / ticks;
        return 1;
    case 5:
        value = job.width;
        return 1;
    case 6:
        value = job.height;
        return 1;
    default:
        if (int32_t* field = PlainField(index)) {
            value = *field;
            return 1;
        }
        return 0;
    }
}

int GvOxPanoramaParams::SetFloatValue(int index, TimeValue, float value) {
    if (index == 8) {
        if (value != job.secondRenderValue) {
            job.secondRenderValue = value;
            changed = 1;
        }
        return 1;
    }
    if (index != 7) return 0;
    // Written as a negation so that NaN is caught as well. An unusable ratio counts as handled and
    // changes nothing.
    if (!(value > 0.0f) || !std::isfinite(value) || value == imageAspect) return 1;
    changed = 1;
    imageAspect = value;
    // The width stays and the height follows, whether or not the ratio is locked: width 1000 at
    // ratio 3 gives 333.
    const double height = std::trunc(job.width / double(value));
    if (height > SizeMax) {
        job.height = SizeMax;
        // 0.0001 is one over SizeMax, as 0.25 below is one over SizeMin, so each must change with
        // its bound. Width 1024 at ratio 0.05 would need a height of 20480; it gets 10000 and the
        // ratio becomes 0.1024.
        imageAspect = float(job.width * 0.0001);
    } else if (height < SizeMin) {
        job.height = SizeMin;
        imageAspect = float(job.width * 0.25);
    } else {
        job.height = int32_t(height);
    }
    // The ratio's own control is refreshed only when a bound has replaced the value entered.
    if (imageAspect != value) Refresh({ControlAspectEdit});
    Refresh({ControlHeightEdit});
    return 1;
}

int GvOxPanoramaParams::GetFloatValue(int index, TimeValue, float& value, Interval&) {
    if (index == 7)
        value = imageAspect;
    else if (index == 8)
        value = job.secondRenderValue;
    else
        return 0;
    return 1;
}

std::vector<uint8_t> GvOxPanoramaParams::EncodeBlock() const {
    const std::string texts[3] = {job.frameList.Text() ? job.frameList.Text() : "",
                                  job.outputName.Text() ? job.outputName.Text() : "",
                                  job.secondOutputName.Text() ? job.secondOutputName.Text() : ""};
    // The zero fill already supplies the three terminators, so the copy below only steps over
    // them. With empty texts the block is 143 bytes, the least that DecodeBlock accepts.
    std::vector<uint8_t> block(FixedPart + texts[0].size() + texts[1].size() + texts[2].size() + 3, 0);
    // The leading 0 is the version word that DecodeBlock demands.
    const int32_t words[] = {0,         job.timeType, job.rangeStart, job.rangeEnd, job.everyNth, job.fileNumberBase,
                             job.width, job.height,   lockAspect};
    size_t offset = 0;
    for (const int32_t word : words) {
        PutWord(block, offset, uint32_t(word));
        offset += 4;
    }
    for (const auto& preset : presets)
        for (const int32_t size : preset) {
            PutWord(block, offset, uint32_t(size));
            offset += 4;
        }
    // Flag 0 is not stored; loading sets it to 0.
    for (int flag = 1; flag < 6; ++flag, offset += 4) PutWord(block, offset, uint32_t(job.hostFlags[flag]));
    const int32_t tail[] = {job.saveOutput, job.reserved, job.format, job.quality, job.secondOutput, job.showResult};
    for (const int32_t word : tail) {
        PutWord(block, offset, uint32_t(word));
        offset += 4;
    }
    // These land at offsets 128, 132 and 136. Loading reads only the last and works out or fixes
    // the other two.
    for (const float value : {job.pixelAspect, imageAspect, job.secondRenderValue}) {
        PutWord(block, offset, FloatWord(value));
        offset += 4;
    }
    for (const std::string& text : texts) {
        std::memcpy(block.data() + offset, text.data(), text.size());
        offset += text.size() + 1;
    }
    return block;
}

bool GvOxPanoramaParams::DecodeBlock(const uint8_t* bytes, size_t length) {
    if (!bytes || length < FixedPart + 3 || WordAt(bytes, 0) != 0) return false;
    const char* texts[3];
    size_t offset = FixedPart;
    // Each text must end inside the block, and the search for the next starts behind that end.
    // This is done before any member is written, so a refused block changes nothing.
    for (const char*& text : texts) {
        const void* end = std::memchr(bytes + offset, 0, length - offset);
        if (!end) return false;
        text = reinterpret_cast<const char*>(bytes + offset);
        offset = size_t(static_cast<const uint8_t*>(end) - bytes) + 1;
    }
    const int64_t ticks = TicksPerFrame();
    const int64_t limit = GvOxRenderJob::FrameLimit * ticks;
    // Times are moved to the nearest bound, while the other numbers below fall back to a default
    // when out of range.
    const auto clampTime = [&](int32_t time) { return int32_t(time < -limit ? -limit : time > limit ? limit : time); };

    const int32_t timeType = IntAt(bytes, 4);
    job.timeType = Within(timeType, 0, 3) ? timeType : 0;
    job.rangeStart = clampTime(IntAt(bytes, 8));
    job.rangeEnd = clampTime(IntAt(bytes, 12));
    const int32_t everyNth = IntAt(bytes, 16);
    job.everyNth = Within(everyNth, 1, 99999) ? everyNth : 1;
    const int32_t numberBase = IntAt(bytes, 20);
    job.fileNumberBase = Within(numberBase, -99999, 99999) ? numberBase : 0;
    const int32_t width = IntAt(bytes, 24);
    const int32_t height = IntAt(bytes, 28);
    job.width = Within(width, SizeMin, SizeMax) ? width : 1024;
    job.height = Within(height, SizeMin, SizeMax) ? height : 512;
    lockAspect = IntAt(bytes, 32);
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 2; ++j) {
            // Four bytes per size, eight per preset: the height of preset 4 is at 36 + 32 + 4 =
            // 72. The first three presets are fixed, so their stored sizes are ignored.
            const int32_t size = IntAt(bytes, 36 + size_t(8 * i + 4 * j));
            presets[i][j] = i >= 3 && Within(size, SizeMin, SizeMax) ? size : DefaultPresets[i][j];
        }
    job.hostFlags[0] = 0;
    for (int flag = 1; flag < 6; ++flag) job.hostFlags[flag] = IntAt(bytes, 84 + size_t(4 * (flag - 1)));
    job.saveOutput = IntAt(bytes, 104);
    job.reserved = 0;
    const int32_t format = IntAt(bytes, 112);
    job.format = Within(format, 0, 1) ? format : 0;
    const int32_t quality = IntAt(bytes, 116);
    job.quality = Within(quality, 1, 100) ? quality : 75;
    job.secondOutput = 0;
    job.showResult = IntAt(bytes, 124);
    job.pixelAspect = 1.0f;
    // Taken from the corrected sizes and not from the block, so that ratio and sizes agree.
    imageAspect = float(job.width) / float(job.height);
    const float second = FloatAt(bytes, 136);
    // NaN fails both comparisons and becomes 36 too.
    job.secondRenderValue = second >= 0.0f && second <= 200.0f ? second : 36.0f;

    const char itemSeparator = ResString(StringFrameItemSeparator).Text()[0];
    const char rangeSeparator = ResString(StringFrameRangeSeparator).Text()[0];
    std::string frames;
    // Keeps digits and the two separators from the resources. If these are ',' and '-', the text
    // "1-5, 8x" loads as "1-5,8".
    for (const char* at = texts[0]; *at; ++at)
        if ((*at >= '0' && *at <= '9') || *at == itemSeparator || *at == rangeSeparator) frames += *at;
    job.frameList = frames.c_str();
    job.outputName = texts[1];
    job.secondOutputName = texts[2];
    return true;
}

void GvOxPanoramaParams::LoadFromScene() {
    Interface* ip = job.ip;
    AppDataChunk* chunk = nullptr;
    if (Animatable* owner = ip->SettingsDataOwner()) {
        // The first block found wins, so one under the older id hides one under the current id.
        // SaveToScene relies on removing both.
        chunk = owner->GetAppDataChunk(OlderBlockClass, BlockSuperClass, uint32_t(SubId()));
        if (!chunk) chunk = owner->GetAppDataChunk(BlockClass, BlockSuperClass, uint32_t(SubId()));
    }
    if (!chunk) {
        if (Animatable* scene = ip->SceneDataObject())
            chunk = scene->GetAppDataChunk(SceneBlockClass, BlockSuperClass, uint32_t(SubId()));
    }
    if (!chunk) return;
    // Decode into a copy, so that a foreign block leaves every default.
    GvOxPanoramaParams read(*this);
    if (read.DecodeBlock(static_cast<const uint8_t*>(chunk->data), chunk->length)) {
        *this = read;
        return;
    }
    MessageBox(nullptr, ResString(StringForeignSettings).Text(), nullptr, MB_OK);
    // Marks the set as changed although it holds defaults, so that a save is due.
    changed = 1;
}

void GvOxPanoramaParams::SaveToScene() {
    Interface* ip = job.ip;
    const std::vector<uint8_t> block = EncodeBlock();
    // On success the buffer is handed to the new chunk and not freed here.
    void* data = std::malloc(block.size());
    if (!data) return;
    std::memcpy(data, block.data(), block.size());
    Animatable* scene = ip->SceneDataObject();
    Animatable* owner = ip->SettingsDataOwner();
    // Tested before anything is removed, so a save that cannot be made leaves the old blocks in
    // place.
    if (!scene || !owner) {
        std::free(data);
        return;
    }
    // All three places are cleared before the new block is added; a leftover older block would be
    // found first at the next load.
    scene->RemoveAppDataChunk(SceneBlockClass, BlockSuperClass, uint32_t(SubId()));
    owner->RemoveAppDataChunk(OlderBlockClass, BlockSuperClass, uint32_t(SubId()));
    owner->RemoveAppDataChunk(BlockClass, BlockSuperClass, uint32_t(SubId()));
    owner->AddAppDataChunk(BlockClass, BlockSuperClass, uint32_t(SubId()), uint32_t(block.size()), data);
}

bool GvOxPanoramaParams::CheckOutputFile(HWND owner) const {
    const char* base = job.outputName.Text() ? job.outputName.Text() : "";
    // Becomes the name of the first file the render would write. Only this one is looked up on
    // disk, even for a sequence.
    std::string name = base;
    if (job.timeType != 0) {
        int32_t first = job.rangeStart;
        if (job.timeType == 3) {
            int32_t frame = 0;
            // A list that yields no frame refuses the render.
            if (!job.FirstListedFrame(frame)) return false;
            // Listed frames are frame numbers, while the numbered name is built from a time in
            // ticks.
            first = frame * TicksPerFrame();
        } else if (job.timeType == 1) {
            first = job.ip->GetAnimRange().Start();
        }
        name = job.NumberedFileName(base, first);
    }
    if (!job.saveOutput) return true;
    if (!job.NamesFit(base)) {
        MessageBox(owner, ResString(StringOutputNameTooLong).Text(), ResString(StringOutputFolderCaption).Text(),
                   MB_OK);
        return false;
    }
    // Anything that has attributes counts as existing, and only a Yes lets the render go on.
    if (GetFileAttributes(name.c_str()) != INVALID_FILE_ATTRIBUTES) {
        const std::string text = std::string(ResString(StringOutputExists).Text()) + name;
        return MessageBox(owner, text.c_str(), ResString(StringOutputExistsCaption).Text(), MB_YESNO) == IDYES;
    }
    // The error still belongs to the attribute query, so no other call may come between them. A
    // missing file in an existing folder gives another code and passes.
    if (GetLastError() == ERROR_PATH_NOT_FOUND) {
        MessageBox(owner, ResString(StringOutputFolderMissing).Text(), ResString(StringOutputFolderCaption).Text(),
                   MB_OK);
        return false;
    }
    return true;
}
