/*
 * Answers whether MMX and AVX2 may be used, with a replaceable test behind each answer. The MMX
 * test is stored and run again on each query, while the AVX2 test is run once when set and only
 * its result is kept.
 */
#include "warp/ProcessorFeatures.h"

#include <atomic>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace warp {

namespace {

std::atomic<MmxTest> currentTest{&ProcessorReportsMmx};
std::atomic<bool> avx2{ProcessorReportsAvx2()};

}  // namespace

bool ProcessorReportsMmx() {
#if defined(__x86_64__) || defined(__i386__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // A zero return means that the processor does not offer leaf 1, so the registers hold nothing
    // to test.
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

bool ProcessorReportsAvx2() {
#if defined(__x86_64__) || defined(__i386__)
    // Also asked from a static initialiser, before the runtime has read the processor's features.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
#else
    return false;
#endif
}

void SetAvx2Test(Avx2Test test) {
    avx2.store(test != nullptr ? test() : ProcessorReportsAvx2());
}

bool Avx2Available() {
    // Relaxed order is enough because the flag stands alone and publishes no other data.
    return avx2.load(std::memory_order_relaxed);
}

}  // namespace warp
