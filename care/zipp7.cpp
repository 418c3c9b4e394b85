/*
 * Builds and runs the archiver's command lines and argument lists that zip a source into a backup
 * archive and extract one. Both forms share the level switch, read from a stored setting, and the
 * password switch. The string forms quote the archive, folder and source with QuoteP; the list
 * forms pass each as one entry, unquoted. Every run passes its result through showFailure, which
 * shows the archiver's message for a nonzero result and returns the result unchanged.
 */
#include "care/zipp7.h"

#include <QDir>

#include "care/archiver.h"
#include "care/dolkasettings.h"
#include "common/frame_registry.h"
#include "platform/msgbox.h"

namespace care {
namespace {

// An empty password gives no switch at all. Otherwise the switch ends with a blank, so the quoted
// archive after it stays a separate word: "ab" gives "-Pab ", and "a b" gives "-P\"a b\" ".
QString passwordSwitch(const QString& password) {
  if (password.isEmpty()) return QString();
  const bool plain = !password.contains(' ') && !password.contains('"');
  return "-P" + (plain ? password : QuoteP(password)) + " ";
}

// An empty setting gives "-mx0"; any other stored text is appended unchecked, so "5" gives "-mx5".
QString levelSwitch() {
  const QString level = common::regGet(common::RegKey::SevenZipNo);
  return "-mx" + (level.isEmpty() ? QString("0") : level);
}

int showFailure(int result, const QString& message) {
  if (result != 0) {
    // Only the text before the first NUL character is shown.
    const qsizetype nul = message.indexOf(QChar(0));
    platform::msgBox(nul < 0 ? message : message.left(nul), platform::mb::OkOnly);
  }
  return result;
}

}  // namespace

QString QuoteP(const QString& text) {
  QString doubled = text;
  // For example a"b becomes "a""b".
  doubled.replace('"', "\"\"");
  return '"' + doubled + '"';
}

QString zipMakeCommandLine(const QString& source, const QString& archive, const QString& password) {
  const QString head = "a -tzip " + levelSwitch() + "  ";
  return head + passwordSwitch(password) + QuoteP(archive) + " " + QuoteP(source);
}

QString zipOpenCommandLine(const QString& folder, const QString& archive, const QString& password) {
  return "X   -aoa " + passwordSwitch(password) + QuoteP(archive) + " -o" + QuoteP(folder);
}

QStringList zipMakeArguments(const QString& source, const QString& archive, const QString& password) {
  QStringList arguments{"a", "-tzip", levelSwitch()};
  // The password is joined to "-P" in one entry and never quoted.
  if (!password.isEmpty()) arguments << "-P" + password;
  return arguments << archive << source;
}

QStringList zipOpenArguments(const QString& folder, const QString& archive, const QString& password) {
  QStringList arguments{"X", "-aoa"};
  if (!password.isEmpty()) arguments << "-P" + password;
  return arguments << archive << "-o" + folder;
}

int SevenZipP(const QString& commandLine) {
  QString message;
  const int result = runArchiverCommand(commandLine, &message);
  return showFailure(result, message);
}

int SevenZipP(const QStringList& arguments) {
  QString message;
  const int result = runArchiver(arguments, &message);
  return showFailure(result, message);
}

bool ZipMakeP(const QString& source, const QString& archive, const QString& password,
              const QList<platform::ArchiveInput>& alsoAdd, const QString& shownArchive) {
  QString message;
  const int result = runArchiver(zipMakeArguments(source, archive, password), &message, alsoAdd);
  // When the archive is written under a temporary name, the message names `shownArchive` instead,
  // with both paths compared in native separators.
  if (!shownArchive.isEmpty())
    message.replace(QDir::toNativeSeparators(archive), QDir::toNativeSeparators(shownArchive));
  return showFailure(result, message) == 0;
}

bool ZipOpenP(const QString& folder, const QString& archive, const QString& password) {
  return SevenZipP(zipOpenArguments(folder, archive, password)) == 0;
}

}  // namespace care
