#pragma once
// The start checks of the data-care programs, which make them in an order of
// their own: one running copy per program (the "起動中" box, the lock held to
// the end of the process) and registry `Ver` = "5.3".
#include <QString>

namespace care {

bool frameSingleInstanceCheck(const QString& programKey);
bool frameVersionCheck(const QString& programKey);

}  // namespace care
