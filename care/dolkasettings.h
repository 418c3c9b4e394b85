#pragma once
// The registry values this folder reads: application "KTW", section "Dolka53".
#include <QString>

namespace care {

QString dolkaSetting(const QString& key);

// The password of every backup archive (registry `ZipPassword`, written by setup).
QString archivePassword();

}  // namespace care
