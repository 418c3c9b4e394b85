#pragma once
// The two option grids of a slip screen (MSFlexGrid1(0) accessories,
// MSFlexGrid1(1) special equipment): the lines as SlipOptions read
// them, one row each, selected by whole rows, vertical scroll bar only.
// Column widths follow the screen's geometry (fixed column, hidden id,
// name, amount).
#include <vector>

#include "slips/slipoptions.h"

class QTableWidget;

namespace slips {

void showOptionGrid(QTableWidget* grid, const std::vector<SlipOptionLine>& lines);

}  // namespace slips
