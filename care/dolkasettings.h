#pragma once
// The backup archives' password, a registry value that setup writes.
#include <QString>

namespace care {

// The password of every backup archive (registry `ZipPassword`, written by setup).
QString archivePassword();

}  // namespace care
