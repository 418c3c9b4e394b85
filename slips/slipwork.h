#pragma once
// What a slip screen needs of its work record: the section writers that copy
// a frame of the screen into the one work row, and the few columns that field
// handlers write or read themselves.
#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

#include "slips/slipsection.h"

namespace slips {

class SlipWork {
 public:
  virtual ~SlipWork() = default;
  virtual void write(Section section) = 0;
  // A single column of the work row ("tco", "com1", "com2", "co7_1", "chk1", "yobi2").
  virtual void setColumn(const QString& column, const QVariant& value) = 0;
  virtual QVariant column(const QString& column) const = 0;
  // Several columns in one write of the work row.
  virtual void setColumns(const std::vector<std::pair<QString, QVariant>>& values) {
    for (const auto& [column, value] : values) setColumn(column, value);
  }
};

}  // namespace slips
