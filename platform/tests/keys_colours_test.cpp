/*
 * Checks the key-code table and the decimal colour text in both directions: each listed code gives
 * its Qt key and back, and values outside the table give Qt::Key_unknown, 0 or the caller's
 * default colour.
 */
#include <gtest/gtest.h>

#include "platform/colours.h"
#include "platform/keys.h"

using namespace platform;

TEST(Keys, VirtualKeysMapBothWays) {
  const struct {
    int vk;
    Qt::Key key;
  } cases[] = {{112, Qt::Key_F1},     {123, Qt::Key_F12},  {116, Qt::Key_F5},
               {13, Qt::Key_Return},  {27, Qt::Key_Escape}, {38, Qt::Key_Up},
               {40, Qt::Key_Down},    {37, Qt::Key_Left},  {39, Qt::Key_Right},
               {65, Qt::Key_A},       {48, Qt::Key_0}};
  for (const auto& c : cases) {
    EXPECT_EQ(qtKeyFromVk(c.vk), c.key) << c.vk;
    EXPECT_EQ(vkFromQtKey(c.key), c.vk) << c.vk;
  }
  EXPECT_EQ(vkFromQtKey(Qt::Key_Enter), 13) << "keypad Enter is Enter";
  EXPECT_EQ(qtKeyFromVk(255), Qt::Key_unknown);
  EXPECT_EQ(vkFromQtKey(Qt::Key_MediaPlay), 0);
}

TEST(Colours, DecimalBgrMapsBothWays) {
  EXPECT_EQ(colourFromBgrText("11389668"), QColor(228, 202, 173));
  EXPECT_EQ(bgrText(QColor(228, 202, 173)), "11389668");
  // Because 255 gives pure red, the low byte is red, so 11389668 (0xADCAE4) reads as red 228,
  // green 202, blue 173.
  EXPECT_EQ(colourFromBgr(255), QColor(255, 0, 0));
  EXPECT_EQ(colourFromBgr(0xFF0000), QColor(0, 0, 255));
  // "-1" and "16777216" lie just outside 0 to 0xFFFFFF, so, like empty or non-digit text, they
  // give back the default.
  for (const QString bad : {"", "abc", "-1", "16777216"})
    EXPECT_EQ(colourFromBgrText(bad, Qt::white), QColor(Qt::white)) << bad.toStdString();
}
