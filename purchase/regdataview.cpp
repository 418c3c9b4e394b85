/*
 * Wires the certificate frame's widgets to a RegData model. bindRegData goes once over
 * regFieldSpecs to give each line edit, or a combo's line edit, its tip, alignment and a limit on
 * typed text, and for upper-case fields sends each edit through RegData::changed. It then fills
 * the fixed combos that are still empty, and for each entry control passes focus-in, Up / Down /
 * Enter and leaving on to the model. The lambdas capture `reg` by reference, so the model must
 * outlive the form's widgets.
 */
#include "purchase/regdataview.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>

#include "common/textentry.h"
#include "platform/forms.h"
#include "platform/forms_focus.h"
#include "platform/forms_pickwindow.h"
#include "purchase/regdata.h"

namespace purchase {
namespace {

// A limit on what is typed or pasted; text the program puts in stays whole.
class TypedLimit : public QValidator {
 public:
  TypedLimit(int max, QObject* parent) : QValidator(parent), max_(max) {}
  // No Intermediate state is returned: with max 3, "ABC" is Acceptable and "ABCD" Invalid, so
  // QLineEdit refuses the keystroke or paste as a whole; QLineEdit does not validate text put in
  // with setText.
  State validate(QString& input, int&) const override {
    return input.size() <= max_ ? Acceptable : Invalid;
  }

 private:
  int max_;
};

Qt::Alignment alignmentOf(RegAlign align) {
  switch (align) {
    case RegAlign::Centre: return Qt::AlignCenter;
    case RegAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

// A combo that is not editable has no line edit, so it gets no limit or alignment.
QLineEdit* editOf(QWidget* w) {
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit;
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->lineEdit();
  return nullptr;
}

const char* const kEntryControls[] = {
    "Text31", "Text32", "Text33", "Text34", "Text35", "Text5",  "Combo3", "Combo4", "Combo5", "Combo6",
    "DBCombo4", "Text6", "Text7",  "Text8",  "Text9",  "Text10", "Text11", "Text12", "Text13", "Text14",
    "Text15", "Text16", "Text17", "Text18", "Text19", "Combo9", "Text20", "Text21", "Text22", "Text23",
    "Text24", "Text25", "Text26", "Text27", "Text28", "Text29"};

}  // namespace

// clear() wipes an editable combo's text, so the typed text is read first and put back after the
// new items.
void showCarNames(platform::forms::Form& form, const QStringList& names) {
  auto* combo = form.control<QComboBox>(QStringLiteral("DBCombo4"));
  if (!combo) return;
  const QString typed = combo->currentText();
  combo->clear();
  combo->addItems(names);
  combo->setEditText(typed);
}

void bindRegData(platform::forms::Form& form, RegData& reg) {
  using platform::forms::onEvent;
  using platform::forms::onKey;
  for (const RegFieldSpec& spec : regFieldSpecs()) {
    QWidget* w = form.control(QString::fromLatin1(spec.control));
    if (!w) continue;
    if (*spec.tip) w->setToolTip(QString::fromUtf8(spec.tip));
    if (QLineEdit* edit = editOf(w)) {
      // Resets any limit the form set to QLineEdit's default, leaving TypedLimit as the only cut
      // and only on typing.
      edit->setMaxLength(32767);
      if (spec.maxLength > 0) edit->setValidator(new TypedLimit(spec.maxLength, edit));
      edit->setAlignment(alignmentOf(spec.align));
      if (spec.upperCase) {
        const QString name = QString::fromLatin1(spec.control);
        QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, name, &reg](const QString& text) {
          const QString upper = reg.changed(name, text);
          if (upper == text) return;
          // setText moves the caret to the end, so it is read before and restored after; an
          // unchanged text sets nothing.
          const int caret = edit->cursorPosition();
          edit->setText(upper);
          edit->setCursorPosition(caret);
        });
      }
    }
  }
  for (const char* name : {"Combo3", "Combo4", "Combo5", "Combo6", "Combo9"}) {
    auto* combo = form.control<QComboBox>(QString::fromLatin1(name));
    // Combos that already have items keep them; the edit text is kept because adding items to an
    // empty combo makes the first one current.
    if (!combo || combo->count() > 0) continue;
    const QString typed = combo->currentText();
    combo->addItems(regComboItems(QString::fromLatin1(name)));
    combo->setEditText(typed);
  }

  auto* leaves = new platform::forms::LeaveRules(&form);
  for (const char* c : kEntryControls) {
    const QString name = QString::fromLatin1(c);
    QWidget* w = form.control(name);
    if (!w) continue;
    onEvent(w, QEvent::FocusIn, [&reg, name, w] {
      const RegCaret caret = reg.gotFocus(name);
      common::SelSet(w, caret == RegCaret::SelectAll ? 0 : 1);
    });
    onKey(
        w,
        [&reg, name](int key) {
          switch (key) {
            // Up and Down return the model's answer, so an arrow the model does not use still
            // reaches the widget.
            case Qt::Key_Up: return reg.key(name, RegKey::Up);
            case Qt::Key_Down: return reg.key(name, RegKey::Down);
            case Qt::Key_Return:
            case Qt::Key_Enter: reg.key(name, RegKey::Enter); return true;  // Enter never reaches a box
            default: return false;
          }
        },
        [] {});
    // The leave rules are parented to the form and live as long as it.
    leaves->onLeave(w, [&reg, name] { reg.leave(name); });
  }
  if (QWidget* maker = form.control(QStringLiteral("Label80")))
    onEvent(maker, QEvent::MouseButtonRelease, [&reg] { reg.Label80_Click(); });
}

}  // namespace purchase
