#include "platform/modal.h"

#include <QApplication>

#include "platform/db.h"

namespace platform {

void giveActivationBack(QWidget* owner) {
  if (!owner || !owner->isVisible() || owner->isActiveWindow()) return;
  owner->activateWindow();
  if (!owner->isActiveWindow()) QApplication::setActiveWindow(owner);
}

// No write is held open while the user decides.
ModalOwner::ModalOwner() : owner_(QApplication::activeWindow()) { settleWriteGroups(); }

ModalOwner::~ModalOwner() { giveActivationBack(owner_); }

}  // namespace platform
