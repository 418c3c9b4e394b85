/*
 * Counts and totals the two option lists of a slip, reading each list's rows from its own work
 * table and writing the count and sum into the work record's row and fields. The constructor
 * builds each list's two statements once. readLines fetches the rows, and sum writes the row and
 * then the record's fields, keeping the lines for the grids. Op_Show_p opens the option window
 * first, then runs both sums, the combined amount and the recalculation.
 */
#include "slips/slipoptions.h"

#include "common/dbconn.h"
#include "common/format.h"
#include "slips/slipcolumns.h"
#include "slips/sliperrors.h"

namespace slips {
namespace {

platform::Database& db() { return common::MainDb(); }

}  // namespace

SlipOptions::SlipOptions(SlipWorkRecord& record, const SlipPickWindows& windows) : record_(record), windows_(windows) {
  for (int list : {kAccessories, kSpecialSpecs}) {
    const QString table = platform::quoteName(tableOf(list));
    // The table name comes from the record's family at construction, so later changes to the work
    // tables are not picked up.
    statements_[size_t(list)] = {"SELECT id, na, kin FROM " + table + " ORDER BY id", "SELECT sum(kin) FROM " + table};
  }
}

SlipOptions::ListNames SlipOptions::namesOf(int list) {
  return list == kAccessories ? ListNames{QStringLiteral("l71_kin"), QStringLiteral("l71_suu")}
                              : ListNames{QStringLiteral("l72_kin"), QStringLiteral("l72_suu")};
}

QString SlipOptions::tableOf(int list) const {
  const SlipTables& work = record_.family().work;
  return list == kAccessories ? work.op1 : work.op2;
}

std::vector<SlipOptionLine> SlipOptions::readLines(int list) const {
  std::vector<SlipOptionLine> lines;
  for (platform::Recordset rs = db().snapshot(statements_[size_t(list)].lines); !rs.eof(); rs.moveNext()) {
    // id, na and kin by their places in the statement
    const QVariant id = rs.value(0), na = rs.value(1), kin = rs.value(2);
    // A Null name or amount becomes an empty string; the amount passes through N_chk to plain
    // text.
    lines.push_back({id.toLongLong(), na.isNull() ? QString() : na.toString(),
                     kin.isNull() ? QString() : common::N_chk(kin).toPlainText()});
  }
  return lines;
}

void SlipOptions::rebindLines() {
  try {
    for (int list : {kAccessories, kSpecialSpecs}) lines_[size_t(list)] = readLines(list);
  } catch (const std::exception& e) {
    showProcedureError(QStringLiteral("Op_DisP"), e);
  }
}

void SlipOptions::sum(int list) {
  std::vector<SlipOptionLine> lines = readLines(list);
  // An empty list skips the sum query, since SQL sum over no rows gives Null, and uses a default
  // Number instead.
  const common::Number total =
      lines.empty() ? common::Number() : common::N_chk(db().scalar(statements_[size_t(list)].total));
  const QString totalText = total.toPlainText();
  const QString countText = QString::number(lines.size());

  const ListNames names = namesOf(list);
  platform::Recordset& row = record_.row();
  row.edit();
  // If any write fails, the update is cancelled so the row leaves edit mode, and the fields and
  // lines below stay unchanged.
  try {
    row.setValue(names.total, storedValue(ValueKind::Number, totalText));
    row.setValue(names.count, storedValue(ValueKind::Number, countText));
    row.update();
  } catch (...) {
    row.cancelUpdate();
    throw;
  }
  record_.setField(names.total, totalText);
  record_.setField(names.count, countText);
  // The lines are replaced last, so a list whose write failed keeps its earlier lines.
  lines_[size_t(list)] = std::move(lines);
}

void SlipOptions::Op_DisP() {
  try {
    Op1_Sum_p();
    // If Op1_Sum_p throws, Op2_Sum_p does not run.
    Op2_Sum_p();
  } catch (const std::exception& e) {
    showProcedureError(QStringLiteral("Op_DisP"), e);
  }
}

void SlipOptions::Op_Show_p() {
  pickers::HostLabels labels = hostLabelsOf(record_);
  if (windows_.optionLines) windows_.optionLines(labels);
  Op_DisP();
  const common::Number both =
      common::N_chk(record_.field(QStringLiteral("l71_kin"))) + common::N_chk(record_.field(QStringLiteral("l72_kin")));
  record_.setField(QStringLiteral("t5_4"), common::formatNumber(both, common::fmt::Yen));
  try {
    record_.amounts().ReCalcAll_p();
    record_.Writ5_p();
  } catch (const std::exception& e) {
    showProcedureError(QStringLiteral("Op_Show_p"), e);
  }
}

}  // namespace slips
