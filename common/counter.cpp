#include "common/counter.h"

#include "common/format.h"
#include "common/ini.h"

namespace common {

Number readCounter(platform::Database& db, IniKey key) {
  return N_chk(db.scalar(QStringLiteral("SELECT ini_na FROM ini WHERE ini_co = ? LIMIT 1"), {keyName(key)}));
}

void writeCounter(platform::Database& db, IniKey key, const Number& next) {
  writeIniValue(db, key, next.toPlainText(), IniRows::FirstOrAdd);
}

QString slipNumberText(const Number& number) {
  return formatNumber(number, fmt::SlipNo);
}

}  // namespace common
