#pragma once
// Column lists of the table families (schema/families.cpp).
#include <QString>

#include <iterator>

#include "schema/columns.h"

namespace schema::families {

columns::List slip();         // DenRec: the six slip tables
columns::List optionLine();   // DenOpRec: the twelve option-line tables
columns::List settings();     // ini
columns::List taxPreset();    // tax_op1
columns::List slipTaxRow();   // tax_op2
// The amount columns of a tax row (tax_op1, tax_op2): the weight tax by
// months left, and the liability insurance premium by period.
inline constexpr int kTaxMonths = 12;
inline constexpr int kPremiumPeriodMonths[] = {12, 13, 24, 25, 36, 37};
inline constexpr int kPremiumPeriods = int(std::size(kPremiumPeriodMonths));
QString taxMonthColumn(int month);      // 1 … 12 → "car1" … "car12"
QString taxPremiumColumn(int period);   // 1 … 6 → "jib12" … "jib37"
columns::List stock();        // zaiko
columns::List vehicleData();  // car
columns::List repairLine();   // zai_op, zai_t_op
columns::List usedGoods();    // kobutu
columns::List buyBack();      // kaitori
columns::List codeName(int codeWidth, int nameWidth);
columns::List codeNameAmount(int codeWidth, int nameWidth);
columns::List codeAmount(int codeWidth);  // jyuu: the name column holds an amount
columns::List certificate();        // ecar
columns::List certificateCodes();   // e2car
columns::List certificateExtras();  // ecar_etc: further certificate columns by name
columns::List carriedOnly();        // tables kept only for the previous version's data

// The sister product's tables, as far as the system reads them.
columns::List customer();        // tokui
columns::List customerVehicle(); // syaryo
columns::List makers();          // syamei1
columns::List carNames();        // syamei2
columns::List vehicleIndex();    // ruikata
columns::List postalCode();      // yuubin
columns::List priceTable();      // price

}  // namespace schema::families
