#include "slips/slipfields.h"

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

std::optional<SlipField> fieldOfColumn(QStringView column) {
  for (int i = 0; i < kSlipFieldCount; ++i)
    if (column.compare(QLatin1String(kColumns[i]), Qt::CaseInsensitive) == 0) return SlipField(i);
  return std::nullopt;
}

}  // namespace slips
