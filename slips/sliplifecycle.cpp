#include "slips/sliplifecycle.h"

#include <map>

#include "slips/slipkappu.h"

#include "common/amountbox.h"
#include "common/dbconn.h"
#include "common/format.h"
#include "common/ini.h"
#include "common/procerror.h"
#include "common/valuestax.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "slips/slipcounter.h"
#include "slips/sliperrors.h"
#include "slips/sliptextfit.h"

namespace slips {
namespace {

using platform::quoteName;
namespace mb = platform::mb;

platform::Database& db() { return common::MainDb(); }

QString S(const char* text) { return QString::fromUtf8(text); }

void emptyTable(const QString& table) { db().execute("DELETE FROM " + quoteName(table)); }

// Copies the rows of slip `number` from `from` into `to` (same columns); the count copied.
// `condition`: what the rows must meet besides their number (code's own
// text, never the user's); empty: nothing.
int copyRows(const QString& from, const QString& to, const QString& number, const QString& condition = {}) {
  return db().execute("INSERT INTO " + quoteName(to) + " SELECT * FROM " + quoteName(from) + " WHERE den_no = ?" +
                          (condition.isEmpty() ? QString() : " AND (" + condition + ")"),
                      {number});
}

void setNumber(const QString& table, const QString& number) {
  db().execute("UPDATE " + quoteName(table) + " SET den_no = ?", {number});
}

}  // namespace

SlipLifecycle::SlipLifecycle(const SlipFamily& family) : record_(family) {}

SlipLifecycle::StateNotice::StateNotice(SlipLifecycle& slip)
    : slip_(slip), mode_(slip.mode_), saveEnabled_(slip.saveEnabled_), taxRowMarked_(slip.taxRowMarked_),
      taxFrameMarked_(slip.taxFrameMarked_) {
  ++slip_.operations_;
}

SlipLifecycle::StateNotice::~StateNotice() {
  if (--slip_.operations_ > 0 || !slip_.stateListener_) return;
  if (mode_ != slip_.mode_ || saveEnabled_ != slip_.saveEnabled_ || taxRowMarked_ != slip_.taxRowMarked_ ||
      taxFrameMarked_ != slip_.taxFrameMarked_)
    slip_.stateListener_();
}

void SlipLifecycle::setTaxRowMarked(bool marked) {
  StateNotice notice(*this);
  taxRowMarked_ = marked;
  taxFrameMarked_ = marked;
}

void SlipLifecycle::restoreState(const State& state) {
  StateNotice notice(*this);
  mode_ = state.mode;
  saveEnabled_ = state.saveEnabled;
  taxRowMarked_ = state.taxRowMarked;
  taxFrameMarked_ = state.taxFrameMarked;
  unmade_ = state.unmade;
  heldAmounts_ = state.heldAmounts;
}

void SlipLifecycle::setMode(SlipMode mode) {
  StateNotice notice(*this);
  mode_ = mode;
}

bool SlipLifecycle::olderThanAYear(const QDate& slipDate, const QDate& today) {
  return slipDate.isValid() && slipDate.daysTo(today) > 365;
}

// ---- new slip ----

namespace {

// What the values of a new slip's fields follow from.
struct NewSlipValues {
  QString number;
  QDate today;
  QString todayText;  // today as the date column holds it
  SlipTextFit* fit;   // the default names as their columns take them
};

// A field a new slip's work row is written with, and its value (read only
// as the row is written).
struct NewSlipField {
  QString column;
  std::function<QVariant(const NewSlipValues&)> value;
};

// The fields of a new slip: its number and today's date, an ordinary
// vehicle's tax rate (the slip has no vehicle type yet, whatever the type of
// the slip before it), and the initial values from the Syokiti_ settings.
std::vector<NewSlipField> newSlipFields(const SlipFamily& f) {
  using common::IniKey;
  const auto setting = [](IniKey key) { return common::DBGetF(key); };
  const auto settingNumber = [setting](IniKey key) { return storedValue(ValueKind::Number, setting(key)); };
  const auto number = [](const NewSlipValues& v) { return QVariant(v.number); };
  std::vector<NewSlipField> fields{{"den_no", number}};
  if (f.newSlipSetsSdenNo) fields.push_back({"sden_no", number});
  fields.push_back({f.dateColumn, [](const NewSlipValues& v) { return QVariant(v.todayText); }});
  fields.push_back({"tax", [](const NewSlipValues& v) {
                      return storedValue(ValueKind::Number,
                                         common::Zeiritu(v.today, common::taxkind::Ordinary).toPlainText());
                    }});
  // A default name longer than its column is cut to it, and said once the
  // slip is made, as a text taken from another table.
  fields.push_back({"t12_6", [setting](const NewSlipValues& v) {
                      return QVariant((*v.fit)("t12_6", setting(IniKey::Syokiti_Tantousya)));
                    }});
  // A default rate the plan's rate box would refuse typed is said and left
  // empty: the plan worked out from it would go beyond the amounts' range.
  fields.push_back({"t10_2", [setting](const NewSlipValues&) {
                      const QString stored = setting(IniKey::Syokiti_Riritu);
                      if (!common::checkPlanRate(stored)) return storedValue(ValueKind::Number, QString());
                      return storedValue(ValueKind::Number,
                                         common::formatNumber(common::N_chk(stored), common::fmt::Rate));
                    }});
  for (int i = 1; i <= 8; ++i)
    fields.push_back({"co7_" + QString::number(i), [setting, i](const NewSlipValues& v) {
                        return QVariant((*v.fit)("co7_" + QString::number(i), setting(common::kSyokitiNa5.at(i))));
                      }});
  // A default fee stored beyond the system's range is said and left empty,
  // as the fee box refuses such an amount typed.
  const auto settingFee = [setting](IniKey key) {
    const QString fee = setting(key);
    return storedValue(ValueKind::Number, common::checkAmountRange(fee) ? fee : QString());
  };
  for (int i = 1; i <= 13; ++i)
    fields.push_back({"t7_" + QString::number(i),
                      [settingFee, i](const NewSlipValues&) { return settingFee(common::kSyokitiSuu7.at(i)); }});
  for (int i = 1; i <= 8; ++i)
    fields.push_back({"t8_" + QString::number(i),
                      [settingFee, i](const NewSlipValues&) { return settingFee(common::kSyokitiSuu8.at(i)); }});
  fields.push_back({"dtax", [](const NewSlipValues&) { return QVariant(0); }});
  fields.push_back({"yobi2", [](const NewSlipValues&) { return QVariant(1); }});
  if (f.newSlipSetsCreditLimit)
    fields.push_back(
        {"yobo3", [settingNumber](const NewSlipValues&) { return settingNumber(IniKey::Syokiti_KyokuGaku); }});
  return fields;
}

}  // namespace

// The fields of the family's new slip, made once, and their places in the
// work row, found again only when the row's fields are others: every new
// slip writes them.
struct SlipLifecycle::NewSlipColumns {
  std::vector<NewSlipField> fields;
  QStringList rowFields;    // the fields `places` were found in
  std::vector<int> places;  // by field; -1: the row lacks it

  void findPlaces(const platform::Recordset& rs) {
    if (!places.empty() && rs.fieldNames() == rowFields) return;
    rowFields = rs.fieldNames();
    places.clear();
    for (const NewSlipField& field : fields) places.push_back(rs.indexOf(field.column));
  }
};

SlipLifecycle::NewSlipColumns& SlipLifecycle::newSlipColumns() {
  if (!newSlipColumns_) newSlipColumns_ = std::make_shared<NewSlipColumns>(NewSlipColumns{newSlipFields(family()), {}, {}});
  return *newSlipColumns_;
}

QStringList SlipLifecycle::newSlipStatements(const SlipFamily& f, const QStringList& slipColumns) {
  QStringList written;
  for (const NewSlipField& field : newSlipFields(f)) written << field.column.toLower();
  QStringList quoted;
  for (const QString& column : slipColumns)
    if (written.contains(column.toLower())) quoted << quoteName(column);
  return {platform::Database::dynasetText(f.work.slip), platform::Recordset::insertText(f.work.slip, quoted)};
}

// What a new slip starts with, read before any work table is written.
struct SlipLifecycle::NewSlipStart {
  // The defaults come from the settings: only the columns' widths apply.
  explicit NewSlipStart(const SlipFamily& f) : fit(f, kSettingTexts) {}
  SlipTextFit fit;
  NewSlipValues values;
  std::vector<QVariant> fieldValues;  // by field of newSlipColumns()
};

bool SlipLifecycle::readNewSlip(NewSlipStart& start) {
  try {
    NewSlipValues& values = start.values;
    values.fit = &start.fit;
    values.today = platform::today();
    values.todayText = common::formatDate(values.today, common::fmt::Date);
    values.number = slipNumberText(readCounter(db(), family().counterKey));
    for (const NewSlipField& field : newSlipColumns().fields) start.fieldValues.push_back(field.value(values));
    return true;
  } catch (const std::exception& e) {
    showProcedureError("Makep", e);
    return false;
  }
}

bool SlipLifecycle::Makep(const NewSlipStart& start) {
  const SlipFamily& f = family();
  try {
    platform::Transaction tx(db());
    emptyTable(f.work.slip);
    record_.reopen();
    platform::Recordset& rs = record_.row();
    rs.addNew();
    NewSlipColumns& columns = newSlipColumns();
    columns.findPlaces(rs);
    for (size_t i = 0; i < columns.fields.size(); ++i) {
      // A field the row lacks is set by its name, for the error that names it.
      if (const int place = columns.places[i]; place >= 0) rs.setValue(place, start.fieldValues[i]);
      else rs.setValue(columns.fields[i].column, start.fieldValues[i]);
    }
    rs.update();
    rs.moveLastModified();
    tx.commit();
    // The date picker shows today, the number label the new number.
    record_.setSlipDate(start.values.todayText);
    record_.setField("den_no", start.values.number);
    return true;
  } catch (const std::exception& e) {
    showProcedureError("Makep", e);
    return false;
  }
}

// The conditions that a saved slip numbered from the family's counter has
// number ?1, one per kind drawing from it.
static QStringList numberHeld(const SlipFamily& f) {
  QStringList held;
  for (const QString& saved : f.savedSlipsSharingNumbers)
    held << "EXISTS (SELECT 1 FROM " + quoteName(saved) + " WHERE den_no = ?1)";
  return held;
}

// The condition on a tax row keyed ?1 that a saved slip owns it: one of that
// number among the families sharing the counter, or any saved slip that
// names the row (the slips of every kind keep their rows in one table).
static QString ownedByASavedSlip(const SlipFamily& f) {
  QStringList owners = numberHeld(f);
  for (const SlipFamily* other : {&estimateFamily(), &saleFamily(), &newCarFamily()})
    owners << "EXISTS (SELECT 1 FROM " + quoteName(other->saved.slip) + " WHERE l70 = ?1)";
  return "(" + owners.join(" OR ") + ")";
}

namespace {

// The statements on a new slip's number and tax row, made once for each
// family (the families live as long as the program): every save and every
// new slip runs them.
struct NumberStatements {
  QString numberHeld;    // ?1 is the number of a saved slip numbered from the counter
  QString strayTaxRow;   // deletes the tax row under ?1 that no saved slip owns
  QString ownedTaxRows;  // counts the tax rows under ?1 that a saved slip owns
};

const NumberStatements& numberStatements(const SlipFamily& f) {
  static std::map<const SlipFamily*, NumberStatements> made;
  const auto it = made.find(&f);
  if (it != made.end()) return it->second;
  const QString owned = ownedByASavedSlip(f);
  return made[&f] = {"SELECT " + numberHeld(f).join(" OR "), "DELETE FROM tax_op2 WHERE den_no = ?1 AND NOT " + owned,
                     "SELECT COUNT(*) FROM tax_op2 WHERE den_no = ?1 AND " + owned};
}

}  // namespace

// A tax row under `number` that no saved slip of that number owns (left by a
// new slip that was never saved).
static void removeStrayTaxRow(const SlipFamily& f, const QString& number) {
  db().execute(numberStatements(f).strayTaxRow, {number});
}

static bool taxRowExists(const QString& key) {
  return db().scalar("SELECT COUNT(*) FROM tax_op2 WHERE den_no = ?", {key}).toLongLong() > 0;
}

bool SlipLifecycle::numberTaken(const QString& number) {
  // The kinds sharing a counter share its numbers: an estimate and a sale
  // never hold one number unless the sale took the estimate over.
  const NumberStatements& statements = numberStatements(family());
  if (db().scalar(statements.numberHeld, {number}).toBool()) return true;
  // The slip brings a tax row keyed otherwise, which is to go under this
  // number: a saved slip's row there makes the number unusable for it.
  const QString key = record_.row().text("l70");
  if (key.isEmpty() || key == number || !taxRowExists(key)) return false;
  return db().scalar(statements.ownedTaxRows, {number}).toLongLong() > 0;
}

// A tax row the new slip made under its own number moves with it, unless a
// saved slip refers to that row.
void SlipLifecycle::moveOwnTaxRow(const QString& from, const QString& to) {
  if (record_.row().text("l70") != from) return;
  QString referred = "0";
  for (const QString& saved : family().savedSlipsSharingNumbers)
    referred += " OR EXISTS (SELECT 1 FROM " + quoteName(saved) + " WHERE l70 = ?1)";
  if (db().scalar("SELECT " + referred, {from}).toBool()) return;
  removeStrayTaxRow(family(), to);
  db().execute("UPDATE tax_op2 SET den_no = ? WHERE den_no = ?", {to, from});
  record_.row().setValue("l70", to);
}

void SlipLifecycle::New_p() {
  StateNotice notice(*this);
  const SlipFamily& f = family();
  // The work tables change all together or not at all: a failure keeps the
  // slip that was on the screen, in its mode.
  const QString shownNumber = record_.slipNumber(), shownDate = record_.slipDate();
  // The defaults are read, and one refused told, before the work tables
  // are written: the other programs write on while its box shows.
  NewSlipStart start(f);
  bool made = false;
  if (readNewSlip(start)) {
    try {
      platform::Transaction tx(db());
      emptyTable(f.work.op1);
      emptyTable(f.work.op2);
      made = Makep(start);
      if (made) {
        removeStrayTaxRow(f, record_.slipNumber());
        tx.commit();
      }
    } catch (const std::exception& e) {
      made = false;
      showProcedureError("New_p", e);
    }
  }
  if (!made) {
    record_.setField("den_no", shownNumber);
    record_.setSlipDate(shownDate);
    reopenAfterFailure();
    // No slip was on the screen (the start's): the screen has none.
    if (shownNumber.isEmpty() && !unmade_) {
      unmade_ = true;
      unmadeShown_ = record_.shown();
    }
    return;
  }
  unmade_ = false;
  start.fit.report();
  const QString number = record_.slipNumber(), date = record_.slipDate();
  record_.clearFields();
  record_.setField("den_no", number);
  record_.setSlipDate(date);
  taxRowMarked_ = false;
  taxFrameMarked_ = false;
  record_.setField("tco", QString());
  forgetPickedPicture();
  if (record_.hasRow()) record_.DisP();
  saveEnabled_ = true;

  const std::optional<bool> kappu = kappuDefault();
  // The setting does not read as yes/no: the box, and the slip's mode stays
  // as it was.
  if (!kappu) common::showProcedureError(QStringLiteral("New_p"), 13, S("型が一致しません。"));
  record_.amounts().setKappuOn(kappu.value_or(false));
  showNewSlipTotals();
  holdAmounts();
  if (kappu) mode_ = SlipMode::New;
}

bool SlipLifecycle::makeUnmadeSlip() {
  if (!unmade_) return true;
  const SlipWorkRecord::Shown typed = record_.shown();
  New_p();
  if (unmade_) return false;
  record_.keepEdits(unmadeShown_, typed);
  showNewSlipTotals();
  return true;
}

// The fees a new slip starts with count in its totals at once: the slip is
// calculated as its save will calculate it, so that the screen shows, and
// the work row holds, what F12 stores.
void SlipLifecycle::showNewSlipTotals() {
  if (!record_.hasRow()) return;
  try {
    record_.recalculate();
  } catch (const std::exception& e) {
    showProcedureError("New_p", e);
  }
}

// The work row as the table holds it again after a change was rolled back
// (its recordset may have seen the rows the change made). The failure's box
// was shown; a second one for the same fault would tell the user nothing.
void SlipLifecycle::reopenAfterFailure() {
  try {
    record_.reopen();
  } catch (const std::exception&) {
  }
}

// ---- load ----

bool SlipLifecycle::Den_Find_p(const QString& number) const {
  return db().scalar("SELECT COUNT(*) FROM " + quoteName(family().saved.slip) + " WHERE den_no = ?", {number})
             .toLongLong() > 0;
}

void SlipLifecycle::markTaxRow() {
  const QString key = record_.field("l70");
  taxRowMarked_ = !key.isEmpty() &&
                  db().scalar("SELECT COUNT(*) FROM tax_op2 WHERE den_no = ?", {key}).toLongLong() > 0;
}

bool SlipLifecycle::Mend_p(const QString& number, const SlipTables* source, const QString& stillOffered) {
  StateNotice notice(*this);
  const SlipFamily& f = family();
  const SlipTables& from = source ? *source : f.saved;
  try {
    {
      platform::Transaction tx(db());
      emptyTable(f.work.slip);
      if (copyRows(from.slip, f.work.slip, number, stillOffered) == 0)
        throw platform::DbError(platform::dberr::NoCurrentRecord, S("伝票 ") + number + S(" がありません。"));
      emptyTable(f.work.op1);
      emptyTable(f.work.op2);
      copyRows(from.op1, f.work.op1, number);
      copyRows(from.op2, f.work.op2, number);
      tx.commit();
    }
    record_.reopen();
    // A file chosen for the slip on the screen before is not this slip's.
    forgetPickedPicture();
    record_.DisP();
    markTaxRow();
    taxFrameMarked_ = taxRowMarked_ || f.loadedMarksTaxFrame;
    record_.amounts().ReCalc_p();
    holdAmounts();
    mode_ = SlipMode::Edit;
    return true;
  } catch (const std::exception& e) {
    showProcedureError("Mend_p", e);
    return false;
  }
}

void SlipLifecycle::applyYearRule() {
  const QDate slipDate = platform::slashDate(record_.slipDate());
  saveEnabled_ = !family().readOnlyAfterAYear || !olderThanAYear(slipDate, platform::today());
}

bool SlipLifecycle::load(const QString& pickedNumber) {
  return askToLoad(pickedNumber) && loadAsked(pickedNumber);
}

bool SlipLifecycle::askToLoad(const QString& pickedNumber) {
  return !pickedNumber.isEmpty() &&
         platform::msgBox(S("伝票を読み込みますか？"), mb::YesNo | mb::Question, S("データ修正")) == mb::Yes;
}

bool SlipLifecycle::loadAsked(const QString& pickedNumber) {
  StateNotice notice(*this);
  const bool loaded = Mend_p(pickedNumber);
  if (loaded) applyYearRule();
  return loaded;
}

// ---- the take-over of another kind's slip ----

bool SlipLifecycle::takeOver(const QString& pickedNumber) {
  StateNotice notice(*this);
  const SlipTakeOverSource& source = family().takeOverSource;
  if (source.listMode.isEmpty() || mode_ == SlipMode::Edit || pickedNumber.isEmpty()) return false;
  if (platform::msgBox(S("伝票を読み込みますか？"), mb::YesNo | mb::Question, S("データ修正")) != mb::Yes)
    return false;
  try {
    // Its number is a saved slip of this kind already: the take-over would
    // replace it at the next save.
    if (Den_Find_p(pickedNumber) &&
        platform::msgBox(S("伝票番号 ") + pickedNumber + S(" は保存済みです。\n保存済みの伝票を置き換えますか？"),
                         mb::YesNo | mb::Question, S("データ修正")) != mb::Yes)
      return false;
  } catch (const std::exception& e) {
    showProcedureError("Command2_Click", e);
    return false;
  }
  if (!Mend_p(pickedNumber, &source.tables, source.stillOffered)) return false;
  saveEnabled_ = true;
  try {
    fitTextsToOwnBoxes();
  } catch (const std::exception& e) {
    showProcedureError("Command2_Click", e);
  }
  return true;
}

void SlipLifecycle::fitTextsToOwnBoxes() {
  const std::map<QString, ByteLimit> limits = byteLimits(family());
  SlipTextFit fit(family(), limits);
  QStringList cut;
  for (const SlipColumn* column : slipColumnsOf(family().kind).all()) {
    const QString text = record_.field(*column);
    const QString fitted = fit(column->column, text);
    if (fitted == text) continue;
    record_.setField(*column, fitted);
    cut << column->column;
  }
  if (cut.isEmpty()) return;
  record_.writeFields(cut);
  fit.report();
}

// ---- copy as new ----

bool SlipLifecycle::copyAsNew() {
  StateNotice notice(*this);
  if (mode_ != SlipMode::Edit || !saveEnabled_) return false;
  if (platform::msgBox(S("この、修正データ を 新規データにしますか？"), mb::YesNo | mb::Question, S("ドルカリオ")) !=
      mb::Yes)
    return false;
  const SlipFamily& f = family();
  try {
    platform::Transaction tx(db());
    const QString number = slipNumberText(readCounter(db(), f.counterKey));
    for (const QString& table : {f.work.slip, f.work.op1, f.work.op2}) setNumber(table, number);
    const QString taxKey = copyTaxRow(record_.field("l70"), number);
    db().execute("UPDATE " + quoteName(f.work.slip) + " SET l70 = ?", {taxKey});
    tx.commit();
    record_.reopen();
    record_.setField("den_no", number);
    record_.setField("l70", taxKey);
    markTaxRow();
    taxFrameMarked_ = taxRowMarked_;
  } catch (const std::exception& e) {
    showProcedureError("Label1_DblClick", e);
    return false;
  }
  mode_ = SlipMode::New;
  return true;
}

bool SlipLifecycle::CopyB_Click() { return askToCopy() && copyAsked(); }

bool SlipLifecycle::askToCopy() {
  const QString title = S("データ複写");
  if (mode_ != SlipMode::Edit) {
    platform::msgBox(S("一度保存を行ってください。"), mb::OkOnly | mb::Critical, title);
    return false;
  }
  platform::msgBox(S("税金保険の詳細情報は複写されません。"));
  return platform::msgBox(S("内容を 複写 しますか？"), mb::YesNo | mb::Question, title) == mb::Yes;
}

bool SlipLifecycle::copyAsked() {
  StateNotice notice(*this);
  const SlipFamily& f = family();
  try {
    platform::Transaction tx(db());
    const QString number = slipNumberText(readCounter(db(), f.counterKey));
    // The details are not copied (the clerk has been told): an empty row.
    const QString taxKey = copyTaxRow(record_.field("l70"), number, TaxDetails::Left);
    const QString sden = f.newSlipSetsSdenNo ? QStringLiteral(", sden_no = ?1") : QString();
    db().execute("UPDATE " + quoteName(f.work.slip) + " SET den_no = ?1, l70 = ?2" + sden, {number, taxKey});
    tx.commit();
    record_.reopen();
    record_.setField("den_no", number);
    record_.setField("l70", taxKey);
    markTaxRow();
  } catch (const std::exception& e) {
    showProcedureError("CopyB_Click", e);
    return false;
  }
  mode_ = SlipMode::New;
  return true;
}

// The copy's own tax row: the row of `fromKey` copied under `number`. Gives
// the key the copy uses: `number`, or `fromKey` when there is nothing to copy
// or a saved slip already owns a row under `number`.
QString SlipLifecycle::copyTaxRow(const QString& fromKey, const QString& number, TaxDetails details) {
  if (fromKey.isEmpty() || fromKey == number) return fromKey;
  if (!taxRowExists(fromKey)) return fromKey;
  removeStrayTaxRow(family(), number);
  if (taxRowExists(number)) return fromKey;
  if (details == TaxDetails::Left) {
    db().execute(QStringLiteral("INSERT INTO tax_op2 (den_no) VALUES (?)"), {number});
    return number;
  }
  QStringList columns = db().columnNames("tax_op2");
  columns.removeAll("den_no");
  QStringList quoted;
  for (const QString& c : columns) quoted << quoteName(c);
  db().execute("INSERT INTO tax_op2 (den_no, " + quoted.join(", ") + ") SELECT ?, " + quoted.join(", ") +
                   " FROM tax_op2 WHERE den_no = ?",
               {number, fromKey});
  return number;
}

// ---- delete ----

void SlipLifecycle::deleteSaved(const QString& number, int* failedStep) {
  const SlipTables& t = family().saved;
  int step = 0;
  for (const QString& table : {t.slip, t.op1, t.op2}) {
    if (failedStep) *failedStep = step++;
    db().execute("DELETE FROM " + quoteName(table) + " WHERE den_no = ?", {number});
  }
}

bool SlipLifecycle::U_Del_p() {
  static const char* const kMessages[] = {"販売台帳削除エラー", "付属品台帳削除エラー", "特別仕様台帳削除エラー"};
  int step = 0;
  try {
    platform::Transaction tx(db());
    deleteSaved(record_.slipNumber(), &step);
    tx.commit();
    return true;
  } catch (const std::exception& e) {
    platform::msgBox(S(kMessages[step]));
    showProcedureError("U_Del_p", e);
    return false;
  }
}

bool SlipLifecycle::deleteSlip() { return askToDelete() && deleteAsked(); }

bool SlipLifecycle::askToDelete() {
  return mode_ == SlipMode::Edit &&
         platform::msgBox(S("選択データを削除しますか？"), mb::YesNo | mb::Question, S("削除確認")) == mb::Yes;
}

bool SlipLifecycle::deleteAsked() {
  StateNotice notice(*this);
  if (!record_.hasRow() || record_.row().text("den_no").isEmpty()) return false;
  // A failed delete deleted nothing: the loaded slip stays on the screen.
  if (!U_Del_p()) return false;
  New_p();
  return true;
}

void SlipLifecycle::emptyWorkTables() {
  const SlipTables& w = family().work;
  try {
    platform::Transaction tx(db());
    for (const QString& table : {w.slip, w.op1, w.op2}) emptyTable(table);
    tx.commit();
    record_.reopen();
  } catch (const std::exception& e) {
    showProcedureError("EndB_Click", e);
  }
}

}  // namespace slips
