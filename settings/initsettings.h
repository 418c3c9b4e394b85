#pragma once
// `initsettings` "初期設定": the login password, the company data the
// documents and the menu show, the picture options, the compaction and
// backup counts and the link to the sister product; the program, data and
// backup folders and today's tax rate are shown only.
#include <memory>

#include "settings/initpassword.h"
#include "settings/settingsmodel.h"
#include "settings/settingswindow.h"

namespace settings {

// The screen's design: its control table and window parts.
platform::forms::FormSpec initSettingsSpec();
WindowDesign initSettingsWindowDesign();

// The key table with the password checks and the history row. `password`
// is the box's state, which the window feeds and the model reads.
std::unique_ptr<SettingsModel> initSettingsModel(std::shared_ptr<PasswordEntry> password);

class InitSettingsWindow : public SettingsWindow {
  Q_OBJECT
 public:
  static std::unique_ptr<InitSettingsWindow> create();

  // Combo1_Click: the user's pick of a link entry.
  void Combo1_Click();
  // A double-click on a path's frame: its whole text in a box.
  void showPathOf(const QString& frame);

 protected:
  void refreshed() override;

 private:
  InitSettingsWindow(std::unique_ptr<platform::forms::Form> form, std::shared_ptr<PasswordEntry> password);
  std::shared_ptr<PasswordEntry> password_;
};

int initSettingsMain(int argc, char** argv);

}  // namespace settings
