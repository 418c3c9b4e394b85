#pragma once
// Building blocks for the column lists of schema/families.cpp.
#include <QString>

#include <vector>

#include "schema/schema.h"

namespace schema::columns {

using List = std::vector<Column>;

Column text(const QString& name, int width = 0);
Column plainText(const QString& name);  // text of the default width
Column memo(const QString& name);
Column number(const QString& name);
Column integer(const QString& name);
Column yesNo(const QString& name);
Column date(const QString& name);
Column counter(const QString& name);
Column zeroDefault(Column column);

// `make(prefix + i)` for i = from..to: series("t5_", 1, 11, number).
List series(const QString& prefix, int from, int to, Column (*make)(const QString&));
// Texts of the given widths: t3_1 (20), t3_2 (30), ...
List textSeries(const QString& prefix, int from, std::initializer_list<int> widths);
List concat(std::initializer_list<List> lists);

}  // namespace schema::columns
