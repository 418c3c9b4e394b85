#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "common/text.h"
#include "common/textentry.h"

using namespace common;

TEST(ByteLen, CountsShiftJisBytes) {
  const struct {
    const char16_t* text;
    int bytes;
  } cases[] = {
      {u"", 0},          {u"abc", 3},   {u"漢字", 4},        {u"ｱｲ", 2},
      {u"ｱa漢", 4},      {u"ｶﾞ", 2},    {u"　", 2},  // full-width space
      {u"１２３", 6},    {u"😀", 2},    {u"ドルカ53", 8},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ByteLen(QString::fromUtf16(c.text)), c.bytes)
        << QString::fromUtf16(c.text).toStdString();
}

TEST(LeftBytes, CutsInWholeCharacters) {
  const struct {
    const char16_t* text;
    int limit;
    const char16_t* expected;
  } cases[] = {
      {u"abc", 2, u"ab"},           {u"abc", 3, u"abc"},      {u"abc", 9, u"abc"},
      {u"漢字漢字", 5, u"漢字"},     {u"ｱ漢", 2, u"ｱ"},        {u"😀a", 1, u""},
      {u"😀a", 3, u"😀a"},          {u"", 4, u""},
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    EXPECT_EQ(leftBytes(text, c.limit), QString::fromUtf16(c.expected)) << text.toStdString();
  }
  // Ten double-byte characters against an 18-byte limit keep nine.
  EXPECT_EQ(leftBytes(QString(10, QChar(u'車')), 18), QString(9, QChar(u'車')));
}

TEST(CutNull, CutsAtTheFirstNul) {
  EXPECT_EQ(CutNull(QString::fromUtf16(u"C:\\Users\0\0\0", 12)), "C:\\Users");
  EXPECT_EQ(CutNull(QString("no nul")), "no nul");
  EXPECT_EQ(CutNull(QString::fromUtf16(u"\0abc", 4)), "");
  EXPECT_EQ(CutNull(QString()), "");
}

TEST(SelSet, SelectsAllOrPutsTheCaretAtTheEnd) {
  QLineEdit edit("abc");
  SelSet(&edit, 0);
  EXPECT_EQ(edit.selectedText(), "abc");
  SelSet(&edit, 1);
  EXPECT_FALSE(edit.hasSelectedText());
  EXPECT_EQ(edit.cursorPosition(), 3);

  QComboBox combo;
  combo.setEditable(true);
  combo.setEditText("1、当社新規");
  SelSet(&combo, 0);
  EXPECT_EQ(combo.lineEdit()->selectedText(), "1、当社新規");
  SelSet(&combo, 5);
  EXPECT_FALSE(combo.lineEdit()->hasSelectedText());
  EXPECT_EQ(combo.lineEdit()->cursorPosition(), 6);
}

TEST(EnterCut, SwallowsEnterOnly) {
  for (const auto& [code, expected] : {std::pair{13, 0}, {65, 65}, {0, 0}, {10, 10}}) {
    int key = code;
    EnterCut(key);
    EXPECT_EQ(key, expected) << code;
  }
  const QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  const QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
  const QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  EXPECT_TRUE(EnterCut(&ret));
  EXPECT_TRUE(EnterCut(&enter));
  EXPECT_FALSE(EnterCut(&a));
}
