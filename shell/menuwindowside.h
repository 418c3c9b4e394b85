#pragma once
// What the menu's rules ask of the menu window. The window implements it;
// tests record the calls.
#include <functional>

namespace shell {

class MenuWindowSide {
 public:
  virtual ~MenuWindowSide() = default;
  // The menu window is minimised while a screen it started runs.
  virtual void minimise() = 0;
  // Unloads the menu window; with no other window left the program ends.
  virtual void closeMenu() = 0;
  // Ends the program at once: nothing more runs.
  virtual void endProgram() = 0;
  // Stores the window's width, height and top.
  virtual void saveGeometry() = 0;
  // The hourglass over the window, on and off.
  virtual void setBusy(bool busy) = 0;
  // The progress window of the compaction, shown before and closed after.
  virtual void showCompactionProgress() = 0;
  virtual void closeCompactionProgress() = 0;
  // Runs the compaction while the progress window shows: the windows keep
  // painting and take no input until it is done. What it throws is thrown
  // here.
  virtual void whileProgressShows(const std::function<void()>& compaction) = 0;
};

}  // namespace shell
