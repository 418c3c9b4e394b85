#pragma once
// The slip window shared by the estimate, sale and new-car screens: the
// window from the kind's control table, the frame, the slip-screen model and
// view, the start, the modes, the keys, the end, the slip's life on its
// buttons, the take-overs, the tax frame and the option grids, all wired
// once from the kind's descriptor (slipfamily.h).
//
// The parts that reach beyond the slip (the slip list on F3, the picture
// file, the kind's own print) come in through SlipScreenActions, each named
// after the button or procedure that starts it (slipactions.h fills the
// shared ones, the kind's library its print).
//
//   slips::SlipWindow window(slips::saleFamily(), saleWindowForm());
//   slips::SlipActions actions(window);
//   if (!window.start()) return 1;
#include <QObject>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

#include "common/frame.h"
#include "platform/forms.h"
#include "platform/instance.h"
#include "slips/slipfamily.h"
#include "slips/sliplifecycle.h"
#include "slips/slipoptions.h"
#include "slips/slipscreen.h"
#include "slips/slipscreenstart.h"
#include "slips/slipscreenview.h"
#include "slips/sliptakeover.h"
#include "slips/sliptakeoverwindows.h"
#include "slips/sliptaxframe.h"

class QTableWidget;

namespace slips {

// The kind's window: its control table and what the window needs to know of
// it beyond the descriptor.
struct SlipWindowForm {
  platform::forms::FormSpec spec;
  // The first `layoutControls` controls follow the window's size, the first
  // `layoutWithFont` of them with their font.
  int layoutControls = 0;
  int layoutWithFont = 0;
  // The working labels, hidden unless registry Deve is "True"; those in
  // `alwaysShown` show anyway.
  QStringList workingLabels;
  QStringList alwaysShown;
};

// The parts of the screen that come from the pick-up windows, the picture
// file and the print.
struct SlipScreenActions {
  // The slip list window: the number of the saved slip picked, "" for none.
  std::function<QString()> pickSlipNumber;
  // The same window asked for the slips of a list mode ("mit": the open
  // estimates the sale takes over).
  std::function<QString(const QString& listMode)> pickListedSlip;
  std::function<void()> Op_DisP;                   // option grids and totals
  std::function<void(int button)> PrintB_MouseUp;  // the print (1 left, 2 right button)
  std::function<void()> Frame1_MouseUp;            // taxes and insurance window
  std::function<void()> Op_Show_p;                 // option-line window
  std::function<void()> F_Getp;                    // picture file
  std::function<void(const QString& code)> Tokui_Posn;  // customer take-over by code
};

class SlipWindow : public QObject {
  Q_OBJECT
 public:
  SlipWindow(const SlipFamily& family, SlipWindowForm form);
  ~SlipWindow() override;

  // The whole start; false when the program has ended (start checks or a
  // failed database open).
  bool start();

  const SlipFamily& family() const { return family_; }
  platform::forms::Form& form() { return *form_; }
  SlipScreen& model() { return model_; }
  SlipLifecycle& slip() { return lifecycle_; }
  SlipScreenView& view() { return *view_; }
  common::Frame& frame() { return *frame_; }
  SlipScreenActions& actions() { return actions_; }
  const SlipStartState& startState() const { return startState_; }

  // The slip's life on the buttons and keys.
  void New_p();
  void MedB_Click();
  void WriB_Click();
  void DelB_Click();
  // The take-over of another kind's slip (the sale's 見積呼出).
  void Command2_Click();
  // Copy as new: the double-click on the title, or F2 where the kind has it.
  void Label1_DblClick();
  void CopyB_Click();

  // Where the caret goes after a load or delete.
  void Focus_p();
  // Mode_DisP on the window.
  void showMode() { view_->showMode(); }

  // The pick-up windows the take-overs, the tax frame and the option lines
  // open (tests put stand-ins here).
  SlipPickWindows& pickWindows() { return pickWindows_; }
  SlipTakeOver& takeOver() { return takeOver_; }
  SlipTaxFrame& taxFrame() { return taxFrame_; }
  SlipOptions& options() { return options_; }

 private:
  bool makeUnmadeSlip();
  QWidget* control(const QString& name) const { return form_->control(name); }
  void setUpFrame();
  void applyStart();
  void connectButtons();
  void connectTakeOvers();
  bool ownKey(int keyCode);
  bool loadKey();
  bool askThenCommitOnce(common::KeyWork kind, const std::function<bool()>& ask, const std::function<void()>& act);
  void showAndFocus();
  // Runs a key's work with everything it writes committed once.
  void oneCommit(const std::function<void()>& work);
  void commitWork(const std::function<void()>& work);
  void run(const std::function<void()>& action);
  // The slip's life changed its mode, read-only state or tax link:
  // Mode_DisP on the window.
  void followLifecycle();
  // A click on a frame or a grid that opens a window filling the slip.
  void runPick(const std::function<void()>& action);
  // A take-over's click: the window shows the changed slip, the focus goes
  // where the take-over says.
  void runTakeOver(const std::function<QString()>& takeOver);
  void showOptionGrids();

  const SlipFamily& family_;
  SlipWindowForm design_;
  // The start checks come before the window is built (the instance lock
  // held from then on), so that the main database opens meanwhile.
  platform::InstanceLock instance_;
  bool checked_ = false;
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
  // The accessory and special-equipment grids (shown after every key).
  std::array<QTableWidget*, 2> optionGrids_{};
};

}  // namespace slips
