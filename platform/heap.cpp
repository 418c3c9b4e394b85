#include "platform/heap.h"

#include <cstdlib>  // names the C library (__GLIBC__)

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform {

void keepFreedMemory() {
#ifdef __GLIBC__
  static const bool kept = [] {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    // A trim keeps the pad; the threshold lies well above it, or every
    // free that grows the heap's free top past the pad would trim again.
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    mallopt(M_TOP_PAD, 64 << 20);
    return true;
  }();
  (void)kept;
#endif
}

}  // namespace platform
