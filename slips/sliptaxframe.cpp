#include "slips/sliptaxframe.h"

#include <QDate>

#include "common/dbconn.h"
#include "common/format.h"
#include "pickers/tax_insurance.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "schema/families.h"
#include "slips/sliperrors.h"

namespace slips {
namespace {

// The insurance periods in months, in the order of jibco 1 … 6.
using schema::families::kPremiumPeriodMonths;

QString yen(const QVariant& value) { return common::formatNumber(common::N_chk(value), common::fmt::Yen); }

// The box's number as a whole number; nothing for a fraction or a huge one.
std::optional<long long> wholeNumber(const QString& text) {
  const common::Number n = common::N_chk(text);
  if (!n.isWhole()) return std::nullopt;
  return n.wholeToInt64();
}

// The tax row's column for the box of `selector` holding `text`; empty when
// the row has none (month 0 or 13, a period other than the six).
QString lookupColumn(int selector, const QString& text) {
  const std::optional<long long> n = wholeNumber(text);
  if (!n) return {};
  if (selector == taxlookup::Month) return *n >= 1 && *n <= 12 ? schema::families::taxMonthColumn(int(*n)) : QString();
  if (selector == taxlookup::Insurance)
    for (int p = 1; p <= int(std::size(kPremiumPeriodMonths)); ++p)
      if (kPremiumPeriodMonths[p - 1] == *n) return schema::families::taxPremiumColumn(p);
  return {};
}

}  // namespace

SlipTaxFrame::SlipTaxFrame(SlipLifecycle& slip, const SlipPickWindows& windows) : slip_(slip), windows_(windows) {}

std::optional<QString> SlipTaxFrame::periodText(const QVariant& jibco) {
  const common::Number code = common::N_chk(jibco);
  for (int p = 1; p <= int(std::size(kPremiumPeriodMonths)); ++p)
    if (code == common::Number(p)) return QString::number(kPremiumPeriodMonths[p - 1]);
  return std::nullopt;
}

// A new slip that still points at another slip's row (a copy of a saved
// slip) gets its own copy under its number before the window can change
// anything; when its number cannot take one, the window stays shut.
bool SlipTaxFrame::ownRowForTheWindow() {
  if (slip_.mode() != SlipMode::New) return true;
  SlipWorkRecord& record = slip_.record();
  const QString key = record.field(QStringLiteral("l70"));
  const QString number = record.slipNumber();
  if (key.isEmpty() || key == number) return true;
  platform::Database& db = common::MainDb();
  try {
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tax_op2 WHERE den_no = ?"), {key}).toLongLong() == 0)
      return true;
    platform::Transaction tx(db);
    const QString own = slip_.copyTaxRow(key, number);
    tx.commit();
    if (own == number) {
      record.setField(QStringLiteral("l70"), own);
      record.writeField(QStringLiteral("l70"));
      return true;
    }
  } catch (const std::exception& e) {
    showProcedureError(QStringLiteral("Frame1_MouseUp"), e);
    return false;
  }
  platform::msgBox(QStringLiteral("伝票番号 ") + number +
                   QStringLiteral(" の税金・保険は、ほかの伝票に登録済みです。伝票を保存してから開いてください。"));
  return false;
}

void SlipTaxFrame::Frame1_MouseUp() {
  if (!ownRowForTheWindow()) return;
  SlipWorkRecord& record = slip_.record();
  pickers::HostLabels labels = hostLabelsOf(record);
  if (windows_.taxInsurance) windows_.taxInsurance(labels);
  record.setField(QStringLiteral("l70"), labels.Label70);
  try {
    platform::Recordset row;
    if (!labels.Label70.isEmpty())
      row = common::MainDb().snapshot(QStringLiteral("SELECT * FROM tax_op2 WHERE den_no = ?"), {labels.Label70});
    slip_.setTaxRowMarked(!row.isEmpty());
    if (row.isEmpty()) return;
    importRow(row);
  } catch (const std::exception& e) {
    showProcedureError(QStringLiteral("Frame1_MouseUp"), e);
  }
}

void SlipTaxFrame::importRow(const platform::Recordset& row) {
  SlipWorkRecord& record = slip_.record();
  if (record.field(QStringLiteral("t6_1")).isEmpty()) {
    const QDate date = platform::slashDate(record.slipDate());
    if (date.isValid()) record.setField(QStringLiteral("t6_1"), QString::number(date.month()));
  }
  Tax_Month_p(taxlookup::Month);
  record.setField(QStringLiteral("com3"), yen(row.value("jyu")));
  if (const auto period = periodText(row.value("jibco"))) record.setField(QStringLiteral("t6_5"), *period);
  record.setField(QStringLiteral("t6_6"), yen(row.value("jib")));
  record.amounts().Tax_Sum_p();
  record.Writ6_p();
}

std::optional<QVariant> SlipTaxFrame::linkedValue(const QString& column) const {
  const QString key = slip_.record().field(QStringLiteral("l70"));
  if (!linked() || key.isEmpty() || column.isEmpty()) return std::nullopt;
  platform::Recordset row =
      common::MainDb().snapshot("SELECT " + platform::quoteName(column) + " FROM tax_op2 WHERE den_no = ?", {key});
  if (row.isEmpty()) return std::nullopt;
  return row.value(column);
}

void SlipTaxFrame::Tax_Month_p(int selector) {
  QString from, to;
  if (selector == taxlookup::Month) {
    from = QStringLiteral("t6_1");
    to = QStringLiteral("t6_2");
  } else if (selector == taxlookup::Insurance) {
    from = QStringLiteral("t6_5");
    to = QStringLiteral("t6_6");
  } else {
    return;
  }
  SlipWorkRecord& record = slip_.record();
  try {
    if (const auto value = linkedValue(lookupColumn(selector, record.field(from)))) record.setField(to, yen(*value));
  } catch (const std::exception&) {
    // The lookup is a convenience: a row that cannot be read leaves the box.
  }
}

}  // namespace slips
