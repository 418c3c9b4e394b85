/*
 * Appends a settings screen's controls to a list in the order they are added. Each control that is
 * neither a label nor a frame takes the next tab index from a counter that starts at 0. The typed
 * helpers fix each kind's height: labels 255, check and option buttons 300, command buttons 360,
 * and text boxes 300 unless given another. Each helper returns the stored row so the caller can
 * set more fields.
 */
#include "settings/designrows.h"

namespace settings {

using platform::forms::control;
using platform::forms::Kind;

DesignRows::Control& DesignRows::add(Control c) {
  // Frames and labels keep the tab index that control() gave them. For example, adding a frame, a
  // box, a label and a box gives the two boxes 0 and 1.
  if (c.kind != Kind::Label && c.kind != Kind::Frame) c.tabIndex = tab_++;
  rows_.push_back(std::move(c));
  // The reference points into the vector, and the next push_back can move the storage, so the
  // reference must be used before another row is added.
  return rows_.back();
}

DesignRows::Control& DesignRows::frame(const QString& name, const QString& caption, int left, int top, int width,
                                       int height, const QString& parent) {
  return add(control(name, Kind::Frame, left, top, width, height, caption, parent));
}

DesignRows::Control& DesignRows::label(const QString& name, const QString& caption, int left, int top, int width,
                                       const QString& parent) {
  return add(control(name, Kind::Label, left, top, width, 255, caption, parent));
}

DesignRows::Control& DesignRows::box(const QString& name, int left, int top, int width, const QString& parent,
                                     int height) {
  return add(control(name, Kind::TextBox, left, top, width, height, QString(), parent));
}

DesignRows::Control& DesignRows::check(const QString& name, const QString& caption, int left, int top, int width,
                                       const QString& parent) {
  return add(control(name, Kind::CheckBox, left, top, width, 300, caption, parent));
}

DesignRows::Control& DesignRows::option(const QString& name, const QString& caption, int left, int top, int width,
                                        const QString& parent) {
  return add(control(name, Kind::OptionButton, left, top, width, 300, caption, parent));
}

DesignRows::Control& DesignRows::button(const QString& name, const QString& caption, int left, int top, int width,
                                        const QString& parent) {
  return add(control(name, Kind::CommandButton, left, top, width, 360, caption, parent));
}

void DesignRows::tabFrames(const std::array<QString, 5>& names, const std::array<QString, 5>& captions) {
  // All five frames take the same place and size, 360, 1470, 7700 × 4300, with no parent; when no
  // captions are given, each caption is an empty string.
  for (size_t i = 0; i < names.size(); ++i) frame(names[i], captions[i], 360, 1470, 7700, 4300, QString());
}

}  // namespace settings
