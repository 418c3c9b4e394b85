#pragma once
// The backup archives' command lines: compress and extract with the
// system's archive password, run by the archiver (care/archiver.h).
#include <QString>
#include <QStringList>

#include "platform/archive.h"

namespace care {

// The text as one quoted argument: inner double quotes doubled.
QString QuoteP(const QString& text);

// "a -tzip -mx<7ZipNo or 0>  [-P<password> ]"<archive>" "<source>"
// A password with a blank or a double quote is quoted like a path.
QString zipMakeCommandLine(const QString& source, const QString& archive, const QString& password);
// "X   -aoa [-P<password> ]"<archive>" -o"<folder>"
QString zipOpenCommandLine(const QString& folder, const QString& archive, const QString& password);
// The same commands as argument lists, one argument per entry: what the
// backups run, so that no blank or quote in a password or path can split
// or join arguments.
QStringList zipMakeArguments(const QString& source, const QString& archive, const QString& password);
QStringList zipOpenArguments(const QString& folder, const QString& archive, const QString& password);

// Runs a command line or argument list; a result other than 0 shows the
// archiver's message in a plain box first.
int SevenZipP(const QString& commandLine);
int SevenZipP(const QStringList& arguments);

// True when the archive was written / extracted. `alsoAdd`: files added
// after the source's (see runArchiver). `shownArchive`: the name a failure
// gives the archive, when it is written under a temporary one.
bool ZipMakeP(const QString& source, const QString& archive, const QString& password,
              const QList<platform::ArchiveInput>& alsoAdd = {}, const QString& shownArchive = QString());
bool ZipOpenP(const QString& folder, const QString& archive, const QString& password);

}  // namespace care
