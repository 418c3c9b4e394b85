#pragma once
// The text box of the form builder. Its maximum length limits what is typed,
// as the tables mean it, never what the program shows: an amount typed as
// "-999999999" is shown as "-999,999,999" whole. A paste, a drop or an
// input-method commit that would go beyond the limit is refused whole with a
// message, instead of being cut to what fits without a word.
#include <QLineEdit>

#include <functional>

class QMenu;

namespace platform::forms {

// Makes the paste entry of a line edit's standard menu call `paste` (for
// `receiver`'s life) instead of the line edit's own paste. The entry is found
// by its caption in the language the menu is shown in (Qt names none of the
// entries); a menu without one is left as it is.
void routeMenuPaste(const QMenu& menu, QObject* receiver, const std::function<void()>& paste);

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

  // Inserts `text` at the caret (over the selection) when the result keeps
  // within the typing limit; otherwise says so and changes nothing.
  bool insertChecked(const QString& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  qsizetype lengthWith(const QString& text) const;
  bool fitsWith(const QString& text) const;
  void refuse(const QString& text) const;
  void pasteChecked();
  void keepDisabledTextReadable();

  int limit_ = 0;
  std::function<QString(const QString&)> countedForm_;
};

}  // namespace platform::forms
