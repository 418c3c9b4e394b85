#include "care/archiveparts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

namespace care {
namespace {

// The random part is a 64-bit number in base 36.
const QRegularExpression& partName() {
  static const QRegularExpression name("^\\..+\\.part-[0-9a-z]{1,13}(\\.[0-9A-Za-z]{6})?$");
  return name;
}

// A regular file of this user, empty or begun with a zip entry's header.
bool isOwnPartFile(const QString& path) {
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid())
    return false;
  if (st.st_size == 0) return true;
  QFile file(path);
  return file.open(QIODevice::ReadOnly) && file.read(4) == QByteArray("PK\x03\x04", 4);
}

}  // namespace

QString newArchivePart(const QString& archive) {
  const QFileInfo target(archive);
  return target.absolutePath() + "/." + target.fileName() + ".part-" +
         QString::number(QRandomGenerator::global()->generate64(), 36);
}

void removeArchiveParts(const QString& folder, LeftoverAge age) {
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    const QString path = folder + "/" + name;
    if (partName().match(name).hasMatch() && isOwnPartFile(path) && oldEnough(path, age)) QFile::remove(path);
  }
}

}  // namespace care
