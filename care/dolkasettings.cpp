#include "care/dolkasettings.h"

#include "platform/settings.h"

namespace care {

QString dolkaSetting(const QString& key) { return platform::getSetting("KTW", "Dolka53", key); }

QString archivePassword() { return dolkaSetting("ZipPassword"); }

}  // namespace care
