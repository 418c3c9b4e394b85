#include "slips/slippicture.h"

#include <QFile>
#include <QFileInfo>

#include "common/ini.h"
#include "common/procerror.h"
#include "platform/clock.h"
#include "platform/dberror.h"
#include "platform/folders.h"
#include "platform/msgbox.h"
#include "slips/slippicturefiles.h"
#include "slips/slippicturename.h"

namespace slips {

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
  name_ = freePictureFileName(record_.slipNumber(), platform::now(), *chosen, {pictureFolder(), stagingFolder()});
  const QString staging = stagingFolder() + '/' + name_;
  auto failed = [&](int number, const QString& description) {
    name_ = previousName;
    chosen_ = previousChosen;
    stagedName_ = previousStaged;
    common::showProcedureError(QStringLiteral("F_Getp"), number, description + '\r' + staging);
  };
  try {
    // As the dialog gives it: a blank at its end belongs to the name.
    chosen_ = *chosen;
    stagedName_ = name_;
    stage(chosen_);
    Pic_DisP();
  } catch (const SlipPictureError& e) {
    failed(e.number, e.description);
  } catch (const platform::DbError& e) {
    if (e.number() != platform::dberr::NoCurrentRecord) return failed(e.number(), e.description());
    // No work row to name the picture in: the slip shows none.
    name_.clear();
    show(QImage(), QString());
  }
}

// The dialog cancelled: the slip no longer names a picture.
void SlipPicture::removePicture() {
  name_.clear();
  try {
    Pic_DisP();
  } catch (const platform::DbError& e) {
    if (e.number() != platform::dberr::NoCurrentRecord)
      common::showProcedureError(QStringLiteral("F_Getp"), e.number(), e.description());
    show(QImage(), QString());
  }
}

void SlipPicture::stage(const QString& chosenPath) {
  if (stagingFolder().isEmpty()) throw SlipPictureError::pathNotFound();
  const QString staged = fileInFolder(stagingFolder(), name_);
  if (staged.isEmpty()) throw SlipPictureError::accessError();
  copyToNewFile(chosenPath, staged);
}

void SlipPicture::Pic_DisP() {
  if (name_.isEmpty()) {
    record_.setPicPrint(QString());
    show(QImage(), QString());
    return;
  }
  const QString file = locatePictureFile(name_);
  if (file.isEmpty()) {
    platform::msgBox(name_ + QStringLiteral(" 画像ファイルが削除されています。"));
    record_.setPicPrint(QString());
    name_.clear();
    show(QImage(), QString());
    return;
  }
  const QImage image(file);
  if (image.isNull()) throw SlipPictureError::invalidPicture();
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
  const QString staged = fileInFolder(stagingFolder(), name_);
  if (staged.isEmpty() || !QFileInfo(staged).isFile()) return false;
  const QString target = fileInFolder(pictureFolder(), name_);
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

void SlipPicture::followNumber(const QString& from, const QString& to) {
  if (from == to || name_.isEmpty() || stagedName_ != name_ || !name_.startsWith(from + '_')) return;
  const QString staged = fileInFolder(stagingFolder(), name_);
  if (staged.isEmpty() || !QFileInfo(staged).isFile()) return;
  QDateTime at = pictureTimeOf(from, name_);
  if (!at.isValid()) at = platform::now();
  const QString name = freePictureFileName(to, at, name_, {pictureFolder(), stagingFolder()});
  const QString target = fileInFolder(stagingFolder(), name);
  const auto failed = [&](const QString& path, const SlipPictureError& e) {
    common::showPictureMoveFailure(from, to, path, e.number, e.description);
  };
  // QFile::rename never replaces a file that lies at the new name.
  if (target.isEmpty() || !QFile::rename(staged, target))
    return failed(staged, pathTaken(target) ? SlipPictureError::fileExists() : SlipPictureError::accessError());
  try {
    record_.setPicPrint(name);
  } catch (const platform::DbError& e) {
    QFile::rename(target, staged);
    return failed(staged, {e.number(), e.description()});
  }
  name_ = stagedName_ = name;
  show(image_, target);
}

std::function<void()> SlipPicture::kept() {
  if (name_.isEmpty() || stagedName_ != name_) return nullptr;
  return [this, name = name_] {
    if (name_ == name || stagedName_ != name_) return;  // it did not follow
    const QString staged = fileInFolder(stagingFolder(), name_);
    const QString back = fileInFolder(stagingFolder(), name);
    if (staged.isEmpty() || back.isEmpty() || !QFile::rename(staged, back)) {
      // The slip's row names the old name again: the file, left under the
      // new one, is named by nothing, and the clerk is told where it lies.
      const SlipPictureError e = SlipPictureError::accessError();
      common::showPictureMoveFailure(name_.section('_', 0, 0), name.section('_', 0, 0), staged, e.number,
                                     e.description);
      return;
    }
    name_ = stagedName_ = name;
    show(image_, back);
  };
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

void SlipPicture::setPictureListener(std::function<void(const QImage&)> listener) {
  listener_ = std::move(listener);
}

void SlipPicture::show(const QImage& image, const QString& file) {
  image_ = image;
  shownFile_ = file;
  if (listener_) listener_(image_);
}

}  // namespace slips
