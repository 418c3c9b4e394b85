/*
 * A second connection opens a transaction and writes in it, so the file's lock stays taken until
 * release() or the destructor ends that transaction.
 */
#include "testsupport/heldwritelock.h"

namespace testsupport {

HeldWriteLock::HeldWriteLock(const QString& path, Blocks blocks) : other_(platform::Database::open(path)) {
  if (blocks == Blocks::ReadersToo) {
    other_.execute(QStringLiteral("BEGIN EXCLUSIVE"));
    exclusive_ = true;
  } else {
    held_ = std::make_unique<platform::Transaction>(other_);
  }
  // Setting a column to itself changes no value yet still takes the write lock.
  other_.execute(QStringLiteral("UPDATE ini SET ini_na = ini_na"));
}

HeldWriteLock::~HeldWriteLock() {
  try {
    release();
  } catch (const platform::DbError&) {
    // The transaction ends with the connection.
  }
}

void HeldWriteLock::release() {
  held_.reset();
  if (!exclusive_) return;
  exclusive_ = false;
  other_.execute(QStringLiteral("ROLLBACK"));
}

}  // namespace testsupport
