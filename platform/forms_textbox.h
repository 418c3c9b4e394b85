#pragma once
// The text box of the form builder. Its maximum length limits what is typed,
// as the tables mean it, never what the program shows: an amount typed as
// "-999999999" is shown as "-999,999,999" whole. A paste (Ctrl+V, Shift+Insert,
// the box's menu, or the middle button's primary selection), a drop or an
// input-method commit that would go beyond the limit is refused whole with a
// message, instead of being cut to what fits without a word.
//
// Text is dropped only into the box the clerk is in (the window's focus box):
// there its entry and leave rules run around what was dropped. A drop onto any
// other box is not taken, and the text dropped is copied, never taken from
// where it came (a drag that can only move its text is not taken).
//
// The edit part of an editable list is such a box too: the list holds the
// focus for it, and it takes what it is given as a text box does.
#include <QClipboard>
#include <QLineEdit>

#include <functional>

class QMenu;
class QMouseEvent;

namespace platform::forms {

class TextBox;

// Makes an entry of a line edit's standard menu call `action` (for
// `receiver`'s life) instead of what the line edit does: the entry of
// `caption`, the line edit's own caption ("&Paste", "Cu&t", "Delete"), found
// as the menu shows it in its language (Qt names none of the entries); a
// menu without it is left as it is.
void routeMenuEntry(const QMenu& menu, const char* caption, QObject* receiver, const std::function<void()>& action);

// Whether the release of `event` is the middle button's paste of the primary
// selection (on a window system that has one), which a box takes through its
// own checks instead of the line edit's insertion.
bool pastesSelection(const QMouseEvent& event);

// The text box a box of the form builder types into: the box itself, or the
// edit part of an editable list; nullptr for any other widget.
TextBox* textBoxOf(QWidget* box);

class TextBox : public QLineEdit {
  Q_OBJECT
 public:
  explicit TextBox(const QString& text, QWidget* parent = nullptr);

  // Characters the user may type; 0: no limit.
  int typingLimit() const { return limit_; }
  void setTypingLimit(int characters) { limit_ = characters; }
  // How the limit counts a text: by default its characters; an amount box
  // counts the number it reads (see common::countAsAmount).
  void setCountedForm(std::function<QString(const QString&)> form) { countedForm_ = std::move(form); }
  // The limit counts Shift-JIS bytes (a full-width character takes two): the
  // refusal then tells the limit in full-width and half-width characters.
  void setLimitInBytes(bool bytes) { limitInBytes_ = bytes; }

  // Where the middle button's paste and a drop put their text: where the
  // pointer is, as in any line edit; or where Ctrl+V puts a paste, over the
  // selection or at the caret, the pointer placing nothing (an amount box,
  // whose entry selects its figure whole so that what comes replaces it).
  enum class Landing { AtPointer, AtCaret };
  void setLanding(Landing landing) { landing_ = landing; }
  Landing landing() const { return landing_; }

  // Inserts `text` at the caret (over the selection) when the result keeps
  // within the typing limit; otherwise says so and changes nothing.
  bool insertChecked(const QString& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  qsizetype lengthWith(const QString& text) const;
  int limit() const;
  bool fitsWith(const QString& text) const;
  void refuse(const QString& text) const;
  void pasteChecked(QClipboard::Mode mode = QClipboard::Clipboard);
  bool isFocusBox() const;
  bool takesDrop(const QDropEvent* event) const;
  static void takeAsCopy(QDropEvent* event);
  void keepDisabledTextReadable();

  int limit_ = 0;
  std::function<QString(const QString&)> countedForm_;
  bool limitInBytes_ = false;
  Landing landing_ = Landing::AtPointer;
};

}  // namespace platform::forms
