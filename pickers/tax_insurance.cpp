/*
 * Keeps the boxes of tax_op, the slip's taxes and insurance row, and moves them between the form
 * and two tables: tax_op1 holds presets and tax_op2 holds one row per slip. load() reads the
 * preset list and the weight-tax choices once. activate() empties the boxes and fills them from
 * the tax_op2 row keyed by Label70, or offers Label999 as the name when Label70 is empty.
 * copyPreset() fills the boxes from a picked preset. Save_p() stores the boxes, or deletes the row
 * when the name is empty, and keeps Label70 in step with what is stored.
 */
#include "pickers/tax_insurance.h"

#include "common/bytelimit.h"
#include "common/amountbox.h"
#include "schema/families.h"
#include "common/dbconn.h"
#include "common/format.h"
#include "common/text.h"
#include "pickers/routines.h"
#include "platform/msgbox.h"

namespace pickers {

using platform::forms::GridData;

using common::fmt::Yen;

TaxInsurance::TaxInsurance(const HostProfile& host, HostLabels& labels, PickContext& pick)
    : host_(host), labels_(labels), pick_(pick) {}

void TaxInsurance::load() {
  // The preset grid shows code and name; presetRows_ stays open so that a grid row can be matched
  // back to its record.
  presets_ = GridData{};
  presets_.columns = {{"co", 1000}, {"na", 2550}};
  try {
    presetRows_ = common::MainDb().snapshot(QStringLiteral("SELECT * FROM tax_op1 ORDER BY co"));
    for (presetRows_.moveFirst(); !presetRows_.eof(); presetRows_.moveNext())
      presets_.rows.push_back({presetRows_.text("co"), presetRows_.text("na")});
  } catch (const platform::DbError& e) {
    // A failed read keeps the preset rows added before the failure.
    showRoutineError(QStringLiteral("Form_Load"), e);
  }
  boxes_.weightTaxList.clear();
  // A fixed weight-tax source uses the built-in list and never reads the table.
  if (host_.weightTaxSource == WeightTaxSource::Fixed) {
    boxes_.weightTaxList = fixedWeightTaxList();
    return;
  }
  try {
    platform::Recordset rs = common::MainDb().snapshot(QStringLiteral("SELECT na FROM jyuu ORDER BY co"));
    for (; !rs.eof(); rs.moveNext()) boxes_.weightTaxList << amountText(rs.value("na"), common::fmt::YenZero);
  } catch (const platform::DbError& e) {
    showRoutineError(QStringLiteral("Form_Load"), e);
  }
}

void TaxInsurance::activate() {
  boxes_.code.clear();
  boxes_.name.clear();
  for (QString& m : boxes_.months) m.clear();
  for (QString& p : boxes_.premiums) p.clear();
  // No row is saved for this slip yet, so the boxes stay empty and the name is prefilled from
  // Label999.
  if (labels_.Label70.isEmpty()) {
    boxes_.name = labels_.Label999;
    return;
  }
  try {
    platform::Recordset row = common::MainDb().snapshot(
        QStringLiteral("SELECT * FROM tax_op2 WHERE den_no = ?"), {labels_.Label70});
    // Label70 names a row that no longer exists, so the boxes stay empty.
    if (row.isEmpty()) return;
    fillFrom(row, true);
    const qint64 period = row.integer("jibco");
    // A stored period outside 1..kPeriods leaves boxes_.period unchanged.
    if (period >= 1 && period <= kPeriods) boxes_.period = int(period);
  } catch (const platform::DbError& e) {
    showRoutineError(QStringLiteral("Find_p"), e);
  }
}

// Copies the name, monthly taxes, weight tax and per-period premiums as yen texts, and the code
// only when withCode is set.
void TaxInsurance::fillFrom(const platform::Recordset& row, bool withCode) {
  if (withCode) boxes_.code = row.text("co");
  boxes_.name = row.text("na");
  for (int m = 1; m <= kMonths; ++m) boxes_.months[size_t(m - 1)] = amountText(row.value(schema::families::taxMonthColumn(m)), Yen);
  boxes_.weightTax = amountText(row.value("jyu"), Yen);
  for (int p = 1; p <= kPeriods; ++p)
    boxes_.premiums[size_t(p - 1)] = amountText(row.value(schema::families::taxPremiumColumn(p)), Yen);
}

// The chooser supplies both the chosen text and its item list.
void TaxInsurance::Jyu_List_p() {
  chooser_.Jyu_List_p();
  boxes_.weightTax = chooser_.text;
  boxes_.weightTaxList = chooser_.items;
}

// The list was read when the window opened; the ledger may have changed or
// deleted the preset since. The pick copies the preset as it is stored now,
// and a preset no longer there copies nothing.
bool TaxInsurance::copyPreset(int row) {
  try {
    presetRows_.moveTo(row);
    platform::Recordset preset = common::MainDb().snapshot(
        QStringLiteral("SELECT * FROM tax_op1 WHERE co = ?"), {presetRows_.text("co")});
    // An empty result is raised as a record-deleted error, so the shared catch shows it and no box
    // is changed.
    if (preset.isEmpty())
      throw platform::DbError(platform::dberr::RecordDeleted, platform::dbErrorText(platform::dberr::RecordDeleted));
    // The preset's code is copied only when the host profile asks for it.
    fillFrom(preset, host_.presetCopiesCode);
    const qint64 period = preset.integer("jibco");
    if (period >= 1 && period <= kPeriods) boxes_.period = int(period);
    return true;
  } catch (const platform::DbError& e) {
    showRoutineError(QStringLiteral("MSFlexGrid1_Click"), e);
    return false;
  }
}

// Checks the name against kNameBytes as its box is left; the result tells whether the box may be
// left.
bool TaxInsurance::leaveName() {
  return common::enforceByteLimit(boxes_.name, {.bytes = kNameBytes, .message = QStringLiteral("文字数が多すぎます")});
}

QString TaxInsurance::enteredAmount(const QString& box) { return common::amountOnEntry(box); }

QString TaxInsurance::leftAmount(const QString& box) { return common::amountOnLeave(box, Yen); }

// An emptied name means the slip keeps no row, so the row is deleted instead of stored.
bool TaxInsurance::Save_p() { return boxes_.name.isEmpty() ? deleteRow() : storeRow(); }

bool TaxInsurance::deleteRow() {
  try {
    common::MainDb().execute(QStringLiteral("DELETE FROM tax_op2 WHERE den_no = ?"), {labels_.Label70});
  } catch (const platform::DbError& e) {
    showRoutineError(QStringLiteral("Del_p"), e);
    return false;
  }
  // Label70 is emptied only after the delete succeeds.
  labels_.Label70.clear();
  return true;
}

bool TaxInsurance::storeRow() {
  // An amount beyond the range, or a text that is no number (the box keeps
  // it as typed), is refused, never stored as something else: the slip
  // would take 0 where the window showed the text.
  QStringList amounts{boxes_.weightTax};
  for (const QString& m : boxes_.months) amounts << m;
  for (const QString& p : boxes_.premiums) amounts << p;
  // Every amount is checked before anything is written; the first refusal makes Save_p return
  // false without touching the table.
  for (const QString& amount : amounts)
    if (!common::checkAmountToStore(amount)) return false;
  // An existing row keeps its key; a new row is keyed by the slip number Label999.
  QString key = labels_.Label70;
  try {
    platform::Recordset row = common::MainDb().dynaset(QStringLiteral("tax_op2"), QStringLiteral("den_no = ?"),
                                                       {labels_.Label70});
    if (row.isEmpty()) {
      key = labels_.Label999;
      row.addNew();
    } else {
      row.edit();
    }
    row.setValue("den_no", key);
    row.setValue("co", boxes_.code);
    row.setValue("na", boxes_.name);
    for (int m = 1; m <= kMonths; ++m) row.setValue(schema::families::taxMonthColumn(m), storedAmount(boxes_.months[size_t(m - 1)]));
    row.setValue("jyu", storedAmount(boxes_.weightTax));
    for (int p = 1; p <= kPeriods; ++p)
      row.setValue(schema::families::taxPremiumColumn(p), storedAmount(boxes_.premiums[size_t(p - 1)]));
    // With a valid period, jibco holds it and jib holds that period's premium. For example, period
    // 2 stores premiums[1]. With no valid period, both fields stay as they were.
    if (boxes_.period >= 1 && boxes_.period <= kPeriods) {
      row.setValue("jibco", boxes_.period);
      row.setValue("jib", storedAmount(boxes_.premiums[size_t(boxes_.period - 1)]));
    }
    row.update();
  } catch (const platform::DbError& e) {
    // A new row goes under the slip number; a row already there belongs to a
    // saved slip of another kind with that number (a new slip removes rows
    // no saved slip owns) and is left alone.
    if (e.number() == platform::dberr::DuplicateKey && key != labels_.Label70)
      platform::msgBox(QStringLiteral("伝票番号 ") + key +
                       QStringLiteral(" の税金・保険は、ほかの伝票に登録済みです。この伝票には保存できません。"));
    else
      showRoutineError(QStringLiteral("Save_p"), e);
    return false;
  }
  // Label70 takes the key only after the row is written, so it always names a stored row.
  labels_.Label70 = key;
  return true;
}

// Empties the answer in pickContext.
void TaxInsurance::clearAnswer() { pick_.Win_Ret.clear(); }

}  // namespace pickers
