#pragma once
// The bytes the program holds from the heap while a test watches, on the test's own
// thread: the most held at once since counting started, above what was held then. The
// counting allocator lives in test_draw_memory.cpp.
#include <cstddef>

namespace tk::test {

void startCountingBytes();
// The peak since startCountingBytes; counting goes on until stopCountingBytes.
std::size_t peakBytes();
void stopCountingBytes();

}  // namespace tk::test
