#include "care/dolkasettings.h"

#include "common/frame_registry.h"

namespace care {

QString dolkaSetting(const QString& key) { return common::regGet(key); }

QString archivePassword() { return dolkaSetting("ZipPassword"); }

}  // namespace care
