#pragma once
// The window of a tool (care, services): a fixed size with the minimise and close
// boxes, centred across the screen when shown, and placed vertically by
// the tools' rule at every activation.
#include <QString>

#include <functional>

#include "common/frame_variant.h"
#include "platform/forms.h"

namespace common {

class Frame;

// Sets the window's kind and size, and its place at every activation.
void makeToolWindow(platform::forms::Form& form);
// Shows the window centred across the screen.
void showToolWindow(platform::forms::Form& form);

// The screen frame of a tool window (owned by the form): the keys it leaves to
// the window, the help button, and the end button that unloads the window and
// that Esc presses.
Frame* frameToolWindow(platform::forms::Form& form, const QString& programKey, FrameVariant variant,
                       std::function<bool(int keyCode)> ownKeys, const QString& helpButton,
                       const QString& endButton);

// Rows of a tool window's control table: the bold title across the top, and
// a command button (540 twips high).
platform::forms::Control toolTitle(const QString& text);
platform::forms::Control toolButton(const QString& name, const QString& caption, int left, int top, int width,
                                    int tabIndex, const QString& parent = QString());

}  // namespace common
