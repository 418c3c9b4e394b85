#include "platform/heap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#ifdef __GLIBC__
#include <unistd.h>
#endif

// A block of some megabytes, freed at the top of the heap, stays with the
// program: it is taken from the heap rather than mapped apart, and the heap
// does not shrink when it is freed.
TEST(Heap, FreedMemoryIsKept) {
#ifndef __GLIBC__
  GTEST_SKIP() << "the C library's own policy";
#else
  platform::keepFreedMemory();
  constexpr size_t kSize = 24 << 20;
  auto* block = static_cast<char*>(std::malloc(kSize));
  ASSERT_NE(block, nullptr);
  std::memset(block, 1, kSize);
  auto* const end = static_cast<char*>(sbrk(0));
  EXPECT_LT(block, end) << "the block was mapped apart from the heap";
  std::free(block);
  EXPECT_EQ(static_cast<char*>(sbrk(0)), end) << "the heap gave the block back";
#endif
}
