/*
 * Tests the stored form of passwords: hashPassword gives "pbkdf2$rounds$salt$hash" with hex salt
 * and hash and a fresh salt per call. verifyPassword accepts a stored hash or, for older data, the
 * password kept as typed. isPasswordHash and needsRehash tell a well-formed hash at the default
 * rounds from anything else. Malformed hashes are compared as plain text.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "common/password.h"

using namespace common;

namespace {
// Passed as the rounds argument so hashing in the other cases stays quick; the default,
// kPasswordIterations, is used once to check the stored count.
constexpr int kFast = 1000;  // enough rounds to exercise the scheme, quick for tests
}

TEST(PasswordTest, StoredFormHidesThePasswordAndIsSaltedFreshly) {
  const QString stored = hashPassword("Himitu01");
  const QStringList parts = stored.split('$');
  ASSERT_EQ(parts.size(), 4);
  EXPECT_EQ(parts[0], "pbkdf2");
  EXPECT_EQ(parts[1].toInt(), kPasswordIterations);
  // Hex doubles the length: 16 salt bytes give 32 characters, and 32 hash bytes give 64.
  EXPECT_EQ(parts[2].size(), 32) << "16 bytes of salt";
  EXPECT_EQ(parts[3].size(), 64) << "32 bytes of hash";
  EXPECT_FALSE(stored.contains("Himitu01"));
  EXPECT_TRUE(isPasswordHash(stored));
  // A hash at the default rounds needs no rehash; the tampered ones below do.
  EXPECT_FALSE(needsRehash(stored));
  EXPECT_TRUE(verifyPassword(stored, "Himitu01"));

  const QString again = hashPassword("Himitu01", kFast);
  // Same password, new salt, so stored values never match each other even for equal passwords.
  EXPECT_NE(again.split('$')[2], parts[2]) << "each hash has its own salt";
  EXPECT_TRUE(verifyPassword(again, "Himitu01"));
}

TEST(PasswordTest, OnlyTheExactPasswordMatches) {
  const QString hashed = hashPassword("Pass ワード", kFast);
  const QString clear = "Pass ワード";  // older data: kept as typed
  const struct {
    const char* typed;
    bool accepted;
  } cases[] = {
      {"Pass ワード", true},  {"pass ワード", false},  {"Pass ワード ", false},
      {" Pass ワード", false}, {"Pass ﾜｰﾄﾞ", false}, {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(verifyPassword(hashed, QString::fromUtf8(c.typed)), c.accepted);
    EXPECT_EQ(verifyPassword(clear, QString::fromUtf8(c.typed)), c.accepted);
  }
}

TEST(PasswordTest, EmptyStoredValueMatchesNothing) {
  EXPECT_FALSE(verifyPassword("", ""));
  EXPECT_FALSE(verifyPassword("", "x"));
  // An empty stored value is neither accepted nor marked for rehash.
  EXPECT_FALSE(needsRehash(""));
}

TEST(PasswordTest, MalformedHashesAreTreatedAsTypedText) {
  const QString good = hashPassword("abc", kFast);
  const QStringList parts = good.split('$');
  const QString tampered[] = {
      "pbkdf2$0$" + parts[2] + "$" + parts[3],           // no rounds
      "pbkdf2$99999999$" + parts[2] + "$" + parts[3],    // rounds that would stall the login
      "pbkdf2$1000$" + parts[2] + "$" + parts[3].left(62),  // short hash
      "pbkdf2$1000$zz$" + parts[3],                      // not hex
      "sha1$1000$" + parts[2] + "$" + parts[3],          // another scheme
      "pbkdf2$1000$" + parts[2],                         // missing part
  };
  for (const QString& stored : tampered) {
    SCOPED_TRACE(stored.toStdString());
    EXPECT_FALSE(isPasswordHash(stored));
    EXPECT_TRUE(needsRehash(stored));
    EXPECT_FALSE(verifyPassword(stored, "abc"));
    // A malformed value still verifies when the typed text equals it exactly, as clear text would.
    EXPECT_TRUE(verifyPassword(stored, stored)) << "as older data it is the password itself";
  }
}
