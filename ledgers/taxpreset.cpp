/*
 * Holds the tax and insurance presets of table tax_op1: the list of codes and contents, one
 * preset's boxes as text, and the mode. Clearing rereads the list and empties the boxes, while
 * leaving the code box or picking a list row reads a preset and fills the boxes through Rec_DisP.
 * save checks every box, then edits or adds through the code's dynaset; remove asks first, then
 * deletes. Both end by clearing, and leaveCode compares the typed code with remembered_.
 */
#include "ledgers/taxpreset.h"

#include "common/bytelimit.h"
#include "common/amountbox.h"
#include "schema/families.h"
#include "common/dbconn.h"
#include "common/format.h"
#include "common/procerror.h"
#include "common/text.h"
#include "common/values.h"
#include "platform/dberror.h"
#include "platform/msgbox.h"

namespace ledgers {

using common::fmt::Yen;

namespace {

// A stored amount as its box shows it: N_chk's number formatted with Yen.
QString shown(const platform::Recordset& row, const QString& column) {
  return common::formatNumber(common::N_chk(row.value(column)), Yen);
}

// A dynaset limited to the code, so save can edit or add through it; it is empty when the code has
// no row.
platform::Recordset presetOf(const QString& code) {
  return common::MainDb().dynaset(QStringLiteral("tax_op1"), QStringLiteral("co = ?"), {code});
}

}  // namespace

void TaxPresetLedger::load() {
  readList();
  weightTaxList.clear();
  try {
    // The preset list is already read, so a failure here leaves only the chooser's amounts
    // incomplete; they use YenZero where the boxes use Yen.
    platform::Recordset rs = common::MainDb().snapshot(QStringLiteral("SELECT na FROM jyuu ORDER BY co"));
    for (; !rs.eof(); rs.moveNext())
      weightTaxList << common::formatNumber(common::N_chk(rs.value("na")), common::fmt::YenZero);
  } catch (const std::exception& e) {
    common::showProcedureError(QStringLiteral("Form_Load"), e);
  }
}

void TaxPresetLedger::readList() {
  // The list is reset first, so a failing read leaves the headings with no rows.
  presets_ = GridData{};
  presets_.columns = {{QStringLiteral("コード"), 1000}, {QStringLiteral("内　容"), 2500}};
  try {
    platform::Recordset rs = common::MainDb().snapshot(QStringLiteral("SELECT co, na FROM tax_op1 ORDER BY co"));
    for (; !rs.eof(); rs.moveNext()) presets_.rows.push_back({rs.text("co"), rs.text("na")});
  } catch (const std::exception& e) {
    common::showProcedureError(QStringLiteral("Form_Setp"), e);
  }
}

void TaxPresetLedger::emptyBoxes() {
  code.clear();
  name.clear();
  for (QString& m : months) m.clear();
  weightTax.clear();
  for (QString& p : premiums) p.clear();
  period = 0;
}

void TaxPresetLedger::Clear_p() {
  readList();
  emptyBoxes();
  remembered_.clear();  // the empty code box has the focus again
  mode_ = LedgerMode::New;
}

void TaxPresetLedger::Rec_DisP(const platform::Recordset& row) {
  name = row.text("na");
  for (int m = 1; m <= kMonths; ++m) months[size_t(m - 1)] = shown(row, schema::families::taxMonthColumn(m));
  weightTax = shown(row, "jyu");
  for (int p = 1; p <= kPeriods; ++p) premiums[size_t(p - 1)] = shown(row, schema::families::taxPremiumColumn(p));
  const common::Number usual = common::N_chk(row.value("jibco"));
  // period changes only for a whole jibco from 1 to kPeriods; a jibco of 0 or 2.5 leaves the
  // option as it was.
  if (usual.isWhole() && usual >= common::Number(1) && usual <= common::Number(kPeriods))
    period = int(*usual.wholeToInt64());
}

CodeLookup TaxPresetLedger::leaveCode() {
  // lookUpCode sets code back to remembered_ when the read fails.
  const std::optional<platform::Recordset> row = lookUpCode([this] { return presetOf(code); }, code, remembered_);
  if (!row) return CodeLookup::Failed;
  const bool changed = code != remembered_;
  if (row->isEmpty()) {
    mode_ = LedgerMode::New;
    // With no row only the name is emptied; months, weight tax and premiums keep what was typed
    // for the new preset.
    if (changed) name.clear();
  } else {
    mode_ = LedgerMode::Change;
    // The boxes are refilled only for a changed code, so leaving the box with the same code keeps
    // the edits.
    if (changed) Rec_DisP(*row);
  }
  return changed ? CodeLookup::Changed : CodeLookup::Same;
}

QStringList TaxPresetLedger::boxValues() const {
  // Amounts pass through comparableAmount, so "12,000" and "12000" compare equal, and period is
  // compared as its number, 0 when none is chosen.
  QStringList values{name};
  for (const QString& m : months) values << comparableAmount(m);
  values << comparableAmount(weightTax);
  for (const QString& p : premiums) values << comparableAmount(p);
  values << QString::number(period);
  return values;
}

void TaxPresetLedger::leaveName() {
  // An overlong name is cut to the longest text within kNameCheckBytes, and the focus is not sent
  // back.
  common::enforceByteLimit(name, {.bytes = kNameCheckBytes,
                                  .cut = common::CutRule::LongestThatFits,
                                  .message = QStringLiteral("文字数が多すぎます"),
                                  .focusBack = false});
}

void TaxPresetLedger::Jyu_List_p() {
  chooser_.Jyu_List_p();
  weightTax = chooser_.text;
  weightTaxList = chooser_.items;
}

bool TaxPresetLedger::pick(int row) {
  // A row outside the list or one with a blank code empties the boxes into new mode, and the pick
  // still counts as handled.
  if (!presets_.hasRow(row) || presets_.rows[size_t(row)].value(0).isEmpty()) {
    emptyBoxes();
    mode_ = LedgerMode::New;
    return true;
  }
  const QString picked = presets_.rows[size_t(row)].value(0);
  const std::optional<platform::Recordset> preset = readPicked([&] { return presetOf(picked); });
  // On a failed read the code, boxes and mode stay as they were.
  if (!preset) return false;
  code = picked;
  Rec_DisP(*preset);
  mode_ = LedgerMode::Change;
  return true;
}

bool TaxPresetLedger::save() {
  refusal_.clear();
  if (refusal_.blankCode(code)) return false;
  if (refusal_.blank(name, QStringLiteral("登録する内容を入力してください。"), QStringLiteral("Text5"))) return false;
  // Checks run in box order and stop at the first refusal, so the focus goes to the earliest bad
  // box.
  for (int m = 1; m <= kMonths; ++m)
    if (refusal_.notAnAmountToStore(months[size_t(m - 1)], QStringLiteral("Text2(%1)").arg(m))) return false;
  if (refusal_.notAnAmountToStore(weightTax, QStringLiteral("Com1"))) return false;
  for (int p = 1; p <= kPeriods; ++p)
    if (refusal_.notAnAmountToStore(premiums[size_t(p - 1)], QStringLiteral("Text4(%1)").arg(p))) return false;
  try {
    platform::Recordset row = presetOf(code);
    // New mode adds a row, while change mode edits the one the dynaset found.
    if (mode_ == LedgerMode::New) row.addNew();
    else row.edit();
    row.setValue("co", code);
    row.setValue("na", name);
    for (int m = 1; m <= kMonths; ++m) row.setValue(schema::families::taxMonthColumn(m), common::amountToStore(months[size_t(m - 1)]));
    row.setValue("jyu", common::amountToStore(weightTax));
    for (int p = 1; p <= kPeriods; ++p)
      row.setValue(schema::families::taxPremiumColumn(p), common::amountToStore(premiums[size_t(p - 1)]));
    // jibco and jib are written only when a period is chosen, jib holding that period's premium
    // again, so period 3 stores premium 3 twice.
    if (period >= 1 && period <= kPeriods) {
      row.setValue("jibco", period);
      row.setValue("jib", common::amountToStore(premiums[size_t(period - 1)]));
    }
    row.update();
  } catch (const platform::DbError& e) {
    mode_ = saveFailed(mode_, e);
    return false;
  }
  // A successful save clears the screen, which rereads the list.
  Clear_p();
  return true;
}

bool TaxPresetLedger::remove() {
  if (!deleteShown()) return false;
  // The question comes before the delete; No or a failed delete leaves the screen as it is.
  if (!confirmDelete() || !deleteRow(QStringLiteral("tax_op1"), code)) return false;
  Clear_p();
  return true;
}

}  // namespace ledgers
