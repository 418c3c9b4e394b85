#pragma once
// The backup archives' command lines: compress and extract with the
// system's archive password, run by the archiver (care/archiver.h).
#include <QString>

namespace care {

// The text as one quoted argument: inner double quotes doubled.
QString QuoteP(const QString& text);

// "a -tzip -mx<7ZipNo or 0>  [-P<password> ]"<archive>" "<source>"
QString zipMakeCommandLine(const QString& source, const QString& archive, const QString& password);
// "X   -aoa [-P<password> ]"<archive>" -o"<folder>"
QString zipOpenCommandLine(const QString& folder, const QString& archive, const QString& password);

// Runs a command line; a result other than 0 shows the archiver's message
// in a plain box first.
int SevenZipP(const QString& commandLine);

// True when the archive was written / extracted.
bool ZipMakeP(const QString& source, const QString& archive, const QString& password);
bool ZipOpenP(const QString& folder, const QString& archive, const QString& password);

}  // namespace care
