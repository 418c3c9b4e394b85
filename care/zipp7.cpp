#include "care/zipp7.h"

#include "care/archiver.h"
#include "care/dolkasettings.h"
#include "common/frame_registry.h"
#include "platform/msgbox.h"

namespace care {
namespace {

QString passwordSwitch(const QString& password) {
  return password.isEmpty() ? QString() : "-P" + password + " ";
}

}  // namespace

QString QuoteP(const QString& text) {
  QString doubled = text;
  doubled.replace('"', "\"\"");
  return '"' + doubled + '"';
}

QString zipMakeCommandLine(const QString& source, const QString& archive, const QString& password) {
  const QString level = common::regGet("7ZipNo");
  const QString head = "a -tzip -mx" + (level.isEmpty() ? QString("0") : level) + "  ";
  return head + passwordSwitch(password) + QuoteP(archive) + " " + QuoteP(source);
}

QString zipOpenCommandLine(const QString& folder, const QString& archive, const QString& password) {
  return "X   -aoa " + passwordSwitch(password) + QuoteP(archive) + " -o" + QuoteP(folder);
}

int SevenZipP(const QString& commandLine) {
  QString message;
  const int result = runArchiverCommand(commandLine, &message);
  if (result != 0) {
    const qsizetype nul = message.indexOf(QChar(0));
    platform::msgBox(nul < 0 ? message : message.left(nul), platform::mb::OkOnly);
  }
  return result;
}

bool ZipMakeP(const QString& source, const QString& archive, const QString& password) {
  return SevenZipP(zipMakeCommandLine(source, archive, password)) == 0;
}

bool ZipOpenP(const QString& folder, const QString& archive, const QString& password) {
  return SevenZipP(zipOpenCommandLine(folder, archive, password)) == 0;
}

}  // namespace care
