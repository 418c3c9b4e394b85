#include "testsupport/killedinchild.h"

#include <QElapsedTimer>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

qint64 killedInChild(const std::function<void()>& body, qint64 delayMicroseconds) {
  QElapsedTimer timer;
  timer.start();
  const pid_t child = fork();
  if (child == 0) {
    // The child never goes back into the test program, even when the body throws.
    try {
      body();
    } catch (...) {
    }
    _exit(0);
  }
  if (delayMicroseconds >= 0) {
    usleep(useconds_t(delayMicroseconds));
    kill(child, SIGKILL);
  }
  waitpid(child, nullptr, 0);
  return timer.nsecsElapsed() / 1000;
}

}  // namespace testsupport
