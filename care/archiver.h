#pragma once
// The archiver behind the backup command lines. It carries out a command line
// in the archiver's syntax and answers 0 on success, or another code with a
// readable message:
//   a -tzip -mx<level> [-P<password>] "<archive>" "<source>"...
//       adds to the zip archive (created when missing; entries of the same
//       name are replaced). A source ending in a separator or in "*.*" / "*"
//       adds the contents of that folder at the archive's top level; a folder
//       without one adds the folder itself; a file adds that file.
//   x [-aoa] [-P<password>] "<archive>" -o"<folder>"
//       extracts everything with its folder paths into the folder, replacing
//       files (see platform::zipExtract for the safety rules).
// Arguments are separated by blanks; a double-quoted part may hold blanks,
// and "" inside quotes stands for one double quote. The same commands run
// from a list of arguments, which is never split again: callers that hold
// texts from outside (paths, the password) pass them that way.
#include <QString>
#include <QStringList>

#include "platform/archive.h"

namespace care {

namespace archiver {
constexpr int Ok = 0, Fatal = 2, CommandLineError = 7;
}

int runArchiverCommand(const QString& commandLine, QString* message);
// `alsoAdd`: files an "a" command adds after its sources' (the databases a
// backup reads through their held transactions).
int runArchiver(const QStringList& arguments, QString* message,
                const QList<platform::ArchiveInput>& alsoAdd = {});

// The arguments of a command line after quoting is undone.
QStringList splitCommandLine(const QString& commandLine);

}  // namespace care
