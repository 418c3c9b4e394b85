#pragma once
// Opening a web address or a folder with the desktop's own programs.
// Web addresses must be absolute http or https addresses; anything else
// (file:, other schemes, bare paths) is refused and nothing opens.
#include <QList>
#include <QString>
#include <QUrl>

namespace platform {

// True when the address was handed to the desktop's opener; false when it
// is refused, the machine has no opener (xdg-open) on its PATH, or the
// opener answers that nothing on the machine opens it.
bool openWebAddress(const QString& address);
// An existing folder only; true when it was handed to the desktop.
bool openFolder(const QString& path);

// Tests: while one lives, nothing opens for real; it records what would have.
class ShellRecorder {
 public:
  ShellRecorder();
  ~ShellRecorder();
  ShellRecorder(const ShellRecorder&) = delete;
  ShellRecorder& operator=(const ShellRecorder&) = delete;
  const QList<QUrl>& opened() const { return opened_; }

 private:
  friend bool openUrlOnDesktop(const QUrl& url);
  QList<QUrl> opened_;
};

}  // namespace platform
