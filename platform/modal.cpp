#include "platform/modal.h"

#include <QApplication>

namespace platform {

void giveActivationBack(QWidget* owner) {
  if (!owner || !owner->isVisible() || owner->isActiveWindow()) return;
  owner->activateWindow();
  if (!owner->isActiveWindow()) QApplication::setActiveWindow(owner);
}

ModalOwner::ModalOwner() : owner_(QApplication::activeWindow()) {}

ModalOwner::~ModalOwner() { giveActivationBack(owner_); }

}  // namespace platform
