// The processor test that chooses the MMX-style nearest kernel for 15- and 16-bit views.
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

}  // namespace warp
