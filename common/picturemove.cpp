/*
 * Renames a record's picture files so their names start with another number, keeping the moment
 * each name holds, and renames them back when a step fails. movePicturesToNumber goes through the
 * files in order and records each rename in the PictureMove it returns. At the first failure
 * putBack undoes those renames in reverse, keeping any it cannot undo as stranded, and
 * showPictureMoveFailure reports where the files were left. RefusedPictureRenames sets, for its
 * lifetime, a test shared through one static that makes chosen renames fail.
 */
#include "common/picturemove.h"

#include <QFile>
#include <QFileInfo>

#include "platform/clock.h"
#include "platform/msgbox.h"

namespace common {
namespace {

RefusedPictureRenames::Refused& refusedRenames() {
  // Empty means no rename is refused.
  static RefusedPictureRenames::Refused refused;
  return refused;
}

// QFile::rename never replaces a file that lies at the new name.
bool renameFile(const QString& from, const QString& to) {
  if (refusedRenames() && refusedRenames()(from, to)) return false;
  return QFile::rename(from, to);
}

// A free name under `to` for the picture file `name`.
QString freeNameUnder(const QString& to, const QString& name, const QString& folder, QStringList takenIn) {
  // The old name's moment is kept, and a name without one takes the present. The file's own folder
  // joins the folders searched, so the new name is free beside it.
  QDateTime at = pictureTimeOf(pictureNumberOf(name), name);
  if (!at.isValid()) at = platform::now();
  takenIn << folder;
  return freePictureFileName(to, at, name, takenIn);
}

}  // namespace

// The newest one replaces any test already set, and any one destroyed clears it.
RefusedPictureRenames::RefusedPictureRenames(Refused refused) { refusedRenames() = std::move(refused); }
RefusedPictureRenames::~RefusedPictureRenames() { refusedRenames() = {}; }

QString pictureNumberOf(const QString& name) { return name.section('_', 0, 0); }

PictureMove movePicturesToNumber(std::vector<FollowedPicture>& files, const QString& to,
                                 const QStringList& takenIn) {
  PictureMove move{.to = to};
  for (size_t i = 0; i < files.size(); ++i) {
    FollowedPicture& f = files[i];
    // With `to` "123", a name such as 123_240101120000.jpg is already under it and is left alone;
    // a missing source is passed over, not treated as a failure.
    if (f.name.startsWith(to + '_')) continue;
    const QString source = fileInFolder(f.folder, f.name);
    if (source.isEmpty() || !QFileInfo(source).isFile()) continue;
    const QString name = freeNameUnder(to, f.name, f.folder, takenIn);
    const QString target = fileInFolder(f.folder, name);
    if (target.isEmpty() || !renameFile(source, target)) {
      const PictureFileError error =
          pathTaken(target) ? PictureFileError::fileExists() : PictureFileError::accessError();
      putBack(files, move);
      move.failure = PictureMoveFailure{source, error};
      // This is set after putBack, which may have set it to an earlier file's number, because the
      // failing file stays under its own.
      move.stayedUnder = pictureNumberOf(f.name);
      return move;
    }
    move.renamed.push_back({i, f.folder, f.name, name});
    f.name = name;
  }
  return move;
}

void putBack(std::vector<FollowedPicture>& files, PictureMove& move) {
  std::vector<PictureRename> stranded;
  for (auto r = move.renamed.rbegin(); r != move.renamed.rend(); ++r) {
    FollowedPicture& f = files[r->file];
    const QString back = fileInFolder(f.folder, r->from);
    if (!back.isEmpty() && renameFile(fileInFolder(f.folder, r->to), back)) {
      f.name = r->from;
      move.stayedUnder = pictureNumberOf(r->from);
    } else {
      // Inserting at the front keeps the stranded renames in their first order.
      stranded.insert(stranded.begin(), *r);
    }
  }
  move.renamed = std::move(stranded);
}

void showPictureMoveFailure(const PictureMove& move) {
  if (!move.failure) return;
  QString where;
  if (!move.renamed.empty()) {
    where = QStringLiteral("次の画像は伝票番号 %1 に移ったまま戻せませんでした。").arg(move.to);
    for (const PictureRename& r : move.renamed) where += QStringLiteral("\r\n") + fileInFolder(r.folder, r.to);
    if (!move.stayedUnder.isEmpty())
      where += QStringLiteral("\r\nほかの画像は伝票番号 %1 のまま残っています。").arg(move.stayedUnder);
  } else {
    where = QStringLiteral("画像は伝票番号 %1 のまま残っています。").arg(move.stayedUnder);
  }
  const PictureMoveFailure& f = *move.failure;
  platform::msgBox(QStringLiteral("画像ファイルを伝票番号 %1 に移せませんでした。\r\n%2\r\n\r\n%3\r\n%4 %5")
                       .arg(move.to, where, f.path, QString::number(f.error.number), f.error.description),
                   platform::mb::Critical, QStringLiteral("画像ファイル"));
}

}  // namespace common
