/*
 * Builds the menu window from mainMenuSpec() and forwards its events to MainMenuModel. As the
 * model's MenuWindowSide, it also lets the model and MenuExit minimise, close or end the program.
 * The constructor wires every control but leaves each program button disabled. load() must then
 * run the start checks, paint the button faces, fill the top labels, hand the scaled controls to
 * the geometry, and start the status bar and the menu channel. Business-menu items and program
 * buttons both end in MainMenuModel::programButton.
 */
#include "shell/mainmenu_form.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

#include "common/application.h"
#include "common/frame.h"
#include "common/frame_checks.h"
#include "common/geometry.h"
#include "common/statusbar.h"
#include "platform/clock.h"
#include "platform/forms.h"
#include "platform/forms_fit.h"
#include "platform/forms_menubar.h"
#include "platform/keys.h"
#include "platform/menuwindow.h"
#include "platform/msgbox.h"
#include "platform/waitnotice.h"
#include "shell/compactionprogress.h"
#include "shell/mainmenu_layout.h"

namespace shell {
namespace {

using platform::forms::Form;
using platform::forms::twips;

// Runs every start check; unloading does nothing.
common::FrameVariant menuVariant() {
  common::FrameVariant v;
  v.checks = common::StartChecks::All;
  v.unload = common::UnloadStep::Nothing;  // the menu does not return to itself
  return v;
}

// A caption is the user's own (menu registration): one longer than the
// button is drawn whole in a smaller font.
void paintButton(QPushButton* button, const ButtonFace& face) {
  platform::forms::fitTextToWidth(button);
  button->setText(face.caption);
  button->setEnabled(face.enabled);
  // Without a valid colour the button keeps its default palette. Its caption and enabled state are
  // set either way.
  if (!face.colour.isValid()) return;
  QPalette p = button->palette();
  p.setColor(QPalette::Button, face.colour);
  button->setPalette(p);
  button->setAutoFillBackground(true);
}

}  // namespace

MainMenuForm::MainMenuForm(Compaction compaction)
    : form_(std::make_unique<Form>(mainMenuSpec())),
      model_(*this),
      compaction_(std::move(compaction)) {
  frame_ = new common::Frame(*form_, kMenuProgramKey, menuVariant());
  statusBar_ = form_->control<QStatusBar>("StatusBar1");
  if (auto* product = form_->control<QLabel>("Label1")) {
    product->setAlignment(Qt::AlignCenter);
    product->setFrameShape(QFrame::Box);
  }
  if (auto* icon = form_->control<QLabel>("Picture1")) {
    icon->setFrameShape(QFrame::NoFrame);
    icon->setPixmap(qApp->style()->standardPixmap(QStyle::SP_ComputerIcon));
  }
  buildMenuBar();

  // Every program button starts disabled. Only applyFaces() in load() enables the ones that have
  // both a caption and a group colour.
  for (const MenuSlot& slot : menuSlots()) {
    QPushButton* b = button(slot.buttonName());
    b->setEnabled(false);
    connect(b, &QPushButton::clicked, this, [this, &slot] {
      // Nobody presses a button of a minimised menu: such a click is the
      // rest of a double-click whose first click started the screen.
      if (!form_->isMinimized()) model_.programButton(slot);
    });
  }
  // As the cancel button, the end button is also what Esc presses, so both lead to exitMenu().
  QPushButton* end = button("BEnd");
  connect(end, &QPushButton::clicked, this, &MainMenuForm::exitMenu);
  form_->setCancelButton(end);
  // F12 is claimed as a key of the menu itself.
  frame_->setOwnKeys([](int code) { return code == platform::vk::F12; });
  // Each resize puts the status bar back at the bottom edge.
  connect(form_.get(), &Form::resized, this, &MainMenuForm::placeBars);
  connect(form_.get(), &Form::activated, this, &MainMenuForm::onActivated);
}

MainMenuForm::~MainMenuForm() = default;

QPushButton* MainMenuForm::button(const QString& name) const {
  return form_->control<QPushButton>(name);
}

void MainMenuForm::buildMenuBar() {
  menuBar_ = new QMenuBar(form_.get());
  menuBar_->setObjectName("MenuBar");
  auto addTools = [this](const ToolMenu& tools) {
    QMenu* menu = menuBar_->addMenu(tools.caption);
    menu->setObjectName(tools.name);
    for (const ToolItem& item : tools.items) {
      if (item.isSeparator()) {
        menu->addSeparator();
        continue;
      }
      QAction* action = menu->addAction(item.caption);
      action->setObjectName(item.name);
      connect(action, &QAction::triggered, this,
              [this, &item] { runToolItem(item, model_, *this); });
    }
  };
  addTools(fileMenu());
  for (const BusinessMenu& business : businessMenus()) {
    QMenu* menu = menuBar_->addMenu(business.caption);
    menu->setObjectName(business.name);
    for (const QString& key : business.itemKeys) {
      // A key that names no slot becomes a separator rather than an item.
      const MenuSlot* slot = slotOfKey(key);
      if (!slot) {
        menu->addSeparator();
        continue;
      }
      QAction* action = menu->addAction(slot->itemCaption);
      action->setObjectName(slot->itemName());
      // A business-menu item starts its program the same way as the matching button does.
      connect(action, &QAction::triggered, this, [this, slot] { model_.programButton(*slot); });
    }
  }
  addTools(helpMenu());

  // The menu bar is placed first, then the status bar is laid out for the current size.
  platform::forms::placeMenuBar(*form_, menuBar_);
  placeBars();
}

void MainMenuForm::placeBars() {
  if (statusBar_) {
    const int h = statusBar_->height();
    // The status bar keeps its own height and spans the full width along the bottom of the form.
    statusBar_->setGeometry(0, form_->height() - h, form_->width(), h);
  }
}

bool MainMenuForm::load() {
  platform::setApplicationTitle(kMenuTitle);
  // A failed start check returns false before any face, label or channel is set up.
  if (!frame_->start()) return false;
  applyFaces();
  form_->control<QLabel>("Label4")->setText(model_.versionText());
  form_->control<QLabel>("Label8")->setText(model_.releaseText());
  form_->control<QLabel>("Label3")->setText(model_.companyText());
  std::vector<QWidget*> scaled;
  // The list keeps the order of mainMenuScaledControls(); the geometry receives the controls in
  // that order together with their count.
  for (const QString& name : mainMenuScaledControls()) scaled.push_back(form_->control(name));
  frame_->geometry()->setControls(scaled, scaled.size());
  frame_->finishLoad();
  if (statusBar_) common::keepStatusBarCurrent(statusBar_);
  // The menu channel is created and starts listening only after a successful load.
  channel_ = new platform::MenuWindowChannel(form_.get());
  channel_->listen();
  return true;
}

void MainMenuForm::applyFaces() {
  // Face i belongs to menuSlots()[i], so both sequences must keep the same slot order.
  const auto faces = model_.menuSetp();
  for (size_t i = 0; i < faces.size(); ++i)
    paintButton(button(menuSlots()[i].buttonName()), faces[i]);
}

void MainMenuForm::show() {
  const QSize screen = platform::screenSize();
  form_->move((screen.width() - form_->width()) / 2, (screen.height() - form_->height()) / 2);
  form_->show();
}

void MainMenuForm::onActivated() {
  // Pixel widths are converted to twips before the check. A refusal shows its message and ends the
  // program.
  model_.refusedForScreenWidth(twips(form_->width()), twips(platform::screenSize().width()));
}

void MainMenuForm::exitMenu() {
  // Each click builds a new MenuExit over this window and the current compaction.
  MenuExit exit(*this, compaction_);
  exit.run();
}

void MainMenuForm::minimise() { form_->showMinimized(); }

void MainMenuForm::closeMenu() { form_->unload(); }

void MainMenuForm::endProgram() { common::endAtOnce(); }

void MainMenuForm::saveGeometry() { frame_->geometry()->save(); }

void MainMenuForm::setBusy(bool busy) {
  // The guard keeps override cursors paired: repeated setBusy(true) calls push only one wait
  // cursor, and one setBusy(false) restores it.
  if (busy == busy_) return;
  busy_ = busy;
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void MainMenuForm::showCompactionProgress() {
  // A new progress window replaces any earlier one.
  progress_ = std::make_unique<CompactionProgress>();
  progress_->show();
}

void MainMenuForm::closeCompactionProgress() {
  // Closes the window when there is one, then releases it; with none this does nothing.
  if (progress_) progress_->close();
  progress_.reset();
}

void MainMenuForm::whileProgressShows(const std::function<void()>& compaction) {
  platform::waitPainting(compaction);
}

int runMainMenu(int argc, char** argv) {
  // The menu runs through the common window-program runner under the menu title.
  return common::runWindowProgram(argc, argv, kMenuTitle, [] { return std::make_unique<MainMenuForm>(); });
}

}  // namespace shell
