#pragma once
// The estimate screen's parts that reach beyond the slip: the slip list on
// F3 and the vehicle picture (the slip window's shared actions), and its own
// print on F4 (the screen written into the work row, then the sheet of the
// mouse button).
//
//   EstimateScreen screen;
//   EstimateActions actions(screen);  // before the start: the start shows the first slip
//   if (!screen.start()) return 1;
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "estimate/estimateprint.h"
#include "pickers/host.h"
#include "slips/slipactions.h"
#include "slips/slippicture.h"

namespace slips {

class EstimateScreen;

// What the actions show the user. Each one left empty is the desktop's own.
struct EstimateDesktop {
  std::function<void(const pickers::HostProfile&)> showSlipList;  // 窓, modal
  PictureChooser chooseFile;          // the picture button's open-file dialog
  platform::report::SheetOutput* output = nullptr;      // preview and printer of the sheets
  PrintCopiesOpener openPrintCopies;  // the print-copies dialog (denpyou)
};

class EstimateActions {
 public:
  explicit EstimateActions(EstimateScreen& screen, EstimateDesktop desktop = {});
  ~EstimateActions();
  EstimateActions(const EstimateActions&) = delete;
  EstimateActions& operator=(const EstimateActions&) = delete;

  // F3: the saved estimates in 窓; the number picked, "" when none.
  QString pickSlipNumber() { return shared_.pickSlipNumber(); }
  // F4 (button 1) and the print button's mouse-up (1 left, 2 right): the
  // screen into the work row, then the sheet of the button.
  void PrintB_MouseUp(int button);
  // The picture button.
  void F_Getp() { shared_.F_Getp(); }

  SlipPicture& picture() { return shared_.picture(); }

 private:
  platform::report::SheetOutput& output();

  EstimateScreen& screen_;
  EstimateDesktop desktop_;
  SlipActions shared_;
  std::unique_ptr<platform::report::SheetOutput> ownOutput_;
};

}  // namespace slips
