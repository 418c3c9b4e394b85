/*
 * Connects a SlipWindow's shared actions to the slip list window and to the vehicle picture. The
 * constructor fills each empty desktop hook with its default and puts lambdas capturing this into
 * the window's action table. It then builds the SlipPicture over a record adapter and hooks it
 * into the record's picture shower and the save's picture steps. The destructor clears every one
 * of those hooks, so the window is left holding none that capture this.
 */
#include "slips/slipactions.h"

#include <QLabel>

#include "common/procerror.h"
#include "pickers/pickers.h"
#include "slips/slippicturefiles.h"
#include "slips/slippictureview.h"
#include "slips/sliptakeoverwindows.h"
#include "slips/slipwindow.h"

namespace slips {
namespace {

const QString kPictureColumn = QStringLiteral("pic_print");
const QString kChosenFileLabel = QStringLiteral("Label68");

void showPictureError(const QString& procedure, const SlipPictureError& e) {
  common::showProcedureError(procedure, e.number, e.description);
}

}  // namespace

SlipActions::SlipActions(SlipWindow& window, SlipDesktop desktop)
    : window_(window), desktop_(std::move(desktop)) {
  // Only empty hooks get the defaults, so a caller's own choices stand.
  if (!desktop_.showSlipList) desktop_.showSlipList = &pickers::showSlipList;
  if (!desktop_.chooseFile) desktop_.chooseFile = fileDialogChooser(&window_.form());
  SlipScreenActions& actions = window_.actions();
  actions.pickSlipNumber = [this] { return pickSlipNumber(); };
  actions.pickListedSlip = [this](const QString& listMode) { return pickSlipNumber(listMode); };
  actions.F_Getp = [this] { F_Getp(); };
  bindPicture();
}

SlipActions::~SlipActions() {
  SlipScreenActions& actions = window_.actions();
  actions.pickSlipNumber = {};
  actions.pickListedSlip = {};
  actions.F_Getp = {};
  window_.slip().record().setPictureShower({});
  window_.slip().setPictureSteps({});
}

// ---- F3 ----

QString SlipActions::pickSlipNumber(const QString& listMode) {
  // The list window talks through the shared pick context. The mode is set and Win_Ret cleared
  // before it shows, so a window closed without a pick gives "".
  pickers::PickContext& pick = pickers::pickContext();
  pick.Win_Mode = listMode;
  pick.Win_Ret.clear();
  desktop_.showSlipList(pickHostOf(window_.family()));
  return pick.Win_Ret;
}

// ---- the picture ----

// The picture steps name the slip's picture in the work row's pic_print,
// which Label78 shows.
SlipPictureRecord SlipActions::pictureRecord() {
  SlipWorkRecord& record = window_.slip().record();
  return {
      .slipNumber = [&record] { return record.slipNumber(); },
      .picPrint = [&record] { return record.field(kPictureColumn); },
      .setPicPrint =
          [&record](const QString& name) {
            // The field is set in memory before it is written. If the write throws, the previous
            // name is put back and the exception rethrown, so the row does not keep a name that
            // was not written.
            const QString before = record.field(kPictureColumn);
            record.setField(kPictureColumn, name);
            try {
              record.writeField(kPictureColumn);
            } catch (...) {
              record.setField(kPictureColumn, before);
              throw;
            }
          },
  };
}

void SlipActions::bindPicture() {
  // picture_ has to exist before the shower and the steps below are bound, because each of them
  // dereferences it.
  picture_ = std::make_unique<SlipPicture>(pictureRecord(), desktop_.chooseFile, window_.family().picture);
  if (auto* image = window_.form().control<QLabel>(QStringLiteral("Image1"))) bindPictureLabel(*picture_, image);
  window_.slip().record().setPictureShower([this] { showSlipPicture(); });
  window_.slip().setPictureSteps({.copy = [this] { picture_->copyPicture(); },
                                  .save = [this] { picture_->afterSave(); },
                                  .failed = [this] { picture_->forgetIfGone(); },
                                  .newSlip = [this] { forgetChosenFile(); },
                                  .follow = [this](const QString& to) { picture_->followNumber(to); },
                                  .keep = [this] { return picture_->kept(); }});
}

// DisP has just put the row's pic_print into Label78.
void SlipActions::showSlipPicture() {
  // Only SlipPictureError is caught here; any other exception goes on to the caller.
  try {
    picture_->showRecordPicture();
  } catch (const SlipPictureError& e) {
    // A file that is no picture: the slip is shown without it.
    showPictureError(QStringLiteral("DisP"), e);
  }
}

void SlipActions::F_Getp() {
  picture_->F_Getp();
  // Label68 shows the path the picture button chose. forgetChosenFile clears it together with the
  // picture's own choice.
  window_.model().setText(kChosenFileLabel, picture_->chosenPath());
}

void SlipActions::forgetChosenFile() {
  picture_->forgetChosenFile();
  window_.model().setText(kChosenFileLabel, QString());
}

}  // namespace slips
