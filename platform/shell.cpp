#include "platform/shell.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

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
  // The desktop's opener, found on the PATH, started as a process of its own
  // with the address as its one argument; without it nothing can open.
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty()) return false;
  return QProcess::startDetached(opener, {url.toString(QUrl::FullyEncoded)});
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
