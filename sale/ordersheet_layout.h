#pragma once
// The order sheet 注文 as a layout table: values and circles only, at the
// places of the dealer's pre-printed order form. One detail band 15870 ×
// 11145 twips; no captions, rules or boxes of its own.
#include <QString>

#include "platform/report/layout.h"
#include "platform/report/pagesetup.h"
#include "platform/report/sheet.h"

namespace slips {

inline constexpr double kOrderSheetWidth = 15870;
inline constexpr double kOrderSheetHeight = 11145;

// The option lines: line k (1..26) at top 2604 + 226 × (k − 1).
inline constexpr double kOrderOptionTop = 2604;
inline constexpr double kOrderOptionPitch = 226;
QString orderOptionName(int line);    // "Label20" .. "Label45"
QString orderOptionAmount(int line);  // "Label50" .. "Label75"

// Setup's page set-up of the sheet (the Tuumon_ keys): A4 landscape,
// margins 500 top, 300 left, 600 right, 200 bottom, fit to page,
// monochrome, one copy.
platform::report::PageSetup orderSheetPageDefaults();

// The sheet's layout table and where its page set-up is kept.
const platform::report::SheetDesign& orderSheetDesign();
// The designed sheet, with setup's page set-up.
platform::report::ReportLayout orderSheetLayout();

}  // namespace slips
