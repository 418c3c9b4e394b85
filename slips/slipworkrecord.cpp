#include "slips/slipworkrecord.h"

#include "common/dbconn.h"

namespace slips {

SlipWorkRecord::SlipWorkRecord(const SlipFamily& family) : family_(family), amounts_(family.amounts) {
  amounts_.setWriter([this](SlipWriter part) { onAmountsWrite(part); });
}

QString SlipWorkRecord::field(const QString& column) const { return fieldAt(fieldPlaceOf(column)); }
QString SlipWorkRecord::field(const SlipColumn& c) const { return fieldAt(c.place); }
void SlipWorkRecord::setField(const QString& column, const QString& text) { setFieldAt(fieldPlaceOf(column), text); }
void SlipWorkRecord::setField(const SlipColumn& c, const QString& text) { setFieldAt(c.place, text); }

QString SlipWorkRecord::fieldAt(const FieldPlace& place) const {
  if (place.amount) return amounts_.text(*place.amount);
  if (place.instalmentFlag) return amounts_.kappuOn() ? QStringLiteral("1") : QStringLiteral("0");
  return texts_.value(place.key);
}

void SlipWorkRecord::setFieldAt(const FieldPlace& place, const QString& text) {
  if (place.amount) amounts_.setText(*place.amount, text);
  else if (place.instalmentFlag) amounts_.setKappuOn(text == QLatin1String("1"));
  else texts_.insert(place.key, text);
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
