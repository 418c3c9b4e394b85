/*
 * Lists a car's picture files by their number prefix, and keeps the files the window added so that
 * move can carry them to the car's final number, then drops the entries whose files are gone.
 */
#include "purchase/carpictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/picturefile.h"

namespace purchase {

QStringList carPictureFiles(const QString& folder, const QString& number) {
  QStringList files;
  const QString prefix = number + '_';
  // An empty folder or number, or a prefix that common::isPlainFileName rejects, gives an empty
  // list.
  if (folder.isEmpty() || number.isEmpty() || !common::isPlainFileName(prefix)) return files;
  const QDir dir(folder);
  for (const QString& name :
       dir.entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name | QDir::IgnoreCase))
    if (name.startsWith(prefix)) files << name;
  // Sorted again, now case-sensitively, because the listing's own order ignores case.
  files.sort();
  return files;
}

void AddedPictures::added(const QString& folder, const QString& name) { files_.push_back({folder, name}); }

void AddedPictures::deleted(const QString& folder, const QString& name) {
  std::erase_if(files_, [&](const common::FollowedPicture& f) { return f.folder == folder && f.name == name; });
}

void AddedPictures::forget() { files_.clear(); }

common::PictureMove AddedPictures::move(const QString& to) {
  common::PictureMove moved = common::movePicturesToNumber(files_, to, {});
  // Files gone meanwhile are no longer followed.
  std::erase_if(files_, [](const common::FollowedPicture& f) {
    const QString path = common::fileInFolder(f.folder, f.name);
    return path.isEmpty() || !QFileInfo(path).isFile();
  });
  return moved;
}

}  // namespace purchase
