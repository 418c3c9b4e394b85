#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <memory>

#include "common/text.h"
#include "common/textentry.h"
#include "platform/forms_textbox.h"
#include "testsupport/testsupport.h"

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

// A box of digits (a code, a count, a number) reads the full-width digits of
// the input method as the digits they are, before its byte limit counts them;
// a box of text keeps them as typed and counts their bytes. Both in the form
// builder's text box and in a plain line edit (an editable combo box).
TEST(BoxInput, FullWidthDigitsOfADigitsBoxAreTheDigitsTheyAre) {
  constexpr BoxInput D = BoxInput::Digits, T = BoxInput::Text;
  using Way = testsupport::Entry;
  const struct {
    const char* what;
    BoxInput input;
    int bytes;  // 0: takeDigits, no byte limit
    bool formBox;
    Way way;
    QString start, typed, shown;
    bool refused;
  } cases[] = {
      {"code typed", D, 2, true, Way::Keys, "", "０１", "01", false},
      {"code committed", D, 2, true, Way::Commit, "", "０１", "01", false},
      {"code pasted", D, 2, true, Way::Paste, "", "０１", "01", false},
      {"code typed on", D, 2, true, Way::Keys, "", "０１２", "01", false},
      {"code committed beyond", D, 2, true, Way::Commit, "", "０１２", "", true},
      {"mixed with half-width", D, 4, true, Way::Keys, "1", "２a３", "12a3", false},
      {"a letter stays", D, 4, true, Way::Commit, "", "Ａ１", "Ａ1", false},
      {"plain line edit", D, 2, false, Way::Commit, "", "０１", "01", false},
      {"plain line edit cut", D, 2, false, Way::Paste, "", "０１２", "01", false},
      {"no byte limit", D, 0, true, Way::Commit, "", "２０２６", "2026", false},
      {"no byte limit, plain", D, 0, false, Way::Keys, "", "１２", "12", false},
      {"text keeps them", T, 4, true, Way::Commit, "", "０１", "０１", false},
      {"text counts bytes", T, 2, true, Way::Keys, "", "０１", "０", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::msgBoxes().reset();
    std::unique_ptr<QLineEdit> box(c.formBox ? new platform::forms::TextBox(c.start) : new QLineEdit(c.start));
    if (c.bytes > 0) limitBytes(box.get(), c.bytes, c.input);
    else takeDigits(box.get());
    box->end(false);
    box->setFocus();
    testsupport::enterText(box.get(), c.way, c.typed);
    EXPECT_EQ(box->text(), c.shown);
    EXPECT_EQ(testsupport::msgBoxes().texts().size(), c.refused ? 1 : 0);
  }
  // An entry committed by the input method beyond a limit in bytes is refused
  // with the limit told in characters: eight full-width characters are not
  // "16 characters" in a box of "12 characters". A code box takes full-width
  // digits as the digits they are, so its limit is told as the digits it takes.
  const struct {
    const char* what;
    BoxInput input;
    int bytes;
    QString committed, message;
  } refusals[] = {
      {"name", T, 12, "とよたじどうしゃ",
       "入力できるのは 全角 6 文字・半角 12 文字までです（この入力は半角 16 文字分）。入力は取り消しました。"},
      {"code", D, 2, "０１２", "入力できるのは 2 文字までです（この入力では 3 文字）。入力は取り消しました。"},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.what);
    testsupport::msgBoxes().reset();
    platform::forms::TextBox box{QString()};
    limitBytes(&box, c.bytes, c.input);
    box.setFocus();
    testsupport::enterText(&box, Way::Commit, c.committed);
    EXPECT_EQ(box.text(), "");
    EXPECT_EQ(testsupport::msgBoxes().texts(), QStringList{c.message});
  }
  // A text the program sets stays as set.
  QLineEdit set;
  limitBytes(&set, 2, BoxInput::Digits);
  set.setText("０１");
  EXPECT_EQ(set.text(), "０１");
}
