#include "estimate/estimateactions.h"

#include <QLabel>

#include "common/procerror.h"
#include "pickers/pickers.h"
#include "estimate/printcopies_dialog.h"
#include "estimate/estimatescreen.h"
#include "slips/slippicturefiles.h"
#include "slips/slippictureview.h"

namespace slips {
namespace {

const QString kPictureColumn = QStringLiteral("pic_print");
const QString kChosenFileLabel = QStringLiteral("Label68");

void showPictureError(const QString& procedure, const SlipPictureError& e) {
  common::showProcedureError(procedure, e.number, e.description);
}

}  // namespace

EstimateActions::EstimateActions(EstimateScreen& screen, EstimateDesktop desktop)
    : screen_(screen), desktop_(std::move(desktop)) {
  if (!desktop_.showSlipList) desktop_.showSlipList = &pickers::showSlipList;
  if (!desktop_.chooseFile) desktop_.chooseFile = fileDialogChooser(&screen_.form());
  if (!desktop_.openPrintCopies)
    desktop_.openPrintCopies = [this](const EstimatePrintJob& job) {
      PrintCopiesDialog::showFor(job, output(), &screen_.form());
    };

  SlipScreenActions& actions = screen_.actions();
  actions.pickSlipNumber = [this] { return pickSlipNumber(); };
  actions.PrintB_MouseUp = [this](int button) { PrintB_MouseUp(button); };
  actions.F_Getp = [this] { F_Getp(); };
  bindPicture();
}

EstimateActions::~EstimateActions() {
  SlipScreenActions& actions = screen_.actions();
  actions.pickSlipNumber = {};
  actions.PrintB_MouseUp = {};
  actions.F_Getp = {};
  screen_.slip().record().setPictureShower({});
  screen_.slip().setPictureSteps({});
}

// ---- F3 ----

QString EstimateActions::pickSlipNumber() {
  pickers::PickContext& pick = pickers::pickContext();
  pick.Win_Mode = QStringLiteral("mit");
  pick.Win_Ret.clear();
  desktop_.showSlipList(pickers::estimateHost());
  return pick.Win_Ret;
}

// ---- F4 ----

SheetOutput& EstimateActions::output() {
  if (desktop_.output) return *desktop_.output;
  if (!ownOutput_) ownOutput_ = std::make_unique<DesktopSheetOutput>(&screen_.form());
  return *ownOutput_;
}

void EstimateActions::PrintB_MouseUp(int button) {
  if (!sheetForButton(button)) return;
  // The sheet prints the work row: it must hold what the screen shows. When
  // it cannot be written (its box was shown) nothing is printed.
  if (!screen_.slip().record().Writ_p()) return;
  const std::optional<PrintLines> lines = printEstimate(button, output(), desktop_.openPrintCopies);
  if (!lines) return;
  SlipScreen& model = screen_.model();
  model.setText(QStringLiteral("Label66"), lines->accessoriesWithoutTax.toPlainText());
  model.setText(QStringLiteral("Label67"), lines->specialsWithoutTax.toPlainText());
  screen_.view().refresh();
}

// ---- the picture ----

// The picture steps name the slip's picture in the work row's pic_print,
// which Label78 shows.
SlipPictureRecord EstimateActions::pictureRecord() {
  SlipWorkRecord& record = screen_.slip().record();
  return {
      .slipNumber = [&record] { return record.slipNumber(); },
      .picPrint = [&record] { return record.field(kPictureColumn); },
      .setPicPrint =
          [&record](const QString& name) {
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

void EstimateActions::bindPicture() {
  picture_ = std::make_unique<SlipPicture>(pictureRecord(), desktop_.chooseFile, picturevariant::Estimate);
  bindPictureLabel(*picture_, screen_.form().control<QLabel>(QStringLiteral("Image1")));
  screen_.slip().record().setPictureShower([this] { showSlipPicture(); });
  screen_.slip().setPictureSteps({.save = [this] { savePicture(); }, .newSlip = [this] { forgetChosenFile(); }});
}

// DisP has just put the row's pic_print into Label78.
void EstimateActions::showSlipPicture() {
  try {
    picture_->showRecordPicture();
  } catch (const SlipPictureError& e) {
    // A file that is no picture: the slip is shown without it.
    showPictureError(QStringLiteral("DisP"), e);
  }
}

void EstimateActions::F_Getp() {
  picture_->F_Getp();
  screen_.model().setText(kChosenFileLabel, picture_->chosenPath());
}

void EstimateActions::savePicture() {
  try {
    picture_->savePicture();
  } catch (const SlipPictureError& e) {
    // The slip is stored; only its picture did not reach the picture folder.
    showPictureError(QStringLiteral("保存_Click"), e);
  }
}

void EstimateActions::forgetChosenFile() {
  picture_->forgetChosenFile();
  screen_.model().setText(kChosenFileLabel, QString());
}

}  // namespace slips
