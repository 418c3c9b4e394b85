#include "slips/sliptextfit.h"

#include "schema/schema.h"
#include "slips/slipcolumns.h"

namespace slips {

SlipTextFit::SlipTextFit(const SlipFamily& family, const std::map<QString, ByteLimit>& boxLimits)
    : family_(family), boxLimits_(boxLimits) {}

const ByteLimit* SlipTextFit::limitOf(const QString& column) const {
  const SlipColumn* entry = findSlipColumn(column, family_.kind);
  if (!entry || entry->control.isEmpty()) return nullptr;
  const auto it = boxLimits_.find(entry->control);
  return it == boxLimits_.end() ? nullptr : &it->second;
}

int SlipTextFit::storedWidth(const QString& column) const {
  const schema::Table* table = schema::findTable(schema::DatabaseKind::Main, family_.work.slip);
  const schema::Column* stored = table ? schema::findColumn(*table, column) : nullptr;
  if (!stored || stored->kind != schema::Kind::Text) return 0;
  return stored->width ? stored->width : schema::kDefaultWidth;
}

QString SlipTextFit::operator()(const QString& column, const QString& text) {
  return taken_.fit(text, {.limit = limitOf(column), .characters = storedWidth(column)});
}

}  // namespace slips
