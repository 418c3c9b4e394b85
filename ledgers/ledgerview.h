#pragma once
// How the ledger screens look: the title label that shows the mode by its
// colour, and the captions of the boxes.
#include <Qt>

#include <functional>
#include <optional>

class QLabel;
class QWidget;

namespace ledgers {

// Centred, single border, the design colour (the tool-tip background).
void styleTitle(QLabel* title);
// Centred, border, on the button-shadow colour.
void styleCaption(QLabel* caption);
// The title in the mode's colour; nothing gives the design colour.
void showTitleColour(QLabel* title, std::optional<long long> bgr);

// Runs `action` when the box is entered, with the reason the focus came;
// the window becoming active again, or a popup closing, is no entry.
void onEntry(QWidget* box, std::function<void(Qt::FocusReason)> action);
void onEntry(QWidget* box, std::function<void()> action);

}  // namespace ledgers
