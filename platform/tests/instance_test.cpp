#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/instance.h"
#include "testsupport/testsupport.h"

using platform::InstanceLock;

TEST(InstanceLock, SecondHolderRefusedUntilFirstIsKilled) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  if (child == 0) {
    InstanceLock lock;
    const char ok = lock.acquire("estimate") ? 'y' : 'n';
    (void)!write(ready[1], &ok, 1);
    for (;;) pause();
  }
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');

  InstanceLock mine;
  EXPECT_FALSE(mine.acquire("estimate"));
  InstanceLock other;
  EXPECT_TRUE(other.acquire("salesorder")) << "keys are independent";

  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(mine.acquire("estimate"));
  close(ready[0]);
  close(ready[1]);
}

TEST(InstanceLock, ReleasedOnDestruction) {
  {
    InstanceLock a;
    ASSERT_TRUE(a.acquire("about"));
  }
  InstanceLock b;
  EXPECT_TRUE(b.acquire("about"));
}

namespace {

// Runs `f` as the unprivileged user with a runtime folder of its own; true
// when it returned true.
bool asOtherUser(const std::function<bool()>& f) {
  const QString run = testsupport::testFolder() + "/runtime-other";
  QDir().mkpath(run);
  ::chmod(QFile::encodeName(run).constData(), 0777);
  ::chmod(QFile::encodeName(testsupport::testFolder()).constData(), 0711);
  const pid_t child = fork();
  if (child == 0) {
    qputenv("DOLKA_RUNTIME_DIR", QFile::encodeName(run));
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(3);
    _exit(f() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_NE(WEXITSTATUS(status), 3) << "the child could not change its user";
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// A data folder this user cannot write (a read-only share) takes no folder
// lock: the copy starts instead of being taken for a second one. A copy that
// holds the folder's lock still keeps every other copy out.
TEST(InstanceLock, FolderThatCannotBeWrittenIsNoSecondCopy) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a second user";
  const QString data = testsupport::testFolder() + "/readonly-data";
  QDir().mkpath(data);
  ::chmod(QFile::encodeName(data).constData(), 0755);  // the other user reads only

  EXPECT_TRUE(asOtherUser([&] {
    InstanceLock lock;
    return lock.acquire("salesorder", data) && lock.held();
  }));
  EXPECT_FALSE(QFile::exists(data + "/.salesorder-lock"));

  InstanceLock first;
  ASSERT_TRUE(first.acquire("salesorder", data));
  EXPECT_FALSE(asOtherUser([&] {
    InstanceLock lock;
    return lock.acquire("salesorder", data);
  })) << "the folder's copy is running";
}
