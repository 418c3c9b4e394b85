/*
 * Drives the vehicle-registration boxes through two tables: entries() gives each box's caret, Up
 * and Down/Enter targets and leave action, and regFieldSpecs() its length, alignment, tip and
 * upper-casing. The host calls gotFocus, key, changed and leave as the user moves through the
 * boxes. Leaving a weight box recomputes Text12 and Text13 or spreads the axle weights, and
 * Ruikata_Posn fills the boxes from a database row keyed by Text33 and Text34. The lookup flag and
 * axle weights can live in the host, and the flag shortens the Enter path.
 */
#include "purchase/regdata.h"

#include <QRegularExpression>

#include <QHash>

#include "common/format.h"
#include "common/procerror.h"
#include "platform/db.h"
#include "platform/msgbox.h"

namespace purchase {
namespace {

using common::Number;

// What leaving a box does in RegData::leave. Each Gross and Axle row also has focusValue set, so
// its change is measured from the number held on entry.
enum class Leave { None, TypeNumber, Grouped, Gross1, Gross2, GrossBoth, Axle, OwnerName, OwnerAddress };

// One row of the field-entry table.
struct Entry {
  const char* control;
  RegCaret caret;
  bool plainNumber;  // the text becomes its plain number on entry
  bool focusValue;   // remembers its number on entry (Focus_Val)
  const char* up;    // nullptr: Up is the control's own (lists)
  const char* next;  // Down or Enter; nullptr: decided by the model
  bool enterOnly;    // combos: only Enter moves on
  Leave leave;
};

constexpr RegCaret E = RegCaret::End, A = RegCaret::SelectAll;

// Rows are found by control name in entryOf, so order matters only for entryControls. A row whose
// next is nullptr (Text34, Text5, Text14, Combo6) has its Down/Enter target chosen in
// RegData::key.
const std::vector<Entry>& entries() {
  static const std::vector<Entry> table = {
      {"Text31", E, false, false, "Text31", "Text32", false, Leave::None},
      {"Text32", E, false, false, "Text31", "Text33", false, Leave::None},
      {"Text33", A, false, false, "Text32", "Text34", false, Leave::TypeNumber},
      {"Text34", A, false, false, "Text33", nullptr, false, Leave::None},
      {"Text35", E, false, false, "Text34", "DTPicker2", false, Leave::None},
      {"Text5", E, false, false, "DTPicker2", nullptr, false, Leave::None},
      {"Combo3", A, false, false, nullptr, "Combo4", true, Leave::None},
      {"Combo4", A, false, false, nullptr, "Combo5", true, Leave::None},
      {"Combo5", A, false, false, nullptr, "Combo6", true, Leave::None},
      {"Combo6", A, false, false, nullptr, nullptr, true, Leave::None},
      {"DBCombo4", A, false, false, nullptr, "Text6", true, Leave::None},
      {"Text6", E, false, false, "Text5", "Text7", false, Leave::None},
      {"Text7", A, false, true, "Text6", "Text8", false, Leave::Gross1},
      {"Text8", A, false, true, "Text7", "Text9", false, Leave::Gross2},
      {"Text9", A, true, true, "Text8", "Text10", false, Leave::Gross1},
      {"Text10", A, true, true, "Text9", "Text11", false, Leave::Gross2},
      {"Text11", A, true, true, "Text10", "Text12", false, Leave::GrossBoth},
      {"Text12", A, true, false, "Text11", "Text13", false, Leave::Grouped},
      {"Text13", A, true, false, "Text12", "Text14", false, Leave::Grouped},
      {"Text14", E, false, false, "Text13", nullptr, false, Leave::None},
      {"Text15", E, false, false, "Text14", "Text16", false, Leave::None},
      {"Text16", A, false, false, "Text15", "Text17", false, Leave::Grouped},
      {"Text17", A, false, false, "Text16", "Text18", false, Leave::Grouped},
      {"Text18", A, false, false, "Text17", "Text19", false, Leave::Grouped},
      {"Text19", A, false, false, "Text18", "Combo9", false, Leave::None},
      {"Combo9", A, false, false, nullptr, "Text20", true, Leave::None},
      {"Text20", A, true, true, "Text19", "Text21", false, Leave::Axle},
      {"Text21", A, true, true, "Text20", "Text22", false, Leave::Axle},
      {"Text22", A, true, true, "Text21", "Text23", false, Leave::Axle},
      {"Text23", A, true, true, "Text22", "Text24", false, Leave::Axle},
      {"Text24", E, false, false, "Text23", "Text25", false, Leave::OwnerName},
      {"Text25", E, false, false, "Text24", "Text26", false, Leave::OwnerAddress},
      {"Text26", E, false, false, "Text25", "Text27", false, Leave::None},
      {"Text27", E, false, false, "Text26", "Text28", false, Leave::None},
      {"Text28", E, false, false, "Text27", "Text29", false, Leave::None},
      {"Text29", E, false, false, "Text28", "DTPicker3", false, Leave::None},
  };
  return table;
}

// Linear search; a control not in the table gives nullptr, which gotFocus, key and leave each
// treat as not theirs.
const Entry* entryOf(const QString& control) {
  for (const Entry& e : entries())
    if (control == QLatin1String(e.control)) return &e;
  return nullptr;
}

// kGrouped groups thousands; kAxle has no group separator and is used for the axle boxes that
// spreadAxles fills, until they are left and rewritten grouped.
const char16_t kGrouped[] = u"#,##0";
const char16_t kAxle[] = u"####0";

QString grouped(const Number& n) { return common::formatNumber(n, kGrouped); }

}  // namespace

const std::vector<RegFieldSpec>& regFieldSpecs() {
  static const char* const kRegNoTip = "京都３００た・７６５　型式で入力します。";
  static const std::vector<RegFieldSpec> specs = {
      {"Text31", 12, RegAlign::Left, kRegNoTip, false},
      {"Text32", 12, RegAlign::Left, kRegNoTip, false},
      {"Text33", 5, RegAlign::Centre, "型式指定番号を入力してください", false},
      {"Text34", 4, RegAlign::Centre, "", false},
      {"Text35", 10, RegAlign::Left, "メーカー名を入力するか、上側の車両メーカーをクリックしてください。", false},
      {"Text5", 7, RegAlign::Centre, "H10/24　型式で入力してください。", false},
      {"Text6", 20, RegAlign::Left, "GF-JZX130 型式で入力します。", true},
      {"Text7", 2, RegAlign::Right, "", false},
      {"Text8", 2, RegAlign::Right, "", false},
      {"Text9", 6, RegAlign::Right, "", false},
      {"Text10", 6, RegAlign::Right, "", false},
      {"Text11", 7, RegAlign::Right, "", false},
      {"Text12", 7, RegAlign::Right, "", false},
      {"Text13", 7, RegAlign::Right, "", false},
      {"Text14", 30, RegAlign::Left, "", true},
      {"Text15", 15, RegAlign::Left, "", true},
      {"Text16", 6, RegAlign::Right, "", false},
      {"Text17", 6, RegAlign::Right, "", false},
      {"Text18", 6, RegAlign::Right, "", false},
      {"Text19", 6, RegAlign::Right, "２．８０　の型式で入力してください。", false},
      {"Text20", 7, RegAlign::Right, "", false},
      {"Text21", 7, RegAlign::Right, "", false},
      {"Text22", 7, RegAlign::Right, "", false},
      {"Text23", 7, RegAlign::Right, "", false},
      {"Text24", 15, RegAlign::Left, "", false},
      {"Text25", 25, RegAlign::Left, "", false},
      {"Text26", 15, RegAlign::Left, "", false},
      {"Text27", 25, RegAlign::Left, "", false},
      {"Text28", 20, RegAlign::Left, "", false},
      {"Text29", 20, RegAlign::Left, "", false},
      {"Label80", 0, RegAlign::Left, "クリックすると、メーカー一覧が表示されます。", false},
  };
  return specs;
}

int regFieldLimit(const QString& control) {
  for (const RegFieldSpec& s : regFieldSpecs())
    if (control == QLatin1String(s.control)) return s.maxLength;
  return 0;
}

QStringList regComboItems(const QString& control) {
  static const QHash<QString, QStringList> lists = {
      {"Combo3", {"小型", "普通", "軽自動車", "大型特殊", "その他"}},
      {"Combo4", {"貨物", "乗用", "特殊用途", "乗合", "貸渡", "幼児専用", "建設機械", "その他"}},
      {"Combo5", {"自家用", "事業用", "その他"}},
      {"Combo6", {"箱型", "バン", "ダンプ", "ｽﾃｰｼｮﾝﾜｺﾞﾝ", "ｷｬﾌﾞｵｰﾊﾞｰ", "トレーラー", "ボンネット", "その他"}},
      {"Combo9", {"ガソリン", "軽油", "ＬＰＧ", "その他"}},
  };
  return lists.value(control);
}

// Upper-cases ASCII a–z and full-width ａ–ｚ. Both ranges lie 0x20 above their capitals, so 'ｇ'
// becomes 'Ｇ'; every other character is left as it is.
QString upperCaseLetters(const QString& text) {
  QString out = text;
  for (QChar& c : out) {
    const char16_t u = c.unicode();
    if (u >= u'a' && u <= u'z') c = QChar(u - 0x20);
    else if (u >= u'ａ' && u <= u'ｚ') c = QChar(u - 0x20);
  }
  return out;
}

// Every write to a box goes through here, so Text6, Text14 and Text15, the rows marked upperCase,
// are stored upper-cased whatever the source.
void setField(FieldTexts& fields, const QString& control, const QString& value) {
  for (const RegFieldSpec& s : regFieldSpecs())
    if (s.upperCase && control == QLatin1String(s.control)) return fields.setText(control, upperCaseLetters(value));
  fields.setText(control, value);
}

// Fits the value through taken to the box's maxLength; the caller reports taken once after a batch
// of fields.
void takeField(FieldTexts& fields, const QString& control, const QString& value, common::TakenTexts& taken) {
  setField(fields, control, taken.fit(value, {.characters = regFieldLimit(control)}));
}

QString ruikataKey(const QString& typeNumber, const QString& classNumber) {
  return common::zeroPadded(typeNumber, u"00000") + common::zeroPadded(classNumber, u"000");
}

// The lookup flag and the four axle weights bind to the host's storage when the host supplies it,
// and otherwise to RegData's own members, so host and RegData see the same values.
RegData::RegData(RegDataHost host)
    : host_(std::move(host)),
      ruikataFr_(host_.lookupFound ? *host_.lookupFound : ownFound_),
      jikuJyu_(host_.axleWeights ? *host_.axleWeights : ownWeights_) {}

QStringList RegData::entryControls() {
  QStringList out;
  for (const Entry& e : entries()) out << QString::fromLatin1(e.control);
  return out;
}

QString RegData::text(const char* control) const { return host_.fields->text(QString::fromLatin1(control)); }
void RegData::set(const char* control, const QString& value) {
  setField(*host_.fields, QString::fromLatin1(control), value);
}
Number RegData::number(const char* control) const { return common::N_chk(text(control)); }
void RegData::focus(const QString& control) {
  if (host_.focus) host_.focus(control);
}
bool RegData::linkOpen() const { return host_.linkDb && host_.linkDb(); }

// A new record starts with the lookup flag cleared, so Enter from Text5 and Text14 again passes
// through every box.
void RegData::newRecord() {
  ruikataFr_ = false;
  rememberAxleWeights();
}

void RegData::recordShown() { rememberAxleWeights(); }

// Holds the Text20–Text23 numbers as the base that spreadAxles subtracts. It is refreshed when a
// record is new, shown or filled by the lookup.
void RegData::rememberAxleWeights() {
  const char* boxes[] = {"Text20", "Text21", "Text22", "Text23"};
  for (int i = 0; i < 4; ++i) jikuJyu_[i] = number(boxes[i]);
}

// On entry a plainNumber box trades its grouped text for its plain number. A focusValue box
// remembers its number so leave can tell whether it changed. Unknown controls get the End caret.
RegCaret RegData::gotFocus(const QString& control) {
  const Entry* e = entryOf(control);
  if (!e) return RegCaret::End;
  const QByteArray name = control.toLatin1();
  if (e->plainNumber) set(name.constData(), number(name.constData()).toPlainText());
  if (e->focusValue) focusVal_ = number(name.constData());
  return e->caret;
}

// Returns true when it moved the focus. Combos react only to Enter and leave Up to the control
// itself. A fixed next wins; otherwise, after a found lookup, Text5 skips to Text14 and Text14 to
// Text24, and Combo6 goes to DBCombo4 only with the link open.
bool RegData::key(const QString& control, RegKey key) {
  const Entry* e = entryOf(control);
  if (!e) return false;
  if (e->enterOnly && key != RegKey::Enter) return false;
  if (key == RegKey::Up) {
    if (!e->up) return false;
    focus(QString::fromLatin1(e->up));
    return true;
  }
  if (e->next) {
    focus(QString::fromLatin1(e->next));
    return true;
  }
  // Focus goes to Text35 before the lookup, so it stays there when the lookup does not run or
  // fails; a found row moves it on to DTPicker2.
  if (control == QLatin1String("Text34")) {
    focus(QStringLiteral("Text35"));
    Ruikata_Posn();
  } else if (control == QLatin1String("Text5")) {
    focus(ruikataFr_ ? QStringLiteral("Text14") : QStringLiteral("Combo3"));
  } else if (control == QLatin1String("Text14")) {
    focus(ruikataFr_ ? QStringLiteral("Text24") : QStringLiteral("Text15"));
  } else if (control == QLatin1String("Combo6")) {
    focus(linkOpen() ? QStringLiteral("DBCombo4") : QStringLiteral("Text6"));
  }
  return true;
}

QString RegData::changed(const QString& control, const QString& text) const {
  for (const RegFieldSpec& s : regFieldSpecs())
    if (s.upperCase && control == QLatin1String(s.control)) return upperCaseLetters(text);
  return text;
}

void RegData::leave(const QString& control) {
  const Entry* e = entryOf(control);
  if (!e) return;
  const QByteArray name = control.toLatin1();
  const char* box = name.constData();
  // Compares with focusVal_, which only focusValue boxes update on entry; every Leave kind that
  // uses this comparison belongs to such a box.
  const bool changedNumber = number(box) != focusVal_;
  switch (e->leave) {
    case Leave::None: break;
    case Leave::TypeNumber: set(box, common::zeroPadded(text(box), u"00000")); break;
    case Leave::Grouped: set(box, grouped(number(box))); break;
    case Leave::Gross1:
      if (changedNumber) Soujyu1_Calc_p();
      set(box, grouped(number(box)));
      break;
    case Leave::Gross2:
      if (changedNumber) Soujyu2_Calc_p();
      set(box, grouped(number(box)));
      break;
    case Leave::GrossBoth:
      if (changedNumber) {
        Soujyu1_Calc_p();
        Soujyu2_Calc_p();
      }
      set(box, grouped(number(box)));
      break;
    case Leave::Axle: {
      // The box number minus 20 indexes the weights: Text22 gives mid(4) "22" and axle 2.
      const int axle = control.mid(4).toInt() - 20;  // Text20 … Text23
      if (changedNumber) {
        jikuJyu_[axle] = number(box);
        spreadAxles(axle);
      }
      set(box, grouped(number(box)));
      break;
    }
    // Text24 and Text25 are copied into Text4(1) and Text4(2) only while those are empty, so text
    // already there is kept.
    case Leave::OwnerName:
      if (text("Text4(1)").isEmpty()) set("Text4(1)", text("Text24"));
      break;
    case Leave::OwnerAddress:
      if (text("Text4(2)").isEmpty()) set("Text4(2)", text("Text25"));
      break;
  }
}

// Fills the remaining axles from the total in Text11, writing only into axles still at zero, and
// does nothing while the total is zero. Example: total 10000, axle 1 left with Text20 at 3000 and
// Text21 at 2000. Text22 gets (10000−3000−2000)/2 = 2500, then Text23 gets 10000−5000−2500 = 2500,
// with Text22 read back from the box. Leaving Text23 spreads nothing.
void RegData::spreadAxles(int axle) {
  const Number vw = number("Text11");
  if (vw.isZero()) return;
  const auto& w = jikuJyu_;
  auto axleText = [](const Number& n) { return common::formatNumber(n, kAxle); };
  switch (axle) {
    case 0:
      if (w[3].isZero()) set("Text23", axleText(vw - w[0] - w[1] - w[2]));
      break;
    case 1:
      if (w[2].isZero() && w[3].isZero()) {
        set("Text22", axleText((vw - w[0] - w[1]) / 2));
        set("Text23", axleText(vw - w[0] - w[1] - number("Text22")));
      }
      break;
    case 2:
      // Axle 2 spreads only when the Text20 box itself is non-zero; that value is read from the
      // box, not from the held weights.
      if (!number("Text20").isZero() && w[3].isZero()) set("Text23", axleText(vw - w[0] - w[1] - w[2]));
      break;
    default: break;
  }
}

// Text12 is Text7 times 55 plus Text9 and Text11, or 0 when Text7 is zero: Text7 2, Text9 1000 and
// Text11 1500 give 2610. Soujyu2_Calc_p does the same for Text13 from Text8 and Text10.
void RegData::Soujyu1_Calc_p() {
  const Number cap = number("Text7");
  set("Text12", cap.isZero() ? QStringLiteral("0") : (cap * 55 + number("Text9") + number("Text11")).toPlainText());
}

void RegData::Soujyu2_Calc_p() {
  const Number cap = number("Text8");
  set("Text13", cap.isZero() ? QStringLiteral("0") : (cap * 55 + number("Text10") + number("Text11")).toPlainText());
}

// Without the link a message is shown and nothing changes. A cancelled or empty pick clears Text35
// and Label11. A pick fits its trimmed name into Text35 and reports any cut, then reloads the car
// names for the text Text35 then holds.
void RegData::Label80_Click() {
  if (!linkOpen()) {
    platform::msgBox(kMakerNeedsLink, platform::mb::OkOnly | platform::mb::Information);
    return;
  }
  const std::optional<MakerPick> pick = host_.pickMaker ? host_.pickMaker(text("Text35")) : std::nullopt;
  if (!pick || pick->name.isEmpty()) {
    set("Text35", QString());
    set("Label11", QString());
    return;
  }
  common::TakenTexts taken;
  takeField(*host_.fields, QStringLiteral("Text35"), pick->name.trimmed(), taken);
  set("Label11", pick->indexName.trimmed());
  taken.report();
  loadCarNames(text("Text35"));
}

// Replaces carNames_ with every sco of syamei2 whose na contains the maker, escaped for LIKE, and
// hands the list to the host. On a database error the message names Label80_Click, and the old
// list stays with the host not told.
void RegData::loadCarNames(const QString& maker) {
  platform::Database* db = host_.linkDb ? host_.linkDb() : nullptr;
  if (!db) return;
  try {
    platform::Recordset rs = db->snapshot(
        QStringLiteral("SELECT sco FROM syamei2 WHERE na LIKE ? ESCAPE '\\'"), {platform::likeContaining(maker)});
    QStringList names;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) names << rs.text(QStringLiteral("sco"));
    carNames_ = names;
  } catch (const std::exception& e) {
    common::showProcedureError(QStringLiteral("Label80_Click"), e);
    return;
  }
  if (host_.carNamesChanged) host_.carNamesChanged(carNames_);
}

// Runs only with the System_Seibi setting "True", screen mode 1 and an open database. Label40
// shows the key even when nothing is found. A query error leaves the flag and focus as they were;
// no row clears the flag and keeps the focus on Text35.
void RegData::Ruikata_Posn() {
  if (!host_.setting || host_.setting(common::IniKey::System_Seibi) != QLatin1String("True")) return;
  if (!host_.screenMode || host_.screenMode() != 1) return;
  platform::Database* db = host_.linkDb ? host_.linkDb() : nullptr;
  if (!db) return;
  const QString key = ruikataKey(text("Text33"), text("Text34"));
  set("Label40", key);
  QVariantMap row;
  try {
    const platform::Recordset rs =
        db->snapshot(QStringLiteral("SELECT * FROM ruikata WHERE ruikata = ?"), {key});
    if (!rs.isEmpty())
      for (const QString& field : rs.fieldNames()) row[field] = rs.value(field);
  } catch (const std::exception& e) {
    common::showProcedureError(QStringLiteral("Ruikata_Posn"), e);
    return;
  }
  if (row.isEmpty()) {
    ruikataFr_ = false;
    focus(QStringLiteral("Text35"));
    return;
  }
  auto col = [&](const char* column) { return row.value(QString::fromLatin1(column)).toString(); };
  // Names are taken as far as their fields take them; figures as they stand.
  const std::pair<const char*, const char*> names[] = {
      {"Combo3", "syubetu"}, {"Combo4", "youto"},   {"Text35", "meika"},   {"DBCombo4", "syamei"},
      {"Combo5", "jikayou"}, {"Combo6", "syatai"},  {"Text6", "katasiki"}, {"Text15", "engin"},
      {"Combo9", "gasu"}};
  common::TakenTexts taken;
  for (const auto& [control, column] : names) takeField(*host_.fields, QString::fromLatin1(control), col(column), taken);
  const std::pair<const char*, const char*> figures[] = {
      {"Text7", "jyo1"},    {"Text8", "jyo2"},    {"Text9", "gyu1"},    {"Text10", "gyu2"},  {"Text11", "gyu3"},
      {"Text12", "gyu4"},   {"Text13", "gyu5"},   {"Text16", "nagasa"}, {"Text17", "haba"},  {"Text18", "takasa"},
      {"Text19", "haiki"}};
  for (const auto& [control, column] : figures) set(control, col(column));
  const std::pair<const char*, const char*> axles[] = {
      {"Text20", "gyu6"}, {"Text21", "gyu7"}, {"Text22", "gyu8"}, {"Text23", "gyu9"}};
  // Axle columns go through N_chk and are written grouped, as leaving an axle box would write
  // them.
  for (const auto& [control, column] : axles) set(control, grouped(common::N_chk(row.value(column))));
  rememberAxleWeights();
  set("Label11", col("suu_me"));
  taken.report();
  focus(QStringLiteral("DTPicker2"));
  // The flag is set last, after the boxes are filled; from then on Enter from Text5 and Text14
  // skips the filled boxes.
  ruikataFr_ = true;
}

}  // namespace purchase
