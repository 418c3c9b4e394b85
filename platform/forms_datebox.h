#pragma once
// A date box that can hold "no date": it then shows nothing and date()
// is invalid. Delete (the key or the box's menu) empties it, as Backspace does
// with the whole date selected; Backspace on part of the date shown leaves the
// rest as typed text, which lands as below. The arrow keys,
// the wheel and the box's arrows step an empty box from today.
//
// Digits typed into the box make a whole date, whatever section the caret is
// in: "2019/02/28", "2019/2/8" or "20190228"; a date committed by the input
// method or pasted (keys, the box's menu or the middle button) is taken the
// same way. The date lands when it is complete (ten characters with
// separators, eight digits without) or when the box is left; a date that
// does not exist (2019/02/30) is refused with a message and the box keeps
// the date it had.
#include <QClipboard>
#include <QDateEdit>

#include <utility>

namespace platform::forms {

class DateBox : public QDateEdit {
  Q_OBJECT
 public:
  explicit DateBox(QWidget* parent = nullptr);

  bool isNull() const;
  void setNull();
  // An invalid date empties the box.
  void setValue(const QDate& date);
  // The date, or an invalid QDate when the box is empty.
  QDate value() const;
  // "yyyy/MM/dd", or empty when the box is empty.
  QString valueText() const;

  // What has been typed and not yet landed ("" when nothing).
  QString typedText() const { return typed_; }
  // Lands what has been typed (or refuses it); the box's leave rules call
  // it before they read the date.
  void finishTyping();
  // Whether the box refused what was typed as it was being left, since the
  // last time this was asked: the key or press that left it then waits.
  bool takeRefusal() { return std::exchange(refused_, false); }

  // The date a typed text stands for: "yyyy/m/d" with '/', '-' or '.' as
  // separators (also in the forms the input method writes them), or
  // "yyyymmdd"; an invalid QDate when it is no date.
  static QDate parseTyped(const QString& text);
  // Whether the box can show `day`: the box's first day stands for "no
  // date", so it shows the days after it up to 9999/12/31.
  static bool canShow(const QDate& day);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  StepEnabled stepEnabled() const override;
  void stepBy(int steps) override;

 private:
  static QDate nullSentinel();
  void gather(QStringView text);
  void pasteDate(QClipboard::Mode mode = QClipboard::Clipboard);
  bool typeKey(QKeyEvent* event);
  void takeBackShown();
  bool land();
  void showTyped();
  void dropTyping();

  QString typed_;
  bool refused_ = false;
};

}  // namespace platform::forms
