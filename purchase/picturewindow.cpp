/*
 * Holds the state behind the picture window: the picture folder, the stock number, the car's file
 * list, the picked entry, the tick for the estimate picture and the shown image. Form_Load and
 * then Form_Activate read the folder and host values, list the files with refresh() and pick the
 * first entry. The click handlers change the files on disk and the state, then call changed(),
 * which tells the view's listener to redraw. ReturnB_Click hands the estimate picture name and the
 * file count back to the host.
 */
#include "purchase/picturewindow.h"

#include <QFile>
#include <QFileInfo>

#include "common/frame_registry.h"
#include "common/ini.h"
#include "common/picturefile.h"
#include "common/procerror.h"
#include "common/values.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/msgbox.h"
#include "platform/picture.h"
#include "purchase/carpictures.h"

namespace purchase {
namespace mb = platform::mb;

PictureWindow::PictureWindow(PictureWindowHost host, common::FileChooser chooser)
    : host_(std::move(host)), chooser_(std::move(chooser)) {}

common::OpenFileRequest PictureWindow::dialogRequest() const {
  common::OpenFileRequest request;
  request.filters = {{QStringLiteral("JPG(*.jpg)"), QStringLiteral("*.jp*")},
                     {QStringLiteral("TIF(*.tif)"), QStringLiteral("*.tif")},
                     {QStringLiteral("すべて(*.*)"), QStringLiteral("*.*")}};
  request.folder = platform::desktopFolder();
  request.pattern = QStringLiteral("*.jp*");
  return request;
}

void PictureWindow::Form_Load() {
  // The estimate picture name is shown unless the System_Bg setting reads as zero.
  label2Visible_ = !common::N_chk(common::DBGetF(common::IniKey::System_Bg)).isZero();
  changed();
}

void PictureWindow::Form_Activate() {
  folder_ = common::regGet(common::RegKey::PicturePath);
  while (folder_.size() > 1 && folder_.endsWith('/')) folder_.chop(1);
  // After either error box the window carries on with this folder; folderReady() only tests that
  // it isn't empty.
  if (folder_.isEmpty())
    platform::msgBox(kPictureRegistryError);
  else if (!QFileInfo(folder_).isDir())
    common::showProcedureError(QStringLiteral("Form_Load"), 76, QStringLiteral("パスが見つかりません。"));
  stock_ = host_.stockNumber ? host_.stockNumber() : QString();
  label2_ = host_.pictureName ? host_.pictureName() : QString();
  refresh();
  // Picking is reset before the first entry is picked, so a later click starts from a known state.
  selected_ = -1;
  ticked_ = false;
  image_ = QImage();
  if (!files_.isEmpty()) pick(0, QStringLiteral("Form_Load"));
  changed();
}

bool PictureWindow::folderReady() const { return !folder_.isEmpty(); }

QString PictureWindow::pathOf(const QString& name) const { return common::fileInFolder(folder_, name); }

void PictureWindow::refresh() {
  files_ = carPictureFiles(folder_, stock_);
  // An index still inside the new list is kept even when a different file now sits there.
  if (selected_ >= files_.size()) selected_ = -1;
}

bool PictureWindow::show(int index) {
  image_ = QImage();
  // An index out of range or a name with no path leaves the image empty but reports success, so
  // pick() shows no error box in those cases.
  if (index < 0 || index >= files_.size()) return true;
  const QString path = pathOf(files_[index]);
  if (path.isEmpty()) return true;
  image_ = platform::readPicture(path);
  return !image_.isNull();
}

void PictureWindow::changed() {
  if (listener_) listener_();
}

void PictureWindow::File1_Click(int index) { pick(index, QStringLiteral("File1_Click")); }

void PictureWindow::pick(int index, const QString& routine) {
  if (index < 0 || index >= files_.size()) return;
  selected_ = index;
  const bool shown = show(index);
  // The tick follows the picked entry: it is on only when that file is the estimate picture.
  ticked_ = files_[index] == label2_;
  changed();
  if (shown) return;
  // The entry stays picked, with no picture: the box says why.
  const QString path = pathOf(files_[index]);
  const common::PictureFileError e = common::unreadablePicture(path);
  common::showProcedureError(routine, e.number, e.description + '\r' + path);
}

void PictureWindow::Check1_MouseUp(bool ticked) {
  // When nothing is picked, the box is forced back to unticked and the estimate picture stays as
  // it was.
  if (selected_ < 0) {
    ticked_ = false;
    changed();
    platform::msgBox(kPictureSelectFirst);
    return;
  }
  ticked_ = ticked;
  // The picked file becomes the estimate picture name whether the box was ticked or cleared;
  // ticked_ records which.
  label2_ = files_[selected_];
  changed();
}

void PictureWindow::Pic_First_p() {
  if (files_.isEmpty()) {
    selected_ = -1;
    ticked_ = false;
    image_ = QImage();
    changed();
    return;
  }
  File1_Click(0);
}

void PictureWindow::AddB_Click() {
  // With no chooser, or when the dialog is cancelled or returns an empty name, nothing happens.
  const std::optional<QString> chosen = chooser_ ? chooser_(dialogRequest()) : std::nullopt;
  if (!chosen || chosen->isEmpty()) return;
  if (const std::optional<QString> refusal = common::pictureRefusal(*chosen)) {
    platform::msgBox(*refusal);
    // Only the GIF refusal also closes the window, which hands the current values back to the
    // host.
    if (*refusal == common::kPictureGifRefused) ReturnB_Click();
    return;
  }
  if (!folderReady()) {
    platform::msgBox(kPictureRegistryError);
    return;
  }
  // As the dialog gives it: a blank at its end belongs to the name.
  const QString source = *chosen;
  const QString target = pathOf(common::freePictureFileName(stock_, platform::now(), source, {folder_}));
  try {
    // An empty target or stock number goes to the same error box as a failed copy.
    if (target.isEmpty() || stock_.isEmpty()) throw common::PictureFileError::accessError();
    common::copyToNewFile(source, target);
  } catch (const common::PictureFileError& e) {
    common::showProcedureError(QStringLiteral("F_Getp"), e.number, e.description + '\r' + target);
    return;
  }
  if (host_.added) host_.added(folder_, QFileInfo(target).fileName());
  refresh();
  // When the added file is the car's only picture, it becomes the estimate picture and is ticked.
  if (files_.size() == 1) {
    // The car's first picture is its picture for estimates; Pic_First_p
    // shows it.
    selected_ = 0;
    ticked_ = true;
    label2_ = files_[0];
  }
  Pic_First_p();
  // The chosen source file is deleted only when the System_Picture_Del setting is exactly "True"
  // and chosenSourceMayGo allows it.
  if (common::DBGetF(common::IniKey::System_Picture_Del) == QLatin1String("True") &&
      common::chosenSourceMayGo(source, target))
    common::deleteChosenSource(source);
}

void PictureWindow::Command2_Click() {
  if (selected_ < 0) {
    platform::msgBox(kPictureDeleteWhich);
    return;
  }
  if (!folderReady()) {
    platform::msgBox(kPictureRegistryError);
    return;
  }
  if (platform::msgBox(kPictureDeleteAsk, mb::YesNo | mb::Critical, QStringLiteral("画像ファイル削除")) != mb::Yes)
    return;
  const QString name = files_[selected_];
  const QString path = pathOf(name);
  // A file that is already gone counts as deleted. A failed removal shows the box and leaves the
  // list and selection untouched.
  if (!path.isEmpty() && QFileInfo::exists(path) && !QFile::remove(path)) {
    const common::PictureFileError e = common::PictureFileError::accessError();
    common::showProcedureError(QStringLiteral("Command2_Click"), e.number, e.description + '\r' + path);
    return;
  }
  if (host_.deleted) host_.deleted(folder_, name);
  // Deleting the estimate picture clears both its name and the tick.
  if (name == label2_) {
    ticked_ = false;
    label2_.clear();
  }
  selected_ = -1;
  refresh();
  Pic_First_p();
}

void PictureWindow::ReturnB_Click() {
  if (host_.handBack) host_.handBack(label2_, QString::number(files_.size()));
  // An unticked box also clears the picture on the purchase screen.
  if (!ticked_ && host_.clearScreenPicture) host_.clearScreenPicture();
  if (host_.close) host_.close();
}

}  // namespace purchase
