#pragma once
// The control rows of a settings screen's design, built frame by frame: each
// entry control takes the next place in the tab order as it is added.
#include <QString>

#include <array>
#include <vector>

#include "platform/forms.h"

namespace settings {

class DesignRows {
 public:
  using Control = platform::forms::Control;

  Control& add(Control c);
  Control& frame(const QString& name, const QString& caption, int left, int top, int width, int height,
                 const QString& parent);
  Control& label(const QString& name, const QString& caption, int left, int top, int width, const QString& parent);
  Control& box(const QString& name, int left, int top, int width, const QString& parent, int height = 300);
  Control& check(const QString& name, const QString& caption, int left, int top, int width, const QString& parent);
  Control& option(const QString& name, const QString& caption, int left, int top, int width, const QString& parent);
  Control& button(const QString& name, const QString& caption, int left, int top, int width, const QString& parent);
  // The five frames of the tabs, on top of each other below the tab strip.
  void tabFrames(const std::array<QString, 5>& names, const std::array<QString, 5>& captions = {});
  std::vector<Control> take() { return std::move(rows_); }

 private:
  std::vector<Control> rows_;
  int tab_ = 0;
};

}  // namespace settings
