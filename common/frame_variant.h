#pragma once
// How a screen takes the frame: which start checks it makes, how it opens
// and closes its databases, what its unload and end button do, and whether
// it keeps its geometry. Each screen picks a preset and fills its hooks.
#include <QString>

#include <functional>

namespace common {

struct DatabaseSteps;

enum class StartChecks {
  All,                 // single instance, started from the menu, version
  InstanceAndVersion,  // tools the menu starts with the handshake idle
  AllButVersion,
  None,
};

enum class UnloadStep {
  BackToMenu,  // Rreturn := "Menu" and the menu window shown again
  Nothing,     // pick-up and tool windows
};

struct FrameVariant {
  StartChecks checks = StartChecks::All;
  // The single-instance text when the screen has its own; empty: the usual.
  QString instanceText;
  // Opens the screen's databases (environment, main, link, schedule). False
  // when an open failed: it has shown its message and the program ends.
  std::function<bool()> openDatabases;
  // Closes the main database before the menu is shown again.
  std::function<void()> closeDatabases;
  UnloadStep unload = UnloadStep::BackToMenu;
  // False after a hand-over to another program: the menu is not shown.
  std::function<bool()> menuOnUnload;
  // The end button's own work before the form unloads (the slip screens
  // empty their work tables).
  std::function<void()> beforeEnd;
  bool geometry = true;        // proportional resize and geometry memory
  bool refuseCloseBox = true;
  bool helpKey = true;         // HelpSet at start, the help key in the preview
};

// Presets.
FrameVariant menuScreenVariant();   // screens the menu starts through the handshake
FrameVariant purchaseVariant();     // the same without the version check
FrameVariant toolVariant();         // backup, data maintenance, version check, version box
FrameVariant setupVariant();        // setup: no checks in the form load, no geometry
FrameVariant pickUpVariant();       // pick-up windows: nothing on unload, no checks

// A screen the menu starts that opens the databases of `steps` at its start
// and closes them before the menu shows again.
FrameVariant menuScreenOpening(const DatabaseSteps& steps);

}  // namespace common
