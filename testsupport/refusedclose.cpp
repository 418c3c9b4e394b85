#include "testsupport/refusedclose.h"

#include <QFile>

#include <atomic>
#include <cstdio>
#include <mutex>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<bool> armed{false};
std::mutex held;
std::function<bool(const QString&)> refuses;
int refusal = EIO;

// The path descriptor `fd` was opened on, as the system tells it.
QString pathOf(int fd) {
  char link[64], target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  return n > 0 ? QFile::decodeName(QByteArray(target, n)) : QString();
}

}  // namespace

// Defined in the test program, this takes the place of the C library's for
// every caller in it (the system's libraries linked in and Qt's alike).
extern "C" int close(int fd) {
  if (armed) {
    const std::lock_guard<std::mutex> one(held);
    if (refuses && refuses(pathOf(fd))) {
      ::syscall(SYS_close, fd);
      errno = refusal;
      return -1;
    }
  }
  return int(::syscall(SYS_close, fd));
}

namespace testsupport {

RefusedClose::RefusedClose(std::function<bool(const QString& path)> refusesPath, int code) {
  const std::lock_guard<std::mutex> one(held);
  refuses = std::move(refusesPath);
  refusal = code;
  armed = true;
}

RefusedClose::~RefusedClose() {
  armed = false;
  const std::lock_guard<std::mutex> one(held);
  refuses = nullptr;
}

}  // namespace testsupport
