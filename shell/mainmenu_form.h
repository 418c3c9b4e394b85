#pragma once
// The menu window "ドルカ53": three frames of program buttons, the end
// button, the labels along the top, the status bar and the menu bar. A thin
// view over MainMenuModel, the tool items and the exit.
#include <QObject>

#include <map>
#include <memory>

#include "shell/mainmenu_model.h"
#include "shell/menuexit.h"
#include "shell/menutools.h"

class QMenuBar;
class QPushButton;
class QStatusBar;

namespace platform {
class MenuWindowChannel;
namespace forms {
class Form;
}
}  // namespace platform

namespace common {
class Frame;
}

namespace shell {

class CompactionProgress;

class MainMenuForm : public QObject, public MenuWindowSide {
  Q_OBJECT
 public:
  explicit MainMenuForm(Compaction compaction = databaseCompaction());
  ~MainMenuForm() override;

  // The load: start checks, buttons, labels, geometry and the menu channel.
  // False when the program has been ended by a start check.
  bool load();
  // Shows the window centred on the screen.
  void show();

  platform::forms::Form& form() const { return *form_; }
  MainMenuModel& model() { return model_; }
  QPushButton* button(const QString& name) const;
  QMenuBar* menuBar() const { return menuBar_; }
  // Clicks the end button (終了_Click).
  void exitMenu();

  // MenuWindowSide
  void minimise() override;
  void closeMenu() override;
  void endProgram() override;
  void saveGeometry() override;
  void setBusy(bool busy) override;
  void showCompactionProgress() override;
  void closeCompactionProgress() override;
  void whileProgressShows(const std::function<void()>& compaction) override;

 private:
  void buildMenuBar();
  void placeBars();
  void applyFaces();
  void onActivated();

  std::unique_ptr<platform::forms::Form> form_;
  common::Frame* frame_ = nullptr;
  MainMenuModel model_;
  Compaction compaction_;
  QMenuBar* menuBar_ = nullptr;
  QStatusBar* statusBar_ = nullptr;
  platform::MenuWindowChannel* channel_ = nullptr;
  std::unique_ptr<CompactionProgress> progress_;
  bool busy_ = false;
};

// The program mainmenu.
int runMainMenu(int argc, char** argv);

}  // namespace shell
