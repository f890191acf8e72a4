// The objects behind the AVI service's handles, shared by the file and frame calls.
#pragma once

#include <atomic>
#include <memory>

#include "avicontents.h"

namespace headless {

struct AviStreamObject {
    std::shared_ptr<const AviContents> contents;
    size_t index = 0;
    std::atomic<ULONG> references{1};
    const AviStream& stream() const { return contents->streams[index]; }
};

std::shared_ptr<AviStreamObject> aviStream(PAVISTREAM handle);

}  // namespace headless
