/*
 * Lays out the application and notification police forms as sheet designs and fills one sheet of a
 * set from the screen's model per run. runCertificate pairs a form's cached design with a
 * CertificateFill, which copies screen texts into the FieldN items and shows or hides the marks.
 * previewCertificate and printCertificate both go through readyCertificate first. It reports and
 * drops any run that threw, had bad settings or names a printer the machine lacks. Both forms
 * share one page set-up and the vehicle rows Field1 to Field7, placed identically.
 */
#include "documents/garagecert_sheets.h"

#include "common/ini.h"
#include "common/procerror.h"
#include "common/values.h"
#include "platform/msgbox.h"
#include "platform/report/output.h"

namespace documents {

using namespace platform::report;

namespace {

// Shown both when readyCertificate finds the run's printer missing and when a print answers
// PrinterNotFound.
const QString kPrinterFault = QStringLiteral("プリンター設定不良 ");
// Put before the year box's text when the form's era box is ticked.
const QString kEraPrefix = QStringLiteral("令和 ");

// Setup's page set-up of the group Satei: A4 landscape, every margin 500.
PageSetup setupValues() {
  PageSetup page;
  page.paperCode = paper::A4;
  page.topTwips = page.leftTwips = page.rightTwips = page.bottomTwips = 500;
  page.copies = 1;
  page.zoom = -1;
  page.colourMode = colourmode::Colour;
  page.orientation = orientation::Landscape;
  return page;
}

// A field of the form: twips, size and alignment; it wraps inside its box
// and whatever does not fit below is cut.
SheetRow field(int number, double left, double top, double width, double height, double points, HAlign h,
               VAlign v) {
  // The item name comes from the number, so field(8, ...) becomes the item Field8 that
  // CertificateFill later looks up by name.
  return {.kind = ItemKind::Field, .name = QStringLiteral("Field%1").arg(number), .rect = {left, top, width, height},
          .points = points, .align = h, .vAlign = v, .wrap = true};
}

// A mark circling a word printed on the form; hidden until the fill shows it.
SheetRow mark(int number, double left, double top, double width, double height) {
  // The corner radius is a third of the height: a mark 375 twips high gets corners of 125.
  return {.kind = ItemKind::RoundedRectangle, .name = QStringLiteral("Shape%1").arg(number),
          .rect = {left, top, width, height}, .lineWeight = 2, .cornerRadius = height / 3, .hidden = true};
}

// One-letter aliases keep each row of the designs below short: L, C, R for horizontal and T, M, B
// for vertical alignment.
constexpr HAlign L = HAlign::Left, C = HAlign::Centre, R = HAlign::Right;
constexpr VAlign T = VAlign::Top, M = VAlign::Middle, B = VAlign::Bottom;

// Both forms share the width 15465, the font, the 12-point default and the Satei group's page
// keys; only the height and the rows differ, 9000 for the application and 7920 for the
// notification.
SheetDesign design(double height, std::vector<SheetRow> rows) {
  SheetDesign d;
  d.page = setupValues();
  d.pageKeys = {.group = QStringLiteral("Satei"), .printerKey = QStringLiteral("Kensa_Print")};
  d.width = 15465;
  d.height = height;
  d.font = QStringLiteral("ＭＳ Ｐ明朝");
  d.points = 12;
  d.rows = std::move(rows);
  return d;
}

// The vehicle's boxes, at the same places on both forms.
std::vector<SheetRow> withVehicleRows(std::vector<SheetRow> rows) {
  // Field1 to Field7 come first, and the form's own rows follow in the order given.
  std::vector<SheetRow> all = {
      field(1, 1065, 1470, 1875, 705, 12, C, M), field(2, 3000, 1470, 1875, 705, 12, C, M),
      field(3, 4920, 1470, 3435, 705, 12, C, M), field(4, 9420, 1425, 885, 225, 10, R, M),
      field(5, 9405, 1680, 915, 240, 10, R, M),  field(6, 9405, 1950, 930, 210, 10, R, M),
      field(7, 4395, 2340, 7500, 360, 12, L, M)};
  all.insert(all.end(), rows.begin(), rows.end());
  return all;
}

// Field8 to Field22 plus the land-status marks Shape1 and Shape2; there are no choice marks,
// matching the application's empty choice list in sourceOf.
SheetDesign applicationDesign() {
  return design(9000, withVehicleRows({
      field(8, 4395, 2835, 7485, 390, 12, L, M),
      field(9, 4395, 3345, 7485, 360, 12, L, M),   field(10, 1125, 4845, 2145, 345, 12, R, M),
      field(11, 6360, 4335, 1170, 255, 12, R, T),  field(12, 7890, 4335, 495, 255, 12, C, T),
      field(13, 8805, 4335, 495, 255, 12, C, T),   field(14, 7290, 4815, 1230, 255, 11, C, M),
      field(15, 7560, 5130, 4320, 585, 12, L, M),  field(16, 8565, 5740, 900, 255, 10, C, M),
      field(17, 9600, 5740, 750, 255, 10, C, M),   field(18, 10575, 5740, 795, 255, 10, C, M),
      field(19, 7665, 6360, 3195, 525, 12, L, B),  field(20, 12540, 4245, 2850, 450, 12, C, M),
      field(21, 12540, 5760, 2850, 540, 12, C, M), field(22, 12525, 7590, 2850, 1335, 12, L, M),
      mark(1, 12705, 3090, 1440, 375),             mark(2, 14205, 3090, 930, 375),
  }));
}

// The application's items at shifted places, plus Shape3 to Shape6 for the combo-box choices and
// Field23.
SheetDesign notificationDesign() {
  return design(7920, withVehicleRows({
      field(8, 4395, 2865, 7485, 345, 12, L, M),
      field(9, 4425, 3645, 7485, 360, 12, L, M),   field(10, 1110, 5115, 2145, 345, 12, R, M),
      field(11, 6480, 4710, 1155, 255, 12, R, T),  field(12, 7995, 4710, 495, 255, 12, C, T),
      field(13, 8910, 4710, 495, 255, 12, C, T),   field(14, 7365, 5160, 1230, 255, 11, C, M),
      field(15, 7650, 5445, 4320, 480, 12, L, M),  field(16, 8580, 5960, 900, 255, 10, C, M),
      field(17, 9615, 5960, 750, 255, 10, C, M),   field(18, 10650, 5935, 795, 255, 10, C, M),
      field(19, 7710, 6555, 3195, 525, 12, L, M),  field(20, 12570, 2220, 2850, 450, 12, C, M),
      field(21, 12570, 3735, 2850, 540, 12, C, M), field(22, 12570, 5955, 2850, 1125, 12, L, M),
      mark(1, 12735, 1065, 1440, 375),             mark(2, 14235, 1065, 930, 375),
      mark(3, 6255, 630, 555, 375),                mark(4, 6855, 630, 555, 375),
      mark(5, 10740, 630, 630, 375),               mark(6, 11355, 630, 495, 375),
      field(23, 5340, 3255, 6210, 285, 12, L, M),
  }));
}

// The screen's fields each form prints: FieldN takes TextN (application)
// or Text(50 + N) (notification); the notification's Field23 takes Text73.
struct FormSource {
  // Added to the field number to name the screen box: with 50, Field5 takes Text55 and Field23
  // takes Text73.
  int textOffset;
  // Fields 1 up to this number are copied: 22 for the application, 23 for the notification.
  int lastField;
  // Marks shown on sheet 1 only, by the exact text of a combo box.
  struct ChoiceMark {
    const char* combo;
    const char* text;
    const char* mark;
  };
  std::vector<ChoiceMark> choices;
};

// Any form other than Notification gets the application's source.
const FormSource& sourceOf(CertForm form) {
  static const FormSource application{0, 22, {}};
  static const FormSource notification{50, 23,
                                       {{"Combo1", "新規", "Shape3"},
                                        {"Combo1", "変更", "Shape4"},
                                        {"Combo2", "登録", "Shape5"},
                                        {"Combo2", "軽", "Shape6"}}};
  return form == CertForm::Notification ? notification : application;
}

// Line breaks as the sheet prints them.
QString printed(const QString& text) { return QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")); }

// Reads the screen through a reference, so the screen must outlive the fill; runCertificate keeps
// both inside one call.
class CertificateFill : public SheetFill {
 public:
  CertificateFill(CertForm form, const common::BoxModelBase& screen) : form_(form), screen_(screen) {}

  void fill(ReportRun& run) override {
    const CertPage& page = certPage(form_);
    const FormSource& source = sourceOf(form_);
    // Every field is copied first; Field11 is then written again below from the year box.
    for (int n = 1; n <= source.lastField; ++n)
      run.item(QStringLiteral("Field%1").arg(n)).text =
          printed(screen_.text(QStringLiteral("Text%1").arg(source.textOffset + n)));
    // Each land-status mark shows exactly when its box on the form's page is ticked, whatever the
    // sheet.
    run.item(QStringLiteral("Shape1")).visible = screen_.checked(page.ownLand);
    run.item(QStringLiteral("Shape2")).visible = screen_.checked(page.otherLand);

    // The date, and the choice marks, only on the first sheet of a set.
    const bool firstSheet = common::N_chk(screen_.text(page.sheetBox)) == common::Number(1);
    const QString year = screen_.text(page.year);
    // Replaces the loop's Field11: with the era box ticked, a year of 6 prints as "令和 6",
    // otherwise as "6".
    run.item(QStringLiteral("Field11")).text = screen_.checked(page.eraBox) ? kEraPrefix + year : year;
    for (const char* date : {"Field11", "Field12", "Field13"}) run.item(QLatin1String(date)).visible = firstSheet;
    // A mark needs an exact match of the combo's text, so on sheet 1 a Combo1 of 新規 shows Shape3
    // and leaves Shape4 hidden.
    for (const auto& choice : source.choices)
      run.item(QLatin1String(choice.mark)).visible =
          firstSheet && screen_.text(QLatin1String(choice.combo)) == QString::fromUtf8(choice.text);
  }

 private:
  CertForm form_;
  const common::BoxModelBase& screen_;
};

}  // namespace

// Each design is built once, on the first call, and shared by every later run.
const SheetDesign& certificateSheet(CertForm form) {
  static const SheetDesign application = applicationDesign();
  static const SheetDesign notification = notificationDesign();
  return form == CertForm::Notification ? notification : application;
}

SheetRun runCertificate(CertForm form, const common::BoxModelBase& screen, const SettingsReader& setting) {
  // The fill exists only for this call, so runSheet must be done with it by the time it returns
  // its SheetRun.
  CertificateFill fill(form, screen);
  return runSheet(certificateSheet(form), fill, nullptr, setting);
}

namespace {

// The form's run, or nothing once a set-up that cannot be applied has been
// reported: no police form is printed at margins it was not set for.
std::optional<PageModel> readyCertificate(CertForm form, const common::BoxModelBase& screen) {
  SheetRun run;
  try {
    // Settings come from the ini reader; any exception from the run is shown under the routine
    // name ActiveReport_ReportStart and ends the attempt.
    run = runCertificate(form, screen, common::iniReaderByName());
  } catch (const std::exception& e) {
    common::showProcedureError(QStringLiteral("ActiveReport_ReportStart"), e);
    return std::nullopt;
  }
  // Bad settings are checked before the printer, so a run with both faults shows only the set-up
  // warning.
  if (!run.badSettings.isEmpty()) {
    warnAboutBadSettings(run);
    return std::nullopt;
  }
  if (!printerAvailable(run.model.setup.printerName)) {
    platform::msgBox(kPrinterFault);
    return std::nullopt;
  }
  return std::move(run.model);
}

}  // namespace

void previewCertificate(CertForm form, const common::BoxModelBase& screen, SheetOutput& output) {
  // When readyCertificate returns empty, nothing reaches the output; its message has already been
  // shown.
  if (const auto model = readyCertificate(form, screen)) output.preview(*model);
}

bool printCertificate(CertForm form, const common::BoxModelBase& screen, SheetOutput& output) {
  const auto model = readyCertificate(form, screen);
  if (!model) return false;
  const PrintOutcome outcome = output.print(*model);
  // endPrint follows every print, whatever its outcome.
  output.endPrint();
  // A missing printer shows the same message as in readyCertificate, and other failures go to
  // showPrintFailure with the printer's name; only Printed counts as success.
  if (outcome == PrintOutcome::PrinterNotFound) platform::msgBox(kPrinterFault);
  else if (outcome != PrintOutcome::Printed) showPrintFailure(outcome, model->setup.printerName);
  return outcome == PrintOutcome::Printed;
}

}  // namespace documents
