#pragma once
// The vehicle picture of a slip, shared by the estimate, sale and new-car
// screens: choosing a picture (F_Getp), showing the one the slip names
// (Pic_DisP), the save's picture step (savePicture) and deleting the chosen
// source file (F_delp).
//
// A chosen file is staged: copied into the staging folder under the picture
// name (slippicturename.h), shown, and named in the slip's picture column.
// Saving the slip copies the staged file into the picture folder; with ini
// System_Picture_Del "True" the chosen file is then deleted, but only when
// it is the file staged for the picture being saved, its copy in the picture
// folder holds the same bytes, and it lies outside the system's own folders.
//
// The slip is reached through SlipPictureRecord, so any work record can be
// bound; the file dialog is a function, so tests choose without a window.
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "common/openfile.h"

namespace slips {

// What the slip offers the picture steps.
struct SlipPictureRecord {
  std::function<QString()> slipNumber;  // the slip number shown
  std::function<QString()> picPrint;    // the work row's picture column
  std::function<void(const QString&)>
      setPicPrint;  // writes it (edit and update); may throw platform::DbError
};

// The open-file dialog (common/openfile.h).
using PictureDialogRequest = common::OpenFileRequest;
using PictureChooser = common::FileChooser;

// Where the slip screens differ.
struct SlipPictureVariant {
  const char* initialPattern;  // what the dialog lists at first
  // The screen's own folder in the scratch folder, where its pictures wait
  // for the save (slippicturefiles.h).
  const char* stagingName;
};

namespace picturevariant {
inline constexpr SlipPictureVariant Estimate{.initialPattern = "*.jp*", .stagingName = "estimate"};
inline constexpr SlipPictureVariant Sale{.initialPattern = "*.jp*", .stagingName = "salesorder"};
inline constexpr SlipPictureVariant NewCar{.initialPattern = "*.*", .stagingName = "newcarentry"};
}  // namespace picturevariant

class SlipPicture {
 public:
  SlipPicture(SlipPictureRecord record, PictureChooser chooser, const SlipPictureVariant& variant);

  // The picture button. Cancelling the dialog takes the picture off the slip
  // (the way to remove a wrong one); when the slip's row cannot be written
  // the box says why and the slip keeps its picture. A refused file
  // gets its message and changes nothing; any other failure shows the
  // "F_Getp ﾌﾟﾛｼｰｼﾞｬｰ" box with the staging path, the slip keeps the
  // picture it had and nothing of the failed pick stays staged.
  void F_Getp();

  // Shows the picture the slip names (pictureName()) from the picture folder,
  // else from the staging folder, and records the name in the picture column.
  // A picture in neither folder is reported by name and the slip no longer
  // names one. Throws SlipPictureError (a file that is no picture) and
  // platform::DbError (the work row) to its caller, and then changes nothing.
  void Pic_DisP();

  // What the slip's display and the stock-car pick do once the work row
  // holds its picture column: name that picture and show it (Pic_DisP, with
  // its throws).
  void showRecordPicture();

  // The save's picture step, after the slip is stored: copies the staged
  // picture into the picture folder, then, with ini System_Picture_Del
  // "True", runs F_delp. False when there was nothing staged to copy (the
  // slip names no picture, or one the picture folder holds already).
  // Throws SlipPictureError when the copy fails, and when the picture the
  // slip names lies in neither folder (53, its name and " 画像ファイルが
  // 削除されています。"): the save reports it and stores nothing.
  bool savePicture();
  // Its two halves: the copy (false when nothing was staged; throws
  // SlipPictureError) and, once the slip is stored, F_delp by the setting.
  bool copyPicture();
  void afterSave();
  // After a save that failed on the slip's picture: a picture found in
  // neither folder (another program deleted it) is no longer named by the
  // slip, and its frame is emptied, so the next save stores the slip without
  // it. A picture still there stays.
  void forgetIfGone();

  // The slip is to be stored under number `to` (the save gave it the next
  // free one, or stores it): the picture staged by this pick goes to a free
  // name under `to`, when it lies under another number, and the slip names
  // it, so it neither lies under another slip's number nor meets that
  // slip's pictures. A picture the slip was loaded with is not touched. A
  // file that cannot go stays (common::movePicturesToNumber), the slip names
  // it where it lies, and a box says where that is.
  void followNumber(const QString& to);
  // Before a key that may renumber the slip: what takes a staged picture
  // that followed the new number back under the name it had, when the key's
  // commit fails and the slip is put back (the slip's row names that name).
  std::function<void()> kept();

  // Deletes the chosen source file when that is safe (see above). A missing
  // file is passed over; another failure shows the "F_delp ﾌﾟﾛｼｰｼﾞｬｰ" box.
  void F_delp();

  // A new slip forgets the file chosen for the previous one.
  void forgetChosenFile();

  QString pictureName() const { return name_; }   // empty: no picture
  QString chosenPath() const { return chosen_; }  // the file last chosen
  const QImage& picture() const { return image_; }
  QString shownFile() const { return shownFile_; }

  // Told whenever the shown picture changes.
  void setPictureListener(std::function<void(const QImage&)> listener);

  // The dialog as F_Getp shows it.
  PictureDialogRequest dialogRequest() const;

 private:
  void removePicture();
  QString staging() const;  // this screen's staging folder
  void stage(const QString& chosenPath);
  void show(const QImage& image, const QString& file);
  bool chosenFileMayGo() const;

  SlipPictureRecord record_;
  PictureChooser chooser_;
  SlipPictureVariant variant_;
  QString name_;        // the picture the slip names
  QString chosen_;      // the file last chosen
  QString stagedName_;  // the picture name `chosen_` was staged under
  bool copied_ = false;  // copied by the save now running
  QImage image_;
  QString shownFile_;
  std::function<void(const QImage&)> listener_;
};

}  // namespace slips
