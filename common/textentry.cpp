#include "common/textentry.h"

#include <algorithm>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace common {
namespace {

void selSetLine(QLineEdit* edit, int flag) {
  const int n = int(edit->text().size());
  if (flag == 0)
    edit->setSelection(0, n);
  else
    edit->setCursorPosition(n);  // also clears the selection
}

}  // namespace

void SelSet(QWidget* box, int flag) {
  if (auto* edit = qobject_cast<QLineEdit*>(box)) {
    selSetLine(edit, flag);
  } else if (auto* combo = qobject_cast<QComboBox*>(box)) {
    if (combo->lineEdit()) selSetLine(combo->lineEdit(), flag);
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) {
    QTextCursor cursor = plain->textCursor();
    if (flag == 0) {
      cursor.select(QTextCursor::Document);
    } else {
      cursor.movePosition(QTextCursor::End);
    }
    plain->setTextCursor(cursor);
  }
}

void EnterCut(int& keyAscii) {
  if (keyAscii == 13) keyAscii = 0;
}

bool EnterCut(const QKeyEvent* event) {
  return event && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter);
}

namespace {

const char* const kTypedLimit = "typedLimit";

}  // namespace

void limitTyping(QLineEdit* box, int limit) {
  box->setProperty(kTypedLimit, limit);
  box->setMaxLength(std::max(limit, int(box->text().size())));
}

void setTypedLimitedText(QLineEdit* box, const QString& text) {
  box->setMaxLength(std::max(box->property(kTypedLimit).toInt(), int(text.size())));
  box->setText(text);
}

}  // namespace common
