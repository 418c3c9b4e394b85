/*
 * Builds the windows of tools from a form and its control table. makeToolWindow freezes the form
 * at the size it has when called, so the form must be sized before it, and re-places the window
 * vertically at each activation. showToolWindow centres it across the screen, and frameToolWindow
 * attaches a Frame that the form owns. toolTitle and toolButton make table rows with fixed sizes.
 */
#include "common/toolwindow.h"

#include <QAbstractButton>

#include "common/frame.h"
#include "common/geometry.h"
#include "platform/clock.h"

namespace common {

void makeToolWindow(platform::forms::Form& form) {
  form.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                      Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  // Fixes the size the form has now; a later size change of the form is not taken up.
  form.setFixedSize(form.size());
  QObject::connect(&form, &platform::forms::Form::activated, &form,
                   [&form] { common::placeToolWindowTop(form); });
}

void showToolWindow(platform::forms::Form& form) {
  form.show();  // the window frame is known from here on
  // Centred horizontally only: on a 1920-wide screen a 640-wide frame goes to x 640, while y stays
  // for the activation rule to set.
  form.move((platform::screenSize().width() - form.frameGeometry().width()) / 2, form.y());
}

Frame* frameToolWindow(platform::forms::Form& form, const QString& programKey, FrameVariant variant,
                       std::function<bool(int keyCode)> ownKeys, const QString& helpButton,
                       const QString& endButton) {
  auto* frame = new Frame(form, programKey, std::move(variant));
  frame->setOwnKeys(std::move(ownKeys));
  frame->setHelpButton(form.control<QAbstractButton>(helpButton));
  auto* end = form.control<QAbstractButton>(endButton);
  frame->setCloseButton(end);
  // The end button is both the frame's close button and the form's cancel button, so Esc and a
  // click end the window alike.
  form.setCancelButton(end);
  return frame;
}

platform::forms::Control toolTitle(const QString& text) {
  platform::forms::Control title =
      platform::forms::control("Label1", platform::forms::Kind::Label, 240, 180, 5160, 360, text);
  title.fontSize = 12;
  title.bold = true;
  return title;
}

platform::forms::Control toolButton(const QString& name, const QString& caption, int left, int top, int width,
                                    int tabIndex, const QString& parent) {
  return platform::forms::control(name, platform::forms::Kind::CommandButton, left, top, width, 540, caption,
                                  parent, tabIndex);
}

}  // namespace common
