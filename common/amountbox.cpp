/*
 * Implements the rules that amount boxes share. A box's text is read with parseNumber or N_chk and
 * checked against ±kAmountLimit. A refused leave shows a message and puts the text from entry
 * back, and the stored value is a whole number. AmountHandlers, installed by bindAmountBox as an
 * event filter owned by the box, remembers the text on focus-in and shows it as plain digits. On
 * focus-out it either refuses an amount beyond the range and sends the focus back, or shows the
 * number in the screen's pattern.
 */
#include "common/amountbox.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRegularExpression>

#include "common/format.h"
#include "common/textentry.h"
#include "common/values.h"
#include "platform/forms_textbox.h"
#include "platform/msgbox.h"

namespace common {

// N_chk's reading is shown, so a text that is no number shows "0".
QString amountOnEntry(const QString& text) { return formatNumber(N_chk(text), fmt::Plain); }

QString amountOnLeave(const QString& text, QStringView pattern) {
  const auto number = parseNumber(text);
  // A text parseNumber cannot read, or one of blanks only, comes back exactly as typed.
  if (!number || text.trimmed().isEmpty()) return text;
  return formatNumber(*number, pattern);
}

bool amountInRange(const Number& amount) { return amount <= kAmountLimit && amount >= -kAmountLimit; }

bool amountInRange(const QString& text) {
  // No text is no amount (N_chk reads 0): every new slip checks its empty fees.
  if (text.isEmpty()) return true;
  if (const auto number = parseNumber(text)) return amountInRange(*number);
  // Digits too many to read are no 0, as N_chk would take them.
  static const QRegularExpression tooManyDigits(QStringLiteral("[0-9]{21,}"));
  return !amountCountedForm(text).contains(tooManyDigits);
}

// A stored double too large to read exactly is beyond the range: N_chk
// would read it as 0.
bool amountInRange(const QVariant& stored) {
  const int type = stored.typeId();
  // A non-null double or float counts as out of range when Number::fromDouble gives no exact
  // value.
  if (!stored.isNull() && (type == QMetaType::Double || type == QMetaType::Float)) {
    const std::optional<Number> exact = Number::fromDouble(stored.toDouble());
    return exact && amountInRange(*exact);
  }
  if (type == QMetaType::QString) return amountInRange(stored.toString());
  // Any other type, such as null or an integer, is checked as N_chk reads it.
  return amountInRange(N_chk(stored));
}

bool checkAmountRange(const QString& text) {
  if (amountInRange(text)) return true;
  platform::msgBox(QString::fromUtf16(kAmountRangeMessage));
  return false;
}

namespace {

// The same amount, however written ("10000000000" for "10,000,000,000"):
// putting the held one back would change nothing.
bool sameAmount(const QString& text, const QString& heldText) {
  // Identical texts match even when neither parses as a number.
  if (text == heldText) return true;
  const auto now = parseNumber(text);
  const auto before = parseNumber(heldText);
  return now && before && *now == *before;
}

}  // namespace

bool beyondRangeUnlessHeld(const QString& text, const QString& heldText) {
  // The held amount is let through even when it lies beyond the range.
  return !sameAmount(text, heldText) && !amountInRange(text);
}

bool refuseBeyondRange(QString& text, const QString& entryText) {
  if (!beyondRangeUnlessHeld(text, entryText)) return false;
  platform::msgBox(QString::fromUtf16(kAmountRangeMessage));
  text = entryText;
  return true;
}

bool checkAmountToStore(const QString& text) {
  // A blank text is not notAnAmount, and the range check then takes it as in range.
  if (notAnAmount(text)) {
    platform::msgBox(QString::fromUtf16(kNotANumberMessage));
    return false;
  }
  return checkAmountRange(text);
}

bool checkPlanRate(const QString& text) {
  if (!checkAmountToStore(text)) return false;
  // A sign of zero or more is taken, so 0 and a blank pass.
  if (N_chk(text).sign() >= 0) return true;
  platform::msgBox(QString::fromUtf16(kPlanRateMessage));
  return false;
}

bool refusePlanRate(QString& text, const QString& entryText) {
  // The checks run in order: no number, then beyond the range, then negative. Each refusal puts
  // `entryText` back.
  if (refuseNoNumber(text, entryText) || refuseBeyondRange(text, entryText)) return true;
  // An unchanged rate is not refused, even when it is negative.
  if (sameAmount(text, entryText) || N_chk(text).sign() >= 0) return false;
  platform::msgBox(QString::fromUtf16(kPlanRateMessage));
  text = entryText;
  return true;
}

bool notAnAmount(const QString& text) { return !text.trimmed().isEmpty() && !parseNumber(text); }

bool refuseNoNumber(QString& text, const QString& entryText) {
  if (text == entryText || !notAnAmount(text)) return false;
  platform::msgBox(QString::fromUtf16(kNotANumberMessage));
  text = entryText;
  return true;
}

QVariant amountToStore(const QString& text) {
  // For example 1.5 becomes 2 and -1.5 becomes -2. A whole too large for a 64-bit integer is
  // stored as 0.
  const auto whole = N_chk(text).roundedHalfAway().wholeToInt64();
  return QVariant(qint64(whole.value_or(0)));
}

namespace {

QString boxText(QWidget* box) {
  if (auto* combo = qobject_cast<QComboBox*>(box)) return combo->currentText();
  if (auto* edit = qobject_cast<QLineEdit*>(box)) return edit->text();
  // Only combo boxes and line edits are read; any other widget reads empty, and setBoxText leaves
  // it unchanged.
  return QString();
}

void setBoxText(QWidget* box, const QString& text) {
  if (auto* combo = qobject_cast<QComboBox*>(box)) combo->setEditText(text);
  else if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->setText(text);
}

// Entry and leave of the box; the focus going to another window, or to the
// box's own drop-down list, is neither.
class AmountHandlers : public QObject {
 public:
  // The handlers have the box as their parent, so they are deleted with it.
  AmountHandlers(QWidget* box, QStringView pattern) : QObject(box), box_(box), pattern_(pattern.toString()) {
    box->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut) return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Focus changes from window activation or from the box's own popup are ignored, so returning
    // to the window or opening the list neither re-enters nor leaves the box.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
    if (event->type() == QEvent::FocusIn) {
      // The text is kept before it is reformatted, because the leave compares against it and
      // restores it.
      entryText_ = boxText(box_);
      setBoxText(box_, amountOnEntry(entryText_));
      // Selected whole also when a click brought the focus: the click's own
      // caret placement comes after this.
      SelSetOnEntry(box_, 0, reason);
    } else if (QString text = boxText(box_); refuseBeyondRange(text, entryText_)) {
      setBoxText(box_, text);
      // On a refusal the box shows its entry text again and gets the focus back.
      focusBackAfterRefusal(box_);
    } else {
      setBoxText(box_, amountOnLeave(text, pattern_));
    }
    // The event always continues to the box itself.
    return false;
  }

 private:
  QWidget* box_;
  QString pattern_;
  QString entryText_;
};

}  // namespace

QString amountCountedForm(const QString& text) {
  // NFKC turns full-width digits, signs and commas into half-width ones, so that removing ',' also
  // removes full-width commas.
  QString out = text.normalized(QString::NormalizationForm_KC);
  out.remove(QChar(u','));
  return out;
}

void countAsAmount(QWidget* box) {
  auto* textBox = platform::forms::textBoxOf(box);
  if (!textBox) return;
  textBox->setCountedForm(amountCountedForm);
  textBox->setLanding(platform::forms::TextBox::Landing::AtCaret);
}

void bindAmountBox(QWidget* box, QStringView pattern, int characters) {
  new AmountHandlers(box, pattern);
  countAsAmount(box);
  // The typing limit is set only when `characters` is positive; 0 keeps the box's own limit.
  if (auto* textBox = platform::forms::textBoxOf(box); textBox && characters > 0) textBox->setTypingLimit(characters);
}

}  // namespace common
