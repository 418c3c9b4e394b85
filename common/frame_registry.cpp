#include "common/frame_registry.h"

#include "platform/settings.h"

namespace common {

QString regGet(const QString& key) { return platform::getSetting(kRegApp, kRegSection, key); }

void regSave(const QString& key, const QString& value) {
  platform::saveSetting(kRegApp, kRegSection, key, value);
}

}  // namespace common
