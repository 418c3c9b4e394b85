#pragma once
// Where the screen frame's start checks join the data-care programs: one
// running copy per program (the "起動中" box) and registry `Ver` = "5.3" (the
// version box). The frame lives in common/; until it is wired in here, these
// checks pass.
#include <QString>

namespace care {

bool frameSingleInstanceCheck(const QString& programKey);
bool frameVersionCheck();

}  // namespace care
