/*
 * Builds the two column lists of the stock record, zaiko and car, and pairs each column with four
 * things: the box it reads, how the box's text becomes a stored value, how a loaded value is
 * shown, and the step a failure is reported under. stockTables() builds both lists once and hands
 * every caller the same tables. Loading and the save both go through these tables, so a column
 * added here is read and written by both.
 */
#include "purchase/stocktables.h"

#include "purchase/purchasemodel.h"

namespace purchase {
namespace {

using common::DisplayForm;
using common::RecordColumn;
using common::ValueKind;

// These are short names for the value kinds and display forms, so each row of the lists fits on
// one line. Date stands for ValueKind::OptionalDate, not a required date kind.
constexpr auto Text = ValueKind::Text;
constexpr auto Number = ValueKind::Number;
constexpr auto Date = ValueKind::OptionalDate;
constexpr auto Shown = DisplayForm::Text;
constexpr auto Amount = DisplayForm::AmountZero;
constexpr auto Written = DisplayForm::None;  // shown from the other table, or not at all

// The zaiko columns come in a fixed order: the number and the date first, then the boxes. den_no
// and iden_no both read Label29, so the stock row carries the stock number twice.
std::vector<RecordColumn> stock() {
  std::vector<RecordColumn> t = {
      {"den_no", "Label29", Text, Written, "システムNo"},
      {"iden_no", "Label29", Text, Written, "システムNo"},
      {"idate", "DTPicker1", Date, DisplayForm::Date, "仕入日付"},
  };
  // names[i - 1] pairs with t1_i. For example, t1_1 from Text1(1) is reported under the first
  // name, and t1_5 from Text1(5) under the fifth.
  const char* names[] = {"仕入車名", "仕入仕様", "仕入ﾐｯｼｮﾝ", "仕入車体色", "仕入装備"};
  for (int i = 1; i <= 5; ++i)
    t.push_back({QStringLiteral("t1_%1").arg(i), QStringLiteral("Text1(%1)").arg(i), Text, Shown, names[i - 1]});
  t.push_back({"katasiki", "Text6", Text, Written, "仕入型式"});
  t.push_back({"doa", "Combo1", Text, Shown, "仕入タイプ"});
  t.push_back({"taipu", "Combo2", Text, Shown, "仕入タイプ"});
  t.push_back({"km", "Text36", Number, DisplayForm::Amount, "仕入走行距離"});
  // The twelve flags map in order to Check1..Check12: flags[0] kiroku goes to Check1 and flags[11]
  // jiko to Check12. Each is stored as yes/no and shown as a check box.
  const char* flags[] = {"kiroku", "ps", "pw", "aw", "sr", "st", "kawa", "ab", "tv", "nabi", "rsupo", "jiko"};
  for (int i = 0; i < 12; ++i)
    t.push_back({flags[i], QStringLiteral("Check%1").arg(i + 1), ValueKind::YesNo, DisplayForm::Check, "オプション品"});
  t.push_back({"t2", "Text2", ValueKind::Trimmed, Shown, "仕入先名"});
  // These are twelve cost columns, t3_1..t3_12, each read from the box costBox(i) names. The step
  // is the column name itself, so a failure names t3_7 rather than a screen label.
  for (int i = 1; i <= 12; ++i)
    t.push_back({QStringLiteral("t3_%1").arg(i), costBox(i), Number, Amount, QStringLiteral("t3_%1").arg(i)});
  t.push_back({"ina1", "Label4", Text, Shown, "仕入名称１，２，３"});
  t.push_back({"ina2", "Label8", Text, Shown, "仕入名称１，２，３"});
  t.push_back({"ina3", "Label9", Text, Shown, "仕入名称１，２，３"});
  // l27 and hanbai are the cost total, written by the save.
  t.push_back({"t51", "Text51", Number, Amount, "仕入消費税"});
  // tax, atax and ktax are written from Label34..Label36 but carry DisplayForm::None, so this list
  // never puts a loaded value back into those labels.
  t.push_back({"tax", "Label34", Number, Written, "仕入消費税"});
  t.push_back({"atax", "Label35", Number, Written, "仕入消費税"});
  t.push_back({"ktax", "Label36", Number, Written, "仕入消費税"});
  t.push_back({"pic_print", "Label37", Text, Shown, "仕入消費税"});
  t.push_back({"pic_suu", "Label38", Number, DisplayForm::Plain, "仕入消費税"});
  t.push_back({"meika", "Text35", Text, Written, "仕入消費税"});
  // The car list shows Text5, DTPicker3, Combo9 and Text14 as well; here they are only written, so
  // each of those boxes is shown from a single table.
  t.push_back({"syonen", "Text5", Text, Written, "仕入初年度"});
  t.push_back({"date42", "DTPicker3", Date, Written, "仕入車検日"});
  t.push_back({"gasu", "Combo9", Text, Written, "仕入燃料"});
  t.push_back({"mna", "Text31", Text, Shown, "仕入前登録番号"});
  // na from Text32 is shown from zaiko here, while the car list marks the same box as written
  // only, the reverse of the rows above.
  t.push_back({"na", "Text32", Text, Shown, "仕入後登録番号"});
  t.push_back({"syano", "Text14", Text, Written, "仕入車台番号"});
  return t;
}

// These are the car columns. den_no again reads Label29, so the car row carries the same number as
// its stock row.
std::vector<RecordColumn> vehicle() {
  const QString weights = QStringLiteral("車両乗車定員、重量、等");
  const QString sizes = QStringLiteral("車両長さ、幅、高さ");
  // katano and ruino are digit values. The save reads both back out of the collected values and
  // adds ruikata as the two texts joined, katano first.
  std::vector<RecordColumn> t = {
      {"den_no", "Label29", Text, Written, "車両"},
      {"katano", "Text33", ValueKind::Digits, Shown, "車両型式指定", {}, u"00000"},
      {"ruino", "Text34", ValueKind::Digits, Shown, "車両類別区分", {}, u"000"},
      // ruikata is katano and ruino together, written by the save.
      {"na", "Text32", Text, Written, "車両登録番号"},
      {"touroku1", "DTPicker2", Date, DisplayForm::Date, "車両登録年月日"},
      {"syonen", "Text5", Text, Shown, "車両初年度"},
      {"syano", "Text14", Text, Shown, "車両車体番号"},
      {"syubetu", "Combo3", Text, Shown, "車両種別"},
      {"youto", "Combo4", Text, Shown, "車両用途"},
      {"meika", "Text35", Text, Shown, "車両メーカー"},
      {"syamei", "DBCombo4", Text, Shown, "車両車名"},
      {"suu_me", "Label11", Text, Shown, "車両指数メーカ"},
      {"jikayou", "Combo5", Text, Shown, "車両自家用"},
      {"syatai", "Combo6", Text, Shown, "車両車体形状"},
      {"katasiki", "Text6", Text, Shown, "車両型式"},
      {"jyo1", "Text7", Number, Amount, weights},
      {"jyo2", "Text8", Number, Amount, weights},
  };
  // gyu1..gyu5 come from Text9..Text13 (8 + i), continuing after jyo1 in Text7 and jyo2 in Text8,
  // all reported under the weights step.
  for (int i = 1; i <= 5; ++i)
    t.push_back({QStringLiteral("gyu%1").arg(i), QStringLiteral("Text%1").arg(8 + i), Number, Amount, weights});
  t.push_back({"engin", "Text15", Text, Shown, "車両エンジン"});
  t.push_back({"nagasa", "Text16", Number, Amount, sizes});
  t.push_back({"haba", "Text17", Number, Amount, sizes});
  t.push_back({"takasa", "Text18", Number, Amount, sizes});
  t.push_back({"haiki", "Text19", Text, Shown, "車両排気量"});
  t.push_back({"gasu", "Combo9", Text, Shown, "車両燃料種別"});
  // gyu6..gyu9 come from Text20..Text23 (14 + i): i = 6 gives Text20 and i = 9 gives Text23, all
  // under one step name.
  for (int i = 6; i <= 9; ++i)
    t.push_back({QStringLiteral("gyu%1").arg(i), QStringLiteral("Text%1").arg(14 + i), Number, Amount, "車両軸重４つ"});
  t.push_back({"syona", "Text24", Text, Shown, "車両所有者名、住所"});
  t.push_back({"syoadd", "Text25", Text, Shown, "車両所有者名、住所"});
  t.push_back({"siyouna", "Text26", Text, Shown, "車両使用者名、住所"});
  t.push_back({"siyouadd", "Text27", Text, Shown, "車両使用者名、住所"});
  t.push_back({"honkyo", "Text28", Text, Shown, "車両本拠地"});
  t.push_back({"hokan", "Text29", Text, Shown, "車両保管場所"});
  t.push_back({"date42", "DTPicker3", Date, DisplayForm::Date, "車両車検日"});
  t.push_back({"memo", "Text59", Text, Shown, "車両メモ"});
  return t;
}

}  // namespace

// This is a function-local static, so both lists are built on the first call only, once even if
// first calls race. Every later caller gets a reference to the same tables.
const StockTables& stockTables() {
  static const StockTables tables{common::RecordTable(stock()), common::RecordTable(vehicle())};
  return tables;
}

}  // namespace purchase
