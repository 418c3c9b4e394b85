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

// A lock folder where no lock file can be made (a file in its place, a folder
// that cannot be made, one of another user) is no sign of another copy: the
// program starts. A copy on the same data folder is still kept out by that
// folder's lock.
TEST(InstanceLock, ALockFolderThatCannotHoldALockIsNoSecondCopy) {
  const QString root = testsupport::testFolder();
  const QString data = root + "/data";
  QDir().mkpath(data);
  ::chmod(QFile::encodeName(data).constData(), 0777);
  QFile file(root + "/a-file");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const QString othersFolder = root + "/root-only";
  QDir().mkpath(othersFolder);
  ::chmod(QFile::encodeName(othersFolder).constData(), 0700);

  const struct {
    const char* what;
    QString folder;
    bool otherUser;
  } cases[] = {
      {"a file in its place", root + "/a-file", false},
      {"a folder under a file", root + "/a-file/run", false},
      {"another user's folder", othersFolder, true},
  };
  const QByteArray kept = qgetenv("DOLKA_RUNTIME_DIR");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.otherUser && ::geteuid() != 0) continue;  // needs a second user
    const auto startsTwice = [&] {
      qputenv("DOLKA_RUNTIME_DIR", QFile::encodeName(c.folder));
      InstanceLock first, second, elsewhere;
      return first.acquire("estimate", data) && first.held() && !second.acquire("estimate", data) &&
             elsewhere.acquire("estimate");
    };
    EXPECT_TRUE(c.otherUser ? asOtherUser(startsTwice) : startsTwice());
    qputenv("DOLKA_RUNTIME_DIR", kept);
  }
}
