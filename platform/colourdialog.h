#pragma once
// The colour dialog of the desktop, modal over the active window, opened
// from a starting colour.
#include <QColor>
#include <QString>

#include <optional>

namespace platform {

// The colour chosen with OK; nothing when the dialog is cancelled (its
// button, Esc or the close box). An empty `title` leaves the dialog's own.
std::optional<QColor> chooseColour(const QColor& start, const QString& title = QString());

}  // namespace platform
