/*
 * Reads the web help URL and key from the registry and opens the page built from them.
 */
#include "common/frame_help.h"

#include "common/frame_registry.h"
#include "common/webpage.h"

namespace common {

HelpSettings helpSet() {
  HelpSettings help;
  help.url = regGet(common::RegKey::WebHelpUrl);
  bool ok = false;
  const int key = regGet(common::RegKey::WebHelpKey).trimmed().toInt(&ok);
  // Text such as "300" or "F1" gives 0, which means no help key.
  help.key = ok && key > 0 && key <= 255 ? key : 0;
  return help;
}

bool webHelpOpen(const HelpSettings& help, const QString& programKey) {
  if (help.url.trimmed().isEmpty()) return openWebPage(QString());
  return openWebPage(help.url + programKey + QStringLiteral(".html"));
}

}  // namespace common
