#include "platform/heap.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform {

void keepFreedMemory() {
#ifdef __GLIBC__
  static const bool kept = [] {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_TOP_PAD, 64 << 20);  // what a trim keeps
    return true;
  }();
  (void)kept;
#endif
}

}  // namespace platform
