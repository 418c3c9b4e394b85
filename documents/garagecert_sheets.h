#pragma once
// The two police forms of the parking-space certificate as sheets: only the
// screen's entries and the marks that circle a printed choice, at the places
// of the preprinted form's boxes, one sheet of a set per run. The date goes
// onto sheet 1 only, and on the notification so do the marks of the kind of
// notification and of the class of vehicle.
//
//   previewCertificate(CertForm::Application, model, output);
//   if (!printCertificate(CertForm::Notification, model, output)) ...;  // no dialog
#include "documents/garagecert_model.h"
#include "platform/report/sheet.h"
#include "platform/report/sheetoutput.h"

namespace documents {

// The layout of each form (車庫証明 and 車庫証明_軽).
const platform::report::SheetDesign& certificateSheet(CertForm form);

// One run of a form's sheet from the screen's texts as they stand now.
platform::report::SheetRun runCertificate(CertForm form, const common::BoxModelBase& screen,
                                          const platform::report::SettingsReader& setting);

// The sheet of the form's sheet box in the preview. A page set-up value that
// is not a number shows the set-up warning, a printer the machine lacks
// "プリンター設定不良 "; no preview then.
void previewCertificate(CertForm form, const common::BoxModelBase& screen, platform::report::SheetOutput& output);
// The same, printed at once without a dialog. False when nothing printed
// (its message has been shown).
bool printCertificate(CertForm form, const common::BoxModelBase& screen, platform::report::SheetOutput& output);

}  // namespace documents
