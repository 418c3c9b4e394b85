#include "platform/forms_textbox.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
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

void routeMenuPaste(const QMenu& menu, QObject* receiver, const std::function<void()>& paste) {
  const QString caption = QCoreApplication::translate("QLineEdit", "&Paste");
  for (QAction* entry : menu.actions())
    if (entry->text().section(u'\t', 0, 0) == caption) {
      QObject::disconnect(entry, &QAction::triggered, nullptr, nullptr);
      QObject::connect(entry, &QAction::triggered, receiver, paste);
      return;
    }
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

bool TextBox::fitsWith(const QString& text) const { return limit_ <= 0 || lengthWith(text) <= limit_; }

// The counts only: a refused paste may be of any length.
void TextBox::refuse(const QString& text) const {
  msgBox(QStringLiteral("入力できるのは %1 文字までです（この入力では %2 文字）。入力は取り消しました。")
             .arg(limit_)
             .arg(lengthWith(text)),
         mb::Exclamation);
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

void TextBox::pasteChecked() {
  if (isReadOnly()) return;
  insertChecked(QGuiApplication::clipboard()->text());
}

void TextBox::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    pasteChecked();
    event->accept();
    return;
  }
  // Typing stops at the limit, as in any box with a maximum length.
  const QString typed = event->text();
  const bool printable = !typed.isEmpty() && typed.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier);
  if (printable && !isReadOnly() && !fitsWith(typed)) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TextBox::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  routeMenuPaste(*menu, this, [this] { pasteChecked(); });
  menu->popup(event->globalPos());
}

void TextBox::dropEvent(QDropEvent* event) {
  if (event->source() != this && event->mimeData()->hasText() && !fitsWith(oneLine(event->mimeData()->text()))) {
    event->ignore();
    refuse(oneLine(event->mimeData()->text()));
    return;
  }
  QLineEdit::dropEvent(event);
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
void TextBox::keepDisabledTextReadable() {
  QPalette p = palette();
  const QColor text = p.color(QPalette::Disabled, QPalette::Text);
  const QColor readable = readableTextOn(
      text, {p.color(QPalette::Disabled, QPalette::Base), p.color(QPalette::Disabled, QPalette::Window)});
  if (readable == text) return;
  p.setColor(QPalette::Disabled, QPalette::Text, readable);
  setPalette(p);
}

}  // namespace platform::forms
