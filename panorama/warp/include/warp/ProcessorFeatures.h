// The processor tests: the MMX bit chooses the four-pixel nearest kernel for 15- and 16-bit views;
// AVX2 lets the 32-bit bilinear kernel draw eight pixels per step.
#pragma once

namespace warp {

// Bit 23 of EDX after the processor identification instruction with leaf 1; false where the
// instruction does not exist.
bool ProcessorReportsMmx();

// The test the view warp runs at every set-up. Tests replace it to force either kernel; null
// restores the processor's own answer.
using MmxTest = bool (*)();
void SetMmxTest(MmxTest test);
bool MmxAvailable();

// AVX2 with the operating system's support for its registers; false where it cannot exist. The
// answer is taken once; tests replace it, null restores the processor's own.
bool ProcessorReportsAvx2();
using Avx2Test = bool (*)();
void SetAvx2Test(Avx2Test test);
bool Avx2Available();

}  // namespace warp
