#pragma once
// The part files an archive is written under before it is renamed into
// place: ".<archive's name>.part-<random>" beside the archive, and the
// temporary file an archive writer keeps beside one until it is complete,
// ".<archive's name>.part-<random>.<6 letters>".
#include <QString>

#include "care/folderworklock.h"

namespace care {

// A new part file's path for `archive`.
QString newArchivePart(const QString& archive);

// Removes the part files of archives in `folder` left by runs that were
// killed, whatever the archive's name: entries of the part files' names
// that are regular files of this user and empty or begun as a zip archive.
// Nothing else in the folder is touched.
void removeArchiveParts(const QString& folder, LeftoverAge age);

}  // namespace care
