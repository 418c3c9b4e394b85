#include "care/backuprestorewindow.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "platform/clock.h"

namespace care {
namespace {

constexpr int kTwipsPerPixel = 15;

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QRect& rect) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setGeometry(rect);
  return b;
}

QGroupBox* frame(QWidget* parent, const char* name, const QString& caption, const QRect& rect) {
  auto* f = new QGroupBox(caption, parent);
  f->setObjectName(name);
  f->setGeometry(rect);
  return f;
}

std::optional<QString> runDialog(QFileDialog& dialog, const QString& initialPath) {
  dialog.selectFile(initialPath);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

}  // namespace

BackupRestoreWindow::BackupRestoreWindow(QWidget* parent) : QWidget(parent) {
  setObjectName("BackupRestore");
  setWindowTitle("バックアップ処理");
  setFixedSize(420, 300);
  auto* label = new QLabel("新バックアップ処理", this);
  label->setObjectName("Label1");
  label->setGeometry(20, 10, 380, 24);
  QGroupBox* backupFrame = frame(this, "Frame1", "バックアップ処理", QRect(20, 40, 380, 80));
  QGroupBox* restoreFrame = frame(this, "Frame2", "復元処理", QRect(20, 130, 380, 80));
  connect(button(backupFrame, "Command1", "通常バックアップ 処理", QRect(90, 30, 200, 36)),
          &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(button(restoreFrame, "Command2", "通常バックアップの復元", QRect(90, 30, 200, 36)),
          &QPushButton::clicked, this, [this] { Command2_Click(); });
  button(this, "HelpB", "ヘルプ F1", QRect(20, 240, 120, 36));  // web help joins with the screen frame
  connect(button(this, "EndB", "終了 ECS", QRect(280, 240, 120, 36)), &QPushButton::clicked, this,
          [this] { UnloadMe(); });
}

void BackupRestoreWindow::Command1_Click() {
  model_.backup([this](const QString& initialPath) {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters({"bks(*.bks)", "すべて(*.*)"});
    dialog.setDefaultSuffix("bks");
    return runDialog(dialog, initialPath);
  });
}

void BackupRestoreWindow::Command2_Click() {
  const bool restored = model_.restore([this](const QString& initialPath) {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter("bks,ﾃｷｽﾄ(ドルカ53*.bks,*.TXT) (*.bk*)");
    dialog.setDefaultSuffix("txt");
    return runDialog(dialog, initialPath);
  });
  if (restored) UnloadMe();
}

void BackupRestoreWindow::UnloadMe() {
  unloading_ = true;
  close();
}

void BackupRestoreWindow::keyPressEvent(QKeyEvent* event) {
  // The help key (registry WebHelpKey) opens the web help once the screen
  // frame's help routine is wired in here; F12 does nothing.
  if (event->key() == Qt::Key_Escape) UnloadMe();
  else QWidget::keyPressEvent(event);
}

void BackupRestoreWindow::closeEvent(QCloseEvent* event) {
  if (unloading_) event->accept();
  else event->ignore();  // the close box is refused
}

bool BackupRestoreWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) placeOnActivation();
  return QWidget::event(event);
}

// Top = (screen height − window height − 500 twips) / 3, or 0 when the
// screen leaves less than 500 twips.
void BackupRestoreWindow::placeOnActivation() {
  const int margin = 500 / kTwipsPerPixel;
  const int room = platform::screenSize().height() - frameGeometry().height();
  move(x(), room >= margin ? (room - margin) / 3 : 0);
}

}  // namespace care
