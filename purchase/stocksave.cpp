// The save of the stock record (F12): zaiko, car, the repair lines into
// zai_op and, for a new purchase through the second-hand intake frame, the
// register row in kobutu, all in one transaction with the stock counter.
#include <QVariant>

#include <stdexcept>
#include <vector>

#include "common/counter.h"
#include "common/dbconn.h"
#include "common/format.h"
#include "common/ini.h"
#include "common/procerror.h"
#include "platform/db.h"
#include "platform/msgbox.h"
#include "purchase/stockrecord.h"

namespace purchase {

using common::Number;
namespace mb = platform::mb;

namespace {

constexpr common::IniKey kCounter = common::IniKey::Siire_IDenNo;

// One column as the save writes it, with the step label its errors carry.
struct Field {
  QString column;
  QVariant value;
  QString label;
};
using Fields = std::vector<Field>;

// A failure of the save at a step.
struct StepError {
  QString label;
  int number;
  QString description;
};

QVariant textValue(const QString& text) { return text; }
QVariant numberValue(const QString& text) { return common::fieldValue(amountOf(text)); }
QVariant flagValue(const QString& text) { return text == QLatin1String("1") ? 1 : 0; }
QVariant dateOrNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

// A number box through a pattern ("00000"); a text that is not a number as it
// stands, an empty box empty.
QString padded(const QString& text, QStringView pattern) {
  if (text.isEmpty()) return QString();
  const auto n = common::parseNumber(text);
  return n ? common::formatNumber(*n, pattern) : text;
}

// The column a database error names (a CHECK constraint "len_t1_1" or a
// "table.column" of a NOT NULL failure); empty when it names none.
QString columnOfError(const QString& description) {
  const QString tail = description.mid(description.lastIndexOf(':') + 1).trimmed();
  for (const char* prefix : {"len_", "kind_", "nonempty_"})
    if (tail.startsWith(QLatin1String(prefix))) return tail.mid(int(qstrlen(prefix)));
  const int dot = tail.indexOf('.');
  return dot > 0 ? tail.mid(dot + 1) : QString();
}

class Writer {
 public:
  explicit Writer(platform::Database& db) : db_(db) {}

  void step(const QString& label) { label_ = label; }
  const QString& label() const { return label_; }
  // A statement under the current step label.
  int execute(const QString& sql, const platform::Params& params = {}) {
    try {
      return db_.execute(sql, params);
    } catch (const platform::DbError& e) {
      throw StepError{label_, e.number(), e.description()};
    }
  }
  QVariant scalar(const QString& sql, const platform::Params& params = {}) {
    try {
      return db_.scalar(sql, params);
    } catch (const platform::DbError& e) {
      throw StepError{label_, e.number(), e.description()};
    }
  }
  void insert(const QString& table, const Fields& fields) {
    QStringList names, marks;
    platform::Params values;
    for (const Field& f : fields) {
      names << f.column;
      marks << QStringLiteral("?");
      values << f.value;
    }
    write(fields, "INSERT INTO " + table + " (" + names.join(", ") + ") VALUES (" + marks.join(", ") + ")", values);
  }
  // The row of `key` rewritten; false when there is none.
  bool update(const QString& table, const Fields& fields, const QString& key) {
    QStringList sets;
    platform::Params values;
    for (const Field& f : fields) {
      sets << f.column + " = ?";
      values << f.value;
    }
    values << key;
    return write(fields, "UPDATE " + table + " SET " + sets.join(", ") + " WHERE den_no = ?", values) > 0;
  }

 private:
  // The row in one statement; an error names the step of the column it is about.
  int write(const Fields& fields, const QString& sql, const platform::Params& values) {
    label_ = fields.front().label;
    try {
      return db_.execute(sql, values);
    } catch (const platform::DbError& e) {
      const QString column = columnOfError(e.detail());
      for (const Field& f : fields)
        if (f.column.compare(column, Qt::CaseInsensitive) == 0) label_ = f.label;
      throw StepError{label_, e.number(), e.description()};
    }
  }

  platform::Database& db_;
  QString label_;
};

// The counter moved on by one: the text read as a number, plus one, written back.
void advanceCounter(Writer& w) {
  const QString text = w.scalar(QStringLiteral("SELECT ini_na FROM ini WHERE ini_co = ? LIMIT 1"), {common::keyName(kCounter)}).toString();
  const auto value = common::parseNumber(text);
  if (!value) throw StepError{w.label(), 13, QStringLiteral("型が一致しません。")};
  const QString next = (*value + 1).toPlainText();
  if (w.execute(QStringLiteral("UPDATE ini SET ini_na = ? WHERE ini_co = ?"), {next, common::keyName(kCounter)}) == 0)
    w.execute(QStringLiteral("INSERT INTO ini (ini_co, ini_na) VALUES (?, ?)"), {common::keyName(kCounter), next});
}

Fields stockFields(const PurchaseModel& m) {
  const QString number = m.text("Label29");
  Fields f = {{"den_no", number, "システムNo"},
              {"iden_no", number, "システムNo"},
              {"idate", dateOrNull(m.text("DTPicker1")), "仕入日付"}};
  const char* names[] = {"仕入車名", "仕入仕様", "仕入ﾐｯｼｮﾝ", "仕入車体色", "仕入装備"};
  for (int i = 1; i <= 5; ++i)
    f.push_back({QStringLiteral("t1_%1").arg(i), m.text(QStringLiteral("Text1(%1)").arg(i)), names[i - 1]});
  f.push_back({"katasiki", m.text("Text6"), "仕入型式"});
  f.push_back({"doa", m.text("Combo1"), "仕入タイプ"});
  f.push_back({"taipu", m.text("Combo2"), "仕入タイプ"});
  f.push_back({"km", numberValue(m.text("Text36")), "仕入走行距離"});
  const char* flags[] = {"kiroku", "ps", "pw", "aw", "sr", "st", "kawa", "ab", "tv", "nabi", "rsupo", "jiko"};
  for (int i = 0; i < 12; ++i)
    f.push_back({flags[i], flagValue(m.text(QStringLiteral("Check%1").arg(i + 1))), "オプション品"});
  f.push_back({"t2", m.text("Text2").trimmed(), "仕入先名"});
  for (int i = 1; i <= 12; ++i)
    f.push_back({QStringLiteral("t3_%1").arg(i), numberValue(m.text(costBox(i))), QStringLiteral("t3_%1").arg(i)});
  f.push_back({"ina1", m.text("Label4"), "仕入名称１，２，３"});
  f.push_back({"ina2", m.text("Label8"), "仕入名称１，２，３"});
  f.push_back({"ina3", m.text("Label9"), "仕入名称１，２，３"});
  const Number total = amountOf(m.text("Label27"));
  const Number profit = amountOf(m.text("Text51"));
  f.push_back({"l27", common::fieldValue(total), "仕入消費税"});
  f.push_back({"t51", common::fieldValue(profit), "仕入消費税"});
  f.push_back({"hanbai", common::fieldValue(total + profit), "仕入消費税"});
  f.push_back({"tax", numberValue(m.text("Label34")), "仕入消費税"});
  f.push_back({"atax", numberValue(m.text("Label35")), "仕入消費税"});
  f.push_back({"ktax", numberValue(m.text("Label36")), "仕入消費税"});
  f.push_back({"pic_print", m.text("Label37"), "仕入消費税"});
  f.push_back({"pic_suu", numberValue(m.text("Label38")), "仕入消費税"});
  f.push_back({"meika", m.text("Text35"), "仕入消費税"});
  f.push_back({"syonen", m.text("Text5"), "仕入初年度"});
  f.push_back({"date42", dateOrNull(m.text("DTPicker3")), "仕入車検日"});
  f.push_back({"gasu", m.text("Combo9"), "仕入燃料"});
  f.push_back({"mna", m.text("Text31"), "仕入前登録番号"});
  f.push_back({"na", m.text("Text32"), "仕入後登録番号"});
  f.push_back({"syano", m.text("Text14"), "仕入車台番号"});
  return f;
}

Fields vehicleFields(const PurchaseModel& m) {
  const QString katano = padded(m.text("Text33"), u"00000");
  const QString ruino = padded(m.text("Text34"), u"000");
  const QString weights = QStringLiteral("車両乗車定員、重量、等");
  Fields f = {{"den_no", m.text("Label29"), "車両"},
              {"katano", katano, "車両型式指定"},
              {"ruino", ruino, "車両類別区分"},
              {"ruikata", katano + ruino, "車両類別型式"},
              {"na", m.text("Text32"), "車両登録番号"},
              {"touroku1", dateOrNull(m.text("DTPicker2")), "車両登録年月日"},
              {"syonen", m.text("Text5"), "車両初年度"},
              {"syano", m.text("Text14"), "車両車体番号"},
              {"syubetu", m.text("Combo3"), "車両種別"},
              {"youto", m.text("Combo4"), "車両用途"},
              {"meika", m.text("Text35"), "車両メーカー"},
              {"syamei", m.text("DBCombo4"), "車両車名"},
              {"suu_me", m.text("Label11"), "車両指数メーカ"},
              {"jikayou", m.text("Combo5"), "車両自家用"},
              {"syatai", m.text("Combo6"), "車両車体形状"},
              {"katasiki", m.text("Text6"), "車両型式"},
              {"jyo1", numberValue(m.text("Text7")), weights},
              {"jyo2", numberValue(m.text("Text8")), weights},
              {"gyu1", numberValue(m.text("Text9")), weights},
              {"gyu2", numberValue(m.text("Text10")), weights},
              {"gyu3", numberValue(m.text("Text11")), weights},
              {"gyu4", numberValue(m.text("Text12")), weights},
              {"gyu5", numberValue(m.text("Text13")), weights},
              {"engin", m.text("Text15"), "車両エンジン"},
              {"nagasa", numberValue(m.text("Text16")), "車両長さ、幅、高さ"},
              {"haba", numberValue(m.text("Text17")), "車両長さ、幅、高さ"},
              {"takasa", numberValue(m.text("Text18")), "車両長さ、幅、高さ"},
              {"haiki", m.text("Text19"), "車両排気量"},
              {"gasu", m.text("Combo9"), "車両燃料種別"}};
  for (int i = 6; i <= 9; ++i)
    f.push_back({QStringLiteral("gyu%1").arg(i), numberValue(m.text(QStringLiteral("Text%1").arg(14 + i))), "車両軸重４つ"});
  f.push_back({"syona", m.text("Text24"), "車両所有者名、住所"});
  f.push_back({"syoadd", m.text("Text25"), "車両所有者名、住所"});
  f.push_back({"siyouna", m.text("Text26"), "車両使用者名、住所"});
  f.push_back({"siyouadd", m.text("Text27"), "車両使用者名、住所"});
  f.push_back({"honkyo", m.text("Text28"), "車両本拠地"});
  f.push_back({"hokan", m.text("Text29"), "車両保管場所"});
  f.push_back({"date42", dateOrNull(m.text("DTPicker3")), "車両車検日"});
  f.push_back({"memo", m.text("Text59"), "車両メモ"});
  return f;
}

Fields registerFields(const PurchaseModel& m) {
  const QString number = m.text("Label29");
  const QVariant date = dateOrNull(m.text("DTPicker1"));
  const QString label = QStringLiteral("古物データ");
  Fields f = {{"den_no", number, label},  {"iden_no", number, label},
              {"idate", date, label},     {"kden_no", number, label},
              {"kdate", date, label},     {"t1_1", m.text("Text1(1)"), label},
              {"t2", numberValue(m.text("Label27")), label}};
  for (int i = 1; i <= 6; ++i)
    f.push_back({QStringLiteral("t4_%1").arg(i), m.text(QStringLiteral("Text4(%1)").arg(i)), label});
  f.push_back({"t4_11", m.text("Text1(2)"), label});
  QString kind;
  if (m.checked("Option1")) kind = QStringLiteral("買受");
  else if (m.checked("Option2")) kind = QStringLiteral("委託");
  else if (m.checked("Option3")) kind = QStringLiteral("未処理");
  if (!kind.isEmpty()) f.push_back({"op1", kind, label});
  return f;
}

// The text after the step label for a database error number: the save's
// fixed message, set off by a blank; empty for the numbers without one.
QString errorText(int number) {
  const QString message = common::saveErrorMessage(number);
  if (message.isEmpty() || message.startsWith(QChar(' '))) return message;
  return QChar(' ') + message;
}

void showStepError(const StepError& e) {
  const QString text = errorText(e.number);
  if (!text.isEmpty()) {
    platform::msgBox(e.label + text);
    return;
  }
  platform::msgBox(e.label);
  common::showProcedureError(QStringLiteral("保存_Click"), e.number, e.description);
}

}  // namespace

SaveResult StockRecord::Bpre_Click() {
  PurchaseModel& m = model_;
  if (m.text("Text1(1)").isEmpty()) {
    platform::msgBox(QStringLiteral("車名を入力してください。"));
    return SaveResult::NoCarName;
  }
  if (m.text("Text14").isEmpty()) {
    platform::msgBox(QStringLiteral("車台番号を入力してください。"));
    return SaveResult::NoChassisNumber;
  }
  // The purchase date box can be emptied, the stock row needs its date.
  if (m.text("DTPicker1").isEmpty()) {
    platform::msgBox(QStringLiteral("車両仕入日を入力してください。"));
    return SaveResult::NoPurchaseDate;
  }
  platform::Database& db = common::MainDb();
  const QString number = m.text("Label29");
  const bool isNew = m.mode() == kNewRecord;
  bool vehicleAdded = false, registerTaken = false;
  Writer w(db);
  try {
    platform::Transaction tx(db);
    w.step(QStringLiteral("伝票番号書込"));
    w.execute(QStringLiteral("UPDATE zai_t_op SET no1 = ?"), {number});
    const QString copyLines =
        QStringLiteral("INSERT INTO zai_op (na, kin, no1, id) SELECT na, kin, no1, id FROM zai_t_op ORDER BY id");
    if (isNew) {
      w.step(QStringLiteral("伝票番号チェック"));
      if (w.scalar(QStringLiteral("SELECT 1 FROM zaiko WHERE den_no = ?"), {number}).isValid()) {
        advanceCounter(w);
        tx.commit();
        platform::msgBox(QStringLiteral("この伝票番号はすでに使用されています。伝票番号を修正します。"));
        m.setText("Label29", stockNumberText(common::N_chk(common::DBGetF(kCounter))));
        return SaveResult::NumberInUse;
      }
      w.step(QStringLiteral("オプション書込新規"));
      advanceCounter(w);
      w.execute(copyLines);
      Fields stock = stockFields(m);
      stock.push_back({"delfr", 0, stock.back().label});
      w.insert(QStringLiteral("zaiko"), stock);
    } else {
      w.step(QStringLiteral("オプション書込修正"));
      w.execute(QStringLiteral("DELETE FROM zai_op WHERE no1 = ?"), {number});
      w.execute(copyLines);
      // A car deleted meanwhile by another program is not saved as lines alone.
      if (!w.update(QStringLiteral("zaiko"), stockFields(m), number))
        throw StepError{QStringLiteral("オプション書込修正"), platform::dberr::NoCurrentRecord,
                        QStringLiteral("カレント レコードがありません。")};
    }
    w.step(QStringLiteral("車両"));
    const bool hasVehicle = !isNew && w.scalar(QStringLiteral("SELECT 1 FROM car WHERE den_no = ?"), {number}).isValid();
    if (hasVehicle) {
      w.update(QStringLiteral("car"), vehicleFields(m), number);
    } else {
      w.insert(QStringLiteral("car"), vehicleFields(m));
      vehicleAdded = !isNew;
    }
    if (isNew && m.visible(QStringLiteral("Frame5"))) {
      w.step(QStringLiteral("古物データ"));
      registerTaken = w.scalar(QStringLiteral("SELECT 1 FROM kobutu WHERE den_no = ? OR kden_no = ?"), {number, number}).isValid();
      if (!registerTaken) w.insert(QStringLiteral("kobutu"), registerFields(m));
    }
    w.step(QStringLiteral("伝票番号書込"));
    try {
      tx.commit();
    } catch (const platform::DbError& e) {
      throw StepError{QStringLiteral("伝票番号書込"), e.number(), e.description()};
    }
  } catch (const StepError& e) {
    showStepError(e);
    return SaveResult::Failed;
  } catch (const platform::DbError& e) {
    showStepError({QStringLiteral("伝票番号書込"), e.number(), e.description()});
    return SaveResult::Failed;
  }
  if (vehicleAdded) platform::msgBox(QStringLiteral("新しい車両レコードを追加しました。"));
  if (registerTaken)
    platform::msgBox(QStringLiteral("この、管理番号は、登録済みです。\r\n\r\n古物データは保存されません。"), mb::Critical,
                     QStringLiteral("古物台帳登録処理"));
  try {
    Siire_New_p();
  } catch (const std::exception& e) {
    common::showProcedureError(QStringLiteral("Siire_New_p"), e);
  }
  return SaveResult::Saved;
}

}  // namespace purchase
