#include "purchase/purchasescreen.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

#include <cmath>

#include "common/amountbox.h"
#include "common/application.h"
#include "common/dbconn.h"
#include "common/geometry.h"
#include "common/ini.h"
#include "common/masters.h"
#include "common/procerror.h"
#include "common/recordwriter.h"
#include "common/textentry.h"
#include "platform/colours.h"
#include "platform/forms_focus.h"
#include "platform/forms_pickwindow.h"
#include "platform/keys.h"
#include "platform/msgbox.h"
#include "purchase/purchaseform.h"
#include "purchase/purchaselookup_view.h"
#include "purchase/regframe.h"

namespace purchase {

using platform::forms::Form;
using platform::forms::pixels;

namespace {

constexpr int kF2 = 113, kF3 = 114, kF9 = 120;

// Labels whose captions are the model's texts.
const QStringList kBoundLabels = {"Label29", "Label27", "Label4",  "Label8",  "Label9",  "Label32", "Label34",
                                  "Label35", "Label36", "Label37", "Label38", "Label57", "Label11", "Label40"};
// Amounts and counts, right-aligned.
QStringList rightAligned() {
  QStringList out = {"Text36", "Text51", "Text53", "Label27", "Text4(3)", "Text7",  "Text8",  "Text9",  "Text10",
                     "Text11", "Text12", "Text13", "Text16",  "Text17",   "Text18", "Text19", "Text20", "Text21",
                     "Text22", "Text23"};
  return out + platform::forms::members("Text3", 1, 12);
}

// Controls whose visibility the model decides.
const QStringList kShownByModel = {"Frame5", "BDel", "BPrin", "Command2", "Label32", "MSFlexGrid1", "Image1"};

}  // namespace

PurchaseScreen::PurchaseScreen() : form_(std::make_unique<Form>(purchaseForm())), record_(model_, windows_) {
  platform::forms::noMinMaxButtons(*form_);
  windows_.lookup = [] { showPurchaseLookup(); };
  auto* date = form_->control<QDateEdit>("DTPicker1");
  date->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
  date->setDisplayFormat(QStringLiteral("yyyy年MM月dd日 (dddd)"));
  repairGrid_ = platform::forms::listGrid(*form_, QStringLiteral("MSFlexGrid1"));
  platform::forms::setUpGrid(repairGrid_, {.fixedWidth = 100, .rowHeight = 250, .headerRow = false});
  for (const QString& name : {QStringLiteral("Label34"), QStringLiteral("Label35"), QStringLiteral("Label36"),
                              QStringLiteral("Label37"), QStringLiteral("Label38"), QStringLiteral("Label57"),
                              QStringLiteral("Label11"), QStringLiteral("Label40"), QStringLiteral("TextQR1"),
                              QStringLiteral("TextQR2"), QStringLiteral("textQR3")})
    form_->control(name)->hide();
  for (const QString& name : rightAligned()) {
    if (auto* edit = form_->control<QLineEdit>(name)) edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (auto* label = form_->control<QLabel>(name)) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  for (const char* name : {"Text33", "Text34", "Text5"})
    form_->control<QLineEdit>(QString::fromLatin1(name))->setAlignment(Qt::AlignCenter);
  // The type and class numbers take digits.
  for (const char* name : {"Text33", "Text34"})
    common::takeDigits(form_->control<QLineEdit>(QString::fromLatin1(name)));
  // The amount boxes' limits count the number they read.
  for (int i = 1; i <= 12; ++i) common::countAsAmount(form_->control(costBox(i)));
  for (const char* name : {"Text51", "Text53"}) common::countAsAmount(form_->control(QString::fromLatin1(name)));
  view_ = new PurchaseView(*form_, model_, kBoundLabels, kShownByModel);
  view_->substitute(QStringLiteral("MSFlexGrid1"), repairGrid_);
  common::FrameVariant variant = common::purchaseVariant();
  variant.openDatabases = [] {
    if (!common::openDatabases({.env = true, .schedule = true, .link = true})) return false;
    if (common::dbModule().SeibiOpenErr) common::DBWritF(common::IniKey::System_Seibi, QStringLiteral("False"));
    return true;
  };
  frame_ = new common::Frame(*form_, kProgramKey, variant);
  std::vector<QWidget*> scaled;
  for (const QString& name : layoutOrder())
    scaled.push_back(name == QLatin1String("MSFlexGrid1") ? repairGrid_ : form_->control(name));
  frame_->geometry()->setControls(scaled, kLayoutWithFont);
  connect(form_.get(), &Form::resized, this, [this] { scaleRepairGrid(); });
  frame_->setOwnKeys([this](int code) { return ownKey(code); });
  frame_->setEndButton(form_->control<QAbstractButton>("Bend"));
  frame_->setHelpButton(form_->control<QAbstractButton>("ヘルプ"));
  connectControls();
  regFrame_ = new RegFrame(*this);
}

PurchaseScreen::~PurchaseScreen() = default;

bool PurchaseScreen::start() {
  if (!frame_->start()) return false;
  view_->pullAll();
  applyStart();
  try {
    record_.emptyWorkTable();
    record_.Siire_New_p();
    record_.Form_Setp();
    record_.Syuuri_Sum_p();
  } catch (const std::exception& e) {
    common::showProcedureError(QStringLiteral("Form_Load"), e);
  }
  showRepairLines();
  view_->refresh();
  frame_->finishLoad();
  scaleRepairGrid();
  return true;
}

void PurchaseScreen::applyStart() {
  const QStringList types = common::Taipu_Getp();
  if (!types.isEmpty()) {
    auto* combo = form_->control<QComboBox>("Combo2");
    combo->clear();
    combo->addItems(types);
    combo->setEditText(QString());
  }
  if (!common::dbModule().SeibiOn) {
    auto* maker = form_->control<QLabel>("Label80");
    QPalette p = maker->palette();
    p.setColor(QPalette::Window, p.color(QPalette::Dark));
    p.setColor(QPalette::WindowText, p.color(QPalette::Light));
    maker->setPalette(p);
  }
  const bool pictures = common::DBGetF(common::IniKey::System_Picture) == QLatin1String("True");
  model_.setVisible("BPrin", pictures);
  model_.setVisible("Image1", pictures);
  if (!pictures) {
    QWidget* memo = form_->control("Text59");
    memo->resize(memo->width(), pixels(kMemoTallHeight));
  }
}

void PurchaseScreen::connectControls() {
  const auto click = [this](const char* name, void (PurchaseScreen::*handler)()) {
    connect(form_->control<QAbstractButton>(QString::fromUtf8(name)), &QAbstractButton::clicked, this, handler);
  };
  click("BMed", &PurchaseScreen::BMed_Click);
  click("BDel", &PurchaseScreen::BDel_Click);
  click("BPrin", &PurchaseScreen::BPrin_Click);
  click("Bpre", &PurchaseScreen::Bpre_Click);
  click("Command1", &PurchaseScreen::Command1_Click);
  click("Command2", &PurchaseScreen::Command2_Click);
  // The stock record and a repair line are stored by their buttons.
  for (const char* name : {"Bpre", "Command1"}) view_->waitWithButton(form_->control(name), common::KeyWork::Save);
  const auto onClick = [this](const char* name, std::function<void()> action) {
    platform::forms::onEvent(form_->control(QString::fromLatin1(name)), QEvent::MouseButtonRelease, std::move(action));
  };
  onClick("Label6", [this] { Label6_Click(); });
  onClick("Label14", [this] { Label14_Click(); });
  onClick("Label28", [this] { Label28_Click(); });
  onClick("Label52", [this] { run([this] { model_.Label52_Click(); return QString(); }); });
  onClick("Label51", [this] { run([this] { model_.Label51_Click(); return QString(); }); });
  onClick("Label50", [this] { run([this] { model_.Label50_Click(); return QString(); }); });
  onClick("Label49", [this] { run([this] { model_.Label49_Click(); return QString(); }); });
  connect(repairGrid_, &QTableView::clicked, this, [this](const QModelIndex& cell) { MSFlexGrid1_Click(cell.row()); });
  // The arrow keys move the highlight through the lines; the line they stop
  // at is chosen as a click chooses it (Enter and Space choose the line
  // highlighted), so the highlight never rests on another line than the one
  // 書込 changes and 削除 deletes.
  platform::forms::afterKey(repairGrid_, [this] { chooseKeyedRepairLine(); });
  // Nor does a press on a line move it while the box being edited refuses
  // to be left.
  view_->dropRefusedPress(repairGrid_->viewport(), repairGrid_);
}

bool PurchaseScreen::ownKey(int keyCode) {
  switch (keyCode) {
    case kF2: BPrin_Click(); return true;
    case kF3: BMed_Click(); return true;
    case kF9: BDel_Click(); return true;
    // The box being edited is left first, as a click on the button would;
    // the screen shows the outcome of both once, after the save.
    case platform::vk::F12:
      view_->showOnceAfter([this] { view_->leaveThen(common::KeyWork::Save, [this] { save(); }); });
      return true;
    default: return false;
  }
}

void PurchaseScreen::run(const std::function<QString()>& action) {
  const QString focus = action();
  showRepairLines();
  view_->refresh();
  if (!focus.isEmpty()) view_->focus(focus);
}

void PurchaseScreen::BMed_Click() {
  run([this] { return record_.BMed_Click() ? QStringLiteral("Text1(1)") : QString(); });
}

void PurchaseScreen::BDel_Click() {
  run([this] {
    record_.BDel_Click();
    return QString();
  });
}

void PurchaseScreen::BPrin_Click() {
  run([this] {
    record_.BPrin_Click();
    return QString();
  });
}

void PurchaseScreen::Bpre_Click() {
  view_->showOnceAfter([this] {
    // The box being edited is completed first.
    view_->focus(QStringLiteral("Text31"));
    save();
  });
}

// The save commits once: the stock record, its lines and the counter with
// the new record that follows. When that commit fails the database holds the
// record as before the key, and the screen shows it again as it was, its
// repair lines with it; a cause the save's step has told already is not told
// again.
void PurchaseScreen::save() {
  const common::BoxModelBase::Shown before = model_.shown();
  const std::vector<RepairLine> linesBefore = record_.lines();
  const common::ToldFailures boxes;
  try {
    platform::WriteGroup group(common::MainDb());
    run([this] {
      switch (record_.Bpre_Click()) {
        case SaveResult::NoCarName: return QStringLiteral("Text1(1)");
        case SaveResult::NoChassisNumber: return QStringLiteral("Text14");
        case SaveResult::NoPurchaseDate: return QStringLiteral("DTPicker1");
        case SaveResult::AmountBeyondRange: return model_.amountBeyondRange();
        default: return QString();
      }
    });
    group.commit();
  } catch (const platform::DbError& e) {
    model_.restoreShown(before);
    record_.restoreLines(linesBefore);
    showRepairLines();
    view_->refresh();
    if (!boxes.told(e.number()))
      common::showStepError(common::StepError(QStringLiteral("伝票番号書込"), e.number(), e.description()));
  }
}

void PurchaseScreen::Command1_Click() {
  run([this] {
    record_.Command1_Click();
    return QStringLiteral("Text52");
  });
}

void PurchaseScreen::Command2_Click() {
  run([this] {
    record_.Command2_Click();
    return QStringLiteral("Text52");
  });
}

void PurchaseScreen::MSFlexGrid1_Click(int row) {
  run([this, row] {
    record_.MSFlexGrid1_Click(row);
    return QString();
  });
}

void PurchaseScreen::chooseKeyedRepairLine() {
  const int row = platform::forms::currentRow(repairGrid_);
  const std::vector<RepairLine>& lines = record_.lines();
  if (row < 0 || size_t(row) >= lines.size()) return;
  if (QString::number(lines[size_t(row)].id) == model_.text("Label32")) return;
  MSFlexGrid1_Click(row);
}

void PurchaseScreen::Label6_Click() { run([this] { return record_.Label6_Click(); }); }
void PurchaseScreen::Label14_Click() { run([this] { return record_.Label14_Click(); }); }
void PurchaseScreen::Label28_Click() { run([this] { return record_.Label28_Click(); }); }

void PurchaseScreen::showRepairLines() {
  // A grid filled already and showing no line stays as it is for a record
  // without lines (every new record after a save): filling it again would
  // only reset its model. Its columns keep the widths of the last fill or
  // resize, which scaled them.
  const QAbstractItemModel* shown = repairGrid_->model();
  if (record_.lines().empty() && shown && shown->columnCount() > 0 && shown->rowCount() == 0) {
    repairGrid_->clearSelection();
    return;
  }
  // A record without lines shows no grid: hidden first, the grid is emptied
  // out of sight, which lays out and paints none of it.
  if (record_.lines().empty() && !model_.visible(QStringLiteral("MSFlexGrid1"))) repairGrid_->hide();
  // The columns are filled at their scaled widths, so that the scale after
  // the fill changes none of them and the grid lays itself out once.
  const RepairGridWidths widths = repairGridWidths();
  platform::forms::GridData data;
  data.columns = {{"na", platform::forms::twips(widths.name)},
                  {"kin", platform::forms::twips(widths.amount), Qt::AlignRight},
                  {"no1", 0},
                  {"id", 0}};
  for (const RepairLine& line : record_.lines())
    data.rows.push_back({line.na, line.kin, model_.text("Label29"), QString::number(line.id)});
  platform::forms::fillGrid(repairGrid_, data);
  // No line is chosen until one is clicked; the line chosen, the one 書込
  // changes and 削除 deletes, shows as chosen and in sight.
  repairGrid_->clearSelection();
  scaleRepairGrid();
  const QString chosen = model_.text("Label32");
  const std::vector<RepairLine>& lines = record_.lines();
  for (size_t row = 0; !chosen.isEmpty() && row < lines.size(); ++row) {
    if (QString::number(lines[row].id) != chosen) continue;
    repairGrid_->selectRow(int(row));
    repairGrid_->scrollTo(repairGrid_->model()->index(int(row), 0));
    break;
  }
}

PurchaseScreen::RepairGridWidths PurchaseScreen::repairGridWidths() const {
  const double ratio = frame_->geometry() && frame_->geometry()->active() ? frame_->geometry()->widthRatio() : 1.0;
  const auto width = [ratio](int twips) { return std::max(1, pixels(std::lround(twips * ratio))); };
  const int fixed = width(kRepairColumns[0]), amount = width(kRepairColumns[2]);
  // The name gives way to the scroll bar, so the amount shows whole.
  const int room = repairGrid_->width() - 2 * repairGrid_->frameWidth() - fixed - amount -
                   repairGrid_->verticalScrollBar()->sizeHint().width();
  return {fixed, std::max(1, std::min(width(kRepairColumns[1]), room)), amount};
}

void PurchaseScreen::scaleRepairGrid() {
  const RepairGridWidths widths = repairGridWidths();
  repairGrid_->verticalHeader()->setFixedWidth(widths.fixed);
  repairGrid_->setColumnWidth(0, widths.name);
  repairGrid_->setColumnWidth(1, widths.amount);
}

int runPurchase(int argc, char** argv) {
  return common::runScreenProgram(argc, argv, QStringLiteral("ドルカリオ"), [] { return std::make_unique<PurchaseScreen>(); });
}

}  // namespace purchase
