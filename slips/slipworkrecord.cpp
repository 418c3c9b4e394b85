#include "slips/slipworkrecord.h"

#include "common/dbconn.h"

namespace slips {
namespace {

bool isKappu(const QString& column) { return column.compare(QLatin1String("Kappu"), Qt::CaseInsensitive) == 0; }

}  // namespace

SlipWorkRecord::SlipWorkRecord(const SlipFamily& family) : family_(family), amounts_(family.amounts) {
  amounts_.setWriter([this](SlipWriter part) { onAmountsWrite(part); });
}

QString SlipWorkRecord::field(const QString& column) const {
  if (const auto amount = fieldOfColumn(column)) return amounts_.text(*amount);
  if (isKappu(column)) return amounts_.kappuOn() ? QStringLiteral("1") : QStringLiteral("0");
  return texts_.value(column.toLower());
}

QString SlipWorkRecord::field(const SlipColumn& c) const {
  if (c.amountField) return amounts_.text(*c.amountField);
  if (c.instalmentFlag) return amounts_.kappuOn() ? QStringLiteral("1") : QStringLiteral("0");
  return texts_.value(c.key);
}

void SlipWorkRecord::setField(const SlipColumn& c, const QString& text) {
  if (c.amountField) amounts_.setText(*c.amountField, text);
  else if (c.instalmentFlag) amounts_.setKappuOn(text == QLatin1String("1"));
  else texts_.insert(c.key, text);
}

void SlipWorkRecord::setField(const QString& column, const QString& text) {
  if (const auto amount = fieldOfColumn(column)) {
    amounts_.setText(*amount, text);
  } else if (isKappu(column)) {
    amounts_.setKappuOn(text == QLatin1String("1"));
  } else {
    texts_.insert(column.toLower(), text);
  }
}

void SlipWorkRecord::restoreShown(const Shown& shown) {
  texts_ = shown.texts;
  amounts_.setTexts(shown.amounts);
  amounts_.setKappuOn(shown.kappuOn);
}

void SlipWorkRecord::clearFields() {
  texts_.clear();
  for (int i = 0; i < kSlipFieldCount; ++i) amounts_.setText(SlipField(i), QString());
}

void SlipWorkRecord::reopen() { row_ = common::MainDb().dynaset(family_.work.slip); }

void SlipWorkRecord::onAmountsWrite(SlipWriter part) {
  switch (part) {
    case SlipWriter::Amounts: writeSection(Section::Amounts); break;
    case SlipWriter::Plan: writeSection(Section::Plan); break;
    case SlipWriter::Totals: writeSection(Section::Totals); break;
  }
}

}  // namespace slips
