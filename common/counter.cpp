#include "common/counter.h"

#include "common/format.h"
#include "platform/dberror.h"

namespace common {

Number readCounter(platform::Database& db, const QString& key) {
  return N_chk(db.scalar(QStringLiteral("SELECT ini_na FROM ini WHERE ini_co = ? LIMIT 1"), {key}));
}

void writeCounter(platform::Database& db, const QString& key, const Number& next) {
  const QString text = next.toPlainText();
  if (db.execute(QStringLiteral("UPDATE ini SET ini_na = ? WHERE ini_co = ?"), {text, key}) == 0)
    db.execute(QStringLiteral("INSERT INTO ini (ini_co, ini_na) VALUES (?, ?)"), {key, text});
}

Number advanceCounter(platform::Database& db, const QString& key) {
  const QString text = db.scalar(QStringLiteral("SELECT ini_na FROM ini WHERE ini_co = ? LIMIT 1"), {key}).toString();
  const auto value = parseNumber(text);
  if (!value) throw platform::DbError(13, QStringLiteral("型が一致しません。"));
  writeCounter(db, key, *value + 1);
  return *value;
}

QString slipNumberText(const Number& number) {
  return formatNumber(number, fmt::SlipNo);
}

}  // namespace common
