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

// An amount box: the pointer places nothing in its figure, whose entry
// rewrote it as plain digits (countAsAmount).
bool pointerPlacesNothing(QWidget* box) {
  const platform::forms::TextBox* textBox = platform::forms::textBoxOf(box);
  return textBox && textBox->landing() == platform::forms::TextBox::Landing::AtCaret;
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
  if (reason == Qt::MouseFocusReason && (flag == 0 || pointerPlacesNothing(box)))
    QTimer::singleShot(0, box, [box, flag] {
      if (box->hasFocus()) SelSet(box, flag);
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

// What the user puts into the box: the digits of a digits box read
// half-width, then the byte limit (0: none). Keeps the last text the box
// showed, so that an insertion can be told from the text around it.
class TypedInput : public QValidator {
 public:
  TypedInput(QLineEdit* box, int bytes, BoxInput input)
      : QValidator(box), box_(box), bytes_(bytes), input_(input), last_(box->text()) {
    connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { last_ = text; });
  }

  State validate(QString& input, int& pos) const override {
    if (!box_->isModified()) return Acceptable;  // set by the program, not changed by the user since
    if (input_ == BoxInput::Digits) input = halfWidthDigits(input);  // the same length: `pos` holds
    return withinLimit(input, pos);
  }

 private:
  // Within the limit, or shorter than a longer text the program set.
  State withinLimit(QString& input, int& pos) const {
    if (bytes_ <= 0 || ByteLen(input) <= bytes_ || ByteLen(input) <= ByteLen(last_)) return Acceptable;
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

  QLineEdit* box_;
  int bytes_;
  BoxInput input_;
  QString last_;
};

// The form of a text a box's limit counts: a blank per byte of what goes in.
QString countedBytes(const QString& text, BoxInput input) {
  return QString(ByteLen(input == BoxInput::Digits ? halfWidthDigits(text) : text), QLatin1Char(' '));
}

// The box takes up to `characters`: typed, and (in a form builder's text box)
// pasted, dropped or committed, which beyond it is refused whole with the
// message instead of being cut by the line edit without a word.
void takeUpTo(QLineEdit* box, int characters) {
  box->setMaxLength(characters);
  if (auto* textBox = qobject_cast<platform::forms::TextBox*>(box)) textBox->setTypingLimit(characters);
}

}  // namespace

void limitTyping(QLineEdit* box, int limit) {
  box->setProperty(kTypedLimit, limit);
  takeUpTo(box, std::max(limit, int(box->text().size())));
}

void setTypedLimitedText(QLineEdit* box, const QString& text) {
  takeUpTo(box, std::max(box->property(kTypedLimit).toInt(), int(text.size())));
  box->setText(text);
}

void limitBytes(QLineEdit* box, int bytes, BoxInput input) {
  box->setValidator(new TypedInput(box, bytes, input));
  // A paste, a drop or an input-method commit that does not fit is refused
  // whole with the form builder's message (the validator alone kept what
  // fitted of it and dropped the rest unseen); typing stops at the limit.
  if (auto* textBox = qobject_cast<platform::forms::TextBox*>(box)) {
    textBox->setTypingLimit(bytes);
    textBox->setCountedForm([input](const QString& text) { return countedBytes(text, input); });
    // A code box takes full-width digits as the digits they are: its limit
    // is told in digits.
    textBox->setLimitInBytes(input != BoxInput::Digits);
  }
}

void takeDigits(QLineEdit* box) { box->setValidator(new TypedInput(box, 0, BoxInput::Digits)); }

}  // namespace common
