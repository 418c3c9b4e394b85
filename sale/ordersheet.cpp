/*
 * Builds a sale's order sheet from a snapshot taken when printing starts. prepareOrderSheet reads
 * the work row and the option print lines, orderSheetScreenOf adds the screen values the row
 * lacks, and runOrderSheet hands the layout and an OrderSheetFill to the report engine. The fill
 * sets the dealer captions in start. In fill it splits the date, shows or hides the discount, tax
 * and instalment items, writes the subtotals and option lines, and shows the circles for the
 * chosen list entries. printOrderSheet runs these behind the left-off notice and the guarantor
 * warning, and turns any std::exception into an error box and false.
 */
#include "sale/ordersheet.h"

#include <QDate>

#include "common/dbconn.h"
#include "common/format.h"
#include "common/ini.h"
#include "common/settingcatalogue.h"
#include "common/procerror.h"
#include "common/values.h"
#include "platform/msgbox.h"
#include "platform/report/displayformat.h"
#include "platform/report/report.h"
#include "sale/ordersheet_layout.h"
#include "slips/shopprice.h"

namespace slips {
namespace {

using common::N_chk;
using common::Number;
using platform::report::ReportItem;
using platform::report::ReportRun;

// Every amount the fill writes itself, sums and option amounts alike, goes through this one yen
// number format.
QString printed(const Number& value) { return common::formatNumber(value, common::fmt::Yen); }

// The circles of a choice, by the first character of a list text longer
// than one character.
struct Circles {
  // Compared only with the first character of the screen's list text.
  QChar choice;
  QStringList shapes;
};

const std::vector<Circles>& insuranceCircles() {
  static const std::vector<Circles> c = {{'1', {"Shape21"}}, {'2', {"Shape22"}}, {'3', {"Shape23"}}};
  return c;
}
const std::vector<Circles>& paymentCircles() {
  // Choices share shapes: choice 3 circles Shape31, Shape34 and Shape36 together, and choices 1 to
  // 4 all include Shape31 and Shape34.
  static const std::vector<Circles> c = {
      {'1', {"Shape31", "Shape34"}}, {'2', {"Shape31", "Shape34", "Shape35"}},
      {'3', {"Shape31", "Shape34", "Shape36"}}, {'4', {"Shape31", "Shape34", "Shape37"}},
      {'5', {"Shape38"}}, {'6', {"Shape39"}}, {'7', {"Shape32"}}, {'8', {"Shape33"}}};
  return c;
}
const std::vector<Circles>& maintenanceCircles() {
  // Choices 2 and 3 share Shape14 and choices 4 and 5 share Shape17; each adds one shape of its
  // own.
  static const std::vector<Circles> c = {{'1', {"Shape13"}},
                                         {'2', {"Shape14", "Shape18"}},
                                         {'3', {"Shape14", "Shape19"}},
                                         {'4', {"Shape17", "Shape15"}},
                                         {'5', {"Shape17", "Shape16"}}};
  return c;
}

class OrderSheetFill : public platform::report::SheetFill {
 public:
  explicit OrderSheetFill(const OrderSheetInput& input) : in_(input) {}

  void start(ReportRun& run) override;
  void fill(ReportRun& run) override;

 private:
  // Only row 0 of the snapshot is read; with no work row every column is a null QVariant rather
  // than an error.
  QVariant column(const QString& name) const { return in_.slip.count() > 0 ? in_.slip.value(0, name) : QVariant(); }
  QString columnText(const QString& name) const { return platform::report::formatForDisplay(column(name), {}); }
  Number number(const QString& name) const { return N_chk(column(name)); }
  static void show(ReportRun& run, const QString& item, bool on) { run.item(item).visible = on; }

  void fillDate(ReportRun& run);
  void fillTaxLine(ReportRun& run);
  void fillAmounts(ReportRun& run);
  void fillCircles(ReportRun& run);
  static void circle(ReportRun& run, const QString& text, const std::vector<Circles>& table);

  // A reference, so the OrderSheetInput must outlive the fill; runOrderSheet keeps both within one
  // call.
  const OrderSheetInput& in_;
};

void OrderSheetFill::start(ReportRun& run) {
  run.item(QStringLiteral("L12")).text = in_.screen.discountCaption;
  // With n from 1 to 3 the items are Label10, Label11 and Label12, taking entries 1 to 3 of
  // kTuumonCompany; these differ from the discount caption L12.
  for (int n = 1; n <= 3; ++n)
    run.item(QStringLiteral("Label1%1").arg(n - 1)).text = in_.setting(common::keyName(common::kTuumonCompany.at(n)));
  run.item(QStringLiteral("kyoten")).text = in_.setting(common::keyName(common::IniKey::MyCompany_Kyoten));
  run.item(QStringLiteral("my_tel")).text = in_.setting(common::keyName(common::IniKey::MyCompany_MyTel));
}

void OrderSheetFill::fill(ReportRun& run) {
  fillDate(run);
  // The discount column t5_2 decides both the ▲ mark Label127 and the caption L12; the layout
  // hides the mark until it is shown here.
  const bool discount = !number("t5_2").isZero();
  show(run, "Label127", discount);
  show(run, "L12", discount);
  fillTaxLine(run);
  fillAmounts(run);
  for (int k = 1; k <= kSheetOptionLines; ++k) {
    const PrintLine line = in_.lines.line(k);
    run.item(orderOptionName(k)).text = line.text;
    run.item(orderOptionAmount(k)).text = printed(line.amount);
  }
  fillCircles(run);
  // Set last, and only when the rate text is exactly "0"; a rate shown as "0.0" or an empty text
  // does not match.
  if (in_.screen.taxRate == QLatin1String("0")) run.item("l62").text = QStringLiteral("非 課 税 ");
}

void OrderSheetFill::fillDate(ReportRun& run) {
  // An invalid or missing date leaves all three boxes empty; otherwise month 3 prints as "03" and
  // day 7 as "07", the year in full.
  const QDate date = QDate::fromString(columnText("date"), QStringLiteral("yyyy/MM/dd"));
  run.item("myyyy").text = date.isValid() ? QString::number(date.year()) : QString();
  run.item("mmm").text = date.isValid() ? QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0')) : QString();
  run.item("mdd").text = date.isValid() ? QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0')) : QString();
}

// The automobile-tax line: the second edition prints the tax's name with
// the registration month; the first has a narrow box for the month alone
// and no place for the maximum guarantee amount.
void OrderSheetFill::fillTaxLine(ReportRun& run) {
  const Number month = number("t6_1");
  const QString monthText = printed(month);
  ReportItem& line = run.item("t6_1_1");
  // Second edition ("2"): the name from t14_7, then the month and 月登録 only when the month is
  // non-zero, so a zero month prints the name alone.
  if (in_.setting(common::keyName(common::IniKey::System_HanNo)) == QLatin1String("2")) {
    line.text = columnText("t14_7");
    if (!month.isZero()) line.text += " " + monthText + QStringLiteral("月登録");
    return;
  }
  // First edition: the guarantee item t12_7 is hidden, and the line is moved to left 1020,
  // narrowed to 570 and right-aligned for the month alone; a zero month leaves it empty.
  run.item("t12_7").visible = false;
  line.setLeft(1020);
  line.setWidth(570);
  line.hAlign = platform::report::HAlign::Right;
  line.text = month.isZero() ? QString() : monthText + QStringLiteral(" 月");
}

// The vehicle's part of the sale: the price at the shop with the options and
// the further amount. The shop price is the body price less the discount
// while a body price above 0 is given, and the shop price typed otherwise,
// as the slip worked it out; the sheet's subtotal must not drop a typed shop
// price that the cash sale amount printed below it holds.
void OrderSheetFill::fillAmounts(ReportRun& run) {
  // With a typed shop price of 900,000, t5_4 of 50,000 and t5_5 of 10,000, calc1 prints 960,000.
  const Number shop = shopPrice(number("t5_1"), number("t5_2"), number("t5_3")).amount;
  run.item("calc1").text = printed(shop + number("t5_4") + number("t5_5"));
  run.item("calc2").text = printed(number("t8_8") + number("t7_13"));
  run.item("calc3").text = printed(number("t5_8") + number("t5_10"));
  run.item("calc4").text = printed(number("t10_1") + number("t5_11"));
  // t10_1 and calc4 show only when the instalment amount t5_11 is non-zero; calc4 is still
  // computed either way.
  const bool instalments = !number("t5_11").isZero();
  show(run, "t10_1", instalments);
  show(run, "calc4", instalments);
  // For example, t13_1 to t13_4 of 10,000, 2,000, 3,000 and 500 give calc13_6 15,500, and a t13_5
  // of 1,000 makes calc13_7 16,500.
  const Number deposits = number("t13_2") + number("t13_1") + number("t13_3") + number("t13_4");
  run.item("calc13_6").text = printed(deposits);
  run.item("calc13_7").text = printed(deposits + number("t13_5"));
}

void OrderSheetFill::circle(ReportRun& run, const QString& text, const std::vector<Circles>& table) {
  // A text of zero or one character circles nothing, so a bare "1" shows no shape; this only ever
  // switches circles on, and the layout starts them hidden.
  if (text.size() <= 1) return;
  for (const Circles& c : table)
    if (text.front() == c.choice)
      for (const QString& shape : c.shapes) run.item(shape).visible = true;
}

void OrderSheetFill::fillCircles(ReportRun& run) {
  const OrderSheetScreen& s = in_.screen;
  circle(run, s.insurance, insuranceCircles());
  const QString issuers[] = {"Shape41", "Shape42", "Shape43"};
  // Each issuer circle is set both ways: noteIssuer 2 shows Shape42 and hides Shape41 and Shape43,
  // and 0 or any value above 3 hides all three.
  for (int i = 0; i < 3; ++i) show(run, issuers[i], s.noteIssuer == i + 1);
  circle(run, s.payment, paymentCircles());
  circle(run, s.maintenance, maintenanceCircles());
  show(run, "Shape11", s.warrantyGiven);
  show(run, "Shape12", s.warrantyNone);
}

}  // namespace

// An op1_2 of 1 sets warrantyGiven, 2 sets warrantyNone, and any other value sets neither; when
// wholeToInt64 yields no value for fr11, noteIssuer is 0.
OrderSheetScreen orderSheetScreenOf(const SlipWorkRecord& record, const QString& discountCaption) {
  OrderSheetScreen s;
  s.discountCaption = discountCaption;
  s.taxRate = record.field(QStringLiteral("tax"));
  s.guarantee = record.field(QStringLiteral("yobo3"));
  const Number warranty = N_chk(record.field(QStringLiteral("op1_2")));
  s.warrantyGiven = warranty == 1;
  s.warrantyNone = warranty == 2;
  s.noteIssuer = int(N_chk(record.field(QStringLiteral("fr11"))).wholeToInt64().value_or(0));
  s.maintenance = record.field(QStringLiteral("com1"));
  s.insurance = record.field(QStringLiteral("com2"));
  s.payment = record.field(QStringLiteral("com4"));
  return s;
}

OrderSheetInput prepareOrderSheet(platform::Database& db, const platform::report::SettingsReader& setting,
                                  OrderSheetScreen screen) {
  OrderSheetInput in;
  // Reads the sale family's work tables; a DbError from here reaches the caller, which in
  // printOrderSheet is the catch below.
  SlipPrintSource source = readSlipPrint(db, saleFamily().work);
  in.slip = std::move(source.slip);
  // Lines are built with default PrintLineRules, so amounts stay as stored.
  in.lines = buildPrintLines(source.options, PrintLineRules{});
  in.screen = std::move(screen);
  in.setting = setting;
  return in;
}

OrderSheetRun runOrderSheet(const OrderSheetInput& input) {
  OrderSheetFill fill(input);
  // The snapshot's slip rows go to the engine by pointer, so input must stay alive until runSheet
  // returns.
  return platform::report::runSheet(orderSheetDesign(), fill, &input.slip, input.setting);
}

bool guarantorWarningDue(const OrderSheetScreen& screen, const platform::report::SettingsReader& setting) {
  // Both must hold: the guarantee reads as zero through N_chk and System_Rentai is anything but
  // exactly "1".
  return N_chk(screen.guarantee).isZero() && setting(common::keyName(common::IniKey::System_Rentai)) != QLatin1String("1");
}

bool printOrderSheet(const OrderSheetScreen& screen, platform::report::SheetOutput& output) {
  const platform::report::SettingsReader setting = common::iniReaderByName();
  try {
    const OrderSheetInput input = prepareOrderSheet(common::MainDb(), setting, screen);
    // A false from announcePrint ends the print before the warning or the preview, and no sheet is
    // shown.
    if (!announcePrint(input.slip.count(), input.lines)) return false;
    // The warning only informs: after OK the sheet is still built and previewed.
    if (guarantorWarningDue(input.screen, setting))
      platform::msgBox(QStringLiteral("連帯保証人は、設定出来ません。"), platform::mb::OkOnly | platform::mb::Critical,
                       QStringLiteral("連帯保証人設定"));
    const OrderSheetRun run = runOrderSheet(input);
    platform::report::warnAboutBadSettings(run);
    output.preview(run.model);
    return true;
  } catch (const std::exception& e) {
    // Only std::exception is caught; the box names the procedure PrintB_Click, and the function
    // then returns false.
    common::showProcedureError(QStringLiteral("PrintB_Click"), e);
  }
  return false;
}

}  // namespace slips
