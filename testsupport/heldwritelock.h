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
//
// With Blocks::ReadersToo the transaction holds the file exclusively, as a
// program in the middle of writing its commit does (or one that began its
// transaction exclusive): no other connection can even read the file.
#include <QString>

#include <memory>

#include "platform/db.h"

namespace testsupport {

class HeldWriteLock {
 public:
  enum class Blocks { Writers, ReadersToo };
  explicit HeldWriteLock(const QString& path, Blocks blocks = Blocks::Writers);
  ~HeldWriteLock();
  HeldWriteLock(const HeldWriteLock&) = delete;
  HeldWriteLock& operator=(const HeldWriteLock&) = delete;
  void release();

 private:
  platform::Database other_;
  std::unique_ptr<platform::Transaction> held_;
  bool exclusive_ = false;
};

}  // namespace testsupport
