#pragma once
// Column lists of the table families (schema/families.cpp).
#include "schema/columns.h"

namespace schema::families {

columns::List slip();         // DenRec: the six slip tables
columns::List optionLine();   // DenOpRec: the twelve option-line tables
columns::List settings();     // ini
columns::List taxPreset();    // tax_op1
columns::List slipTaxRow();   // tax_op2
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
