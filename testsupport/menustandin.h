#pragma once
// A stand-in for the main menu: a minimised window listening on the menu
// channel, counting how often a screen asked it to show itself again.
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/menuwindow.h"

namespace testsupport {

class MenuStandIn {
 public:
  MenuStandIn() : channel_(&window_) {
    window_.showMinimized();
    listening_ = channel_.listen();
    QObject::connect(&channel_, &platform::MenuWindowChannel::showRequested, [this] { ++shown_; });
  }
  bool listening() const { return listening_; }
  int shown() const { return shown_; }
  bool minimised() const { return window_.isMinimized(); }

 private:
  QWidget window_;
  platform::MenuWindowChannel channel_;
  bool listening_ = false;
  int shown_ = 0;
};

}  // namespace testsupport
