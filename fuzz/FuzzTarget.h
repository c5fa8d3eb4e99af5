#pragma once

#include <cstddef>
#include <cstdint>

// Each fuzz target defines this, as libFuzzer calls it: one input, read the way the program reads a
// stranger's file. A refusal (VeldraError) is the reader doing its job; a crash, a sanitizer's report
// or any other exception is a finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
