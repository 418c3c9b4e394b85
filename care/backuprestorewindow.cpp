/*
 * Builds the backup and restore tool window from its control table and connects its two buttons to
 * a BackupRestore model. Each button hands the model a PathChooser: the one injected through
 * Dialogs if it is set, otherwise one that opens a desktop file dialog. The model calls the
 * chooser with its proposed path. runDialog presets the dialog's folder and file name, then
 * returns the chosen path, or nullopt when the dialog is cancelled. A restore that returns true
 * unloads the window through the frame.
 */
#include "care/backuprestorewindow.h"

#include "common/application.h"
#include "common/geometry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>

#include "common/toolwindow.h"
#include "common/frame.h"
#include "common/openfile.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/msgbox.h"
#include "platform/modal.h"

namespace care {
namespace {

using namespace platform::forms;

// The frame and runWindowProgram both receive this key, so both refer to the same program.
const QString kProgramKey = QStringLiteral("backuprestore");

std::optional<QString> runDialog(common::FileDialog& dialog, const QString& initialPath) {
  // The owner lives until chosenFile returns, so it spans the presetting and the whole run of the
  // dialog.
  const platform::ModalOwner owner;
  presetFileDialog(dialog, initialPath);
  return common::chosenFile(dialog);
}

}  // namespace

void presetFileDialog(QFileDialog& dialog, const QString& initialPath) {
  const QFileInfo initial(initialPath);
  // absoluteDir resolves a bare or relative name against the working folder. For example,
  // "…/Desktop/ドルカ53_x.bks" with no Desktop folder opens the dialog in the home folder.
  const QDir folder = initial.absoluteDir();
  dialog.setDirectory(folder.exists() ? folder.absolutePath() : QDir::homePath());
  // Only the file name is selected, so the proposed name survives even when the folder fell back
  // to the home folder.
  dialog.selectFile(initial.fileName());
}

FormSpec BackupRestoreWindow::spec() {
  FormSpec s;
  s.name = QStringLiteral("BackupRestore");
  s.caption = QStringLiteral("バックアップ処理");
  s.width = 5640;
  s.height = 3960;
  // Command1 and Command2 name their frame last, so their positions are inside Frame1 and Frame2
  // rather than on the form.
  s.controls = {
      common::toolTitle(QStringLiteral("新バックアップ処理")),
      control("Frame1", Kind::Frame, 240, 660, 5160, 1020, QStringLiteral("バックアップ処理")),
      common::toolButton("Command1", QStringLiteral("通常バックアップ 処理"), 1080, 300, 3000, 0, "Frame1"),
      control("Frame2", Kind::Frame, 240, 1860, 5160, 1020, QStringLiteral("復元処理")),
      common::toolButton("Command2", QStringLiteral("通常バックアップの復元"), 1080, 300, 3000, 1, "Frame2"),
      common::toolButton("HelpB", QStringLiteral("ヘルプ F1"), 240, 3120, 1440, 2),
      common::toolButton("EndB", QStringLiteral("終了 ECS"), 3960, 3120, 1440, 3),
  };
  return s;
}

BackupRestoreWindow::BackupRestoreWindow(Dialogs dialogs)
    : form_(std::make_unique<Form>(spec())), dialogs_(std::move(dialogs)) {
  common::makeToolWindow(*form_);
  form_->control<QLabel>("Label1")->setAlignment(Qt::AlignCenter);

  // frame_ is a raw pointer to an object the form owns, so it stays valid for as long as form_
  // does.
  frame_ = common::frameToolWindow(*form_, kProgramKey, common::toolVariant(),
                                   [](int code) { return code == platform::vk::F12; },  // F12 does nothing
                                   QStringLiteral("HelpB"), QStringLiteral("EndB"));
  connect(form_->control<QAbstractButton>("Command1"), &QAbstractButton::clicked, this,
          &BackupRestoreWindow::Command1_Click);
  connect(form_->control<QAbstractButton>("Command2"), &QAbstractButton::clicked, this,
          &BackupRestoreWindow::Command2_Click);
}

BackupRestoreWindow::~BackupRestoreWindow() = default;

bool BackupRestoreWindow::load() { return frame_->start(); }

void BackupRestoreWindow::show() { common::showToolWindow(*form_); }

// The chooser is built on each click, so a dialog is created only when the model asks for a path.
void BackupRestoreWindow::Command1_Click() { model_.backup(saveDialog()); }

void BackupRestoreWindow::Command2_Click() {
  // Only a successful restore unloads; a cancelled or failed one leaves the window open for
  // another try.
  if (model_.restore(openDialog())) UnloadMe();
}

void BackupRestoreWindow::UnloadMe() { frame_->unloadMe(); }

BackupRestore::PathChooser BackupRestoreWindow::saveDialog() {
  // An injected chooser takes precedence, for example one that returns a fixed path.
  if (dialogs_.save) return dialogs_.save;
  return [this](const QString& initialPath) {
    common::FileDialog dialog(form_.get());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog asks nothing about an existing file, so an overwrite is left for the model to
    // handle.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters({"bks(*.bks)", "すべて(*.*)"});
    // A name typed without a suffix gets ".bks" appended.
    dialog.setDefaultSuffix("bks");
    return runDialog(dialog, initialPath);
  };
}

BackupRestore::PathChooser BackupRestoreWindow::openDialog() {
  if (dialogs_.open) return dialogs_.open;
  return [this](const QString& initialPath) {
    common::FileDialog dialog(form_.get());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // This is a single filter whose pattern "*.bk*" decides what is listed; the text in its label
    // is only the caption.
    dialog.setNameFilter("bks,ﾃｷｽﾄ(ドルカ53*.bks,*.TXT) (*.bk*)");
    // A name typed without a suffix gets ".txt" appended, and ExistingFile then requires that file
    // to exist.
    dialog.setDefaultSuffix("txt");
    return runDialog(dialog, initialPath);
  };
}

int backupRestoreMain(int argc, char** argv) {
  return common::runWindowProgram(argc, argv, kProgramKey, [] { return std::make_unique<BackupRestoreWindow>(); });
}

}  // namespace care
