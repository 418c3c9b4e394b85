/*
 * Builds the version box and runs it as a program of its own. The constructor makes the form from
 * aboutSpec(), adds the controls the spec does not hold (install-path box, dividing line, icon),
 * then wraps it in a common::Frame under the key "about" with OK as its close button. Nothing is
 * read until load(): the frame's start checks run first, and only when they pass does fill() put
 * the registry texts in. runAbout sets the application title that fill() reads, loads, and leaves
 * with 0 before showing anything when the load fails.
 */
#include "shell/about_window.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include "common/application.h"
#include "common/frame.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/msgbox.h"
#include "platform/screenplace.h"
#include "shell/about.h"

namespace shell {
namespace {

using namespace platform::forms;

// Positions and sizes are in the units pixels() converts; the Label2, Label3, Label7 and Label9
// captions are left empty for fill() to set.
FormSpec aboutSpec() {
  FormSpec f;
  f.name = QStringLiteral("frmAbout");
  f.width = 5910;
  f.height = 4770;
  Control title = control(QStringLiteral("lblTitle"), Kind::Label, 1050, 240, 4620, 480, QStringLiteral("ドルカリオ５"));
  title.font = QStringLiteral("ＭＳ ゴシック");
  title.fontSize = 18;
  Control ok = control(QStringLiteral("cmdOK"), Kind::CommandButton, 4410, 4020, 1260, 420, QStringLiteral("OK"));
  // OK is first in the tab order, so it is the control that gets focus.
  ok.tabIndex = 0;
  f.controls = {
      control(QStringLiteral("picIcon"), Kind::Picture, 240, 240, 540, 540),
      title,
      control(QStringLiteral("lblVersion"), Kind::Label, 1050, 960, 900, 285, QStringLiteral("ﾊﾞｰｼﾞｮﾝ")),
      control(QStringLiteral("Label2"), Kind::Label, 2010, 960, 1500, 285),
      control(QStringLiteral("Label3"), Kind::Label, 3570, 960, 2100, 285),
      control(QStringLiteral("Label9"), Kind::Label, 2010, 1320, 3660, 285),
      control(QStringLiteral("Label4"), Kind::Label, 1050, 2820, 1860, 285, QStringLiteral("ＤＡＯのバージョン")),
      control(QStringLiteral("Label7"), Kind::Label, 2970, 2820, 2700, 285),
      ok,
  };
  return f;
}

// Text1: a borderless, read-only multi-line box on the window's colour. A
// path longer than its lines gets a scroll bar: the rest is reached, and
// seen to be there.
QPlainTextEdit* makeInstallPathBox(QWidget& form) {
  auto* box = new QPlainTextEdit(&form);
  box->setObjectName(QStringLiteral("Text1"));
  box->setGeometry(pixels(1050), pixels(1800), pixels(4620), pixels(780));
  box->setReadOnly(true);
  box->setFrameShape(QFrame::NoFrame);
  // Tab passes over the box, so focus stays on OK; a click can still reach the text.
  box->setFocusPolicy(Qt::ClickFocus);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QPalette p = box->palette();
  // The box's background takes the window's colour, so the path reads like a label rather than an
  // input box.
  p.setColor(QPalette::Base, form.palette().color(QPalette::Window));
  box->setPalette(p);
  return box;
}

// Line1(0) and Line1(1): a grey line over a white one, across the window.
void addDividingLine(QWidget& form) {
  auto* line = new QFrame(&form);
  line->setObjectName(QStringLiteral("Line1"));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  // Three pixels high: the sunken horizontal frame draws the darker line with the lighter one
  // under it.
  line->setGeometry(pixels(120), pixels(3720), pixels(5670), 3);
}

void setIcon(Form& form) {
  QIcon icon = QApplication::windowIcon();
  // When the application has no icon, a standard style icon is used, so the picture is never
  // blank.
  if (icon.isNull()) icon = form.style()->standardIcon(QStyle::SP_ComputerIcon);
  auto* pic = form.control<QLabel>(QStringLiteral("picIcon"));
  pic->setFrameShape(QFrame::NoFrame);
  // The pixmap is taken at the label's own size, so the icon fills the box without being cut.
  pic->setPixmap(icon.pixmap(pic->size()));
}

common::FrameVariant aboutVariant() {
  // Starts from the tool screens' variant; closing goes back to the menu and the help key is off.
  common::FrameVariant v = common::toolVariant();
  v.unload = common::UnloadStep::BackToMenu;
  v.helpKey = false;
  return v;
}

}  // namespace

AboutWindow::AboutWindow() : form_(std::make_unique<Form>(aboutSpec())) {
  form_->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  // Closing this window can end the event loop that runAbout waits in.
  form_->setAttribute(Qt::WA_QuitOnClose, true);
  // The size is fixed to the one the spec gave, so the window cannot be resized.
  form_->setFixedSize(form_->size());
  platform::centreOnScreen(*form_);
  installPath_ = makeInstallPathBox(*form_);
  addDividingLine(*form_);
  setIcon(*form_);

  frame_ = new common::Frame(*form_, kAboutKey, aboutVariant());
  auto* ok = form_->control<QPushButton>(QStringLiteral("cmdOK"));
  frame_->setCloseButton(ok);
  // As the cancel button, OK is also clicked by Esc, so every way out runs the same close.
  form_->setCancelButton(ok);
  // Only Return is taken: it clicks OK and reports the key handled; every other key gives false
  // and goes on to the frame's own handling.
  frame_->setOwnKeys([ok](int code) {
    if (code != platform::vk::Return) return false;
    ok->click();
    return true;
  });
}

AboutWindow::~AboutWindow() = default;

bool AboutWindow::load() {
  // When the start checks fail, fill() is not run and the registry texts are never read.
  if (!frame_->start()) return false;
  fill();
  return true;
}

void AboutWindow::fill() {
  // Reads the title runAbout set, so the caption starts with the about program's name.
  const AboutTexts t = readAboutTexts(platform::applicationTitle());
  form_->setWindowTitle(t.caption);
  form_->control<QLabel>(QStringLiteral("Label2"))->setText(t.version);
  installPath_->setPlainText(t.installPath);
  form_->control<QLabel>(QStringLiteral("Label7"))->setText(t.engineVersion);
  form_->control<QLabel>(QStringLiteral("Label3"))->setText(t.release);
  form_->control<QLabel>(QStringLiteral("Label9"))->setText(t.fullRelease);
}

void AboutWindow::show() {
  form_->show();
  // Focus is set after the form is shown, so it lands on a visible OK.
  form_->control<QPushButton>(QStringLiteral("cmdOK"))->setFocus();
}

QString AboutWindow::installPathText() const { return installPath_->toPlainText(); }

int runAbout(int argc, char** argv) {
  common::Application app(argc, argv);
  QApplication::setApplicationName(kAboutKey);
  platform::setApplicationTitle(kAboutApplicationTitle);
  AboutWindow box;
  // A failed load has already ended the program, so the window is not shown and the event loop
  // never starts.
  if (!box.load()) return 0;
  box.show();
  return app.exec();
}

}  // namespace shell
