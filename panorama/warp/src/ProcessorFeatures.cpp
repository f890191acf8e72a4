#include "warp/ProcessorFeatures.h"

#include <atomic>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace warp {

namespace {

std::atomic<MmxTest> currentTest{&ProcessorReportsMmx};

}  // namespace

bool ProcessorReportsMmx() {
#if defined(__x86_64__) || defined(__i386__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) {
        return false;
    }
    return (edx & (1u << 23)) != 0;
#else
    return false;
#endif
}

void SetMmxTest(MmxTest test) {
    currentTest.store(test != nullptr ? test : &ProcessorReportsMmx);
}

bool MmxAvailable() {
    return currentTest.load()();
}

}  // namespace warp
