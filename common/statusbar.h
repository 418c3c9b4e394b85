#pragma once
// A screen's status bar: the key-state panels, then the time and the date,
// kept current by a one-second clock.
class QStatusBar;

namespace common {

// The bar's last two panels show the time ("H:mm") and the date
// ("yyyy/mm/dd"), updated every second; the panels before them are the key
// states, shown disabled.
void keepStatusBarCurrent(QStatusBar* bar);

}  // namespace common
