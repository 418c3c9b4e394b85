/*
 * Checks two things the program relies on. First, deliverTrapped runs a handler and returns what
 * it returns; when the handler throws, it returns false and shows a box titled with the sender's
 * object name, or "Event" for a null sender. Second, installQtJapanese gives Qt's own print and
 * question dialogs Japanese buttons even under the C locale.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QMessageBox>
#include <QObject>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTranslator>

#include <stdexcept>

#include "common/application.h"
#include "platform/dberror.h"
#include "testsupport/testsupport.h"

TEST(Application, AnErrorEscapingAHandlerShowsTheProcedureBoxAndTheProgramGoesOn) {
  QObject box;
  box.setObjectName("Text5_1");
  // A handler that returns normally passes its result through and shows no box, which is why
  // exactly two boxes are counted below.
  EXPECT_TRUE(common::deliverTrapped(&box, [] { return true; }));
  // A DbError puts its own number and message in the box text, with a carriage return between
  // them.
  EXPECT_FALSE(common::deliverTrapped(&box, []() -> bool { throw platform::DbError(3022, "重複"); }));
  // A null sender gives the title "Event". An exception other than DbError is reported as number 5
  // with a fixed Japanese message, not the exception's own English text.
  EXPECT_FALSE(common::deliverTrapped(nullptr, []() -> bool { throw std::runtime_error("broken"); }));
  const auto& calls = testsupport::msgBoxes().calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].title, "Text5_1 ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_EQ(calls[0].text, "3022\r重複");
  EXPECT_EQ(calls[1].title, "Event ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_EQ(calls[1].text, "5\rプログラム内部のエラーが発生しました。");  // never the English
}

// Qt's own dialogs speak Japanese whatever the machine's locale says: the
// print dialog's buttons and a question box's standard Yes/No.
TEST(Application, QtDialogsSpeakJapaneseUnderTheCLocale) {
  const QLocale before;
  // Forcing the C locale means any Japanese text can come only from the installed translator, not
  // from the machine's locale.
  QLocale::setDefault(QLocale::c());
  // A null result means the translation files could not be found, and the rest of the test would
  // then be meaningless.
  QTranslator* japanese = common::installQtJapanese();
  ASSERT_TRUE(japanese) << "Qt's Japanese translations (qt6-translations-l10n) are missing";

  QPrinter printer;
  QPrintDialog print(&printer);
  QStringList printButtons;
  for (QPushButton* b : print.findChildren<QPushButton*>()) printButtons << b->text();
  // The print button may be labelled with or without its keyboard accelerator, so both forms are
  // accepted.
  EXPECT_TRUE(printButtons.contains("印刷(&P)") || printButtons.contains("印刷"))
      << printButtons.join("|").toStdString();
  EXPECT_TRUE(printButtons.contains("キャンセル")) << printButtons.join("|").toStdString();

  QMessageBox question(QMessageBox::Question, "確認", "削除しますか？", QMessageBox::Yes | QMessageBox::No);
  EXPECT_TRUE(question.button(QMessageBox::Yes)->text().contains("はい"))
      << question.button(QMessageBox::Yes)->text().toStdString();
  EXPECT_TRUE(question.button(QMessageBox::No)->text().contains("いいえ"))
      << question.button(QMessageBox::No)->text().toStdString();

  // The translator is removed before it is deleted so the application never keeps a pointer to
  // freed memory. The default locale is then restored for the tests that follow.
  QCoreApplication::removeTranslator(japanese);
  delete japanese;
  QLocale::setDefault(before);
}
