#pragma once
// The register entry window 古物台帳 without its window: one row of the
// second-hand goods register found by its number, the person the vehicle
// came from, how it was taken in and where it went, saved or marked deleted.
#include <QImage>
#include <QString>

#include <array>

namespace lists {

// The kinds of acquisition (Option1, Option2, Option6) and of disposal
// (Option3, Option4, Option5, Option7) as the option numbers.
enum class Intake { Bought = 1, Consigned = 2, Open = 6 };
enum class Disposal { Sold = 3, Returned = 4, Scrapped = 5, Open = 7 };

class RegisterEntry {
 public:
  // Form_Load: the row whose den_no is `number`. No row: "<number>
  // 該当データが有りません。"; a database failure: the procedure box. False
  // then, and no window.
  bool open(const QString& number);

  // The boxes as the user sees them. The date, the price and the item are
  // shown only.
  QString DTPicker1, Text2, Text3;
  QString Text5;                  // features of the item
  std::array<QString, 7> Text4;   // [1]..[6]: name, address, age, occupation, features, confirmation
  QString Text6, Text7;           // the party it went to: name, address
  Intake intake = Intake::Open;
  Disposal disposal = Disposal::Open;
  QString Label8;                 // picture file name

  // Leaving Text4(i): a text over 40 Shift-JIS bytes is cut within them
  // and the message shown; true when the focus goes back to the box.
  bool leaveText4(int i);
  // WriB_Click: the row written (a_del false). False when the write failed:
  // the box was shown and nothing was changed.
  bool save();
  // BDel: asked "選択データを削除しますか？"; Yes marks the row deleted. True
  // when the window is to close.
  bool remove();
  QImage Pic_Mend_p() const;

  static constexpr int kText4Bytes = 40;

 private:
  bool write(const QString& sql, const QVariantList& params, const QString& routine);
  QString number_;
};

}  // namespace lists
