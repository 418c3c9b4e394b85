/*
 * Tests the rules of the settings screen that need no window: the tax caption for a date, the
 * exact reading of stored True/False flags, the mapping between the link combo entries and the
 * Seibi/SeibiVer registry pair, and the check that a picked link version's database exists,
 * together with the warning question that follows. Registry values are written through
 * common::regSave, and message boxes are answered from testsupport's queue.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/frame_registry.h"
#include "settings/initrules.h"
#include "settings/keytable.h"
#include "testsupport/testsupport.h"

using namespace settings;

// The cases pin 2014-03-31 to 5 %, 2014-04-01 and 2015-06-01 to 8 %, and 2019-10-01 onward to 10
// %.
TEST(InitRulesTest, TaxRateOfTheDay) {
  EXPECT_EQ(taxRateCaption(QDate(2026, 12, 13)), "10 %");
  EXPECT_EQ(taxRateCaption(QDate(2019, 10, 1)), "10 %");
  EXPECT_EQ(taxRateCaption(QDate(2015, 6, 1)), "8 %");
  EXPECT_EQ(taxRateCaption(QDate(2014, 4, 1)), "8 %");
  EXPECT_EQ(taxRateCaption(QDate(2014, 3, 31)), "5 %");
}

// Only the exact text "True" reads as true; lower case, "1", the empty string and a leading space
// all read false.
TEST(InitRulesTest, StoredFlagsAreExact) {
  EXPECT_EQ(storedFlag("True"), true);
  EXPECT_EQ(storedFlag("False"), false);
  for (const char* other : {"", "1", "true", "FALSE", " True"}) EXPECT_FALSE(storedFlag(other)) << other;
}

// An entry is shown only when seibi is exactly "True" and the version is 7.4 or 7.3, so 7.5 falls
// back to None; linkStored maps back the other way, with None writing "False" and "0".
TEST(InitRulesTest, LinkShownAndStored) {
  struct Case {
    const char* seibi;
    const char* version;
    LinkEntry shown;
  } cases[] = {{"True", "7.4", LinkEntry::Seibi74}, {"True", "7.3", LinkEntry::Seibi73},
               {"True", "7.5", LinkEntry::None},    {"True", "", LinkEntry::None},
               {"False", "7.4", LinkEntry::None},   {"true", "7.4", LinkEntry::None}};
  for (const Case& c : cases) EXPECT_EQ(linkShown(c.seibi, c.version), c.shown) << c.seibi << " " << c.version;
  EXPECT_EQ(linkStored(LinkEntry::None).seibi, "False");
  EXPECT_EQ(linkStored(LinkEntry::None).seibiVer, "0");
  EXPECT_EQ(linkStored(LinkEntry::Seibi74).seibi, "True");
  EXPECT_EQ(linkStored(LinkEntry::Seibi74).seibiVer, "7.4");
  EXPECT_EQ(linkStored(LinkEntry::Seibi73).seibiVer, "7.3");
  EXPECT_EQ(linkEntryTexts(), QStringList({"参照しない", "整備７４", "整備７３"}));
}

TEST(InitRulesTest, APickedVersionNeedsItsDatabase) {
  // The folder name holds a space and a quote, and only this folder gets meka7dat.mdb; the meka73
  // folder exists but stays empty, so a 7.3 pick always fails.
  const QString folder74 = testsupport::testFolder() + "/meka 74'";
  QDir().mkpath(folder74);
  QFile(folder74 + "/meka7dat.mdb").open(QIODevice::WriteOnly);
  QDir().mkpath(testsupport::testFolder() + "/meka73");
  struct Pick {
    LinkEntry picked;
    const char* folder74;
    const char* folder73;
    LinkEntry shown;
    QStringList messages;
    int answer;          // to the question
    const char* errMsg;  // SeibiErrMsg after the pick ("-": not written)
  } picks[] = {
      {LinkEntry::Seibi74, "74", "", LinkEntry::Seibi74, {}, platform::mb::Yes, "-"},
      {LinkEntry::Seibi73, "74", "73", LinkEntry::None,
       {"整備７３との連動は出来ません。", "整備との連動警告メッセージを表示しますか？"}, platform::mb::Yes, "True"},
      {LinkEntry::Seibi74, "", "", LinkEntry::None,
       {"整備７４との連動は出来ません。", "整備との連動警告メッセージを表示しますか？"}, platform::mb::No, "False"},
      {LinkEntry::None, "74", "73", LinkEntry::None, {"整備との連動警告メッセージを表示しますか？"}, platform::mb::No,
       "False"},
  };
  // SeibiErrMsg is set to "-" first, so a "-" afterward shows that nothing wrote it; a failed
  // check shows an OK box before the question, so two answers are queued for it.
  for (const Pick& p : picks) {
    testsupport::msgBoxes().reset();
    common::regSave(common::RegKey::SeibiErrMsg, "-");
    common::regSave(common::RegKey::Meka74_AppDatPath, QString(p.folder74).isEmpty() ? "" : folder74);
    common::regSave(common::RegKey::Meka73_AppDatPath,
                    QString(p.folder73).isEmpty() ? "" : testsupport::testFolder() + "/meka73");
    if (p.messages.size() == 2) testsupport::msgBoxes().queueAnswers({platform::mb::Ok, p.answer});
    else testsupport::msgBoxes().queueAnswers({p.answer});
    const LinkEntry shown = linkChecked(p.picked);
    // The question is asked only when the check returns None; Yes stores "True" and No stores
    // "False", while the successful first pick asks nothing and leaves "-".
    if (shown == LinkEntry::None) askLinkWarnings();
    EXPECT_EQ(shown, p.shown);
    EXPECT_EQ(testsupport::msgBoxes().texts(), p.messages);
    EXPECT_EQ(common::regGet(common::RegKey::SeibiErrMsg), p.errMsg);
  }
  // The last box recorded is the question: YesNo, with a Question icon and the application title.
  const auto& calls = testsupport::msgBoxes().calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().buttons, platform::mb::YesNo);
  EXPECT_EQ(calls.back().icon, platform::mb::Question);
  EXPECT_EQ(calls.back().title, platform::applicationTitle());
}
