#include "platform/forms_datebox.h"

#include <QKeyEvent>

#include "platform/clock.h"

namespace platform::forms {

// The box's minimum stands for "no date" and shows as a blank.
QDate DateBox::nullSentinel() { return QDate(1900, 1, 1); }

DateBox::DateBox(QWidget* parent) : QDateEdit(parent) {
  setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
  setMinimumDate(nullSentinel());
  setMaximumDate(QDate(9999, 12, 31));
  setSpecialValueText(QStringLiteral(" "));
  setNull();
}

bool DateBox::isNull() const { return date() == nullSentinel(); }

void DateBox::setNull() { setDate(nullSentinel()); }

void DateBox::setValue(const QDate& d) {
  if (!d.isValid() || d <= nullSentinel()) setNull();
  else setDate(d);
}

QDate DateBox::value() const { return isNull() ? QDate() : date(); }

QString DateBox::valueText() const {
  return isNull() ? QString() : date().toString(QStringLiteral("yyyy/MM/dd"));
}

void DateBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete) {
    setNull();
    event->accept();
    return;
  }
  const bool editing = !event->text().isEmpty() && event->text().at(0).isDigit();
  const bool stepping = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down ||
                        event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown;
  if (isNull() && (editing || stepping)) {
    setDate(platform::today());
    if (stepping) {
      event->accept();
      return;
    }
  }
  QDateEdit::keyPressEvent(event);
}

}  // namespace platform::forms
