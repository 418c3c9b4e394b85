/*
 * Reads and writes one named control of the form as plain text, choosing the conversion by the
 * control's widget type, so users of the FieldTexts interface never handle widgets.
 */
#include "purchase/widgetfields.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "platform/forms.h"
#include "platform/forms_datebox.h"

namespace purchase {

QString WidgetFields::text(const QString& control) const {
  // The casts are tried in this order and the first match wins; a missing control or any other
  // widget type reads as an empty string.
  QWidget* w = form_.control(control);
  if (auto* date = qobject_cast<platform::forms::DateBox*>(w)) return date->valueText();
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
  if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) return memo->toPlainText();
  return QString();
}

void WidgetFields::setText(const QString& control, const QString& value) {
  QWidget* w = form_.control(control);
  if (auto* date = qobject_cast<platform::forms::DateBox*>(w)) {
    // Text that does not parse as yyyy/MM/dd hands the date box an invalid QDate.
    date->setValue(QDate::fromString(value, QStringLiteral("yyyy/MM/dd")));
  } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    edit->setText(value);
  } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    // A fixed list can only select an item: text not in it makes findText return -1, which clears
    // the selection.
    if (combo->isEditable())
      combo->setEditText(value);
    else
      combo->setCurrentIndex(combo->findText(value));
  } else if (auto* label = qobject_cast<QLabel*>(w)) {
    label->setText(value);
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
    memo->setPlainText(value);
  }
}

}  // namespace purchase
