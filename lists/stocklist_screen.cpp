/*
 * Puts the stock list's window on the list-program frame and ties its controls to a StockList
 * model. The constructor hides the picture, the search frame and the price boxes, then wires every
 * button, box and the grid. Each handler copies the boxes' texts into the model, runs one of the
 * model's searches, writes the model's texts back into the boxes with showBoxes, and redraws the
 * grid with Form_Setp. runStockList builds the application, screen, reports and desktop output,
 * attaches the print choice, and shows the form only after start succeeds.
 */
#include "lists/stocklist_screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTableView>

#include "common/application.h"
#include "common/frame.h"
#include "common/ini.h"
#include "common/pictureview.h"
#include "common/statusbar.h"
#include "common/textentry.h"
#include "lists/printchoice.h"
#include "lists/stocklist_form.h"
#include "platform/forms_focus.h"
#include "platform/forms_pickwindow.h"
#include "platform/msgbox.h"
#include "platform/report/sheetoutput.h"

namespace lists {
namespace {

constexpr int kF11 = 122, kF12 = 123;

// Relies on StockSearch's values starting at 1: Name gives "Option1" and Price gives "Option5".
QString option(StockSearch search) { return QStringLiteral("Option%1").arg(int(search)); }
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }
bool isUpOrDown(int key) { return key == Qt::Key_Up || key == Qt::Key_Down; }

void boxed(QLabel* label) {
  label->setAlignment(Qt::AlignCenter);
  label->setFrameShape(QFrame::Box);
}

}  // namespace

StockListScreen::StockListScreen()
    : ListWindow(stockListForm(), kStockListProgram, stockListLayout(), kStockListWithFont, {.env = false}) {
  for (const char* name : {"Label1", "Label7", "Label8", "Label9"}) boxed(form_->control<QLabel>(name));
  form_->control<QLabel>("Image1")->setFrameShape(QFrame::Box);
  // At start only the text search row shows, and Option1 is checked to match the model's default
  // search, Name.
  for (const char* name : {"Image1", "Label5", "Frame3", "Text2", "Label4", "Text3"}) form_->control(name)->hide();
  form_->control<QRadioButton>("Option1")->setChecked(true);
  bind();
  bindPriceBoxes();
}

void StockListScreen::bind() {
  connect(form_->control<QAbstractButton>("BPrint"), &QAbstractButton::clicked, this, [this] {
    // An empty openPrintChoice leaves the button doing nothing.
    if (openPrintChoice) openPrintChoice();
  });
  // 条件指定 shows or hides the search frame; the list stays.
  connect(form_->control<QAbstractButton>("BFind"), &QAbstractButton::clicked, this, [this] {
    QWidget* search = form_->control("Frame3");
    search->setVisible(!search->isVisible());
  });
  // i from 1 to 5 casts to Name through Price, so each option button calls chooseSearch with its
  // own search.
  for (int i = 1; i <= 5; ++i) {
    const auto search = StockSearch(i);
    connect(form_->control<QRadioButton>(option(search)), &QRadioButton::clicked, this,
            [this, search] { chooseSearch(search); });
  }
  auto* text = form_->control<QLineEdit>("Text1");
  // Every edit searches again. The write-backs in showBoxes block this signal, so they do not loop
  // into a new search.
  connect(text, &QLineEdit::textChanged, this, [this](const QString& typed) {
    model_.Text1 = typed;
    model_.textSearch();
    Form_Setp(model_.screen());
  });
  // Enter in Text1 runs an empty handler; the search stays driven by textChanged alone.
  platform::forms::onKey(text, isEnter, [] {});
  // The row pick on the release of any mouse button.
  platform::forms::onEvent(grid_->viewport(), QEvent::MouseButtonRelease,
                           [this] { pickRow(platform::forms::currentRow(grid_)); });
}

// The price boxes: Enter and the arrows move between them, Enter in the
// upper one searches, the lower one is formatted when left.
void StockListScreen::bindPriceBoxes() {
  auto* lower = form_->control<QLineEdit>("Text2");
  auto* upper = form_->control<QLineEdit>("Text3");
  for (QLineEdit* box : {lower, upper}) {
    box->setAlignment(Qt::AlignRight);
    // Entering either price box selects its text through SelSetOnEntry, which gets the focus
    // reason.
    platform::forms::onFocusIn(box, [box](Qt::FocusReason reason) { common::SelSetOnEntry(box, 0, reason); });
  }
  // Enter or an arrow key in the lower box moves the focus to the upper box. In the upper box only
  // the arrows move back, because its Enter searches below.
  platform::forms::onKey(lower, [](int key) { return isEnter(key) || isUpOrDown(key); },
                         [upper] { upper->setFocus(Qt::OtherFocusReason); });
  platform::forms::onKey(upper, isUpOrDown, [lower] { lower->setFocus(Qt::OtherFocusReason); });
  // Both boxes as typed: showing the boxes after a leave or a search keeps them.
  const auto takePrices = [this, lower, upper] {
    model_.Text2 = lower->text();
    model_.Text3 = upper->text();
  };
  platform::forms::onKey(upper, isEnter, [this, takePrices] {
    takePrices();
    model_.priceSearch();
    showBoxes();
    Form_Setp(model_.screen());
    // Selects the text in whichever widget holds the focus after the search, normally the upper
    // box.
    common::SelSet(QApplication::focusWidget(), 0);
  });
  // Leaving the lower box formats it in the model, for example "1234567" becomes "1,234,567", and
  // writes both boxes back.
  auto* rules = new platform::forms::LeaveRules(form_.get());
  rules->onLeave(lower, [this, takePrices] {
    takePrices();
    model_.leaveLowerPrice();
    showBoxes();
  });
}

bool StockListScreen::start() {
  // A false start means the program has ended, so no list is read.
  if (!frame_->start()) return false;
  model_.Zaiko_List_p();
  Form_Setp(model_.screen());
  // Label10 (the stock number) shows unless the System_Bg setting reads exactly "0".
  form_->control("Label10")->setVisible(common::DBGetF(common::IniKey::System_Bg) != QLatin1String("0"));
  frame_->finishLoad();
  common::keepStatusBarCurrent(form_->control<QStatusBar>("StatusBar1"));
  return true;
}

// F11 and F12 hand nothing over: no program takes a stock car that way, so
// the keys are taken and do nothing.
bool StockListScreen::ownKey(int keyCode) { return keyCode == kF11 || keyCode == kF12; }

// Moji_Mode_p and Kin_Mode_p: the boxes of the chosen search shown and
// entered, the default list, the three boxes emptied.
void StockListScreen::chooseSearch(StockSearch search) {
  // The price search shows Text2, Label4 and Text3 and hides Label3 and Text1; the other four
  // searches do the reverse.
  const bool price = search == StockSearch::Price;
  for (const char* name : {"Label3", "Text1"}) form_->control(name)->setVisible(!price);
  for (const char* name : {"Text2", "Label4", "Text3"}) form_->control(name)->setVisible(price);
  // The focus moves before the model empties the boxes, so the box that gets it is the one the new
  // search uses.
  form_->control(price ? "Text2" : "Text1")->setFocus(Qt::OtherFocusReason);
  model_.chooseSearch(search);
  // Writes the emptied texts into the boxes with signals blocked, so clearing Text1 here does not
  // start a second text search.
  showBoxes();
  Form_Setp(model_.screen());
}

void StockListScreen::showBoxes() {
  const std::pair<const char*, const QString*> boxes[] = {
      {"Text1", &model_.Text1}, {"Text2", &model_.Text2}, {"Text3", &model_.Text3}};
  for (const auto& [name, text] : boxes) {
    auto* box = form_->control<QLineEdit>(name);
    const QSignalBlocker quiet(box);
    // Only differing texts are set, so a box whose text is unchanged keeps its cursor and
    // selection.
    if (box->text() != *text) box->setText(*text);
  }
}

void StockListScreen::pickRow(int row) {
  // A row that is not there leaves the labels and the picture of the previous car.
  if (!model_.pickRow(row)) return;
  const StockList::Chosen& car = model_.chosen();
  form_->control<QLabel>("Label7")->setText(car.Label7);
  form_->control<QLabel>("Label8")->setText(car.Label8);
  form_->control<QLabel>("Label9")->setText(car.Label9);
  form_->control<QLabel>("Label10")->setText(car.Label10);
  form_->control<QLabel>("Label5")->setText(car.Label5);
  auto* image = form_->control<QLabel>("Image1");
  const QImage picture = model_.Pic_Mend_p();
  common::showPictureIn(image, picture);
  // A null image (no name, missing file, or not a picture) hides the picture box instead of
  // showing it empty.
  image->setVisible(!picture.isNull());
}

int runStockList(int argc, char** argv) {
  common::Application app(argc, argv);
  platform::setApplicationTitle(kStockListProgram);
  StockListScreen screen;
  StockReports reports;
  // The preview output is given the form as its window.
  platform::report::DesktopSheetOutput output(&screen.form());
  attachPrintChoice(screen, reports, output);
  // Exit code 1 when start fails; the form is never shown.
  if (!screen.start()) return 1;
  screen.form().show();
  return app.exec();
}

}  // namespace lists
