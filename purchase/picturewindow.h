#pragma once
// The picture window of a stock car ("画像処理"): lists the car's picture
// files, shows the one picked, adds a chosen file as a new picture, deletes
// one, and marks the picture for estimates. Adds and deletes act on the
// files at once; the purchase screen gets the picture name and the count
// back when the window closes.
//
// A car's pictures are those carPictureFiles() lists.
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

#include "common/openfile.h"

namespace purchase {

inline const QString kPictureRegistryError = QStringLiteral("レジストリーエラー");
inline const QString kPictureSelectFirst = QStringLiteral("画像を選択してください。");
inline const QString kPictureDeleteWhich = QStringLiteral("削除ファイルを指定してください。");
inline const QString kPictureDeleteAsk = QStringLiteral("画像ファイルを削除しますか？");

// What the window exchanges with the purchase screen.
struct PictureWindowHost {
  std::function<QString()> stockNumber;  // Label29
  std::function<QString()> pictureName;  // Label37
  // Label37 := name, Label38 := count.
  std::function<void(const QString& name, const QString& count)> handBack;
  std::function<void()> clearScreenPicture;  // the screen's Image1
  // A file the window copied into the picture folder, and one it deleted.
  std::function<void(const QString& folder, const QString& name)> added;
  std::function<void(const QString& folder, const QString& name)> deleted;
  std::function<void()> close;
};

class PictureWindow {
 public:
  PictureWindow(PictureWindowHost host, common::FileChooser chooser);

  void Form_Load();
  void Form_Activate();
  // An entry of the list is picked.
  void File1_Click(int index);
  // The check box was clicked and now shows `ticked`.
  void Check1_MouseUp(bool ticked);
  void AddB_Click();
  void Command2_Click();
  void ReturnB_Click();
  void Pic_First_p();

  QString folder() const { return folder_; }
  const QStringList& files() const { return files_; }
  int selected() const { return selected_; }  // -1: none
  bool ticked() const { return ticked_; }
  QString estimatePicture() const { return label2_; }  // Label2
  bool estimatePictureVisible() const { return label2Visible_; }
  const QImage& picture() const { return image_; }
  QString stockNumber() const { return stock_; }

  common::OpenFileRequest dialogRequest() const;

  // Told after every change the window shows.
  void setListener(std::function<void()> listener) { listener_ = std::move(listener); }

 private:
  void refresh();
  // Shows the entry's picture; false when its file cannot be read.
  bool show(int index);
  // Picks the entry; a picture that cannot be shown gets the box of
  // `routine`.
  void pick(int index, const QString& routine);
  void changed();
  bool folderReady() const;
  QString pathOf(const QString& name) const;

  PictureWindowHost host_;
  common::FileChooser chooser_;
  QString folder_;
  QString stock_;
  QString label2_;
  bool label2Visible_ = true;
  QStringList files_;
  int selected_ = -1;
  bool ticked_ = false;
  QImage image_;
  std::function<void()> listener_;
};

}  // namespace purchase
