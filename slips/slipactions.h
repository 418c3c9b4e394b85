#pragma once
// The parts of a slip window that reach beyond the slip and that every kind
// shares: the slip list on F3 (窓 asked for the kind's saved slips) and the
// vehicle picture (the picture button, the picture box, the slip's picture
// shown whenever the slip is shown, the save's picture step). The kind's
// print is its own library's.
//
//   SlipWindow window(saleFamily(), form);
//   SlipActions actions(window);  // before the start: the start shows the first slip
//   if (!window.start()) return 1;
#include <QString>

#include <functional>
#include <memory>

#include "pickers/host.h"
#include "slips/slippicture.h"
#include "slips/slipwindow.h"

namespace slips {

class SlipWindow;

// What the actions show the user. Each one left empty is the desktop's own.
struct SlipDesktop {
  std::function<void(const pickers::HostProfile&)> showSlipList;  // 窓, modal
  PictureChooser chooseFile;  // the picture button's open-file dialog
};

class SlipActions {
 public:
  explicit SlipActions(SlipWindow& window, SlipDesktop desktop = {});
  ~SlipActions();
  SlipActions(const SlipActions&) = delete;
  SlipActions& operator=(const SlipActions&) = delete;

  // F3: the kind's saved slips in 窓; the number picked, "" when none.
  QString pickSlipNumber() { return pickSlipNumber(window_.family().slipListMode); }
  // The same window on the slips of another list mode.
  QString pickSlipNumber(const QString& listMode);
  // The picture button.
  void F_Getp();

  SlipPicture& picture() { return *picture_; }

 private:
  SlipPictureRecord pictureRecord();
  void bindPicture();
  void showSlipPicture();
  void forgetChosenFile();

  SlipWindow& window_;
  SlipDesktop desktop_;
  std::unique_ptr<SlipPicture> picture_;
};

}  // namespace slips
