#pragma once
// The estimate screen: its window from the control table, the frame, the
// slip-screen model and view, the start and the end.
//
// The slip's life (new slip, load, save, delete), the pick-up windows and the
// print are other parts of the screen; they come in through SlipScreenActions,
// each named after the button or procedure that starts it.
#include <QObject>

#include <functional>
#include <memory>

#include "common/frame.h"
#include "platform/forms.h"
#include "slips/sliplifecycle.h"
#include "slips/slipscreen.h"
#include "slips/slipscreenstart.h"
#include "slips/slipscreenview.h"
#include "slips/slipoptions.h"
#include "slips/sliptakeover.h"
#include "slips/sliptakeoverwindows.h"
#include "slips/sliptaxframe.h"

namespace slips {

// The parts of the screen that come from the pick-up windows and the print.
struct SlipScreenActions {
  // The slip list window: the number of the saved slip picked, "" for none.
  std::function<QString()> pickSlipNumber;
  std::function<void()> Op_DisP;                   // option grids and totals
  std::function<void(int button)> PrintB_MouseUp;  // F4: print (1 left, 2 right button)
  std::function<void()> Frame1_MouseUp;            // taxes and insurance window
  std::function<void()> Op_Show_p;                 // option-line window
  std::function<void()> F_Getp;                    // picture file
  std::function<void(const QString& code)> Tokui_Posn;  // customer take-over by code
};

class EstimateScreen : public QObject {
  Q_OBJECT
 public:
  EstimateScreen();
  ~EstimateScreen() override;

  // The whole start; false when the program has ended (start checks or a
  // failed database open).
  bool start();

  platform::forms::Form& form() { return *form_; }
  SlipScreen& model() { return model_; }
  SlipLifecycle& slip() { return lifecycle_; }

  // The slip's life on the buttons and keys.
  void New_p();
  void MedB_Click();
  void WriB_Click();
  void DelB_Click();
  void Label1_DblClick();
  SlipScreenView& view() { return *view_; }
  common::Frame& frame() { return *frame_; }
  SlipScreenActions& actions() { return actions_; }
  const SlipStartState& startState() const { return startState_; }

  // Where the caret goes after a load or delete.
  void Focus_p();
  // The mode changed: Mode_DisP on the window.
  void showMode() { view_->showMode(); }

  // The pick-up windows the take-overs, the tax frame and the option lines
  // open (tests put stand-ins here).
  SlipPickWindows& pickWindows() { return pickWindows_; }
  SlipTakeOver& takeOver() { return takeOver_; }
  SlipTaxFrame& taxFrame() { return taxFrame_; }
  SlipOptions& options() { return options_; }

 private:
  void applyStart();
  void connectButtons();
  bool ownKey(int keyCode);
  void run(const std::function<void()>& action);

  // After the slip's life changed the mode or the read-only state.
  void followLifecycle();
  // A take-over's click: the window shows the changed slip, the focus goes
  // where the take-over says.
  void runTakeOver(const std::function<QString()>& takeOver);
  void connectTakeOvers();
  void showOptionGrids();

  std::unique_ptr<platform::forms::Form> form_;
  SlipLifecycle lifecycle_;
  SlipScreen model_;
  SlipScreenView* view_ = nullptr;
  common::Frame* frame_ = nullptr;
  SlipScreenActions actions_;
  SlipStartState startState_;
  SlipPickWindows pickWindows_;
  SlipTakeOver takeOver_;
  SlipTaxFrame taxFrame_;
  SlipOptions options_;
};

// The program: the screen's start, then the event loop.
int runEstimate(int argc, char** argv);

}  // namespace slips
