/*
 * Keeps the ini table's number counters: readCounter reads leniently through N_chk, advanceCounter
 * parses strictly and writes the value plus one through writeCounter, and firstFreeNumber steps
 * past stored numbers.
 */
#include "common/counter.h"

#include "common/format.h"
#include "common/ini.h"
#include "platform/dberror.h"

namespace common {

Number readCounter(platform::Database& db, IniKey key) {
  return N_chk(db.scalar(QStringLiteral("SELECT ini_na FROM ini WHERE ini_co = ? LIMIT 1"), {keyName(key)}));
}

void writeCounter(platform::Database& db, IniKey key, const Number& next) {
  writeIniValue(db, key, next.toPlainText(), IniRows::FirstOrAdd);
}

Number advanceCounter(platform::Database& db, IniKey key) {
  const QString text = db.scalar(QStringLiteral("SELECT ini_na FROM ini WHERE ini_co = ? LIMIT 1"), {keyName(key)}).toString();
  const auto value = parseNumber(text);
  // A failed parse throws before anything is written, so the stored text stays as it was.
  if (!value) throw platform::DbError(13, QStringLiteral("型が一致しません。"));
  writeCounter(db, key, *value + 1);
  return *value;
}

Number firstFreeNumber(Number from, const std::function<bool(const Number&)>& isTaken) {
  while (isTaken(from)) from += Number(1);
  return from;
}

QString slipNumberText(const Number& number) {
  return formatNumber(number, fmt::SlipNo);
}

}  // namespace common
