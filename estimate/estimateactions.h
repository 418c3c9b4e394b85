#pragma once
// The estimate screen's parts that reach beyond the slip: the slip list on F3
// (窓 asked for the saved estimates), the print on F4 (the screen written into
// the work row, then the sheet of the mouse button) and the vehicle picture
// (the picture button, the picture box, the slip's picture shown whenever the
// slip is shown, the save's picture step).
//
//   EstimateScreen screen;
//   EstimateActions actions(screen);  // before the start: the start shows the first slip
//   if (!screen.start()) return 1;
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "pickers/host.h"
#include "estimate/estimateprint.h"
#include "slips/slippicture.h"

namespace slips {

class EstimateScreen;

// What the actions show the user. Each one left empty is the desktop's own.
struct EstimateDesktop {
  std::function<void(const pickers::HostProfile&)> showSlipList;  // 窓, modal
  PictureChooser chooseFile;          // the picture button's open-file dialog
  SheetOutput* output = nullptr;      // preview and printer of the sheets
  PrintCopiesOpener openPrintCopies;   // the print-copies dialog (denpyou)
};

class EstimateActions {
 public:
  explicit EstimateActions(EstimateScreen& screen, EstimateDesktop desktop = {});
  ~EstimateActions();
  EstimateActions(const EstimateActions&) = delete;
  EstimateActions& operator=(const EstimateActions&) = delete;

  // F3: the saved estimates in 窓; the number picked, "" when none.
  QString pickSlipNumber();
  // F4 (button 1) and the print button's mouse-up (1 left, 2 right): the
  // screen into the work row, then the sheet of the button.
  void PrintB_MouseUp(int button);
  // The picture button.
  void F_Getp();

  SlipPicture& picture() { return *picture_; }

 private:
  SlipPictureRecord pictureRecord();
  void bindPicture();
  void showSlipPicture();
  void savePicture();
  void forgetChosenFile();
  SheetOutput& output();

  EstimateScreen& screen_;
  EstimateDesktop desktop_;
  std::unique_ptr<SheetOutput> ownOutput_;
  std::unique_ptr<SlipPicture> picture_;
};

}  // namespace slips
