#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPushButton>
#include <QTest>

#include "care/backuprestorewindow.h"

using care::BackupRestoreWindow;

TEST(BackupRestoreWindow, CaptionsAndTheOnlyWaysToClose) {
  BackupRestoreWindow window;
  window.show();
  EXPECT_EQ(window.windowTitle(), "バックアップ処理");
  EXPECT_EQ(window.findChild<QPushButton*>("Command1")->text(), "通常バックアップ 処理");
  EXPECT_EQ(window.findChild<QPushButton*>("Command2")->text(), "通常バックアップの復元");
  EXPECT_EQ(window.findChild<QGroupBox*>("Frame2")->title(), "復元処理");

  window.close();  // the close box
  EXPECT_TRUE(window.isVisible());
  QTest::keyClick(&window, Qt::Key_F12);
  EXPECT_TRUE(window.isVisible());
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
}
