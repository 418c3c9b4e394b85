/*
 * Forwards the data-care start checks to common, passing the single-instance check one
 * InstanceLock shared by every call.
 */
#include "care/framechecks.h"

#include "common/frame_checks.h"
#include "platform/instance.h"

namespace care {

bool frameSingleInstanceCheck(const QString& programKey) {
  static platform::InstanceLock lock;  // held until the program ends
  return common::singleInstance(programKey, lock);
}

bool frameVersionCheck(const QString& programKey) { return common::rightVersion(programKey); }

}  // namespace care
