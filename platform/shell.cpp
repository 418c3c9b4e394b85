#include "platform/shell.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace platform {
namespace {
// How long the opener is given to report that nothing opens the address.
constexpr int kOpenerAnswerMs = 10000;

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
  // with the address as its one argument; without it nothing can open. An
  // opener that finds no program for the address says so by ending with a
  // failure, within moments; one still busy after a while has handed the
  // address over (some stay until the browser they started ends) and is left
  // to run. The window keeps painting meanwhile and takes no input.
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty()) return false;
  auto* process = new QProcess;
  process->setProgram(opener);
  process->setArguments({url.toString(QUrl::FullyEncoded)});
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  process->start();
  if (!process->waitForStarted()) {
    delete process;
    return false;
  }
  if (QCoreApplication::instance()) {
    QEventLoop loop;
    QTimer::singleShot(kOpenerAnswerMs, &loop, &QEventLoop::quit);
    QObject::connect(process, &QProcess::finished, &loop, &QEventLoop::quit);
    if (process->state() != QProcess::NotRunning) loop.exec(QEventLoop::ExcludeUserInputEvents);
  } else {
    process->waitForFinished(kOpenerAnswerMs);
  }
  if (process->state() == QProcess::NotRunning) {
    const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    return opened;
  }
  QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
  return true;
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
