#include "platform/forms_listgrid.h"

namespace platform::forms {

int GridData::columnOf(const QString& heading) const {
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i].heading == heading) return int(i);
  return -1;
}

QString GridData::text(int row, const QString& heading) const {
  const int column = columnOf(heading);
  if (!hasRow(row) || column < 0 || column >= rows[size_t(row)].size()) return QString();
  return rows[size_t(row)][column];
}

}  // namespace platform::forms
