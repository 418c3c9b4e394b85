/*
 * Supplies the profiles of the three slip programs, along with the SQL conditions and the fixed
 * weight-tax amounts that the pick-up windows read. Each factory starts from HostProfile's member
 * defaults and sets only the fields where its program differs.
 */
#include "pickers/host.h"

namespace pickers {

// Example: workFamily "tyu" with list 0 gives "tyu_t_op1"; list 1, or any value other than 0,
// gives "tyu_t_op2".
QString HostProfile::optionTable(int list) const {
  return workFamily + (list == 0 ? QStringLiteral("_t_op1") : QStringLiteral("_t_op2"));
}

HostProfile estimateHost() {
  HostProfile p;
  p.program = HostProgram::Estimate;
  p.programKey = QStringLiteral("estimate");
  p.workFamily = QStringLiteral("mit");
  p.vehicleListKey = common::IniKey::Mitumori_Sentaku;
  p.presetCopiesCode = true;
  return p;
}

HostProfile salesOrderHost() {
  HostProfile p;
  p.program = HostProgram::SalesOrder;
  p.programKey = QStringLiteral("salesorder");
  p.workFamily = QStringLiteral("tyu");
  p.vehicleListKey = common::IniKey::tyumon_Sentaku;
  p.openEstimatesOnly = true;
  p.listsSaleSlips = true;
  p.stockDateWidth = 1000;
  p.weightTaxSource = WeightTaxSource::Fixed;
  return p;
}

HostProfile newCarEntryHost() {
  HostProfile p;
  p.program = HostProgram::NewCarEntry;
  p.programKey = QStringLiteral("newcarentry");
  p.workFamily = QStringLiteral("sin");
  // Leaves vehicleListKey unset, unlike the estimate and sales-order profiles.
  p.vehicleKindSwitch = false;
  return p;
}

QString openEstimatesRule() { return QStringLiteral("idelfr = 0"); }

QString inStockRule() { return QStringLiteral("delfr = 0"); }

QStringList fixedWeightTaxList() {
  return {"5,000",  "8,200",  "10,000", "12,300", "15,000", "16,400", "20,000",
          "20,500", "24,600", "25,000", "30,000", "32,800", "41,000", "49,200"};
}

}  // namespace pickers
