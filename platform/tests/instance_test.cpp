#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/instance.h"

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
