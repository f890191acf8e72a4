#include "handle_table.h"

#include <atomic>

namespace headless {

uintptr_t nextHandleValue()
{
    // Above 0xFFFF, so that a handle never reads as a resource id or a small constant.
    static std::atomic<uintptr_t> next{0x10000};
    return next.fetch_add(4);
}

}  // namespace headless
