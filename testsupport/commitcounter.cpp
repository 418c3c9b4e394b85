/*
 * Counts a connection's commits through SQLite's commit hook, which increments commits_; taken
 * hands over the count and resets it.
 */
#include "testsupport/commitcounter.h"

#include "platform/dbconnection.h"

namespace testsupport {

CommitCounter::CommitCounter(platform::Database& db) : db_(db) {
  sqlite3_commit_hook(
      db_.connection()->handle,
      [](void* count) {
        // Returning 0 lets the commit go ahead.
        ++*static_cast<int*>(count);
        return 0;
      },
      &commits_);
}

CommitCounter::~CommitCounter() {
  if (db_.isOpen()) sqlite3_commit_hook(db_.connection()->handle, nullptr, nullptr);
}

int CommitCounter::taken() {
  const int n = commits_;
  commits_ = 0;
  return n;
}

}  // namespace testsupport
