#include "common/frame_registry.h"

#include "common/procerror.h"
#include "platform/settings.h"

namespace common {

QString regGet(const QString& key) { return platform::getSetting(kRegApp, kRegSection, key); }

bool regSave(const QString& key, const QString& value) {
  return platform::saveSetting(kRegApp, kRegSection, key, value);
}

bool regSaveReported(const QString& key, const QString& value, const QString& procedure) {
  if (regSave(key, value)) return true;
  showProcedureError(procedure, 75, QStringLiteral("レジストリーに書き込めません。 ") + kRegSection + "\\" + key);
  return false;
}

}  // namespace common
