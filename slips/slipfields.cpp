#include "slips/slipfields.h"

#include <QHash>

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
  const auto it = byName.constFind(column.toString().toCaseFolded());
  if (it == byName.cend()) return std::nullopt;
  return SlipField(*it);
}

}  // namespace slips
