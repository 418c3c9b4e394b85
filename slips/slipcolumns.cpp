/*
 * Builds, once per process, the list of every slip column with its control, value kind, display
 * form, section writer and screen mask, then gives each distinct lower-cased column name a text
 * slot. Builder appends the rows in the order DisP shows them, and textSlots() resolves each row's
 * FieldPlace through placeByName, numbering new keys as they first appear. fieldPlaceOf answers
 * any spelling of a name through a per-thread cache. SlipColumns keeps one screen's rows together
 * with a parallel RecordTable, so a row found by name or by control maps back to its SlipColumn by
 * index.
 */
#include "slips/slipcolumns.h"

#include <stdexcept>

#include "platform/forms_focus.h"

namespace slips {
namespace {

using K = ValueKind;
using D = DisplayForm;
using S = Section;

// Collects rows in the order they are added, which becomes both the display order and the order in
// which text slots are numbered.
struct Builder {
  std::vector<SlipColumn> out;

  // Returns the row just appended so the caller can set one more member (source, alsoWrittenBy,
  // taxCaption). The reference is good only until the next add, because push_back may reallocate
  // out.
  SlipColumn& add(const QString& column, const QString& control, K kind, D form, S section,
                  unsigned screens = screen::All) {
    SlipColumn c;
    c.column = column;
    c.control = control;
    c.kind = kind;
    c.form = form;
    c.section = section;
    c.screens = screens;
    out.push_back(c);
    return out.back();
  }
  // Box `from` .. `to` of a control array: column prefix + i, control Array(i).
  void boxes(const QString& prefix, const QString& array, int from, int to, K kind, D form, S section,
             unsigned screens = screen::All) {
    // Both ends are inclusive: boxes("t3_", "Text3", 1, 12, ...) adds twelve rows, t3_1 to t3_12,
    // bound to members 1 to 12 of Text3. When from > to, nothing is added.
    for (int i = from; i <= to; ++i)
      add(prefix + QString::number(i), platform::forms::member(array, i), kind, form, section, screens);
  }
  void amounts(const QString& prefix, const QString& array, int from, int to, S section,
               unsigned screens = screen::All) {
    boxes(prefix, array, from, to, K::Number, D::Amount, section, screens);
  }
  // Exact, case-sensitive match on the first row of that name, unlike the look-ups of SlipColumns.
  // A name that was never added throws.
  SlipColumn& find(const QString& column) {
    for (SlipColumn& c : out)
      if (c.column == column) return c;
    throw std::logic_error("no slip column " + column.toStdString());
  }
  // A numbered Label control, read as a number, shown as an amount and used on every screen.
  void label(const QString& column, int number, S section) {
    add(column, "Label" + QString::number(number), K::Number, D::Amount, section);
  }
};

}  // namespace

namespace {

// A name may appear twice with disjoint screen masks so that each screen gets one row of it. For
// example, tco is in Head on the estimate and in no section on the sale and new-car screens.
std::vector<SlipColumn> build() {
  using namespace screen;
  Builder b;
  // Identity and header.
  b.add("den_no", "Label999", K::Text, D::Text, S::None);
  b.add("tco", "Text1", K::Trimmed, D::Text, S::Head, Estimate);
  b.add("tco", "Text1", K::Trimmed, D::Text, S::None, Sale | NewCar);
  b.add("mdate", "DTPicker1", K::Date, D::KeptDate, S::Head, Estimate);
  b.add("date", "DTPicker1", K::Date, D::KeptDate, S::Head, Sale);
  // tdate has no control and is never displayed; its text is taken from date.
  b.add("tdate", "", K::Date, D::None, S::Head, Sale).source = "date";
  b.add("sdate", "DTPicker1", K::Date, D::KeptDate, S::Head, NewCar);
  b.add("tax", "Label65", K::Number, D::Plain, S::Head);
  b.add("sden_no", "Label73", K::Text, D::Text, S::None);
  b.add("iden_no", "Label77", K::Text, D::Text, S::None);
  b.add("pic_print", "Label78", K::Text, D::Text, S::None);
  b.add("yobi1", "Combo5", K::Text, D::Text, S::Head);
  // 得意先 / 車両情報.
  b.boxes("t3_", "Text3", 1, 12, K::Text, D::Text, S::Customer);
  // 中古車両情報.
  b.boxes("t4_", "Text4", 1, 2, K::Text, D::Text, S::UsedCar);
  b.amounts("t4_", "Text4", 3, 5, S::UsedCar);
  b.boxes("t4_", "Text4", 6, 7, K::Text, D::Text, S::UsedCar);
  // dtp2 and dtp3 are written by the used-car section, and alsoWrittenBy names the contract writer
  // as a second writer.
  for (const char* picker : {"2", "3"})
    b.add(QString("dtp") + picker, QString("DTPicker") + picker, K::OptionalDate, D::Date, S::UsedCar)
        .alsoWrittenBy = S::Contract;
  b.add("com1", "Combo1", K::Text, D::Text, S::None);
  // One row stands for the whole group Option1,Option2; its value is the code of the option that
  // is on.
  b.add("op1_2", "Option1,Option2", K::Code, D::Options, S::Options);
  // 金額明細.
  b.add("t5_0", "Text5(0)", K::Trimmed, D::Text, S::Amounts);
  b.amounts("t5_", "Text5", 1, 11, S::Amounts);
  // 税金・保険・等.
  b.add("t6_0", "Text6(0)", K::Trimmed, D::Text, S::Taxes);
  b.amounts("t6_", "Text6", 1, 8, S::Taxes);
  b.add("com3", "Combo3", K::Number, D::Amount, S::Taxes);
  b.label("l109", 109, S::Taxes);
  b.add("l70", "Label70", K::Text, D::Text, S::Taxes);
  // yobi2 has no control of its own; taxCaption makes DisP show its number and set t14_7's caption
  // from it.
  b.add("yobi2", "", K::Code, D::None, S::None).taxCaption = true;
  b.add("t14_7", "Label17", K::Text, D::None, S::Taxes);
  // 販売諸費用（課税分）, （非課税分） and the names of their free rows.
  b.amounts("t7_", "Text7", 1, 13, S::TaxableFees);
  b.amounts("t8_", "Text8", 1, 8, S::NonTaxableFees);
  // co7_1 to co7_8 bind Combo7(1) to Combo7(8), and no section writer writes them.
  for (int i = 1; i <= 8; ++i)
    b.add("co7_" + QString::number(i), "Combo7(" + QString::number(i) + ")", K::Trimmed, D::Text, S::None);
  // 下取明細.
  b.boxes("t9_", "Text9", 1, 6, K::Trimmed, D::Text, S::TradeIn);
  b.amounts("t9_", "Text9", 7, 12, S::TradeIn);
  b.add("dtp4", "DTPicker4", K::OptionalDate, D::Date, S::TradeIn).alsoWrittenBy = S::Contract;
  b.label("l38", 38, S::TradeIn);
  // お支払いプラン.
  b.amounts("t10_", "Text10", 1, 9, S::Plan);
  // This must follow the amounts call that adds t10_2, because find throws otherwise.
  b.find("t10_2").form = D::Rate;  // the interest rate
  // The sale's contract: 契約形態, 後払明細, 手形振出人, 登録名義人.
  b.add("com4", "Combo4", K::Text, D::Text, S::Contract, Sale);
  b.amounts("t11_", "Text11", 1, 2, S::Contract, Sale);
  // t11_1 and t11_2 are amounts, while t11_3 to t11_5 are trimmed text; all of them are sale-only.
  b.boxes("t11_", "Text11", 3, 5, K::Trimmed, D::Text, S::Contract, Sale);
  for (const char* picker : {"6", "7"})
    b.add(QString("dtp") + picker, QString("DTPicker") + picker, K::OptionalDate, D::Date, S::Contract, Sale);
  b.add("fr11", "Option3,Option4,Option5", K::Code, D::Options, S::Contract, Sale);
  // t12_1 to t12_4 exist only on the sale screen, whereas t12_5 and t12_6 further down are on
  // every screen.
  b.boxes("t12_", "Text12", 1, 4, K::Trimmed, D::Text, S::Staff, Sale);
  // 必要書類 and the means of payment (not on the sale screen).
  b.boxes("chk", "Check1", 1, 9, K::YesNo, D::Check, S::None, Estimate | NewCar);
  // 任意保険 / 担当者.
  b.boxes("t12_", "Text12", 5, 6, K::Trimmed, D::Text, S::Staff);
  b.add("yobo3", "Text12(7)", K::Number, D::Amount, S::Staff, Sale);
  b.add("dtp5", "DTPicker5", K::OptionalDate, D::Date, S::Staff).alsoWrittenBy = S::Contract;
  // リサイクル法関連費用明細 / 資金管理料金, 任意保険.
  b.amounts("t13_", "Text13", 1, 5, S::Recycling);
  b.add("com2", "Combo2", K::Text, D::Text, S::None);
  // 付属品・特別仕様: the totals and counts of the option lines.
  b.add("l71_kin", "Label71", K::Number, D::Plain, S::None);
  b.add("l71_suu", "Label75", K::Number, D::Plain, S::None);
  b.add("l72_kin", "Label72", K::Number, D::Plain, S::None);
  b.add("l72_suu", "Label76", K::Number, D::Plain, S::None);
  // The results of the main recalculation.
  for (int n = 58; n <= 63; ++n) b.label("l" + QString::number(n), n, S::Totals);
  b.find("l62").form = D::AmountZero;  // the included tax always shows a figure
  b.add("t15", "Text15", K::Number, D::Amount, S::Totals);
  b.label("l43", 43, S::Totals);
  b.label("l40", 40, S::Totals);
  // The instalment flag.
  b.add("Kappu", "", K::YesNo, D::Check, S::Options);
  return b.out;
}

// Amount-engine fields are checked first. Otherwise Kappu, in any letter case, becomes the
// instalment flag with no key, and every other name is keyed by its lower-case form. The slot
// stays at -1 here.
FieldPlace placeByName(const QString& column) {
  FieldPlace place;
  place.amount = fieldOfColumn(column);
  if (place.amount) return place;
  place.instalmentFlag = column.compare(QLatin1String("Kappu"), Qt::CaseInsensitive) == 0;
  if (!place.instalmentFlag) place.key = column.toLower();
  return place;
}

// The text slot of each column name of the table (the rows of one name share it).
struct TextSlots {
  // Maps each lower-case key to its slot, numbered 0, 1, 2 and so on in order of first appearance.
  QHash<QString, int> byKey;
  std::vector<SlipColumn> columns;
};

const TextSlots& textSlots() {
  static const TextSlots table = [] {
    TextSlots built;
    built.columns = build();
    for (SlipColumn& c : built.columns) {
      c.place = placeByName(c.column);
      // Amount fields and Kappu have no key and keep slot -1.
      if (c.place.key.isEmpty()) continue;
      // Rows that share a name share a slot: both tco rows get the slot given at tco's first row.
      // A new key takes the current count, so slots have no gaps.
      if (!built.byKey.contains(c.place.key)) built.byKey.insert(c.place.key, int(built.byKey.size()));
      c.place.slot = built.byKey.value(c.place.key);
    }
    return built;
  }();
  return table;
}

}  // namespace

// Any name may be asked, including one not in the table; such a key gets slot -1.
FieldPlace fieldPlaceOf(const QString& column) {
  // The screens name the same few fields on every key: each name, as it is
  // spelt, is looked up once.
  thread_local QHash<QString, FieldPlace> found;
  if (const auto it = found.constFind(column); it != found.cend()) return *it;
  FieldPlace place = placeByName(column);
  if (!place.key.isEmpty()) place.slot = textSlots().byKey.value(place.key, -1);
  // The cache stops growing at 4096 names; further names are still answered, but are recomputed on
  // every call.
  if (found.size() < 4096) found.insert(column, place);
  return place;
}

// Equals the number of distinct keys, so valid slots are 0 up to this count minus 1.
int textSlotCount() { return int(textSlots().byKey.size()); }

const std::vector<SlipColumn>& slipColumns() { return textSlots().columns; }

// columns_ and rows are pushed in step, so index i of one is index i of the other, and of() relies
// on this. table_ starts empty and is replaced once the rows are known.
SlipColumns::SlipColumns(SlipKind kind) : table_({}) {
  std::vector<common::RecordColumn> rows;
  for (const SlipColumn& c : slipColumns()) {
    if (!c.usedOn(kind)) continue;
    columns_.push_back(&c);
    rows.push_back(c);
  }
  table_ = common::RecordTable(std::move(rows));
}

const SlipColumn* SlipColumns::of(const common::RecordColumn* row) const {
  // Expects a row of table_; its offset in rows() is the index into columns_, so the row at
  // rows().data() + 5 gives columns_[5]. A null row gives null.
  return row ? columns_[size_t(row - table_.rows().data())] : nullptr;
}

const SlipColumns& slipColumnsOf(SlipKind kind) {
  // Each screen's table is built on first call; any kind other than Sale or NewCar gets the
  // estimate's table.
  static const SlipColumns estimate(SlipKind::Estimate), sale(SlipKind::Sale), newCar(SlipKind::NewCar);
  switch (kind) {
    case SlipKind::Sale: return sale;
    case SlipKind::NewCar: return newCar;
    default: return estimate;
  }
}

const SlipColumn* findSlipColumn(const QString& column, SlipKind kind) { return slipColumnsOf(kind).column(column); }

const SlipColumn* findSlipControl(const QString& control, SlipKind kind) {
  const SlipColumn* c = slipColumnsOf(kind).control(control);
  // An option box resolves to its group's row, but that row is withheld here, so Option1 gives
  // nullptr.
  return c && c->form != DisplayForm::Options ? c : nullptr;
}

}  // namespace slips
