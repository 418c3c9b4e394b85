#pragma once
// The web help of a screen: the page "<WebHelpUrl><program key>.html",
// opened by the help button or the help key (registry "WebHelpKey", a
// Windows key code; none when it is not a number from 1 to 255).
#include <QString>

namespace common {

struct HelpSettings {
  QString url;  // HelpUrl
  int key = 0;  // HelpKey; 0: no help key
};

// HelpSet: reads the two registry values.
HelpSettings helpSet();
// WebHelpOpen: true when the page was handed to the browser.
bool webHelpOpen(const HelpSettings& help, const QString& programKey);

}  // namespace common
