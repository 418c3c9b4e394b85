#pragma once
// The fields of the purchase screen as the texts the user sees, by the
// controls' object names ("Text33", "Combo3", "DBCombo4", "Text4_1",
// "Label11"). A date picker reads and takes "yyyy/mm/dd", or an empty text
// for no date.
#include <QHash>
#include <QString>

namespace purchase {

class FieldTexts {
 public:
  virtual ~FieldTexts() = default;
  virtual QString text(const QString& control) const = 0;
  virtual void setText(const QString& control, const QString& value) = 0;
};

// Fields kept in memory (tests, and screens that bind their boxes to it).
class FieldMap : public FieldTexts {
 public:
  QString text(const QString& control) const override { return texts_.value(control); }
  void setText(const QString& control, const QString& value) override { texts_[control] = value; }

 private:
  QHash<QString, QString> texts_;
};

}  // namespace purchase
