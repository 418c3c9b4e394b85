/*
 * Tests the password rules of the settings screen: which typed characters are refused and with
 * which message box, how the entry box hides a stored password behind a placeholder, the Yes/No
 * confirmation, and which pairs of stored and typed values count as a change. A fixture over its
 * own main database then runs planPasswordSave and writePasswordSave together. It reads the
 * System_Password row and the PsSet history rows back by SQL to check that only hashes are kept,
 * that an unchanged save adds no row, and that older clear-text values are hashed at the next
 * save.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "common/ini.h"
#include "common/password.h"
#include "schema/fixtures.h"
#include "settings/initpassword.h"
#include "testsupport/testsupport.h"

using namespace settings;

namespace {

// Expected texts of the two refusal boxes: the first for a DoubleByte fault, the second for a
// BadCharacter fault.
const QString kDoubleByte = QStringLiteral("パスワードに２バイトコードは使用出来ません。");
const QString kBadCharacter = QStringLiteral("パスワードに使用できない文字が含まれています。");

// One row of the rules table: the text as UTF-8 bytes, and the fault passwordFault must find in
// it.
struct FaultCase {
  const char* typed;
  PasswordFault fault;
};

// Gives each test a main database from the schema fixtures and reads the settings table `ini`
// directly, not through the screen.
class PasswordHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = schema::fixtures::makeDatabase(testsupport::testFolder() + "/dolka5.mdb", schema::DatabaseKind::Main);
  }
  // The delete comes first so that exactly one System_Password row holds the value, whatever the
  // fixture had put there.
  void setStored(const QString& value) {
    db.execute("DELETE FROM ini WHERE ini_co = 'System_Password'");
    db.execute("INSERT INTO ini (ini_co, ini_na) VALUES ('System_Password', ?)", {value});
  }
  QString stored() { return db.scalar("SELECT ini_na FROM ini WHERE ini_co = 'System_Password'").toString(); }
  // One history row: key is ini_co (PsSet plus the time of the change), value is ini_na (the new
  // hash or empty), previous is ini_mna.
  struct Row {
    QString key, value, previous;
  };
  // ORDER BY rowid gives the rows in the order they were written, so index 0 is the oldest, even
  // when two rows share a key because they fell in the same second.
  std::vector<Row> history() {
    std::vector<Row> rows;
    db.readRows("SELECT ini_co, ini_na, ini_mna FROM ini WHERE ini_co LIKE 'PsSet%' ORDER BY rowid", {},
                [&](const platform::RowView& r) {
                  rows.push_back({r.value(0).toString(), r.value(1).toString(), r.value(2).toString()});
                });
    return rows;
  }
  // Every text of the settings table, for the check that no password stands in it.
  QStringList allTexts() {
    QStringList texts;
    db.readRows("SELECT ini_co, ini_na, ini_mna FROM ini", {}, [&](const platform::RowView& r) {
      for (int c = 0; c < 3; ++c) texts << r.value(c).toString();
    });
    return texts;
  }
  // Plans from the stored value and the typed text (nullopt means an untouched box), then writes
  // with the time `at`; the fixed default gives the key PsSet_2026/12/13_09:05:07 and puts every
  // save of a test in one second.
  void save(const std::optional<QString>& typed, const QDateTime& at = QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7))) {
    writePasswordSave(db, planPasswordSave(stored(), typed), at);
  }

  platform::Database db;
};

}  // namespace

// The accepted case runs from '0' to 'z', with the punctuation in between, while space, '!', '-',
// ''', '/' and '{' just outside that span are refused; half-width kana is a BadCharacter, and
// full-width letters or a four-byte emoji are DoubleByte.
TEST(PasswordRulesTest, RefusedCharactersAndTheirMessages) {
  const FaultCase cases[] = {
      {"", PasswordFault::None},
      {"Abc123", PasswordFault::None},
      {"09:;<=>?@AZ[\\]^_`az", PasswordFault::None},
      {"ab cd", PasswordFault::BadCharacter},
      {"ab!", PasswordFault::BadCharacter},
      {"a-b", PasswordFault::BadCharacter},
      {"a'b", PasswordFault::BadCharacter},
      {"a{b", PasswordFault::BadCharacter},
      {"a/b", PasswordFault::BadCharacter},
      {"ｱｲｳ", PasswordFault::BadCharacter},  // one byte each: passes the byte test
      {"ａbc", PasswordFault::DoubleByte},
      {"パス", PasswordFault::DoubleByte},
      {"ab\xF0\x9F\x98\x80", PasswordFault::DoubleByte},
  };
  for (const FaultCase& c : cases) {
    // Reset per case so that calls holds only the box refusePassword showed for this text.
    testsupport::msgBoxes().reset();
    const QString typed = QString::fromUtf8(c.typed);
    const PasswordFault fault = passwordFault(typed);
    EXPECT_EQ(fault, c.fault) << c.typed;
    // refusePassword returns true exactly when there is a fault, and then it shows exactly one
    // box.
    EXPECT_EQ(refusePassword(fault), c.fault != PasswordFault::None);
    const auto& calls = testsupport::msgBoxes().calls();
    if (c.fault == PasswordFault::None) {
      EXPECT_TRUE(calls.empty()) << c.typed;
      continue;
    }
    ASSERT_EQ(calls.size(), 1u) << c.typed;
    // The two faults use different boxes: DoubleByte has the application title and icon 0,
    // BadCharacter a Critical icon and its own title.
    if (c.fault == PasswordFault::DoubleByte) {
      EXPECT_EQ(calls[0].text, kDoubleByte);
      EXPECT_EQ(calls[0].title, platform::applicationTitle());
      EXPECT_EQ(calls[0].icon, 0);
    } else {
      EXPECT_EQ(calls[0].text, kBadCharacter);
      EXPECT_EQ(calls[0].title, "パスワード処理");
      EXPECT_EQ(calls[0].icon, platform::mb::Critical);
    }
  }
}

// After a hash is loaded, typed() stays empty until the text differs from kPlaceholder, so an
// untouched box is no change; with nothing stored no placeholder is shown, so even the placeholder
// text counts as typed.
TEST(PasswordRulesTest, TheBoxShowsAPlaceholderAndCountsOnlyWhatWasTyped) {
  PasswordEntry entry;
  entry.load(common::hashPassword("Secret1", 1000));
  EXPECT_EQ(entry.shownText(), PasswordEntry::kPlaceholder);
  EXPECT_FALSE(entry.typed());
  entry.edit("*******");
  EXPECT_EQ(entry.typed(), "*******") << "an edited placeholder is what the user typed";
  entry.edit(PasswordEntry::kPlaceholder);
  EXPECT_FALSE(entry.typed()) << "typed back to the placeholder it is as loaded";
  entry.edit("");
  EXPECT_EQ(entry.typed(), "");

  entry.load("");
  EXPECT_EQ(entry.shownText(), "");
  EXPECT_FALSE(entry.typed());
  entry.edit(PasswordEntry::kPlaceholder);
  EXPECT_EQ(entry.typed(), PasswordEntry::kPlaceholder) << "no password set: every text counts";
}

// Only one Yes is queued, so the second call gets no answer; it must return false, which agrees
// with defaultButton 2 on a YesNo box.
TEST(PasswordRulesTest, TheConfirmationAsksWithNoAsDefault) {
  testsupport::msgBoxes().queueAnswers({platform::mb::Yes});
  EXPECT_TRUE(confirmPasswordChange());
  EXPECT_FALSE(confirmPasswordChange()) << "the default answer is No";
  const auto& calls = testsupport::msgBoxes().calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].text,
            "弊社へのパスワード問い合わせには、裁判所命令が必要になります。\r\n\r\nパスワードが変更されています。"
            "\r\n\r\n\r\nパスワードを変更しますか。？\r\n\r\n");
  EXPECT_EQ(calls[0].title, "パスワード変更確認");
  EXPECT_EQ(calls[0].icon, platform::mb::Critical);
  EXPECT_EQ(calls[0].buttons, platform::mb::YesNo);
  EXPECT_EQ(calls[0].defaultButton, 2);
}

// With a hash stored, nullopt or the same text is no change, while a case change or an empty box
// is one; with nothing stored, nullopt and empty are both no change; a clear-text value such as
// "Old1" is compared as it stands; every planned stored and previous value is empty or a hash.
TEST(PasswordRulesTest, WhatCountsAsAChange) {
  const QString hash = common::hashPassword("Secret1", 1000);
  struct Case {
    QString stored;
    std::optional<QString> typed;
    bool changed;
  } cases[] = {
      {hash, std::nullopt, false}, {hash, "Secret1", false}, {hash, "secret1", true}, {hash, "", true},
      {"", std::nullopt, false},   {"", "", false},          {"", "New1", true},      {"Old1", "Old1", false},
      {"Old1", "old1", true},
  };
  for (const Case& c : cases) {
    const PasswordSave save = planPasswordSave(c.stored, c.typed);
    EXPECT_EQ(save.changed, c.changed) << c.stored.toStdString() << " / " << c.typed.value_or("-").toStdString();
    EXPECT_TRUE(save.stored.isEmpty() || common::isPasswordHash(save.stored));
    EXPECT_TRUE(save.previous.isEmpty() || common::isPasswordHash(save.previous));
  }
}

TEST_F(PasswordHistoryTest, ChangesAddRowsWithHashesOnly) {
  setStored("");
  // From an empty store: one row keyed by the fixed time, whose value is a hash that verifies,
  // whose previous is empty, and which equals the stored value.
  save(QString("First1"));
  ASSERT_EQ(history().size(), 1u);
  EXPECT_EQ(history()[0].key, "PsSet_2026/12/13_09:05:07");
  EXPECT_TRUE(common::verifyPassword(history()[0].value, "First1"));
  EXPECT_EQ(history()[0].previous, "") << "a first password has no previous one";
  EXPECT_EQ(stored(), history()[0].value);
  EXPECT_TRUE(common::verifyPassword(stored(), "First1"));

  const QString first = stored();
  // The same text against its hash, then an untouched box: neither adds a row nor rehashes the
  // stored value.
  save(QString("First1"));
  save(std::nullopt);
  EXPECT_EQ(history().size(), 1u) << "the same password typed again, or an untouched box, is no change";
  EXPECT_EQ(stored(), first);

  save(QString("Second2"));
  save(QString(""));  // cleared within the same second
  ASSERT_EQ(history().size(), 3u);
  // Both rows carry the fixed time, and the second row's previous is the first row's hash, which
  // chains the history.
  EXPECT_EQ(history()[1].key, history()[2].key) << "two changes in one second share the key";
  EXPECT_EQ(history()[1].previous, first);
  EXPECT_TRUE(common::verifyPassword(history()[1].value, "Second2"));
  EXPECT_EQ(history()[2].value, "");
  EXPECT_EQ(history()[2].previous, history()[1].value);
  EXPECT_EQ(stored(), "") << "empty: the launcher asks for no password";

  // Scans every column of every row, so no clear password may sit in any key, value or previous
  // field.
  for (const QString& text : allTexts())
    for (const char* secret : {"First1", "Second2"}) EXPECT_FALSE(text.contains(secret)) << text.toStdString();
}

// The quote and the space in "Old'1 x" exercise SQL quoting, and the older row holds clear text in
// both value columns.
TEST_F(PasswordHistoryTest, PasswordsOfOlderDataInTheClearAreHashedAtTheNextSave) {
  setStored("Old'1 x");
  // The doubled quote is SQL escaping, so ini_na holds the same text that setStored wrote.
  db.execute("INSERT INTO ini (ini_co, ini_na, ini_mna) VALUES ('PsSet_2020/01/01_10:00:00', 'Old''1 x', 'Older0')");
  // An untouched save adds no row, yet it replaces the clear stored value and both columns of the
  // old row with hashes that verify.
  save(std::nullopt);
  EXPECT_TRUE(common::verifyPassword(stored(), "Old'1 x")) << "unchanged, now kept as its hash";
  ASSERT_EQ(history().size(), 1u) << "no change, no row";
  EXPECT_TRUE(common::verifyPassword(history()[0].value, "Old'1 x"));
  EXPECT_TRUE(common::verifyPassword(history()[0].previous, "Older0"));

  // A real change from a clear stored value: the new row's previous holds the hash of "Old2", not
  // the text itself.
  setStored("Old2");
  save(QString("New3"));
  ASSERT_EQ(history().size(), 2u);
  EXPECT_TRUE(common::verifyPassword(history()[1].previous, "Old2")) << "the previous value as a hash";
  for (const QString& text : allTexts())
    for (const char* secret : {"Old'1 x", "Older0", "Old2", "New3"}) EXPECT_FALSE(text.contains(secret));
}

// With the row deleted the save must insert one; the count of 1 shows it is stored once, not
// twice.
TEST_F(PasswordHistoryTest, APasswordIsStoredAlsoWhereItsRowWasMissing) {
  db.execute("DELETE FROM ini WHERE ini_co = 'System_Password'");
  save(QString("Abc1"));
  EXPECT_TRUE(common::verifyPassword(stored(), "Abc1"));
  EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM ini WHERE ini_co = 'System_Password'").toInt(), 1);
}
