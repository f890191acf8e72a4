// Splits the input as a hot spot's action text and decides each element's kind, then runs the
// activity tests over it: any text is split without reading outside it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "actiontext.h"
#include "hotspotactions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t end = 0;
    for (const ActionElement& element : SplitActionText(text)) {
        if (element.end < end || element.end > text.size()) __builtin_trap();
        end = element.end;
        KindOfTarget(element.target);
        HasOption(element, "auto");
    }
    HotSpotRecord record;
    record.actionText = text;
    ClearIfAutoOnly(record);
    ClearIfStaticOnly(record);
    return 0;
}
