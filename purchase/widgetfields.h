#pragma once
// The purchase screen's boxes as field texts: text boxes and combos by their
// text, date boxes as "yyyy/mm/dd" (empty: no date), labels by caption.
#include "purchase/regfields.h"

namespace platform::forms {
class Form;
}

namespace purchase {

class WidgetFields : public FieldTexts {
 public:
  explicit WidgetFields(platform::forms::Form& form) : form_(form) {}
  QString text(const QString& control) const override;
  void setText(const QString& control, const QString& value) override;

 private:
  platform::forms::Form& form_;
};

}  // namespace purchase
