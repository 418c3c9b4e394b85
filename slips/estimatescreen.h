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
#include "slips/slipscreen.h"
#include "slips/slipscreenstart.h"
#include "slips/slipscreenview.h"

namespace slips {

struct SlipScreenActions {
  std::function<void()> New_p;          // a new slip into the work tables, mode 1
  std::function<void()> Op_DisP;        // option grids and totals
  std::function<void()> MedB_Click;     // F3: load a stored slip
  std::function<void(int button)> PrintB_MouseUp;  // F4: print (1 left, 2 right button)
  std::function<void()> DelB_Click;     // F9: delete the loaded slip
  std::function<void()> WriB_Click;     // F12: save
  std::function<void()> Label1_DblClick;  // copy as a new slip
  std::function<void()> Frame1_MouseUp;   // taxes and insurance window
  std::function<void()> Op_Show_p;        // option-line window
  std::function<void()> F_Getp;           // picture file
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
  SlipScreenView& view() { return *view_; }
  common::Frame& frame() { return *frame_; }
  SlipScreenActions& actions() { return actions_; }
  const SlipStartState& startState() const { return startState_; }

  // Where the caret goes after a load or delete.
  void Focus_p();
  // The mode changed: Mode_DisP on the window.
  void showMode() { view_->showMode(); }

 private:
  void applyStart();
  void connectButtons();
  bool ownKey(int keyCode);
  void run(const std::function<void()>& action);

  std::unique_ptr<platform::forms::Form> form_;
  SlipScreen model_;
  SlipScreenView* view_ = nullptr;
  common::Frame* frame_ = nullptr;
  SlipScreenActions actions_;
  SlipStartState startState_;
};

// The program: the screen's start, then the event loop.
int runEstimate(int argc, char** argv);

}  // namespace slips
