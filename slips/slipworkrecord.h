#pragma once
// The slip on a slip screen: its fields as the texts the screen shows, and
// the one work row (mit_tmp / tyu_tmp / sin_tmp) that holds it in the
// database for the screen's whole life.
//
//   SlipWorkRecord rec(estimateFamily());
//   rec.reopen();                        // the work row, after the table was refilled
//   rec.DisP();                          // row → fields
//   rec.setField("t5_1", "1,500,000");   // the user types
//   rec.amounts().Total_Calc_p();        // the amount engine works on the same texts
//   rec.Writ5_p();                       // one frame → row
//   rec.Writ_p();                        // everything → row (before a save or print)
//
// Fields are addressed by column name, letter case ignored ("t3_9",
// "Kappu"). The amount columns live in the amount engine (amounts()); every
// other field here. A column's control and its kinds are in slipcolumns.h:
// date pickers hold "yyyy/mm/dd" or "" for no date; option groups (op1_2,
// fr11) the code of the option that is on, "0" for none; check boxes "1" /
// "0"; yobi2 its code and t14_7 the caption Label17 shows; the instalment
// flag is amounts().kappuOn().
//
// The section writers each make one edit of the work row, write their columns
// from the fields and update it, then run the writers they chain to. They
// throw platform::DbError (3021 when the work table holds no row, 3163 for a
// text longer than its column, ...) or std::exception from the amounts to
// their caller. Writ_p and DisP trap their own errors and show the
// "<name> ﾌﾟﾛｼｰｼﾞｬｰ" box.
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "platform/dbrecordset.h"
#include "slips/slipamounts.h"
#include "slips/slipcolumns.h"
#include "slips/slipfamily.h"

namespace slips {

class SlipWorkRecord {
 public:
  explicit SlipWorkRecord(const SlipFamily& family);
  SlipWorkRecord(const SlipWorkRecord&) = delete;
  SlipWorkRecord& operator=(const SlipWorkRecord&) = delete;

  const SlipFamily& family() const { return family_; }
  SlipKind kind() const { return family_.kind; }

  // ---- fields, as shown ----
  QString field(const QString& column) const;
  void setField(const QString& column, const QString& text);
  // The same for a column of the slip table, without looking its name up.
  QString field(const SlipColumn& column) const;
  void setField(const SlipColumn& column, const QString& text);
  bool checked(const QString& column) const { return field(column) == QLatin1String("1"); }
  void setChecked(const QString& column, bool on) { setField(column, on ? "1" : "0"); }
  // Label999, the slip number (den_no).
  QString slipNumber() const { return fieldAt(numberPlace_); }
  // DTPicker1, the slip date of the family's date column ("yyyy/mm/dd").
  QString slipDate() const { return fieldAt(datePlace_); }
  void setSlipDate(const QString& date) { setFieldAt(datePlace_, date); }
  // The amount engine, bound to the amount fields of this slip.
  SlipAmounts& amounts() { return amounts_; }
  const SlipAmounts& amounts() const { return amounts_; }
  // Empties every field (the instalment flag stays).
  void clearFields();
  // What the fields show, to put back when a key's writes were undone.
  struct Shown {
    std::vector<QString> columnTexts;
    QHash<QString, QString> otherTexts;
    std::array<QString, kSlipFieldCount> amounts;
    bool kappuOn = false;
  };
  Shown shown() const { return {columnTexts_, otherTexts_, amounts_.texts(), amounts_.kappuOn()}; }
  void restoreShown(const Shown& shown);
  // The fields of `edited` that differ from `before` put into the fields.
  void keepEdits(const Shown& before, const Shown& edited);

  // ---- the work row ----
  // Opens the work-row recordset again ("select * from <work table>"); call
  // after the work table was emptied or refilled.
  void reopen();
  // The recordset over the work table; its current row is the slip.
  platform::Recordset& row() { return row_; }
  bool hasRow() const { return !row_.isEmpty() && !row_.eof() && !row_.bof(); }

  // ---- showing ----
  // Puts every column of the work row into its field (slipcolumns.h order);
  // calculates and writes nothing. On an error: the "DisP ﾌﾟﾛｼｰｼﾞｬｰ" box,
  // the fields not yet reached keep their texts, and false.
  bool DisP();
  // Pic_DisP: run by DisP right after pic_print reached Label78.
  void setPictureShower(std::function<void()> show) { showPicture_ = std::move(show); }
  // Told the control (its name in the control table) whenever DisP changed
  // what it shows: the screen runs the control's change check.
  void setChangeListener(std::function<void(const QString& control)> listener) {
    changeListener_ = std::move(listener);
  }

  // ---- writing ----
  void Writ_Head_p() { writeSection(Section::Head); }
  void Writ3_p() { writeSection(Section::Customer); }
  void Writ4_p() { writeSection(Section::UsedCar); }
  void Writ5_p() { writeSection(Section::Amounts); }      // then Writ9_p
  void Writ6_p() { writeSection(Section::Taxes); }        // then Writ5_p
  void Writ7_p() { writeSection(Section::TaxableFees); }  // then Writ5_p
  void Writ8_p() { writeSection(Section::NonTaxableFees); }  // then Writ5_p
  void Writ9_p() { writeSection(Section::TradeIn); }
  void Writ10_p() { writeSection(Section::Plan); }
  void Writ11_p() { writeSection(Section::Contract); }    // the sale only; nothing elsewhere
  void Writ12_p() { writeSection(Section::Staff); }
  void Writ13_p() { writeSection(Section::Recycling); }   // then Writ7_p, Writ8_p
  // op1_2 from the warranty options (0 and both off when the chassis number
  // t4_1 is empty), Kappu from the instalment flag.
  void Writ_Opt_p() { writeSection(Section::Options); }
  // One writer by section, with its chained writers.
  void writeSection(Section section);
  // One column by its own handler (Combo1 / Combo2 / Combo7 leaving, a check
  // box clicked, the customer code box, Label17 toggled, the option totals).
  void writeField(const QString& column) { writeFields({column}); }
  // Several such columns in one edit of the row (the eight fee names).
  void writeFields(const QStringList& columns);
  // The calculations a full write needs first, and the amounts they changed
  // written into the row, in one update. Throws as the writers do.
  void recalculate();
  // The calculations a full write needs first, then every section in order.
  // On an error: the "Writ_p ﾌﾟﾛｼｰｼﾞｬｰ" box, the sections before it stay
  // written, and false.
  bool Writ_p();

 private:
  QString fieldAt(const FieldPlace& place) const;
  void setFieldAt(const FieldPlace& place, const QString& text);
  // The text a column is written from: its own field, or its source's.
  QString sourceText(const SlipColumn& c) const { return c.source.isEmpty() ? field(c) : field(c.source); }
  void writeColumns(Section section);
  // The columns' fields in one edit of the row.
  void writeEach(const std::vector<const SlipColumn*>& columns);
  void applyOptionRule();
  // Writ_p gathers the sections its calculations and writers ask for and
  // writes them together, each once.
  void writeGathered();
  void onAmountsWrite(SlipWriter part);
  void showColumn(const SlipColumn& c);
  // The work row's field of a column, by its place found once: DisP reads
  // and the writers write every column, the row's fields stay the same.
  QVariant rowValue(const SlipColumn& c);
  void setRowValue(const SlipColumn& c, const QVariant& value);
  int rowIndexOf(const SlipColumn& c);
  // The date pickers shown in a row from `first` on lose their date.
  void clearPickerRun(const std::vector<const SlipColumn*>& columns, size_t first);

  const SlipFamily& family_;
  // The places of the slip's number and date, found once: every key reads them.
  const FieldPlace numberPlace_, datePlace_;
  SlipAmounts amounts_;
  std::vector<QString> columnTexts_;  // the texts of the slip table's columns, by FieldPlace::slot
  QHash<QString, QString> otherTexts_;  // of other fields, by lower-case name
  platform::Recordset row_;
  QStringList rowFields_;        // the fields rowIndexes_ were found in
  std::vector<int> rowIndexes_;  // by the column's place in slipColumns(); kUnfound: not looked up yet
  std::function<void()> showPicture_;
  std::function<void(const QString& control)> changeListener_;
  bool gathering_ = false;
  std::vector<Section> gathered_;  // in the order first asked for
};

}  // namespace slips
