#include "purchase/carpictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/picturefile.h"

namespace purchase {

QStringList carPictureFiles(const QString& folder, const QString& number) {
  QStringList files;
  const QString prefix = number + '_';
  if (folder.isEmpty() || number.isEmpty() || !common::isPlainFileName(prefix)) return files;
  const QDir dir(folder);
  for (const QString& name :
       dir.entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name | QDir::IgnoreCase))
    if (name.startsWith(prefix)) files << name;
  files.sort();
  return files;
}

void AddedPictures::added(const QString& folder, const QString& name) { files_.push_back({folder, name}); }

void AddedPictures::deleted(const QString& folder, const QString& name) {
  std::erase_if(files_, [&](const File& f) { return f.folder == folder && f.name == name; });
}

void AddedPictures::forget() { files_.clear(); }

namespace {

struct Rename {
  size_t file;  // index into the added files
  QString source;
  QString target;
};

PictureMoveError moveError(const QString& path, const common::PictureFileError& e) {
  return {path, e.number, e.description};
}

}  // namespace

std::vector<AddedPictures::Moved> AddedPictures::move(const QString& from, const QString& to) {
  std::vector<Moved> moved;
  if (from == to) return moved;
  const QString prefix = from + '_';
  std::vector<Rename> done;
  std::vector<size_t> gone;
  for (size_t i = 0; i < files_.size(); ++i) {
    const File& f = files_[i];
    if (!f.name.startsWith(prefix)) continue;
    const QString source = common::fileInFolder(f.folder, f.name);
    if (source.isEmpty() || !QFileInfo(source).isFile()) {
      gone.push_back(i);
      continue;
    }
    const QString target = common::fileInFolder(f.folder, to + f.name.mid(from.size()));
    std::optional<PictureMoveError> failed;
    if (target.isEmpty())
      failed = moveError(source, common::PictureFileError::accessError());
    else if (common::pathTaken(target))
      failed = moveError(target, common::PictureFileError::fileExists());
    else if (!QFile::rename(source, target))
      failed = moveError(source, common::PictureFileError::accessError());
    if (failed) {
      // Back under the old number; one that cannot go back stays followed
      // under its new name.
      for (auto r = done.rbegin(); r != done.rend(); ++r)
        if (!QFile::rename(r->target, r->source)) files_[r->file].name = QFileInfo(r->target).fileName();
      throw *failed;
    }
    done.push_back({i, source, target});
  }
  for (const Rename& r : done) {
    File& f = files_[r.file];
    const QString newName = QFileInfo(r.target).fileName();
    moved.push_back({f.folder, f.name, newName});
    f.name = newName;
  }
  for (auto i = gone.rbegin(); i != gone.rend(); ++i) files_.erase(files_.begin() + std::ptrdiff_t(*i));
  return moved;
}

}  // namespace purchase
