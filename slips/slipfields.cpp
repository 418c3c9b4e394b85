#include "slips/slipfields.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace slips {
namespace {

constexpr std::array<const char*, kSlipFieldCount> kColumns = {
#define DOLKA_X(name) #name,
    DOLKA_SLIP_AMOUNT_FIELDS(DOLKA_X)
#undef DOLKA_X
};

}  // namespace

QString columnName(SlipField field) { return QString::fromLatin1(kColumns[int(field)]); }

// By the folded name, built once: a field is looked up on every read and
// write of the slip.
std::optional<SlipField> fieldOfColumn(QStringView column) {
  static const QHash<QString, int> byName = [] {
    QHash<QString, int> names;
    for (int i = kSlipFieldCount - 1; i >= 0; --i) names.insert(QString::fromLatin1(kColumns[i]).toCaseFolded(), i);
    return names;
  }();
  // Most callers spell the name as it is declared: found without a copy.
  if (const auto it = byName.constFind(QString::fromRawData(column.data(), column.size())); it != byName.cend())
    return SlipField(*it);
  // A name without capitals or other letters to fold (every column but a
  // few) is its own folded form: missed once, it is no amount field.
  const bool folded = std::all_of(column.begin(), column.end(), [](QChar c) {
    return c.unicode() < 0x80 && !(c.unicode() >= 'A' && c.unicode() <= 'Z');
  });
  if (folded) return std::nullopt;
  const auto it = byName.constFind(column.toString().toCaseFolded());
  if (it == byName.cend()) return std::nullopt;
  return SlipField(*it);
}

}  // namespace slips
