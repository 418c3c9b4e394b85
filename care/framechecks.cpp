#include "care/framechecks.h"

namespace care {

// Wire the screen frame's single-instance start check in here.
bool frameSingleInstanceCheck(const QString&) { return true; }

// Wire the screen frame's version start check in here.
bool frameVersionCheck() { return true; }

}  // namespace care
