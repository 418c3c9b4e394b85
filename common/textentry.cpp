#include "common/textentry.h"

#include <algorithm>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>
#include <QValidator>

#include "common/text.h"
#include "platform/forms_textbox.h"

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

void SelSetOnEntry(QWidget* box, int flag, Qt::FocusReason reason) {
  SelSet(box, flag);
  if (reason == Qt::MouseFocusReason && flag == 0)
    QTimer::singleShot(0, box, [box] {
      if (box->hasFocus()) SelSet(box, 0);
    });
}

void focusBackAfterRefusal(QWidget* box) {
  QTimer::singleShot(0, box, [box] {
    if (box->isVisible() && box->isEnabled() && !box->hasFocus()) box->setFocus(Qt::OtherFocusReason);
  });
}

void EnterCut(int& keyAscii) {
  if (keyAscii == 13) keyAscii = 0;
}

bool EnterCut(const QKeyEvent* event) {
  return event && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter);
}

namespace {

const char* const kTypedLimit = "typedLimit";

// Keeps the last text the box showed, so that an insertion can be told from
// the text around it.
class ByteLimit : public QValidator {
 public:
  ByteLimit(QLineEdit* box, int bytes) : QValidator(box), box_(box), bytes_(bytes), last_(box->text()) {
    connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { last_ = text; });
  }

  State validate(QString& input, int& pos) const override {
    // Set by the program (not modified by the user since), within the limit,
    // or shorter than a longer text the program set.
    if (!box_->isModified() || ByteLen(input) <= bytes_ || ByteLen(input) <= ByteLen(last_)) return Acceptable;
    qsizetype head = 0;
    while (head < input.size() && head < last_.size() && input[head] == last_[head]) ++head;
    qsizetype tail = 0;
    while (tail < input.size() - head && tail < last_.size() - head &&
           input[input.size() - 1 - tail] == last_[last_.size() - 1 - tail])
      ++tail;
    const QString before = input.left(head), after = input.right(tail);
    const int room = bytes_ - ByteLen(before) - ByteLen(after);
    if (room < 0) return Invalid;
    const QString inserted = leftBytes(QStringView(input).mid(head, input.size() - head - tail), room);
    input = before + inserted + after;
    pos = int(before.size() + inserted.size());
    // Nothing of the insertion fits: the box keeps what it had.
    return input == last_ ? Invalid : Acceptable;
  }

 private:
  QLineEdit* box_;
  int bytes_;
  QString last_;
};

}  // namespace

void limitTyping(QLineEdit* box, int limit) {
  box->setProperty(kTypedLimit, limit);
  box->setMaxLength(std::max(limit, int(box->text().size())));
}

void setTypedLimitedText(QLineEdit* box, const QString& text) {
  box->setMaxLength(std::max(box->property(kTypedLimit).toInt(), int(text.size())));
  box->setText(text);
}

void limitBytes(QLineEdit* box, int bytes) {
  box->setValidator(new ByteLimit(box, bytes));
  // A paste, a drop or an input-method commit that does not fit is refused
  // whole with the form builder's message (the validator alone kept what
  // fitted of it and dropped the rest unseen); typing stops at the limit.
  if (auto* textBox = qobject_cast<platform::forms::TextBox*>(box)) {
    textBox->setTypingLimit(bytes);
    textBox->setCountedForm([](const QString& text) { return QString(ByteLen(text), QLatin1Char(' ')); });
  }
}

}  // namespace common
