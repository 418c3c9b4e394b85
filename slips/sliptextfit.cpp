/*
 * Fits a text into one column of a slip. limitOf finds the column's box through the kind's column
 * table and then that box's byte limit, and storedWidth reads the column's width in the main
 * database's work table. taken_ cuts the text to both and remembers each cut until report.
 */
#include "slips/sliptextfit.h"

#include "common/ini.h"
#include "schema/schema.h"
#include "slips/slipcolumns.h"

namespace slips {

SlipTextFit::SlipTextFit(const SlipFamily& family, const std::map<QString, ByteLimit>& boxLimits)
    : family_(family), boxLimits_(boxLimits) {}

const ByteLimit* SlipTextFit::limitOf(const QString& column) const {
  const SlipColumn* entry = findSlipColumn(column, family_.kind);
  // A column without an entry or without a box gets no byte limit and is cut to its stored width
  // alone.
  if (!entry || entry->control.isEmpty()) return nullptr;
  const auto it = boxLimits_.find(entry->control);
  return it == boxLimits_.end() ? nullptr : &it->second;
}

int SlipTextFit::storedWidth(const QString& column) const {
  return schema::textWidth(schema::DatabaseKind::Main, family_.work.slip, column);
}

QString SlipTextFit::operator()(const QString& column, const QString& text) {
  return taken_.fit(text, {.limit = limitOf(column), .characters = storedWidth(column)});
}

QString taxKindName(const SlipFamily& family, int kind) {
  SlipTextFit fit(family, kSettingTexts);
  // kSettingTexts is empty, so only the width of t14_7 can cut the name.
  const QString name = fit(QStringLiteral("t14_7"), common::DBGetF(common::kSyokitiNa6.at(kind)));
  fit.report();
  return name;
}

}  // namespace slips
