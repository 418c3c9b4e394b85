#include "documents/buybackrecord.h"

#include "common/counter.h"
#include "common/procerror.h"
#include "common/recordwriter.h"
#include "pickers/pickcontext.h"
#include "platform/clock.h"
#include "platform/msgbox.h"

namespace documents {
namespace {

namespace mb = platform::mb;
using common::DisplayForm;
using common::RecordColumn;
using common::ValueKind;

constexpr common::IniKey kCounter = common::IniKey::Kaitori_ADenNo;
const common::Number kFirstNumber = 800001;
const QString kDateFormat = QStringLiteral("yyyy/MM/dd");
// The row a contract number shows: the first stored under it. The load shows
// it, the save rewrites it and the delete removes it, and no other row under
// the same number.
const QString kShownRow = QStringLiteral("SELECT rowid FROM kaitori WHERE aden_no = ? ORDER BY rowid LIMIT 1");

// A taken-over text longer than its column is cut back when its box is left.
const common::ByteLimit kTakenOver{.bytes = 40, .cut = common::CutRule::LongestThatFits};

RecordColumn text(const QString& column, const QString& box, const QString& step, bool limited = false) {
  return {column, box, ValueKind::Text, DisplayForm::Text, step, limited ? kTakenOver : common::ByteLimit{}};
}
RecordColumn trimmed(const QString& column, const QString& box, const QString& step) {
  return {column, box, ValueKind::Trimmed, DisplayForm::Text, step};
}
RecordColumn amount(const QString& column, const QString& box, const QString& step) {
  return {column, box, ValueKind::Number, DisplayForm::Amount, step};
}
RecordColumn check(const QString& column, const QString& box, const QString& step) {
  return {column, box, ValueKind::YesNo, DisplayForm::Check, step};
}

// Every column of `kaitori`, in the order a save writes them.
std::vector<RecordColumn> columns() {
  std::vector<RecordColumn> out = {
      {"den_no", "Label29", ValueKind::Text, DisplayForm::None, "伝票番号"},
      {"aden_no", "Label29", ValueKind::Text, DisplayForm::Text, "伝票番号"},
      {"adate", "DTPicker1", ValueKind::OptionalDate, DisplayForm::KeptDate, "契約日"}};
  const char* vehicle[] = {"車名", "仕様", "車両型式", "車台番号", "登録番号", "初年度", "走行距離",
                           "車両査定額", "車両残債留保額", "車両評価残金", "未経過精算金", "車両売買価格"};
  for (int i = 1; i <= 12; ++i) {
    const QString column = QString("t1_%1").arg(i), box = QString("Text1(%1)").arg(i);
    out.push_back(i <= 7 ? text(column, box, vehicle[i - 1], i <= 6) : amount(column, box, vehicle[i - 1]));
  }
  const char* equipment[][2] = {{"ps", "ＰＳ"}, {"pw", "ＰＷ"}, {"aw", "ＡＷ"}, {"sr", "ＳＲ"}, {"st", "ＳＴ"},
                                {"kawa", "カワ"}, {"ab", "ＡＢ"}, {"tv", "ＴＶ"}, {"nabi", "ナビ"}, {"rsupo", "Ｒスポ"}};
  int box = 2;
  for (const auto& [column, caption] : equipment) out.push_back(check(column, QString("Check%1").arg(box++), caption));
  const char* condition[] = {"事故による修復歴", "冠水歴", "メーター戻し", "走行上不都合な箇所", "整備命令違反"};
  for (int i = 1; i <= 5; ++i) out.push_back(check(QString("ch5_%1").arg(i), QString("Check2%1").arg(i), condition[i - 1]));
  out.push_back(trimmed("memo", "Text2", "備考"));
  const char* seller[] = {"得意先名", "郵便番号", "住所", "ＴＥＬ 自宅", "携帯", "免許証番号"};
  for (int i = 2; i <= 7; ++i) out.push_back(text(QString("t3_%1").arg(i), QString("Text3(%1)").arg(i), seller[i - 2], true));
  out.push_back(trimmed("syona", "Text4", "所有者氏名"));
  out.push_back(trimmed("syoadd", "Text5", "所有者住所"));
  return out;
}

// The counter's number; a counter that is missing or holds no number starts
// the series.
common::Number counterValue(const common::Number& stored) {
  return stored.sign() > 0 && stored.isWhole() ? stored : kFirstNumber;
}
common::Number counterValue(platform::Database& db) { return counterValue(common::readCounter(db, kCounter)); }

}  // namespace

BuyBackRecord::BuyBackRecord(platform::Database& db, FocusRequest focus) : db_(db), focus_(std::move(focus)) {}

const common::RecordTable& BuyBackRecord::table() {
  static const common::RecordTable t(columns());
  return t;
}

const QStringList& BuyBackRecord::textBoxes() {
  static const QStringList boxes = [] {
    QStringList out;
    for (const RecordColumn& c : table().rows())
      if (c.kind != ValueKind::YesNo && c.control.startsWith("Text")) out << c.control;
    return out;
  }();
  return boxes;
}

const QStringList& BuyBackRecord::checkBoxes() {
  static const QStringList boxes = [] {
    QStringList out;
    for (const RecordColumn& c : table().rows())
      if (c.kind == ValueKind::YesNo) out << c.control;
    return out;
  }();
  return boxes;
}

QDate BuyBackRecord::date() const { return QDate::fromString(text("DTPicker1"), kDateFormat); }
void BuyBackRecord::setDate(const QDate& d) { setText("DTPicker1", d.toString(kDateFormat)); }

void BuyBackRecord::requestFocus(const QString& box) const {
  if (focus_) focus_(box);
}

void BuyBackRecord::Mode_DisP() {
  showTitleColour(mode() == SavedContract);
  setVisible("BDel", mode() == SavedContract);
}

void BuyBackRecord::Kaitori_New_p() {
  common::Number next = kFirstNumber;
  try {
    next = counterValue(db_);
  } catch (const platform::DbError& e) {
    common::showProcedureError(QStringLiteral("Kaitori_New_p"), e);
  }
  setText("Label29", common::slipNumberText(next));
  setDate(platform::today());
  for (const QString& box : textBoxes()) setText(box, {});
  for (const QString& box : checkBoxes()) setChecked(box, false);
  setMode(NewContract);
  Mode_DisP();
}

bool BuyBackRecord::stored(const QString& number) {
  return db_.scalar("SELECT count(*) FROM kaitori WHERE aden_no = ?", {number}).toLongLong() > 0;
}

bool BuyBackRecord::save() {
  for (const auto& [box, message] : {std::pair{"Text1(1)", "車名を入力してください。"},
                                     std::pair{"Text1(4)", "車台番号を入力してください。"}})
    if (text(box).isEmpty()) {
      requestFocus(box);
      platform::msgBox(QString::fromUtf8(message));
      return false;
    }
  try {
    if (!(mode() == NewContract ? insertNew() : rewriteShown())) return false;
  } catch (const common::StepError& e) {
    common::showStepError(e, QStringLiteral("Bpre_Click"));  // the input stays
    return false;
  } catch (const platform::DbError& e) {
    common::showSaveError(e.number(), e.description());
    return false;
  }
  Kaitori_New_p();
  return true;
}

// A new contract under the number shown, the counter moved on in the same
// transaction. A number already stored moves counter and screen on to the
// first number not stored, so that the next save lands.
bool BuyBackRecord::insertNew() {
  platform::Transaction tx(db_);
  common::RecordWriter w(db_);
  w.step(QStringLiteral("伝票番号"));
  const common::Number counterText = common::readCounter(db_, kCounter);
  const common::Number held = counterValue(counterText);
  if (stored(number())) {
    const common::Number next = common::firstFreeNumber(
        held + 1, [this](const common::Number& n) { return stored(common::slipNumberText(n)); });
    common::writeCounter(db_, kCounter, next);
    tx.commit();
    platform::msgBox(QStringLiteral("この伝票番号はすでに使用されています。伝票番号を修正します。"));
    setText("Label29", common::slipNumberText(next));
    return false;
  }
  // A counter that held no number starts the series here.
  if (counterText != held) common::writeCounter(db_, kCounter, held);
  w.advanceCounter(kCounter);
  w.insert(QStringLiteral("kaitori"), table().collect(*this));
  tx.commit();
  return true;
}

// The contract shown rewritten. Removed meanwhile by another program, it is
// said once the transaction has ended: no box waits holding the write lock.
bool BuyBackRecord::rewriteShown() {
  bool rewritten = false;
  {
    platform::Transaction tx(db_);
    common::RecordWriter w(db_);
    const QVariant row = db_.scalar(kShownRow, {number()});
    rewritten = !row.isNull() &&
                w.update(QStringLiteral("kaitori"), table().collect(*this), QStringLiteral("rowid"), row);
    if (rewritten) tx.commit();
  }
  if (!rewritten) platform::msgBox(number() + QStringLiteral(" 買取データが有りません。"));
  return rewritten;
}

bool BuyBackRecord::loadPicked(const std::function<void()>& showLookup) {
  pickers::PickContext& pick = pickers::pickContext();
  pick.Win_Mode = QStringLiteral("kaitori");
  showLookup();
  if (pick.Win_Ret.isEmpty()) return false;
  if (platform::msgBox(QStringLiteral("車両を読み込みますか？"), mb::YesNo | mb::Question,
                       QStringLiteral("データ修正")) != mb::Yes)
    return false;
  return load(pick.Win_Ret);
}

// The picked number goes on the screen only with its row: a read that fails
// (another program holding the file) leaves number, mode and boxes as they
// were, so the next save or delete still acts on the contract the boxes show.
bool BuyBackRecord::load(const QString& picked) {
  requestFocus("Text3(2)");
  QStringList names;
  for (const RecordColumn& c : table().rows()) names << c.column;
  QVariantMap row;
  try {
    db_.readRows("SELECT " + names.join(", ") + " FROM kaitori WHERE rowid = (" + kShownRow + ")", {picked},
                 [&](const platform::RowView& r) {
                   for (int i = 0; i < r.columnCount(); ++i) row.insert(names[i], r.value(i));
                 });
  } catch (const platform::DbError& e) {
    common::showProcedureError(QStringLiteral("BMed_Click"), e);
    return false;
  }
  if (row.isEmpty()) {
    platform::msgBox(picked + QStringLiteral(" 買取データが有りません。"));
    Kaitori_New_p();
    return false;
  }
  setText("Label29", picked);
  table().show([&](const QString& column) { return row.value(column); }, *this);
  setMode(SavedContract);
  Mode_DisP();
  return true;
}

bool BuyBackRecord::remove() {
  if (platform::msgBox(QStringLiteral("選択データを削除しますか？"), mb::YesNo | mb::Question,
                       QStringLiteral("削除確認")) != mb::Yes)
    return false;
  try {
    if (db_.execute("DELETE FROM kaitori WHERE rowid = (" + kShownRow + ")", {number()}) == 0) {
      platform::msgBox(QStringLiteral("削除するデータが有りません。"));
      return false;
    }
  } catch (const platform::DbError& e) {
    common::showProcedureError(QStringLiteral("BDel_Click"), e);
    return false;
  }
  Kaitori_New_p();
  return true;
}

}  // namespace documents
