#pragma once
// Pictures and prints of windows and sheets kept beside the build for a
// person to look at; no test reads them.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace testsupport {

// The folder `folderName` beside the build (in the temporary folder when no
// build folder is given), made.
inline QString lookFolder(const QString& folderName) {
  const QString folder = qEnvironmentVariable("DOLKA_BUILD_DIR", QDir::tempPath()) + "/" + folderName;
  QDir().mkpath(folder);
  return folder;
}

// `window` as it looks once the waiting events have run, as "<name>.png" in
// the folder `folderName` beside the build.
inline void grabForALook(QWidget& window, const QString& folderName, const QString& name) {
  QApplication::processEvents();
  window.grab().save(lookFolder(folderName) + "/" + name + ".png");
}

}  // namespace testsupport
