/*
 * Turns the Syokiti_Kappu setting into an optional yes/no by trying exact-case words first, then a
 * number.
 */
#include "slips/slipkappu.h"

#include <QString>

#include "common/ini.h"
#include "common/values.h"

namespace slips {

std::optional<bool> kappuDefault() {
  const QString text = common::DBGetF(common::IniKey::Syokiti_Kappu);
  // The comparison is case-sensitive, so "true" goes on to the number reading.
  if (text == QLatin1String("True")) return true;
  if (text == QLatin1String("False")) return false;
  // Any nonzero number, 2 for example, reads as yes.
  if (const auto n = common::parseNumber(text)) return !n->isZero();
  return std::nullopt;
}

}  // namespace slips
