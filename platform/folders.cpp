#include "platform/folders.h"

#include <QStandardPaths>

namespace platform {

QString desktopFolder() { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }

QString applicationDataFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString defaultRootFolder() { return applicationDataFolder() + QStringLiteral("/ドルカ５３データ"); }
QString defaultDataFolder() { return defaultRootFolder() + QStringLiteral("/Data"); }
QString defaultBackupFolder() { return defaultRootFolder() + QStringLiteral("/BackUp"); }

}  // namespace platform
