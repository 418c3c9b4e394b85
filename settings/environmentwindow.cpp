#include "settings/environmentwindow.h"

#include <QApplication>
#include <QLabel>
#include <QTabBar>

#include "common/application.h"
#include "platform/colours.h"
#include "platform/forms_events.h"
#include "platform/msgbox.h"

namespace settings {
namespace {

using namespace platform::forms;

constexpr int kWidth = 8600, kHeight = 6600;
constexpr int kFirstButtonLeft = 4230;

bool takesTab(const QWidget* w) {
  return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

// The first control on `page` that Tab stops at, in the order of the table;
// null when it has none.
QWidget* firstStopOn(const Form& form, const QWidget* page) {
  const auto& widgets = form.controls();
  for (const size_t i : tabStops(form.spec())) {
    QWidget* w = i < widgets.size() ? widgets[i] : nullptr;
    if (w && page->isAncestorOf(w) && takesTab(w)) return w;
  }
  return nullptr;
}

}  // namespace

FormSpec EnvironmentWindow::spec(const EnvironmentDesign& design) {
  FormSpec s;
  s.name = QStringLiteral("環境設定");
  s.caption = QStringLiteral("環境設定");
  s.width = kWidth;
  s.height = kHeight;
  Control tabs = control("TabStrip1", Kind::TabStrip, 360, 1080, 7700, 390);
  tabs.items = QStringList(design.tabCaptions.begin(), design.tabCaptions.end());
  s.controls = {settingsTitle(design.title, 450, 270)};
  for (Control& button : settingsButtons(kFirstButtonLeft, design.buttonTop)) s.controls.push_back(std::move(button));
  s.controls.push_back(tabs);
  s.controls.insert(s.controls.end(), design.controls.begin(), design.controls.end());
  return s;
}

std::unique_ptr<EnvironmentWindow> EnvironmentWindow::create(EnvironmentDesign design,
                                                             std::unique_ptr<SettingsModel> model) {
  auto form = std::make_unique<Form>(spec(design));
  return std::unique_ptr<EnvironmentWindow>(new EnvironmentWindow(std::move(form), std::move(model), std::move(design)));
}

EnvironmentWindow::EnvironmentWindow(std::unique_ptr<Form> form, std::unique_ptr<SettingsModel> model,
                                     EnvironmentDesign design)
    : SettingsWindow(std::move(form), std::move(model), design.window), frames_(design.tabFrames) {
  // The tabs change by the mouse; the frame follows on the button's release
  // (and at once for a change without a button, the wheel).
  auto* tabs = tabs_ = this->form().control<QTabBar>("TabStrip1");
  tabs->setFocusPolicy(Qt::NoFocus);
  // Every caption shows whole across the frames' width, as on the design.
  tabs->setUsesScrollButtons(false);
  tabs->setElideMode(Qt::ElideNone);
  tabs->setExpanding(true);
  tabs->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 2px 0px; }"));
  bindEvent(tabs, QEvent::MouseButtonRelease, "TabStrip1_MouseUp", [this](QEvent*) { showSelectedFrame(); });
  connect(tabs, &QTabBar::currentChanged, this, [this] {
    if (QApplication::mouseButtons() == Qt::NoButton) runHandler("TabStrip1_MouseUp", [this] { showSelectedFrame(); });
  });
  for (const QString& frame : frames_)
    if (QWidget* w = this->form().control(frame)) w->hide();
}

int EnvironmentWindow::selectedTab() const { return tabs_->currentIndex() + 1; }

void EnvironmentWindow::selectTab(int tab) { keepFocusInSight(bringTabForward(tab)); }

void EnvironmentWindow::showSelectedFrame() { keepFocusInSight(showFrame()); }

QWidget* EnvironmentWindow::bringTabForward(int tab) {
  {
    const QSignalBlocker quiet(tabs_);
    tabs_->setCurrentIndex(tab - 1);
  }
  return showFrame();
}

QWidget* EnvironmentWindow::showFrame() {
  const int tab = selectedTab();
  for (const QString& frame : frames_)
    if (QWidget* w = form().control(frame)) w->hide();
  if (tab < 1 || tab > int(frames_.size())) return nullptr;
  QWidget* page = form().control(frames_[size_t(tab - 1)]);
  if (page) page->show();
  return page;
}

// The tabs take no focus: the box the clerk was in stays focused when its
// page is turned away, and what is typed next would go into it unseen. The
// focus goes on to the first stop of the page shown, or to the window when
// that page has none. So for a page the clerk turns to and for the first
// page; a page brought forward for a box (a refused save's) moves no focus:
// that box takes it next, and no other box is entered and left on the way.
// A box whose leave rule refuses keeps the focus: its page comes back.
void EnvironmentWindow::keepFocusInSight(const QWidget* page) {
  const QWidget* focus = QApplication::focusWidget();
  if (!page || !focus || focus->window() != &form() || focus->isVisible()) return;
  if (QWidget* first = firstStopOn(form(), page)) first->setFocus(Qt::TabFocusReason);
  else form().setFocus(Qt::OtherFocusReason);
  if (const int back = tabOf(focus); back && QApplication::focusWidget() == focus) bringTabForward(back);
}

int EnvironmentWindow::tabOf(const QWidget* w) {
  for (size_t i = 0; w && i < frames_.size(); ++i) {
    const QWidget* frame = form().control(frames_[i]);
    if (frame && (frame == w || frame->isAncestorOf(w))) return int(i) + 1;
  }
  return 0;
}

void EnvironmentWindow::firstShown() { selectTab(1); }

void EnvironmentWindow::bringForward(const QString& box) {
  if (const int tab = tabOf(widgetOf(box))) bringTabForward(tab);
}

int environmentMain(int argc, char** argv, EnvironmentDesign design, std::unique_ptr<SettingsModel> model) {
  const QString programKey = design.window.programKey;
  return common::runWindowProgram(argc, argv, programKey, [&] {
    return std::unique_ptr<SettingsWindow>(EnvironmentWindow::create(std::move(design), std::move(model)));
  });
}

}  // namespace settings
