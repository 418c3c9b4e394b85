/*
 * Builds the print choice window op and hooks it onto the stock list. The form spec places a
 * title, the BPrint button and three option buttons inside Frame1. The window starts with the
 * first option checked and the focus on BPrint. BPrint hands the chosen report, with the selection
 * read when the window was built, to StockReports::show and then unloads the window.
 * attachPrintChoice makes the screen's openPrintChoice build a new window on each call and run it
 * with exec.
 */
#include "lists/printchoice.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace lists {

using platform::forms::FormSpec;
using platform::forms::Kind;
using platform::forms::withFont;

namespace {
// Indexed like the options: option(i) is "Option" followed by i + 1, and it stands for
// kReports[i]. Reordering either side changes which report a button prints.
constexpr StockReport kReports[] = {StockReport::List, StockReport::Costs, StockReport::Pictures};
QString option(int i) { return QStringLiteral("Option%1").arg(i + 1); }

// What the stock reports read of the screen when printing starts: the
// search frame, the chosen search and the three boxes as they stand.
StockSelection printSelection(StockListScreen& screen) {
  // Read once, before the window exists, so the report gets the search as it stood when the window
  // opened.
  platform::forms::Form& form = screen.form();
  const auto text = [&form](const char* name) { return form.control<QLineEdit>(name)->text(); };
  return {.searchShown = !form.control("Frame3")->isHidden(),
          .search = screen.model().search(),
          .text = text("Text1"),
          .lower = text("Text2"),
          .upper = text("Text3")};
}
}  // namespace

FormSpec printChoiceForm() {
  FormSpec f;
  f.name = QStringLiteral("op");
  f.caption = QStringLiteral("印刷選択");
  f.width = 5880;
  f.height = 2910;
  f.controls.push_back(withFont(platform::forms::control("Label1", Kind::Label, 240, 180, 3600, 555,
                                                        QStringLiteral("印刷選択処理")),
                                QStringLiteral("ＭＳ Ｐ明朝"), 18));
  f.controls.push_back(platform::forms::control("BPrint", Kind::CommandButton, 4200, 120, 1440, 735,
                                                QStringLiteral("印 刷 F4"), {}, 0));
  f.controls.push_back(platform::forms::control("Frame1", Kind::Frame, 240, 1080, 5400, 1560, QStringLiteral("印刷選択")));
  const char* captions[] = {"一覧印刷", "原価印刷", "画像印刷"};
  for (int i = 0; i < 3; ++i) {
    // Lefts step by 1740 (240, 1980, 3720), and each button is 1620 wide. The last one ends at
    // 5340, inside Frame1's 5400. Tab indices run 1 to 3 after BPrint's 0.
    f.controls.push_back(withFont(platform::forms::control(option(i), Kind::OptionButton, 240 + i * 1740, 600, 1620,
                                                          480, QString::fromUtf8(captions[i]), "Frame1", i + 1),
                                  QStringLiteral("ＭＳ Ｐゴシック"), 12));
  }
  return f;
}

PrintChoiceWindow::PrintChoiceWindow(StockReports& reports, StockSelection selection,
                                     platform::report::SheetOutput& output)
    : PickWindow(printChoiceForm()), reports_(reports), selection_(std::move(selection)), output_(output) {
  auto* title = control<QLabel>("Label1");
  title->setAlignment(Qt::AlignCenter);
  title->setFrameShape(QFrame::Box);
  // Gives chosen() a checked option from the start.
  control<QRadioButton>(option(0))->setChecked(true);
  auto* button = control<QAbstractButton>("BPrint");
  // The form is the connection's context, so the slot is dropped together with the form.
  QObject::connect(button, &QAbstractButton::clicked, &form(), [this] { print(); });
  // Enter presses the button that has the focus, as Space does.
  platform::forms::onKey(button, [](int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; },
                         [button] { button->click(); });
}

void PrintChoiceWindow::load() { control<QWidget>("BPrint")->setFocus(Qt::OtherFocusReason); }

StockReport PrintChoiceWindow::chosen() const {
  for (int i = 0; i < 3; ++i)
    if (control<QRadioButton>(option(i))->isChecked()) return kReports[i];
  // Reached only when no option is checked.
  return StockReport::List;
}

void PrintChoiceWindow::print() {
  // The report is shown before the unload, while selection_ and the references are still held.
  reports_.show(chosen(), selection_, output_);
  form().unload();
}

void attachPrintChoice(StockListScreen& screen, StockReports& reports, platform::report::SheetOutput& output) {
  // The lambda captures screen, reports and output by reference, so all three must outlive
  // openPrintChoice.
  screen.openPrintChoice = [&screen, &reports, &output] {
    PrintChoiceWindow(reports, printSelection(screen), output).exec();
  };
}

}  // namespace lists
