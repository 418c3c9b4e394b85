#pragma once
// The window of a settings screen, bound to its SettingsModel and run by the
// screen frame: the buttons "ヘルプ" (web help), "PrintB" (the window as
// shown, F4), "WriB" (the save, F12) and "EndB" (Esc: geometry stored, back
// to the menu); the close box refused. The keys load once, when the window
// first shows; a message box, a dialog or a later activation loads nothing
// again. The boxes take the alignment, input method and length of their key
// table rows. Controls the design hides stay out of the layout snapshot and
// keep their design place; the model says when they show.
#include <QColor>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "common/boxbinding.h"
#include "platform/forms.h"
#include "settings/settingsmodel.h"

namespace common {
class Frame;
}

namespace settings {

// The parts of a settings window's design besides its control table.
struct WindowDesign {
  QString programKey;
  QStringList designHidden;    // controls the design hides
  QStringList designDisabled;  // controls that show but take no input
  std::vector<std::pair<QString, QString>> toolTips;  // control, its tool tip
  // "色取得" buttons and the colour box each fills.
  std::vector<std::pair<QString, QString>> colourButtons;
};

// The window's four buttons in a row from (`firstLeft`, `top`), twips:
// "ヘルプ F1", "印刷 F4", "保存 F12", "終了 ESC" (ヘルプ, PrintB, WriB, EndB).
std::vector<platform::forms::Control> settingsButtons(int firstLeft, int top);
// The width of that row.
int settingsButtonsWidth();
// The screen's title label (`Label1`) at (`left`, `top`), twips: in large
// Mincho on the information colour; the window boxes it and centres it.
platform::forms::Control settingsTitle(const QString& text, int left, int top);

class SettingsWindow : public common::BoxBinding {
  Q_OBJECT
 public:
  ~SettingsWindow() override;

  platform::forms::Form& form() { return *form_; }
  SettingsModel& model() { return *model_; }
  common::Frame& frame() { return *frame_; }

  // Form_Load. False when the program has ended.
  bool load();
  void show();

  void PrintB_Click();
  void WriB_Click();
  // A "色取得" button: the colour dialog from its own last colour; OK writes
  // the decimal colour number into the box, cancel leaves it.
  void pickColour(const QString& button);

  // Where the window is printed (the default printer; a PDF in tests).
  void setPrinter(std::function<void(QWidget&)> print) { print_ = std::move(print); }
  // The colour dialog (tests answer it): the chosen colour, nothing on cancel.
  using ColourDialog = std::function<std::optional<QColor>(const QColor& start)>;
  void setColourDialog(ColourDialog dialog) { colourDialog_ = std::move(dialog); }

 protected:
  SettingsWindow(std::unique_ptr<platform::forms::Form> form, std::unique_ptr<SettingsModel> model,
                 WindowDesign design);

  // After the keys have loaded at the first showing.
  virtual void firstShown() {}
  // A refused save's box: bring what holds it forward before it takes the focus.
  virtual void bringForward(const QString& /*box*/) {}
  void refreshed() override;

 private:
  void Form_Activate();
  void applyFormats();
  std::vector<QWidget*> snapshotControls(size_t& withFont) const;

  std::unique_ptr<platform::forms::Form> form_;
  std::unique_ptr<SettingsModel> model_;
  WindowDesign design_;
  common::Frame* frame_ = nullptr;  // owned by the form
  bool loaded_ = false;
  QColor lastColour_ = Qt::black;
  std::function<void(QWidget&)> print_;
  ColourDialog colourDialog_;
};

}  // namespace settings
