#include "lists/registerentry.h"

#include "common/dbconn.h"
#include "common/procerror.h"
#include "common/recordtable.h"
#include "common/recordwriter.h"
#include "lists/vehiclepicture.h"
#include "platform/forms_focus.h"
#include "platform/msgbox.h"

namespace lists {
namespace {

using common::DisplayForm;
using common::RecordColumn;
using common::RecordTable;
using common::ValueKind;

const QString kSave = QStringLiteral("WriB_Click");

// Shown only: the save never writes them.
const RecordTable& shownColumns() {
  static const RecordTable table({{"kdate", "DTPicker1", ValueKind::Date, DisplayForm::Date, {}},
                                  {"t2", "Text2", ValueKind::Number, DisplayForm::AmountZero, {}},
                                  {"t1_1", "Text3", ValueKind::Text, DisplayForm::Text, {}},
                                  {"pic_print", "Label8", ValueKind::Text, DisplayForm::Text, {}}});
  return table;
}

// What the window writes, besides the two kinds and a_del.
const RecordTable& entryColumns() {
  static const RecordTable table([] {
    const common::ByteLimit cut{.bytes = RegisterEntry::kText4Bytes, .cut = common::CutRule::LongestThatFits};
    std::vector<RecordColumn> rows;
    for (int i = 1; i <= 6; ++i)
      rows.push_back({QStringLiteral("t4_%1").arg(i), RegisterEntry::text4(i), ValueKind::Text, DisplayForm::Text,
                      kSave, cut});
    for (auto [column, box] : {std::pair{"t4_11", "Text5"}, {"t6", "Text6"}, {"t7", "Text7"}})
      rows.push_back({column, box, ValueKind::Text, DisplayForm::Text, kSave});
    return rows;
  }());
  return table;
}

QString intakeText(Intake kind) {
  switch (kind) {
    case Intake::Bought: return QStringLiteral("買受");
    case Intake::Consigned: return QStringLiteral("委託");
    case Intake::Open: break;
  }
  return QStringLiteral("未処理");
}

QString disposalText(Disposal kind) {
  switch (kind) {
    case Disposal::Sold: return QStringLiteral("売却");
    case Disposal::Returned: return QStringLiteral("返却");
    case Disposal::Scrapped: return QStringLiteral("廃棄");
    case Disposal::Open: break;
  }
  return {};
}

// The kind in force: the window's own when it is one of the two, else the
// purchase's, else none.
Intake intakeOf(const QString& own, const QString& purchase) {
  for (const QString& text : {own, purchase}) {
    if (text == intakeText(Intake::Consigned)) return Intake::Consigned;
    if (text == intakeText(Intake::Bought)) return Intake::Bought;
  }
  return Intake::Open;
}

Disposal disposalOf(const QString& text) {
  for (Disposal kind : {Disposal::Sold, Disposal::Returned, Disposal::Scrapped})
    if (text == disposalText(kind)) return kind;
  return Disposal::Open;
}

QString option(int number) { return QStringLiteral("Option%1").arg(number); }

constexpr Intake kIntakes[] = {Intake::Bought, Intake::Consigned, Intake::Open};
constexpr Disposal kDisposals[] = {Disposal::Sold, Disposal::Returned, Disposal::Scrapped, Disposal::Open};

// The kind of a group whose option is on; `none` when none is.
template <class Kind, size_t N>
Kind optionOn(const common::BoxModelBase& boxes, const Kind (&kinds)[N], Kind none) {
  for (Kind kind : kinds)
    if (boxes.checked(option(int(kind)))) return kind;
  return none;
}

// The option of `on` turned on, the group's others off.
template <class Kind, size_t N>
void turnOn(common::BoxModelBase& boxes, const Kind (&kinds)[N], Kind on) {
  for (Kind kind : kinds) boxes.setChecked(option(int(kind)), kind == on);
}

}  // namespace

QString RegisterEntry::text4(int i) { return platform::forms::member(QStringLiteral("Text4"), i); }

RegisterEntry::RegisterEntry() {
  // Up, Down and Enter go round the boxes in this order.
  const QStringList order = {"DTPicker1", "Text2", "Text3", "Text5", text4(1), text4(2), text4(3), text4(4),
                             text4(5),    text4(6), "Text6", "Text7"};
  auto chain = platform::forms::FocusChain::inOrder(order);
  chain.back().next = order.front();
  addChain(chain);
  onEntry(text4(2), [] { return common::Caret::SelectAll; });
  for (int i = 1; i <= 6; ++i) {
    const QString box = text4(i);
    onLeave(box, [this, box] { return limitBytes(box, *entryColumns().limitOf(box)); });
  }
}

bool RegisterEntry::open(const QString& number) {
  try {
    platform::Recordset row = common::MainDb().snapshot("SELECT * FROM kobutu WHERE den_no = ?", {number});
    if (row.eof()) {
      platform::msgBox(number + QStringLiteral(" 該当データが有りません。"));
      return false;
    }
    number_ = number;
    row_ = row.text("kden_no");
    shownColumns().show(row, *this);
    entryColumns().show(row, *this);
    setIntake(intakeOf(row.text("t4_7"), row.text("op1")));
    setDisposal(disposalOf(row.text("t4_10")));
    opened_.clear();
    for (const RecordColumn& c : entryColumns().rows()) opened_.insert(c.column, row.text(c.column));
    for (const char* kind : {"t4_7", "t4_10"}) opened_.insert(kind, row.text(kind));
    return true;
  } catch (const platform::DbError& e) {
    common::showProcedureError(QStringLiteral("Form_Load"), e);
    return false;
  }
}

Intake RegisterEntry::intake() const { return optionOn(*this, kIntakes, Intake::Open); }
void RegisterEntry::setIntake(Intake kind) { turnOn(*this, kIntakes, kind); }
Disposal RegisterEntry::disposal() const { return optionOn(*this, kDisposals, Disposal::Open); }
void RegisterEntry::setDisposal(Disposal kind) { turnOn(*this, kDisposals, kind); }

bool RegisterEntry::write(const common::BoundValues& values, const QString& routine) {
  bool written = false;
  try {
    platform::Transaction tx(common::MainDb());
    common::RecordWriter writer(common::MainDb());
    writer.step(routine);
    // The row shown, by its register number: another row that shares its
    // den_no is another entry of the register and keeps what it holds.
    written = writer.update("kobutu", values, "kden_no", row_);
    if (written) tx.commit();
  } catch (const common::StepError& e) {
    common::showProcedureError(routine, e.number, e.description);
    return false;
  } catch (const platform::DbError& e) {
    common::showProcedureError(routine, e);
    return false;
  }
  // Removed by another program since the window opened: nothing written, and
  // said once the transaction has ended (no box waits holding the write lock).
  if (!written) platform::msgBox(number_ + QStringLiteral(" 該当データが有りません。"));
  return written;
}

// Only the columns whose text differs from the row's when the window opened
// are written: the sale of the car writes its disposal into the row meanwhile
// (kodate, t6, t7, t4_10), and a save of other changes must not put the
// window's older texts back over it.
bool RegisterEntry::save() {
  common::BoundValues shown = entryColumns().collect(*this);
  shown.push_back({"t4_7", intakeText(intake()), kSave});
  shown.push_back({"t4_10", disposalText(disposal()), kSave});
  common::BoundValues values;
  for (common::BoundValue& v : shown)
    if (v.value.toString() != opened_.value(v.column)) values.push_back(std::move(v));
  values.push_back({"a_del", 0, kSave});
  if (!write(values, kSave)) return false;
  for (const common::BoundValue& v : values) opened_.insert(v.column, v.value.toString());
  return true;
}

bool RegisterEntry::remove() {
  const int answer = platform::msgBox(QStringLiteral("選択データを削除しますか？"),
                                      platform::mb::YesNo | platform::mb::Question, QStringLiteral("削除確認"));
  if (answer != platform::mb::Yes) return false;
  const QString routine = QStringLiteral("BDel_Click");
  return write({{"a_del", 1, routine}}, routine);
}

QImage RegisterEntry::Pic_Mend_p() const { return vehiclePicture(text("Label8")); }

}  // namespace lists
