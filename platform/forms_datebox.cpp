#include "platform/forms_datebox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>

#include "platform/clock.h"
#include "platform/forms_textbox.h"
#include "platform/msgbox.h"

namespace platform::forms {
namespace {

const char16_t kNoSuchDate[] = u"日付が正しくありません。年/月/日（例 2019/02/28）か８桁（例 20190228）で入力してください。";

// A separator between year, month and day: '/', '-' or '.', typed plainly,
// full-width, or as the Japanese input method in its usual setting writes
// them while it is on ('/' as '・', '-' as 'ー' or as the minus sign '−',
// '.' as '。').
bool isDateSeparator(QChar c) {
  switch (c.unicode()) {
    case u'/': case u'-': case u'.':
    case u'／': case u'－': case u'．':
    case u'・': case u'･': case u'ー': case u'ｰ': case u'−': case u'。': case u'｡':
      return true;
    default:
      return false;
  }
}

// A typed character as the box keeps it: digits (full-width ones too) and
// one separator '/'; anything else is not typing.
QChar typedChar(QChar c) {
  if (c.isDigit() && c.digitValue() >= 0) return QChar(u'0' + c.digitValue());
  if (isDateSeparator(c)) return u'/';
  return {};
}

// Text as the box gathers it: digits and separators made plain, any other
// character kept as it came (landing then refuses the text with the message).
QString asTyped(QStringView text) {
  QString typed;
  for (const QChar ch : text) {
    const QChar c = typedChar(ch);
    typed += c.isNull() ? ch : c;
  }
  return typed;
}

QDate lastDay() { return QDate(9999, 12, 31); }

// The refusal repeats what was typed whole when it could have been meant as
// a date, else its beginning.
constexpr qsizetype kTypedRepeated = 20;

}  // namespace

// The box's minimum stands for "no date" and shows as a blank.
QDate DateBox::nullSentinel() { return QDate(1900, 1, 1); }

DateBox::DateBox(QWidget* parent) : QDateEdit(parent) {
  setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
  setMinimumDate(nullSentinel());
  setMaximumDate(lastDay());
  setSpecialValueText(QStringLiteral(" "));
  setNull();
  lineEdit()->installEventFilter(this);
}

bool DateBox::canShow(const QDate& day) { return day.isValid() && day > nullSentinel() && day <= lastDay(); }

bool DateBox::isNull() const { return date() == nullSentinel(); }

void DateBox::setNull() { setDate(nullSentinel()); }

void DateBox::setValue(const QDate& d) {
  typed_.clear();
  if (!canShow(d)) setNull();
  else setDate(d);
}

QDate DateBox::value() const { return isNull() ? QDate() : date(); }

QString DateBox::valueText() const {
  const QDate d = date();
  return d == nullSentinel() ? QString() : slashDateText(d);
}

QDate DateBox::parseTyped(const QString& text) {
  static const QRegularExpression separated(QStringLiteral("^(\\d{4})/(\\d{1,2})/(\\d{1,2})$"));
  static const QRegularExpression packed(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
  const QString t = asTyped(text.trimmed());
  auto m = separated.match(t);
  if (!m.hasMatch()) m = packed.match(t);
  if (!m.hasMatch()) return {};
  const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  return canShow(d) ? d : QDate();
}

void DateBox::showTyped() {
  QLineEdit* edit = lineEdit();
  const QSignalBlocker block(edit);
  edit->setText(typed_);
  edit->setCursorPosition(int(typed_.size()));
}

void DateBox::dropTyping() {
  typed_.clear();
  // Shows the date the box holds again.
  const QDate held = date();
  const QSignalBlocker block(this);
  setDate(held == nullSentinel() ? held.addDays(1) : nullSentinel());
  setDate(held);
}

void DateBox::finishTyping() {
  if (!land()) refused_ = true;
}

// False when what was typed is no date: the clerk is told and the box keeps
// the date it had. The box may lose the focus to the message while it shows.
bool DateBox::land() {
  if (typed_.isEmpty()) return true;
  const QString text = typed_;
  const QDate d = parseTyped(text);
  dropTyping();
  if (d.isValid()) {
    setDate(d);
    return true;
  }
  msgBox(QString::fromUtf16(kNoSuchDate) + u'\n' + typedForMessage(text, kTypedRepeated), mb::Exclamation);
  return false;
}

// Characters typed, committed by the input method or pasted gather into a
// whole date, which lands once complete. A character that is no date's is
// kept as it came, so that landing refuses the text with the message.
void DateBox::gather(QStringView text) {
  if (text.isEmpty() || isReadOnly()) return;
  typed_ += asTyped(text);
  showTyped();
  const bool separated = typed_.contains(u'/');
  if ((separated && typed_.size() >= 10) || (!separated && typed_.size() >= 8)) land();
}

// Typing: digits and separators gather into a whole date; Backspace takes
// back the last one, Esc drops it all.
bool DateBox::typeKey(QKeyEvent* event) {
  const QString text = event->text();
  const QChar c = text.size() == 1 ? typedChar(text.at(0)) : QChar();
  if (!c.isNull()) {
    gather(QStringView(&c, 1));
    return true;
  }
  if (typed_.isEmpty()) return false;
  if (event->key() == Qt::Key_Backspace) {
    typed_.chop(1);
    if (typed_.isEmpty()) dropTyping();
    else showTyped();
    return true;
  }
  if (event->key() == Qt::Key_Escape) {
    dropTyping();
    return true;
  }
  // Any other key lands what was typed first.
  land();
  return false;
}

// Backspace with nothing typed takes back from the date shown, as it does
// from a typed one: what is left becomes typed text, which lands (or is
// refused) as typing does, and nothing left empties the box as Delete does.
// The spin box alone would show the cut text while it still held the whole
// date, which a save then stored.
void DateBox::takeBackShown() {
  if (isNull()) return;
  const QLineEdit* edit = lineEdit();
  QString text = edit->text();
  if (edit->hasSelectedText()) text.remove(edit->selectionStart(), int(edit->selectedText().size()));
  else if (edit->cursorPosition() > 0) text.remove(edit->cursorPosition() - 1, 1);
  else return;
  text = text.trimmed();
  if (text.isEmpty()) {
    setValue(QDate());
    return;
  }
  typed_ = asTyped(text);
  showTyped();
}

void DateBox::pasteDate(QClipboard::Mode mode) { gather(QGuiApplication::clipboard()->text(mode).trimmed()); }

void DateBox::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    pasteDate();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Delete) {
    setValue(QDate());
    event->accept();
    return;
  }
  if (typeKey(event)) {
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Backspace && !isReadOnly()) {
    takeBackShown();
    event->accept();
    return;
  }
  QDateEdit::keyPressEvent(event);
}

// An empty box steps to today, by the arrow keys, the wheel or the box's
// arrows alike (from the minimum that stands for "no date" it would step to
// a year 1901 nobody meant); what was typed lands first.
QAbstractSpinBox::StepEnabled DateBox::stepEnabled() const {
  if (isNull() && !isReadOnly()) return StepUpEnabled | StepDownEnabled;
  return QDateEdit::stepEnabled();
}

void DateBox::stepBy(int steps) {
  land();
  if (isNull()) setDate(platform::today());
  else QDateEdit::stepBy(steps);
}

// Tab and Shift+Tab leave the box for the next or the previous box, as they
// leave every other box (leaving lands what was typed); the date's year,
// month and day are stepped through with the arrow keys, not with Tab.
bool DateBox::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

// A date typed with the input method on arrives as one committed text. The
// spin box hands input-method events to its line edit itself, so they are
// taken here, before it does.
bool DateBox::event(QEvent* event) {
  if (event->type() != QEvent::InputMethod) return QDateEdit::event(event);
  auto* input = static_cast<QInputMethodEvent*>(event);
  if (input->commitString().isEmpty()) return QDateEdit::event(event);
  QInputMethodEvent rest(input->preeditString(), input->attributes());
  QDateEdit::event(&rest);
  gather(input->commitString());
  event->accept();
  return true;
}

// The box's menu, which the spin box builds on its line edit: its paste
// takes the clipboard as Ctrl+V does; its delete empties the box as the
// Delete key does, and its cut copies what is selected first (the line edit
// alone would show an empty box that still held its date, which a save then
// stored). The middle button pastes the primary selection the same way as
// Ctrl+V (the line edit would put it beside the shown date, where the box
// dropped it without a word).
bool DateBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched != lineEdit()) return QDateEdit::eventFilter(watched, event);
  if (event->type() == QEvent::ChildPolished) {
    if (auto* menu = qobject_cast<QMenu*>(static_cast<QChildEvent*>(event)->child())) {
      routeMenuEntry(*menu, "&Paste", this, [this] { pasteDate(); });
      routeMenuEntry(*menu, "Delete", this, [this] { setValue(QDate()); });
      routeMenuEntry(*menu, "Cu&t", this, [this] {
        lineEdit()->copy();
        setValue(QDate());
      });
    }
  } else if (event->type() == QEvent::MouseButtonRelease && pastesSelection(*static_cast<QMouseEvent*>(event))) {
    pasteDate(QClipboard::Selection);
    return true;
  }
  return QDateEdit::eventFilter(watched, event);
}

// Lands what was typed; only a leave rule's landing holds the key that left.
void DateBox::focusOutEvent(QFocusEvent* event) {
  land();
  QDateEdit::focusOutEvent(event);
}

}  // namespace platform::forms
