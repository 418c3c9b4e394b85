#pragma once
// A date box that can hold "no date": it then shows nothing and date()
// is invalid. Typing into an empty box starts from today; Delete empties it.
#include <QDateEdit>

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

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  static QDate nullSentinel();
};

}  // namespace platform::forms
