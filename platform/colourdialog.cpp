/*
 * Asks the desktop colour dialog for a colour, parented on ModalOwner's window; the invalid colour
 * a cancel returns becomes nothing.
 */
#include "platform/colourdialog.h"

#include <QColorDialog>

#include "platform/modal.h"

namespace platform {

std::optional<QColor> chooseColour(const QColor& start, const QString& title) {
  const ModalOwner owner;
  const QColor chosen = QColorDialog::getColor(start, owner.window(), title);
  if (!chosen.isValid()) return std::nullopt;
  return chosen;
}

}  // namespace platform
