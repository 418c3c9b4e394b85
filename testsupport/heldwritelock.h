#pragma once
// Another program holding the write lock of the database file at `path`
// longer than a save waits for it: while a HeldWriteLock lives (until
// release()), a connection of its own keeps a transaction open that has
// written to the file. Released, the transaction is rolled back.
//
//   testsupport::HeldWriteLock held(path);
//   EXPECT_FALSE(record.save());         // "3260\rデータベースが他で使用中…"
//   held.release();
//   EXPECT_TRUE(record.save());
#include <QString>

#include <memory>

#include "platform/db.h"

namespace testsupport {

class HeldWriteLock {
 public:
  explicit HeldWriteLock(const QString& path);
  ~HeldWriteLock();
  HeldWriteLock(const HeldWriteLock&) = delete;
  HeldWriteLock& operator=(const HeldWriteLock&) = delete;
  void release();

 private:
  platform::Database other_;
  std::unique_ptr<platform::Transaction> held_;
};

}  // namespace testsupport
