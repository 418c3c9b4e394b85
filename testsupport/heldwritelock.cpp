#include "testsupport/heldwritelock.h"

namespace testsupport {

HeldWriteLock::HeldWriteLock(const QString& path)
    : other_(platform::Database::open(path)), held_(std::make_unique<platform::Transaction>(other_)) {
  other_.execute(QStringLiteral("UPDATE ini SET ini_na = ini_na"));
}

HeldWriteLock::~HeldWriteLock() { release(); }

void HeldWriteLock::release() { held_.reset(); }

}  // namespace testsupport
