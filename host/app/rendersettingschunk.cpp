/*
 * Packs render settings into a flat byte block and reads them back. The block is twelve 32-bit
 * words, a thirteenth with the length of the frame list, and then the list's characters, so an
 * empty list makes 52 bytes. The encoder and the decoder have to agree on the order of the words.
 * Decoding fills a local copy, and the caller's settings change only when the whole block has
 * passed the checks.
 */
#include "rendersettingschunk.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr size_t kWords = 12;
constexpr uint32_t kMaxSide = 32768;
constexpr uint32_t kMaxFrameList = 4096;

void PutWord(std::vector<uint8_t>& bytes, uint32_t word) {
    // Low byte first, whatever the machine's own order: 640, or 0x280, goes out as 80 02 00 00.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(word >> (8 * i)));
}

uint32_t FloatWord(float value) {
    uint32_t word = 0;
    // Copies the bits; a cast would convert the value and lose its fraction.
    std::memcpy(&word, &value, sizeof word);
    return word;
}

uint32_t WordAt(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

float FloatAt(const uint8_t* bytes) {
    const uint32_t word = WordAt(bytes);
    float value = 0.0f;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

bool Switch(int32_t value) {
    return value == 0 || value == 1;
}

bool PositiveFinite(float value) {
    return std::isfinite(value) && value > 0.0f;
}

}  // namespace

std::vector<uint8_t> EncodeRenderSettings(const RenderSettings& s) {
    std::vector<uint8_t> bytes;
    const uint32_t words[kWords] = {static_cast<uint32_t>(s.timeType),
                                    static_cast<uint32_t>(s.start),
                                    static_cast<uint32_t>(s.end),
                                    static_cast<uint32_t>(s.nthFrame),
                                    static_cast<uint32_t>(s.width),
                                    static_cast<uint32_t>(s.height),
                                    FloatWord(s.pixelAspect),
                                    FloatWord(s.apertureWidth),
                                    s.flags,
                                    static_cast<uint32_t>(s.saveOutput),
                                    static_cast<uint32_t>(s.showResult),
                                    static_cast<uint32_t>(s.useDraft)};
    for (uint32_t word : words) PutWord(bytes, word);
    PutWord(bytes, static_cast<uint32_t>(s.frameList.size()));
    bytes.insert(bytes.end(), s.frameList.begin(), s.frameList.end());
    return bytes;
}

bool DecodeRenderSettings(const uint8_t* bytes, size_t size, RenderSettings& settings) {
    // Anything under 52 bytes would let the reads below run past the end.
    if (size < 4 * (kWords + 1)) return false;
    auto word = [&](size_t i) { return static_cast<int32_t>(WordAt(bytes + 4 * i)); };
    RenderSettings read;
    read.timeType = word(0);
    read.start = word(1);
    read.end = word(2);
    read.nthFrame = word(3);
    read.width = word(4);
    read.height = word(5);
    // Words 6 and 7 hold floats, hence the byte offsets 24 and 28.
    read.pixelAspect = FloatAt(bytes + 24);
    read.apertureWidth = FloatAt(bytes + 28);
    read.flags = WordAt(bytes + 32);
    read.saveOutput = word(9);
    read.showResult = word(10);
    read.useDraft = word(11);
    const uint32_t listLength = WordAt(bytes + 4 * kWords);
    const size_t listStart = 4 * (kWords + 1);
    // The size must match exactly: a list of 5 characters needs 57 bytes. The limit is tested
    // first, which keeps the sum small.
    if (listLength > kMaxFrameList || size != listStart + listLength) return false;
    read.frameList.assign(reinterpret_cast<const char*>(bytes + listStart), listLength);
    // Each side is tested to be at least 1 before its cast to unsigned. Flags may use the lowest
    // six bits, and a zero character is refused because it would end the list early as a C string.
    const bool valid = read.timeType >= REND_TIMESINGLE && read.timeType <= REND_TIMEPICKUP && read.nthFrame >= 1 &&
                       read.width >= 1 && static_cast<uint32_t>(read.width) <= kMaxSide && read.height >= 1 &&
                       static_cast<uint32_t>(read.height) <= kMaxSide && PositiveFinite(read.pixelAspect) &&
                       PositiveFinite(read.apertureWidth) && read.flags < 64 && Switch(read.saveOutput) &&
                       Switch(read.showResult) && Switch(read.useDraft) &&
                       read.frameList.find('\0') == std::string::npos;
    if (!valid) return false;
    settings = read;
    return true;
}
