#pragma once
// The sale screen's window as a control table (twips): the estimate's
// controls under the sale design's frame names and places, the take-over
// button "見積呼出", the contract section "契約形態" and the registered-owner
// section "登録名義人　" where the estimate has its required documents, no
// check boxes. The layout list comes first (the help button leads, the two
// option grids and the picture close it), then the working labels and the
// status bar.
#include <QStringList>

#include "slips/slipwindow.h"

namespace slips {

inline constexpr int kSaleLayoutControls = 252;  // scaled by the geometry
inline constexpr int kSaleLayoutWithFont = 249;  // the grids and the picture keep their font
inline constexpr int kSaleWidth = 15150;
inline constexpr int kSaleHeight = 10530;

platform::forms::FormSpec saleForm();
// The 21 working labels, hidden unless registry Deve is "True".
const QStringList& saleWorkingLabels();
SlipWindowForm saleWindowForm();

// The items of the contract-form list Combo4.
const QStringList& contractForms();

}  // namespace slips
