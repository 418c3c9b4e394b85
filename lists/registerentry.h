#pragma once
// The register entry window 古物台帳 without its window: one row of the
// second-hand goods register found by its number, the person the vehicle
// came from, how it was taken in and where it went, saved or marked deleted.
//
// The boxes are the model's texts by table name ("Text4(1)"); the options of
// the two kinds hold "1" / "0". The columns shown and written are a record
// table, the focus chain and the 40-byte cut on leaving Text4(1)…(6) rules of
// the model.
#include <QHash>
#include <QImage>
#include <QString>

#include "common/boxmodelbase.h"
#include "common/recordtable.h"

namespace lists {

// The kinds of acquisition (Option1, Option2, Option6) and of disposal
// (Option3, Option4, Option5, Option7) as the option numbers.
enum class Intake { Bought = 1, Consigned = 2, Open = 6 };
enum class Disposal { Sold = 3, Returned = 4, Scrapped = 5, Open = 7 };

class RegisterEntry : public common::BoxModelBase {
 public:
  RegisterEntry();

  // Form_Load: the row whose den_no is `number`. No row: "<number>
  // 該当データが有りません。"; a database failure: the procedure box. False
  // then, and no window.
  bool open(const QString& number);

  // The kind in force, from the options that are on.
  Intake intake() const;
  void setIntake(Intake kind);
  Disposal disposal() const;
  void setDisposal(Disposal kind);

  // WriB_Click: the row written (a_del false): the columns whose text the
  // window changed since it opened, so that what another program wrote
  // meanwhile into the others stays. False when the write failed
  // or the row is gone: the box was shown and nothing was changed.
  bool save();
  // BDel: asked "選択データを削除しますか？"; Yes marks the row deleted. True
  // when the window is to close.
  bool remove();
  QImage Pic_Mend_p() const;

  // "Text4(i)": name, address, age, occupation, features, confirmation.
  static QString text4(int i);
  static constexpr int kText4Bytes = 40;

 private:
  bool write(const common::BoundValues& values, const QString& routine);
  QString number_;
  QString row_;  // kden_no of the row shown: the one row the window writes
  // The texts the row's written columns held when the window opened.
  QHash<QString, QString> opened_;
};

}  // namespace lists
