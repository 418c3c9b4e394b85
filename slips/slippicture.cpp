#include "slips/slippicture.h"

#include <QFile>
#include <QFileInfo>

#include "common/ini.h"
#include "common/picturemove.h"
#include "common/procerror.h"
#include "platform/clock.h"
#include "platform/dberror.h"
#include "platform/folders.h"
#include "platform/msgbox.h"
#include "platform/picture.h"
#include "slips/slippicturefiles.h"
#include "slips/slippicturename.h"

namespace slips {

namespace {

// A picture's name is free only where no slip screen's staging folder holds
// it either: the estimate and the sale number their slips from one counter.
QStringList foldersTakingNames() {
  QStringList folders{pictureFolder()};
  for (const SlipPictureVariant& v : {picturevariant::Estimate, picturevariant::Sale, picturevariant::NewCar})
    folders << stagingFolder(v.stagingName);
  return folders;
}

// The picture `name` lies in neither folder: said as when a slip is shown.
SlipPictureError missingPicture(const QString& name) {
  SlipPictureError e = SlipPictureError::fileNotFound();
  e.description = name + QStringLiteral(" 画像ファイルが削除されています。");
  return e;
}

}  // namespace

SlipPicture::SlipPicture(SlipPictureRecord record, PictureChooser chooser,
                         const SlipPictureVariant& variant)
    : record_(std::move(record)), chooser_(std::move(chooser)), variant_(variant) {}

PictureDialogRequest SlipPicture::dialogRequest() const {
  PictureDialogRequest request;
  request.filters = {{QStringLiteral("JPG(*.jpg)"), QStringLiteral("*.jp*")},
                     {QStringLiteral("TIF(*.tif)"), QStringLiteral("*.tif")},
                     {QStringLiteral("すべて(*.*)"), QStringLiteral("*.*")}};
  request.selectedFilter = 0;
  request.folder = platform::desktopFolder();
  request.pattern = QString::fromUtf8(variant_.initialPattern);
  return request;
}

void SlipPicture::F_Getp() {
  const std::optional<QString> chosen = chooser_ ? chooser_(dialogRequest()) : std::nullopt;
  if (!chosen || chosen->isEmpty()) {
    removePicture();
    return;
  }
  if (const std::optional<QString> refusal = pictureRefusal(*chosen)) {
    platform::msgBox(*refusal);
    return;
  }
  const QString previousName = name_, previousChosen = chosen_, previousStaged = stagedName_;
  name_ = freePictureFileName(record_.slipNumber(), platform::now(), *chosen, foldersTakingNames());
  const QString stagedPath = staging() + '/' + name_;
  bool staged = false;
  // A copy this pick staged for a picture the slip does not name goes again.
  auto unstage = [&] {
    if (staged) QFile::remove(stagedPath);
  };
  auto failed = [&](int number, const QString& description) {
    unstage();
    name_ = previousName;
    chosen_ = previousChosen;
    stagedName_ = previousStaged;
    common::showProcedureError(QStringLiteral("F_Getp"), number, description + '\r' + stagedPath);
  };
  try {
    // As the dialog gives it: a blank at its end belongs to the name.
    chosen_ = *chosen;
    stagedName_ = name_;
    stage(chosen_);
    staged = true;
    Pic_DisP();
  } catch (const SlipPictureError& e) {
    failed(e.number, e.description);
  } catch (const platform::DbError& e) {
    if (e.number() != platform::dberr::NoCurrentRecord) return failed(e.number(), e.description());
    // No work row to name the picture in: the slip shows none.
    unstage();
    name_.clear();
    show(QImage(), QString());
  }
}

// The dialog cancelled: the slip no longer names a picture. When the work
// row cannot be written (another program holds the database), it still
// names the picture, and so does the screen.
void SlipPicture::removePicture() {
  const QString previousName = name_;
  name_.clear();
  try {
    Pic_DisP();
  } catch (const platform::DbError& e) {
    if (e.number() != platform::dberr::NoCurrentRecord) {
      name_ = previousName;
      common::showProcedureError(QStringLiteral("F_Getp"), e.number(), e.description());
      return;
    }
    show(QImage(), QString());
  }
}

void SlipPicture::stage(const QString& chosenPath) {
  if (staging().isEmpty()) throw SlipPictureError::pathNotFound();
  makeStagingFolder(variant_.stagingName);
  const QString staged = fileInFolder(staging(), name_);
  if (staged.isEmpty()) throw SlipPictureError::accessError();
  copyToNewFile(chosenPath, staged);
}

void SlipPicture::Pic_DisP() {
  if (name_.isEmpty()) {
    record_.setPicPrint(QString());
    show(QImage(), QString());
    return;
  }
  const QString file = locatePictureFile(name_, staging());
  if (file.isEmpty()) {
    platform::msgBox(name_ + QStringLiteral(" 画像ファイルが削除されています。"));
    record_.setPicPrint(QString());
    name_.clear();
    show(QImage(), QString());
    return;
  }
  const QImage image = platform::readPicture(file);
  if (image.isNull()) throw common::unreadablePicture(file);
  record_.setPicPrint(name_);
  show(image, file);
}

void SlipPicture::showRecordPicture() {
  name_ = record_.picPrint();
  Pic_DisP();
}

bool SlipPicture::savePicture() {
  if (!copyPicture()) return false;
  afterSave();
  return true;
}

bool SlipPicture::copyPicture() {
  if (name_.isEmpty()) return false;  // the slip names no picture: nothing staged
  const QString staged = fileInFolder(staging(), name_);
  const QString target = fileInFolder(pictureFolder(), name_);
  if (staged.isEmpty() || !QFileInfo(staged).isFile()) {
    // Nothing staged: the picture folder holds it already (a saved slip's,
    // a stock car's), or the picture is gone and the slip is not stored
    // naming it.
    if (target.isEmpty() || !QFileInfo(target).isFile()) throw missingPicture(name_);
    return false;
  }
  if (target.isEmpty()) throw SlipPictureError::pathNotFound();
  // A file already under the name is never written over: the slip's own
  // copy (an earlier save that went no further) is kept, any other file
  // fails the save.
  if (!pathTaken(target))
    copyToNewFile(staged, target);
  else if (!sameContent(staged, target))
    throw SlipPictureError::fileExists();
  copied_ = true;
  return true;
}

void SlipPicture::followNumber(const QString& to) {
  if (name_.isEmpty() || stagedName_ != name_) return;
  if (name_.startsWith(to + '_') && record_.picPrint() == name_) return;
  std::vector<common::FollowedPicture> files{{staging(), name_}};
  common::PictureMove move = common::movePicturesToNumber(files, to, foldersTakingNames());
  if (!move.failure && record_.picPrint() != files.front().name) {
    try {
      record_.setPicPrint(files.front().name);
    } catch (const platform::DbError& e) {
      // The row still names the name it had: the file goes back to it.
      if (move.renamed.empty()) move.stayedUnder = common::pictureNumberOf(files.front().name);
      common::putBack(files, move);
      move.failure = {fileInFolder(staging(), files.front().name), {e.number(), e.description()}};
    }
  }
  if (files.front().name != name_) {
    // Named where it lies; a row that names another name is set right by
    // the next save.
    name_ = stagedName_ = files.front().name;
    show(image_, fileInFolder(staging(), name_));
  }
  common::showPictureMoveFailure(move);
}

std::function<void()> SlipPicture::kept() {
  if (name_.isEmpty() || stagedName_ != name_) return nullptr;
  return [this, name = name_] {
    if (name_ == name || stagedName_ != name_) return;  // it did not follow
    // The slip's row names the old name again: the file goes back to it.
    std::vector<common::FollowedPicture> files{{staging(), name_}};
    common::PictureMove back{.to = common::pictureNumberOf(name), .renamed = {{0, staging(), name, name_}}};
    common::putBack(files, back);
    if (!back.renamed.empty()) {
      // It stays under the new number, named so here; the next save names it
      // in the slip's row again.
      back.renamed.clear();
      back.stayedUnder = common::pictureNumberOf(name_);
      back.failure = {fileInFolder(staging(), name_), SlipPictureError::accessError()};
      common::showPictureMoveFailure(back);
      return;
    }
    name_ = stagedName_ = name;
    show(image_, fileInFolder(staging(), name_));
  };
}

void SlipPicture::forgetIfGone() {
  if (name_.isEmpty() || !locatePictureFile(name_, staging()).isEmpty()) return;
  try {
    record_.setPicPrint(QString());
  } catch (const platform::DbError&) {
    return;  // the row still names it, and so does the screen
  }
  name_.clear();
  show(QImage(), QString());
}

void SlipPicture::afterSave() {
  if (!copied_) return;
  copied_ = false;
  if (common::DBGetF(common::IniKey::System_Picture_Del) == QLatin1String("True")) F_delp();
}

bool SlipPicture::chosenFileMayGo() const {
  // Only the file staged for the picture the slip names, once the picture
  // folder holds the same bytes, and never one of the system's own files.
  if (name_.isEmpty() || stagedName_ != name_) return false;
  return common::chosenSourceMayGo(chosen_, fileInFolder(pictureFolder(), name_));
}

void SlipPicture::F_delp() {
  if (chosen_.isEmpty() || !QFileInfo::exists(chosen_)) return;
  if (!chosenFileMayGo()) return;
  common::deleteChosenSource(chosen_);
}

void SlipPicture::forgetChosenFile() {
  chosen_.clear();
  stagedName_.clear();
}

QString SlipPicture::staging() const { return stagingFolder(variant_.stagingName); }

void SlipPicture::setPictureListener(std::function<void(const QImage&)> listener) {
  listener_ = std::move(listener);
}

void SlipPicture::show(const QImage& image, const QString& file) {
  image_ = image;
  shownFile_ = file;
  if (listener_) listener_(image_);
}

}  // namespace slips
