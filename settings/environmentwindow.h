#pragma once
// The environment settings window that `envsettings1` and `envsettings2`
// share: caption "環境設定", 8600 × 6600 twips, the framed title, the four
// buttons in a row at the top right, and the tab strip whose five frames lie
// on top of each other at 360, 1470, one shown at a time (the one of the tab
// selected when the mouse is released over the tabs). The tabs take no
// focus; a box left focused on a page the clerk turns away gives it to the
// first stop of the page shown. A page brought forward for a refused save's
// box moves no focus: the box takes it next. A screen is its design (the
// frames and their controls) and its model.
#include <QString>

#include <array>
#include <memory>
#include <vector>

#include "platform/forms.h"
#include "settings/settingswindow.h"

class QTabBar;

namespace settings {

struct EnvironmentDesign {
  WindowDesign window;
  QString title;       // the title label's text
  int buttonTop = 120;  // twips
  std::array<QString, 5> tabCaptions;
  std::array<QString, 5> tabFrames;  // the frame of each tab, among `controls`
  std::vector<platform::forms::Control> controls;  // the tab frames and what stands on them
};

class EnvironmentWindow : public SettingsWindow {
  Q_OBJECT
 public:
  static std::unique_ptr<EnvironmentWindow> create(EnvironmentDesign design, std::unique_ptr<SettingsModel> model);
  static platform::forms::FormSpec spec(const EnvironmentDesign& design);

  // The selected tab, 1 to 5.
  int selectedTab() const;
  // Selects a tab and shows its frame (what a click on it does).
  void selectTab(int tab);
  // TabStrip1_MouseUp: every frame hidden, then the selected tab's shown,
  // the focus kept in sight.
  void showSelectedFrame();

 protected:
  void firstShown() override;
  void bringForward(const QString& box) override;

 private:
  // Selects a tab and shows its frame; the focus stays where it is.
  QWidget* bringTabForward(int tab);
  // Every frame hidden, then the selected tab's shown: that frame, null when
  // the tab has none.
  QWidget* showFrame();
  void keepFocusInSight(const QWidget* page);
  // The tab whose frame holds `w` (or is it), 0 when none does.
  int tabOf(const QWidget* w);
  EnvironmentWindow(std::unique_ptr<platform::forms::Form> form, std::unique_ptr<SettingsModel> model,
                    EnvironmentDesign design);
  std::array<QString, 5> frames_;
  QTabBar* tabs_ = nullptr;
};

// The program of an environment screen.
int environmentMain(int argc, char** argv, EnvironmentDesign design, std::unique_ptr<SettingsModel> model);

}  // namespace settings
