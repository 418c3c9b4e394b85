#include "platform/shell.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace platform {
namespace {
ShellRecorder*& recorder() {
  static ShellRecorder* current = nullptr;
  return current;
}
}  // namespace

bool openUrlOnDesktop(const QUrl& url) {
  if (recorder()) {
    recorder()->opened_.append(url);
    return true;
  }
  return QDesktopServices::openUrl(url);
}

bool openWebAddress(const QString& address) {
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty())
    return false;
  return openUrlOnDesktop(url);
}

bool openFolder(const QString& path) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.isDir()) return false;
  return openUrlOnDesktop(QUrl::fromLocalFile(info.absoluteFilePath()));
}

ShellRecorder::ShellRecorder() { recorder() = this; }
ShellRecorder::~ShellRecorder() {
  if (recorder() == this) recorder() = nullptr;
}

}  // namespace platform
