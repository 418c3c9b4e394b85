#include "care/convertwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>

#include "common/application.h"
#include "common/conversionmark.h"
#include "common/dbconn.h"
#include "common/frame.h"
#include "common/geometry.h"
#include "platform/keys.h"
#include "platform/msgbox.h"
#include "platform/screenplace.h"

namespace care {
namespace {

using namespace platform::forms;

// This is bound by reference, so the window uses the very key that common defines for the
// conversion program.
const QString& kProgramKey = common::kConversionProgram;

Control button(const QString& name, const QString& caption, int left, int tabIndex) {
  // Every button shares the same top and size, and only its left edge and tab index differ. The
  // empty parent places it on the form itself.
  return control(name, Kind::CommandButton, left, 3840, 1800, 600, caption, QString(), tabIndex);
}

Control label(const QString& name, const QString& caption, int left, int top, int width, int height,
              const QString& parent = QString()) {
  return control(name, Kind::Label, left, top, width, height, caption, parent);
}

// The tool frame with the start checks of a program setup starts; the close
// box does what "終　了" does.
common::FrameVariant convertVariant(Conversion& model) {
  common::FrameVariant v = common::toolVariant();
  // This frame runs all start checks, unlike the plain tool variant.
  v.checks = common::StartChecks::All;
  v.refuseCloseBox = false;
  // The unloading: the clean-up after a failed run, then the databases close.
  v.closeDatabases = [&model] {
    // The model's clean-up comes before F_Close, while the databases are still open.
    model.unloadCleanup();
    common::F_Close();
  };
  return v;
}

// Keys that move between the buttons and press them stay with the window;
// every other key is used up by the form (the help key opens the help first).
bool usedUp(int code) {
  namespace vk = platform::vk;
  // For example, Tab returns false and stays with the window to move focus, while a letter key
  // returns true and is used up by the form.
  return code != vk::Tab && code != vk::Return && code != vk::Space && code != vk::F1;
}

}  // namespace

FormSpec ConvertWindow::spec() {
  FormSpec s;
  s.name = QStringLiteral("コンバート処理");
  s.caption = QStringLiteral("コンバート処理");
  s.width = 7200;
  s.height = 4680;
  Control title = label("Label1", QStringLiteral("Ver5.3 コンバート処理"), 240, 180, 6720, 480);
  title.fontSize = 14.25;
  title.bold = true;
  // Label2 to Label5 name Frame1 as their parent, so their positions are inside the frame.
  Control heading = label("Label2", QStringLiteral("データコンバートについて"), 360, 360, 6000, 300, "Frame1");
  heading.bold = true;
  s.controls = {
      title,
      control("Frame1", Kind::Frame, 240, 840, 6720, 2280, QStringLiteral("Ver5.2のデータを、Ver5.3へコンバートします。")),
      heading,
      label("Label3", QStringLiteral("①、Ver5.2とVer5.3は別のソフトです。"), 600, 840, 5880, 300, "Frame1"),
      label("Label4", QStringLiteral("②、データの互換性はありません。"), 600, 1260, 5880, 300, "Frame1"),
      label("Label5", QStringLiteral("③、デーベース作成時のみ、コンバートが可能です。"), 600, 1680, 5880, 300, "Frame1"),
      button("BNew", QStringLiteral("実　行"), 240, 0),
      button("HelpB", QStringLiteral("ヘルプ F1"), 2700, 1),
      button("Bend", QStringLiteral("終　了"), 5160, 2),
  };
  return s;
}

ConvertWindow::ConvertWindow() : form_(std::make_unique<Form>(spec())) {
  form_->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                        Qt::MSWindowsFixedSizeDialogHint);
  // The size is fixed once the flags are set, and no maximize button is offered.
  form_->setFixedSize(form_->size());
  form_->control<QLabel>("Label1")->setAlignment(Qt::AlignCenter);

  // The bar is not part of the control table; it is made here, owned by the form, and stays hidden
  // until a run calls showProgress.
  progress_ = new QProgressBar(form_.get());
  progress_->setObjectName("ProgressBar1");
  progress_->setGeometry(pixels(240), pixels(3300), pixels(6720), pixels(330));
  progress_->setTextVisible(false);
  progress_->hide();

  model_ = Conversion(ConversionView{
      [this](int maximum) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        progress_->setRange(0, maximum);
        progress_->setValue(0);
        progress_->show();
        form_->repaint();  // the question box's place too: no events are handled during the copies
      },
      [this] {
        // Each table that is copied adds one step toward the maximum that showProgress set.
        progress_->setValue(progress_->value() + 1);
        progress_->repaint();
      },
      [this] {
        progress_->hide();
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        form_->repaint();
      }});

  // The frame is made after model_ has been assigned, because the closeDatabases hook keeps a
  // reference to model_.
  frame_ = new common::Frame(*form_, kProgramKey, convertVariant(model_));
  frame_->setOwnKeys(usedUp);
  frame_->setHelpButton(form_->control<QAbstractButton>("HelpB"));
  connect(form_->control<QAbstractButton>("BNew"), &QAbstractButton::clicked, this, &ConvertWindow::BNew_Click);
  connect(form_->control<QAbstractButton>("Bend"), &QAbstractButton::clicked, this, &ConvertWindow::Bend_Click);
  // Each activation moves the window to the tool windows' top position; show() only centres it.
  connect(form_.get(), &Form::activated, this, [this] { common::placeToolWindowTop(*form_); });
}

ConvertWindow::~ConvertWindow() = default;

bool ConvertWindow::load() { return frame_->start(); }

void ConvertWindow::show() {
  form_->show();
  platform::centreOnScreen(*form_);  // the top is the tool windows' place, set on activation
}

void ConvertWindow::BNew_Click() {
  // run() returns false when it stops early (wrong release, or the question answered No), which
  // keeps the screen open for another try.
  if (model_.run()) frame_->unloadMe();
}

void ConvertWindow::Bend_Click() { frame_->unloadMe(); }

int convertMain(int argc, char** argv) {
  return common::runWindowProgram(argc, argv, kProgramKey, [] { return std::make_unique<ConvertWindow>(); });
}

}  // namespace care
