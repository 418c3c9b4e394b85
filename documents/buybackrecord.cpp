#include "documents/buybackrecord.h"

#include "common/counter.h"
#include "common/format.h"
#include "common/procerror.h"
#include "common/values.h"
#include "platform/clock.h"
#include "platform/msgbox.h"

#include <limits>

namespace documents {
namespace {

namespace mb = platform::mb;

constexpr common::IniKey kCounter = common::IniKey::Kaitori_ADenNo;
const common::Number kFirstNumber = 800001;

// How a box's content becomes a column's value and back.
enum class Put {
  Number,   // the contract number shown
  Date,     // the date picker, "yyyy/mm/dd"
  Text,     // as the box holds it
  Trimmed,  // blanks trimmed at both ends
  Amount,   // N_chk of the box; shown "#,###"
  Check,    // 0 or 1
};

struct ColumnBox {
  QString column;
  QString box;
  Put put;
};

// Every column of `kaitori` with its box, in the order a save writes them.
const std::vector<ColumnBox>& columns() {
  static const std::vector<ColumnBox> list = [] {
    std::vector<ColumnBox> out = {{"den_no", "Label29", Put::Number},
                                  {"aden_no", "Label29", Put::Number},
                                  {"adate", "DTPicker1", Put::Date}};
    for (int i = 1; i <= 12; ++i)
      out.push_back({QString("t1_%1").arg(i), QString("Text1(%1)").arg(i), i <= 7 ? Put::Text : Put::Amount});
    int box = 2;
    for (const char* name : {"ps", "pw", "aw", "sr", "st", "kawa", "ab", "tv", "nabi", "rsupo"})
      out.push_back({name, QString("Check%1").arg(box++), Put::Check});
    for (int i = 1; i <= 5; ++i) out.push_back({QString("ch5_%1").arg(i), QString("Check2%1").arg(i), Put::Check});
    out.push_back({"memo", "Text2", Put::Trimmed});
    for (int i = 2; i <= 7; ++i) out.push_back({QString("t3_%1").arg(i), QString("Text3(%1)").arg(i), Put::Text});
    out.push_back({"syona", "Text4", Put::Trimmed});
    out.push_back({"syoadd", "Text5", Put::Trimmed});
    return out;
  }();
  return list;
}

QVariant exact(const common::Number& n) {
  if (n.isWhole() && n.numerator() >= std::numeric_limits<qint64>::min() &&
      n.numerator() <= std::numeric_limits<qint64>::max())
    return qint64(n.numerator());
  return n.toDouble();
}

// The counter's number; a counter that is missing or holds no number starts
// the series.
common::Number counterValue(platform::Database& db) {
  const common::Number n = common::readCounter(db, kCounter);
  return n.sign() > 0 && n.isWhole() ? n : kFirstNumber;
}


}  // namespace

BuyBackRecord::BuyBackRecord(platform::Database& db, FocusRequest focus) : db_(db), focus_(std::move(focus)) {}

const QStringList& BuyBackRecord::textBoxes() {
  static const QStringList boxes = [] {
    QStringList out;
    for (const ColumnBox& c : columns())
      if (c.put != Put::Check && c.put != Put::Date && c.box != "Label29") out << c.box;
    return out;
  }();
  return boxes;
}

const QStringList& BuyBackRecord::checkBoxes() {
  static const QStringList boxes = [] {
    QStringList out;
    for (const ColumnBox& c : columns())
      if (c.put == Put::Check) out << c.box;
    return out;
  }();
  return boxes;
}

void BuyBackRecord::requestFocus(const QString& box) const {
  if (focus_) focus_(box);
}

void BuyBackRecord::Kaitori_New_p() {
  common::Number next = kFirstNumber;
  try {
    next = counterValue(db_);
  } catch (const platform::DbError& e) {
    common::showProcedureError(QStringLiteral("Kaitori_New_p"), e);
  }
  texts_.clear();
  checks_.clear();
  texts_["Label29"] = common::slipNumberText(next);
  date_ = platform::today();
  mode_ = NewContract;
}

bool BuyBackRecord::stored(const QString& number) {
  return db_.scalar("SELECT count(*) FROM kaitori WHERE aden_no = ?", {number}).toLongLong() > 0;
}

QVariantList BuyBackRecord::rowValues() const {
  QVariantList values;
  for (const ColumnBox& c : columns()) {
    switch (c.put) {
      case Put::Number: values << number(); break;
      case Put::Date: values << (date_.isValid() ? QVariant(date_.toString("yyyy/MM/dd")) : QVariant()); break;
      case Put::Text: values << text(c.box); break;
      case Put::Trimmed: values << text(c.box).trimmed(); break;
      case Put::Amount: values << exact(common::N_chk(text(c.box))); break;
      case Put::Check: values << (checked(c.box) ? 1 : 0); break;
    }
  }
  return values;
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
    if (!(mode_ == NewContract ? insertNew() : rewriteShown())) return false;
  } catch (const platform::DbError& e) {
    common::showSaveError(e.number(), e.description());  // the input stays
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
  common::Number next = counterValue(db_) + 1;
  if (stored(number())) {
    while (stored(common::slipNumberText(next))) next = next + 1;
    common::writeCounter(db_, kCounter, next);
    tx.commit();
    platform::msgBox(QStringLiteral("この伝票番号はすでに使用されています。伝票番号を修正します。"));
    texts_["Label29"] = common::slipNumberText(next);
    return false;
  }
  common::writeCounter(db_, kCounter, next);
  QStringList names, marks;
  for (const ColumnBox& c : columns()) names << c.column, marks << "?";
  db_.execute("INSERT INTO kaitori (" + names.join(", ") + ") VALUES (" + marks.join(", ") + ")", rowValues());
  tx.commit();
  return true;
}

bool BuyBackRecord::rewriteShown() {
  QStringList sets;
  for (const ColumnBox& c : columns()) sets << c.column + " = ?";
  QVariantList values = rowValues();
  values << number();
  platform::Transaction tx(db_);
  if (db_.execute("UPDATE kaitori SET " + sets.join(", ") + " WHERE aden_no = ?", values) == 0) {
    platform::msgBox(number() + QStringLiteral(" 買取データが有りません。"));
    return false;
  }
  tx.commit();
  return true;
}

void BuyBackRecord::show(const platform::RowView& row) {
  const std::vector<ColumnBox>& cols = columns();
  for (int i = 0; i < row.columnCount() && size_t(i) < cols.size(); ++i) {
    const ColumnBox& c = cols[size_t(i)];
    const QVariant v = row.value(i);
    switch (c.put) {
      case Put::Number:
        if (c.column == "aden_no") texts_["Label29"] = v.toString();
        break;
      case Put::Date:
        if (!v.isNull()) date_ = QDate::fromString(v.toString(), "yyyy/MM/dd");
        break;
      case Put::Text: case Put::Trimmed: texts_[c.box] = v.toString(); break;
      case Put::Amount: texts_[c.box] = common::formatNumber(common::N_chk(v), common::fmt::Yen); break;
      case Put::Check: checks_[c.box] = !v.isNull() && v.toDouble() != 0; break;
    }
  }
}

bool BuyBackRecord::load(const QString& picked) {
  texts_["Label29"] = picked;
  requestFocus("Text3(2)");
  QStringList names;
  for (const ColumnBox& c : columns()) names << c.column;
  bool found = false;
  try {
    db_.readRows("SELECT " + names.join(", ") + " FROM kaitori WHERE aden_no = ? ORDER BY rowid LIMIT 1", {picked},
                 [&](const platform::RowView& row) {
                   texts_.clear();
                   checks_.clear();
                   show(row);
                   found = true;
                 });
  } catch (const platform::DbError& e) {
    common::showProcedureError(QStringLiteral("BMed_Click"), e);
    return false;
  }
  if (!found) {
    platform::msgBox(picked + QStringLiteral(" 買取データが有りません。"));
    Kaitori_New_p();
    return false;
  }
  mode_ = SavedContract;
  return true;
}

bool BuyBackRecord::remove() {
  if (platform::msgBox(QStringLiteral("選択データを削除しますか？"), mb::YesNo | mb::Question,
                       QStringLiteral("削除確認")) != mb::Yes)
    return false;
  try {
    if (db_.execute("DELETE FROM kaitori WHERE aden_no = ?", {number()}) == 0) {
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
