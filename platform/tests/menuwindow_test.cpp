/*
 * Checks the menu channel: showMenuWindow asks a listening MenuWindowChannel to bring its window
 * back, the channel's showRequested signal fires once for the request, and a second channel cannot
 * listen while the first does.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QWidget>

#include "platform/menuwindow.h"

using namespace platform;

TEST(MenuWindow, AskingWithoutAMenuIsHarmless) {
  QElapsedTimer timer;
  timer.start();
  EXPECT_FALSE(showMenuWindow());
  // With no channel listening, the call must fail quickly rather than wait, here in under a
  // second.
  EXPECT_LT(timer.elapsed(), 1000);
}

TEST(MenuWindow, RestoresTheMinimisedMenu) {
  QWidget menu;
  menu.setWindowTitle("ドルカ53");
  menu.showMinimized();
  MenuWindowChannel channel(&menu);
  ASSERT_TRUE(channel.listen());
  int requests = 0;
  QObject::connect(&channel, &MenuWindowChannel::showRequested, [&] { ++requests; });

  EXPECT_TRUE(showMenuWindow());
  EXPECT_TRUE(QTest::qWaitFor([&] { return requests == 1; }, 2000));
  EXPECT_FALSE(menu.isMinimized());
  EXPECT_TRUE(menu.isVisible());

  MenuWindowChannel second(&menu);
  EXPECT_FALSE(second.listen()) << "one menu per user";
}

TEST(MenuWindow, TakesOverAChannelLeftByADeadMenu) {
  // An empty file left at the channel path must not stop a new channel from listening.
  QFile stale(menuChannelPath());
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.close();
  QWidget menu;
  MenuWindowChannel channel(&menu);
  EXPECT_TRUE(channel.listen());
  EXPECT_TRUE(showMenuWindow());
}
