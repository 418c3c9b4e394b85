/*
 * Binds a form to the behaviour shared by all screens. The constructor installs the procedure box,
 * the optional Geometry, the close-box rule and the unload handler. start() then runs the start
 * checks, the key preview, the database opening and the help settings, and finishLoad() takes the
 * geometry snapshot. A key goes to the screen's own keys first and then to the help key. The end
 * button saves the geometry, runs beforeEnd and unloads the form. Every unload closes the
 * databases and, for BackToMenu variants, returns to the menu unless menuOnUnload answers false.
 */
#include "common/frame.h"

#include <QAbstractButton>

#include "common/frame_checks.h"
#include "common/geometry.h"
#include "common/procerror.h"
#include "platform/heap.h"
#include "platform/menuwindow.h"

namespace common {

using platform::forms::UnloadMode;

void backToMenu() {
  // Unwritten, the menu would take the screen for one that ended abnormally
  // at its next button: the clerk is told why.
  regSaveReported(common::RegKey::Rreturn, QStringLiteral("Menu"), QStringLiteral("Form_Unload"));
  platform::showMenuWindow();
}

Frame::Frame(platform::forms::Form& form, const QString& programKey, FrameVariant variant)
    : QObject(&form), form_(form), programKey_(programKey), variant_(std::move(variant)) {
  installProcedureBox();
  if (variant_.geometry) geometry_ = new Geometry(form_, programKey_);
  const bool refuse = variant_.refuseCloseBox;
  // The flag is copied into the lambda, and only UnloadMode::User is refused, so other unload
  // modes still close the form.
  form_.setQueryUnload([refuse](UnloadMode mode) { return refuse && mode == UnloadMode::User; });
  form_.setUnloadHandler([this] { onUnload(); });
}

Frame::~Frame() = default;

bool Frame::start() {
  if (!startChecks(variant_.checks, programKey_, lock_, variant_.instanceText)) {
    // The failed check has already shown its message; under a test hook endAtOnce returns, and the
    // false result lets the caller stop.
    endAtOnce();
    return false;
  }
  // Each key frees and takes again the same memory (rows read, texts shown).
  platform::keepFreedMemory();
  form_.setKeyPreview([this](int code, Qt::KeyboardModifiers) { return onKey(code); });
  if (variant_.openDatabases && !variant_.openDatabases()) {
    endAtOnce();
    return false;
  }
  if (variant_.helpKey) help_ = helpSet();
  return true;
}

void Frame::finishLoad() {
  if (geometry_) geometry_->snap();
}

bool Frame::onKey(int code) {
  if (ownKeys_ && ownKeys_(code)) return true;
  // help_.key is 0 when the registry value was missing or outside 1..255, so then no code matches.
  if (variant_.helpKey && help_.key != 0 && code == help_.key) {
    webHelpOpen();
    return true;
  }
  return false;
}

void Frame::setEndButton(QAbstractButton* button) {
  connect(button, &QAbstractButton::clicked, this, &Frame::endSave);
  form_.setCancelButton(button);
}

void Frame::setHelpButton(QAbstractButton* button) {
  connect(button, &QAbstractButton::clicked, this, &Frame::webHelpOpen);
}

void Frame::setCloseButton(QAbstractButton* button) {
  connect(button, &QAbstractButton::clicked, this, &Frame::unloadMe);
}

void Frame::endSave() {
  if (geometry_) geometry_->save();
  if (variant_.beforeEnd) variant_.beforeEnd();
  form_.unload();
}

void Frame::unloadMe() { form_.unload(); }

void Frame::webHelpOpen() { common::webHelpOpen(help_, programKey_); }

void Frame::onUnload() {
  if (variant_.closeDatabases) variant_.closeDatabases();
  // closeDatabases runs for every variant; only BackToMenu variants go on to the menu steps.
  if (variant_.unload != UnloadStep::BackToMenu) return;
  if (variant_.menuOnUnload && !variant_.menuOnUnload()) return;
  backToMenu();
}

}  // namespace common
