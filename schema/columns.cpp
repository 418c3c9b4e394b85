/*
 * Factory functions fill in a Column's name, kind and width, and helpers build and join numbered
 * lists of these columns for the table definitions.
 */
#include "schema/columns.h"

namespace schema::columns {
namespace {
// A width of 0 leaves the choice to the DDL, which then uses kDefaultWidth for texts.
Column make(const QString& name, Kind kind, int width = 0) {
  Column c;
  c.name = name;
  c.kind = kind;
  c.width = width;
  return c;
}
}  // namespace

Column text(const QString& name, int width) { return make(name, Kind::Text, width); }
Column plainText(const QString& name) { return text(name); }
Column memo(const QString& name) { return make(name, Kind::Memo); }
Column number(const QString& name) { return make(name, Kind::Number); }
Column integer(const QString& name) { return make(name, Kind::Integer); }
// The column is required with a default of 0, so it is created as NOT NULL DEFAULT 0.
Column yesNo(const QString& name) {
  Column c = make(name, Kind::YesNo);
  c.required = true;
  c.defaultValue = 0;
  return c;
}
Column date(const QString& name) { return make(name, Kind::Date); }
Column counter(const QString& name) { return make(name, Kind::Counter); }

Column zeroDefault(Column column) {
  column.defaultValue = 0;
  return column;
}

// Both ends are included: series("t5_", 1, 4, number) gives t5_1 to t5_4, and from > to gives an
// empty list.
List series(const QString& prefix, int from, int to, Column (*make)(const QString&)) {
  List out;
  for (int i = from; i <= to; ++i) out.push_back(make(prefix + QString::number(i)));
  return out;
}

List textSeries(const QString& prefix, int from, std::initializer_list<int> widths) {
  List out;
  int i = from;
  for (int width : widths) out.push_back(text(prefix + QString::number(i++), width));
  return out;
}

List concat(std::initializer_list<List> lists) {
  List out;
  for (const List& l : lists) out.insert(out.end(), l.begin(), l.end());
  return out;
}

}  // namespace schema::columns
