/*
 * Carries out archiver commands given as one command line or as a list of arguments.
 * splitCommandLine undoes the quoting, parse fills a Command, and runArchiver passes "a" to add
 * and "x" to extract. add and extract call platform::zipAdd and platform::zipExtract. Each step
 * answers an archiver code and puts its text in `message`: a refused line gives CommandLineError,
 * and a missing source or a failed zip gives Fatal.
 */
#include "care/archiver.h"

#include <QDir>
#include <QFileInfo>

#include "platform/archive.h"

namespace care {
namespace {

struct Command {
  QString verb;  // "a" or "x", lower case
  QString type;
  // Used when no -mx switch is given; any level outside 0..9 is refused after the switches are
  // read.
  int level = 5;
  QString password;
  QString outputFolder;
  QStringList arguments;  // archive first
};

bool isSeparator(QChar c) { return c == '/' || c == '\\'; }

// Reads the switches and arguments; an empty result means the line is fine.
QString parse(const QStringList& tokens, Command* command) {
  if (tokens.isEmpty()) return "コマンドがありません。";
  command->verb = tokens.first().toLower();
  if (command->verb != "a" && command->verb != "x")
    return QString("コマンド %1 は使用できません。").arg(tokens.first());
  for (const QString& token : tokens.mid(1)) {
    if (!token.startsWith('-')) {
      command->arguments << token;
      continue;
    }
    // A switch's value is the rest of the same token: "-Psecret" sets password "secret", while "-P
    // secret" sets an empty password and makes "secret" an argument.
    const QString name = token.mid(1);
    bool ok = true;
    // toInt clears `ok` on text that is not a number, so "-mxa" is refused.
    if (name.startsWith("mx", Qt::CaseInsensitive)) command->level = name.mid(2).toInt(&ok);
    else if (name.startsWith('t', Qt::CaseInsensitive)) command->type = name.mid(1).toLower();
    else if (name.startsWith('p', Qt::CaseInsensitive)) command->password = name.mid(1);
    else if (name.startsWith('o', Qt::CaseInsensitive)) command->outputFolder = name.mid(1);
    else ok = name.compare("aoa", Qt::CaseInsensitive) == 0;
    if (!ok) return QString("スイッチ %1 は使用できません。").arg(token);
  }
  if (command->arguments.isEmpty()) return "書庫の名前がありません。";
  if (command->level < 0 || command->level > 9)
    return QString("圧縮レベル %1 は使用できません。").arg(command->level);
  return QString();
}

// The folder whose contents a source argument names ("dir/", "dir/*.*"), or
// empty when it names a file or a folder itself.
QString contentsFolder(const QString& source) {
  // "dir/" answers "dir/" itself, trailing separator kept.
  if (!source.isEmpty() && isSeparator(source.back())) return source;
  const QString name = QFileInfo(source).fileName();
  if (name == "*.*" || name == "*") return QFileInfo(source).path();
  return QString();
}

// What one source argument puts into the archive.
QList<platform::ArchiveInput> sourceInputs(const QString& source) {
  if (const QString folder = contentsFolder(source); !folder.isEmpty())
    return platform::folderInputs(folder);
  const QFileInfo info(source);
  // A file becomes one entry named only by its file name, with no folder path.
  if (!info.isDir()) return {{source, info.fileName(), false, nullptr}};
  // A folder "docs" gives an entry for the folder itself, then its contents under "docs/".
  return QList<platform::ArchiveInput>{{source, info.fileName(), true, nullptr}} +
         platform::folderInputs(source, info.fileName() + "/");
}

int add(const Command& command, QString* message, const QList<platform::ArchiveInput>& alsoAdd) {
  if (!command.type.isEmpty() && command.type != "zip") {
    *message = QString("書庫の形式 %1 は使用できません。").arg(command.type);
    return archiver::CommandLineError;
  }
  if (command.arguments.size() < 2) {
    *message = "圧縮するファイルの名前がありません。";
    return archiver::CommandLineError;
  }
  QList<platform::ArchiveInput> inputs;
  for (const QString& source : command.arguments.mid(1)) {
    const QString folder = contentsFolder(source);
    // For a contents form the folder must exist, not the literal "*.*" path.
    if (!QFileInfo::exists(folder.isEmpty() ? source : folder)) {
      *message = "ファイルが見つかりません。\n" + QDir::toNativeSeparators(source);
      return archiver::Fatal;
    }
    inputs += sourceInputs(source);
  }
  inputs += alsoAdd;
  const platform::ArchiveResult result =
      platform::zipAdd(command.arguments.first(), inputs, {command.password, command.level});
  *message = result.message;
  return result ? archiver::Ok : archiver::Fatal;
}

int extract(const Command& command, QString* message) {
  // Extraction takes exactly one argument, the archive, and needs -o.
  if (command.arguments.size() != 1 || command.outputFolder.isEmpty()) {
    *message = "展開先の指定が正しくありません。";
    return archiver::CommandLineError;
  }
  const platform::ArchiveResult result =
      platform::zipExtract(command.arguments.first(), command.outputFolder, command.password);
  *message = result.message;
  return result ? archiver::Ok : archiver::Fatal;
}

}  // namespace

QStringList splitCommandLine(const QString& commandLine) {
  QStringList tokens;
  QString current;
  bool inToken = false, quoted = false;
  for (qsizetype i = 0; i < commandLine.size(); ++i) {
    const QChar c = commandLine[i];
    if (c == '"') {
      // Inside quotes, "" adds one quote: "a ""b""" gives the token a "b".
      if (quoted && i + 1 < commandLine.size() && commandLine[i + 1] == '"') {
        current += '"';
        ++i;
      } else {
        quoted = !quoted;
      }
      // A quote starts a token even when nothing follows, so "" on its own gives an empty
      // argument.
      inToken = true;
    } else if (c == ' ' && !quoted) {
      if (inToken) tokens << current;
      current.clear();
      inToken = false;
    } else {
      current += c;
      inToken = true;
    }
  }
  if (inToken) tokens << current;
  return tokens;
}

int runArchiverCommand(const QString& commandLine, QString* message) {
  return runArchiver(splitCommandLine(commandLine), message);
}

int runArchiver(const QStringList& arguments, QString* message, const QList<platform::ArchiveInput>& alsoAdd) {
  // Cleared first so that a parse error or a command's result text is all the message holds.
  message->clear();
  Command command;
  if (const QString error = parse(arguments, &command); !error.isEmpty()) {
    *message = error;
    return archiver::CommandLineError;
  }
  return command.verb == "a" ? add(command, message, alsoAdd) : extract(command, message);
}

}  // namespace care
