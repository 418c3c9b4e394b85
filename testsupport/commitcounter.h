#pragma once
// Counts the commits made on a database connection (savepoints released
// inside a transaction are no commits): what a key costs the disk.
//
//   testsupport::CommitCounter commits(common::MainDb());
//   key(Qt::Key_F12);
//   EXPECT_EQ(commits.taken(), 1);
#include "platform/db.h"

namespace testsupport {

class CommitCounter {
 public:
  explicit CommitCounter(platform::Database& db);
  ~CommitCounter();
  CommitCounter(const CommitCounter&) = delete;
  CommitCounter& operator=(const CommitCounter&) = delete;
  // The commits since the counter was made or last taken; starts again at 0.
  int taken();

 private:
  platform::Database db_;
  int commits_ = 0;
};

}  // namespace testsupport
