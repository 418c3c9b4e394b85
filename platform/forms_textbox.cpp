#include "platform/forms_textbox.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>

#include "platform/colours.h"
#include "platform/msgbox.h"

namespace platform::forms {
namespace {

// What a line edit makes of pasted text: the first line.
QString oneLine(const QString& text) {
  const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
  return end < 0 ? text : text.left(end);
}

}  // namespace

void routeMenuEntry(const QMenu& menu, const char* caption, QObject* receiver, const std::function<void()>& action) {
  const QString shown = QCoreApplication::translate("QLineEdit", caption);
  for (QAction* entry : menu.actions())
    if (entry->text().section(u'\t', 0, 0) == shown) {
      QObject::disconnect(entry, &QAction::triggered, nullptr, nullptr);
      QObject::connect(entry, &QAction::triggered, receiver, action);
      return;
    }
}

bool pastesSelection(const QMouseEvent& event) {
  return event.button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection();
}

TextBox* textBoxOf(QWidget* box) {
  if (auto* list = qobject_cast<QComboBox*>(box)) return qobject_cast<TextBox*>(list->lineEdit());
  return qobject_cast<TextBox*>(box);
}

TextBox::TextBox(const QString& text, QWidget* parent) : QLineEdit(text, parent) {}

qsizetype TextBox::lengthWith(const QString& text) const {
  if (!countedForm_) return this->text().size() - selectedText().size() + text.size();
  QString result = this->text();
  if (hasSelectedText())
    result.replace(selectionStart(), selectedText().size(), text);
  else
    result.insert(cursorPosition(), text);
  return countedForm_(result).size();
}

// A box without a typing limit still holds no more than a line edit takes,
// which would cut the rest off without a word.
int TextBox::limit() const { return limit_ > 0 ? limit_ : maxLength(); }

bool TextBox::fitsWith(const QString& text) const { return lengthWith(text) <= limit(); }

// The counts only: a refused paste may be of any length. A limit in bytes is
// told as the characters it holds (eight full-width characters are sixteen
// half-width ones' worth, not "16 characters").
void TextBox::refuse(const QString& text) const {
  const QString message =
      limitInBytes_ && limit_ > 0
          ? QStringLiteral("入力できるのは 全角 %1 文字・半角 %2 文字までです（この入力は半角 %3 文字分）。入力は取り消しました。")
                .arg(limit_ / 2)
                .arg(limit_)
                .arg(lengthWith(text))
          : QStringLiteral("入力できるのは %1 文字までです（この入力では %2 文字）。入力は取り消しました。")
                .arg(limit())
                .arg(lengthWith(text));
  msgBox(message, mb::Exclamation);
}

bool TextBox::insertChecked(const QString& text) {
  const QString line = oneLine(text);
  if (!fitsWith(line)) {
    refuse(line);
    return false;
  }
  insert(line);
  return true;
}

void TextBox::pasteChecked(QClipboard::Mode mode) {
  if (isReadOnly()) return;
  insertChecked(QGuiApplication::clipboard()->text(mode));
}

void TextBox::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    pasteChecked();
    event->accept();
    return;
  }
  // Typing stops at the limit, as in any box with a maximum length. A
  // character beyond the basic plane (𠮷 of 𠮷田, sent as one key by a VNC
  // viewer) comes as a surrogate pair: it fits whole or is not typed, never
  // its first half alone.
  const QString typed = event->text();
  const bool printable =
      !typed.isEmpty() && QChar::isPrint(typed.toUcs4().constFirst()) && !(event->modifiers() & Qt::ControlModifier);
  if (printable && !isReadOnly() && !fitsWith(typed)) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TextBox::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  routeMenuEntry(*menu, "&Paste", this, [this] { pasteChecked(); });
  menu->popup(event->globalPos());
}

// The middle button pastes the primary selection through the box's checks:
// where it was pressed, as the line edit does, or where Ctrl+V would paste,
// its press then moving neither the caret nor the selection.
void TextBox::mousePressEvent(QMouseEvent* event) {
  if (landing_ == Landing::AtCaret && pastesSelection(*event)) {
    event->accept();
    return;
  }
  QLineEdit::mousePressEvent(event);
}

void TextBox::mouseReleaseEvent(QMouseEvent* event) {
  if (!pastesSelection(*event)) {
    QLineEdit::mouseReleaseEvent(event);
    return;
  }
  if (landing_ == Landing::AtPointer) deselect();
  pasteChecked(QClipboard::Selection);
  event->accept();
}

void TextBox::takeAsCopy(QDropEvent* event) {
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

// The window's focus box: the box itself, or the editable list that holds
// the focus for its edit part.
bool TextBox::isFocusBox() const {
  const QWidget* holder = this;
  while (holder->focusProxy()) holder = holder->focusProxy();
  return window()->focusWidget() == holder;
}

bool TextBox::takesDrop(const QDropEvent* event) const {
  return !isReadOnly() && event->mimeData()->hasText() && (event->possibleActions() & Qt::CopyAction) &&
         isFocusBox();
}

// A drag entering the box is met as one moving over it (as the line edit
// meets it). The drag's source is told the text is copied, so that it keeps
// its own. The caret follows the drag only where the drop lands at the
// pointer.
void TextBox::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void TextBox::dragMoveEvent(QDragMoveEvent* event) {
  if (!takesDrop(event)) {
    event->ignore();
    return;
  }
  if (landing_ == Landing::AtPointer) QLineEdit::dragMoveEvent(event);
  takeAsCopy(event);
}

void TextBox::dropEvent(QDropEvent* event) {
  if (!takesDrop(event)) {
    event->ignore();
    return;
  }
  if (landing_ == Landing::AtPointer) {
    deselect();
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
  }
  if (!insertChecked(event->mimeData()->text())) {
    event->ignore();
    return;
  }
  takeAsCopy(event);
}

void TextBox::inputMethodEvent(QInputMethodEvent* event) {
  if (!event->commitString().isEmpty() && !fitsWith(event->commitString())) {
    const QString committed = event->commitString();
    QInputMethodEvent rest(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&rest);
    refuse(committed);
    return;
  }
  QLineEdit::inputMethodEvent(event);
}

void TextBox::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange) keepDisabledTextReadable();
}

// A disabled box's text stays readable (a pale grey of its own, darker or
// lighter where the screen's colour needs it), on the box and on the window.
// The edit part of a list shows its text as the list around it does.
void TextBox::keepDisabledTextReadable() {
  if (qobject_cast<const QComboBox*>(parentWidget())) return;
  QPalette p = palette();
  const QColor text = p.color(QPalette::Disabled, QPalette::Text);
  const QColor readable = readableTextOn(
      text, {p.color(QPalette::Disabled, QPalette::Base), p.color(QPalette::Disabled, QPalette::Window)});
  if (readable == text) return;
  p.setColor(QPalette::Disabled, QPalette::Text, readable);
  setPalette(p);
}

}  // namespace platform::forms
