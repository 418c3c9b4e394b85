#pragma once
// The user's folders, from the XDG locations, and where the system keeps its
// data unless the settings say otherwise.
#include <QString>

namespace platform {

// The desktop: XDG_DESKTOP_DIR of the user's user-dirs.dirs, else ~/Desktop.
QString desktopFolder();
// The per-user application-data folder: $XDG_DATA_HOME, else ~/.local/share.
QString applicationDataFolder();

// The system's own folders below the application-data folder, as a fresh
// installation makes them: the root folder "ドルカ５３データ" holding the
// data folder "Data" and the backup folder "BackUp".
QString defaultRootFolder();
QString defaultDataFolder();
QString defaultBackupFolder();

// Makes `path` a folder, with any missing folder above it, each created
// owner-only (0700) from the start: folders that hold a dealer's data. True
// when it is a folder afterwards; otherwise false with errno left.
bool makeOwnerFolders(const QString& path);

}  // namespace platform
