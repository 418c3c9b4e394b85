#include "testsupport/refusedsync.h"

#include <atomic>
#include <cerrno>

#include <sys/syscall.h>
#include <unistd.h>

namespace {
std::atomic<bool> refused{false};
std::atomic<int> syncs{0};

int syncUnlessRefused(long call, int fd) {
  ++syncs;
  if (refused) {
    errno = ENOSPC;
    return -1;
  }
  return int(::syscall(call, fd));
}
}  // namespace

// Defined in the test program, these take the place of the C library's for
// every caller in it (the system's libraries linked in and Qt's alike).
extern "C" int fsync(int fd) { return syncUnlessRefused(SYS_fsync, fd); }
extern "C" int fdatasync(int fd) { return syncUnlessRefused(SYS_fdatasync, fd); }

namespace testsupport {

int syncsMade() { return syncs; }

RefusedSync::RefusedSync() { refused = true; }
RefusedSync::~RefusedSync() { refused = false; }

}  // namespace testsupport
