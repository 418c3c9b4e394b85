#pragma once
// Picture files that follow their record to another number: a new slip's or
// stock car's save found its number taken by another clerk and gave the
// record the next one, and the pictures this window added go with it.
//
// Each file goes to a free name under the new number (the moment in its name
// steps on by a second while the name is taken, as for a new picture), so it
// never meets another record's pictures. It is all or none: when one file
// cannot go, those moved before it are put back, every rename back checked.
// The files' names always say where each one really lies, so the record can
// name them there, and the box tells what is where.
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

#include "common/picturefile.h"

namespace common {

// A picture file the record follows: its folder and its name there now.
struct FollowedPicture {
  QString folder;
  QString name;
};

// A file that went to the new number (and, after a failure, could not come
// back): its index into the followed files, its folder and its names.
struct PictureRename {
  size_t file;
  QString folder;
  QString from;
  QString to;
};

// Why the files could not all go: the file, as it lies, and the reason.
struct PictureMoveFailure {
  QString path;
  PictureFileError error;
};

struct PictureMove {
  QString to;                            // the number the files were to go to
  std::vector<PictureRename> renamed;    // files under `to` now (moved, or not put back)
  std::optional<PictureMoveFailure> failure;
  QString stayedUnder;                   // the number the others still lie under; empty: none
};

// The picture files' number: the part of the name before its first "_".
QString pictureNumberOf(const QString& name);

// Moves each of `files` that is not named under `to` to a free name under
// `to`: its moment, stepped on while a file, folder or link of that name lies
// in any of `takenIn` (or its own folder), and its suffix. A file gone is
// passed over. When a file cannot go, those moved before it go back (see
// putBack). `files` is renamed in place to where each file lies.
PictureMove movePicturesToNumber(std::vector<FollowedPicture>& files, const QString& to,
                                 const QStringList& takenIn);

// Takes the renames of `move` back, last first, each checked: a file that
// cannot go back stays in move.renamed under its new name, as `files` names
// it; those that went back lie under move.stayedUnder.
void putBack(std::vector<FollowedPicture>& files, PictureMove& move);

// The box for a failed move: where the files lie now.
void showPictureMoveFailure(const PictureMove& move);

// For tests: while one lives, the picture renames `refused` answers true for
// fail as in a folder turned read-only.
class RefusedPictureRenames {
 public:
  using Refused = std::function<bool(const QString& from, const QString& to)>;
  explicit RefusedPictureRenames(Refused refused = [](const QString&, const QString&) { return true; });
  ~RefusedPictureRenames();
  RefusedPictureRenames(const RefusedPictureRenames&) = delete;
  RefusedPictureRenames& operator=(const RefusedPictureRenames&) = delete;
};

}  // namespace common
