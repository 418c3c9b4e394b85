#include "slips/sliptextfit.h"

#include "platform/msgbox.h"

#include <utility>
#include "schema/schema.h"
#include "slips/slipcolumns.h"

namespace slips {
namespace {

// The first `width` characters as the database counts them: a pair of
// surrogates is one.
QString leftStoredChars(const QString& text, int width) {
  qsizetype units = 0;
  for (int n = 0; n < width && units < text.size(); ++n)
    units += text.at(units).isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
  return text.left(units);
}

}  // namespace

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
  const ByteLimit* limit = limitOf(column);
  QString out = limit ? cutToLimit(text, *limit) : text;
  if (const int width = storedWidth(column)) out = leftStoredChars(out, width);
  if (out == text) return out;
  const QString message = limit ? limit->message : QString::fromUtf16(kTooLongMessage);
  if (!messages_.contains(message)) messages_ << message;
  return out;
}

void SlipTextFit::report() {
  const QStringList messages = std::exchange(messages_, {});
  for (const QString& message : messages) platform::msgBox(message);
}

}  // namespace slips
