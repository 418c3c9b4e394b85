/*
 * Checks the pattern matcher two ways. First it is called directly on a table of cases covering
 * the wildcards *, ? and #, bracket sets and their negation, case folding (full-width letters
 * included), and characters that are ordinary here. Then SQL calls matches_pattern on a bound
 * pattern built by patternContaining, over six rows, one of them Null.
 */
#include <gtest/gtest.h>

#include "platform/db.h"
#include "testsupport/testsupport.h"

using namespace platform;

TEST(PatternMatch, WildcardsSetsAndCase) {
  struct Case {
    const char* value;
    const char* pattern;
    bool matches;
  };
  const Case cases[] = {
      {"クラウン", "*ク*", true},
      {"マーク", "*ク*", true},
      {"カローラ", "*ク*", false},
      {"abc", "ABC", true},                 // letters without regard to case
      {"ＡＢＣ", "*ｂ*", true},             // full-width letters too
      {"abc", "ab", false},                 // the whole value must match
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      {"a1c", "a#c", true},
      {"abc", "a#c", false},
      {"b", "[a-c]", true},
      {"B", "[a-c]", true},
      {"d", "[a-c]", false},
      {"d", "[!a-c]", true},
      {"b", "[!a-c]", false},
      {"x", "[xyz]", true},
      {"a[b", "*[*", true},                 // an unclosed bracket is itself
      {"ab", "*[*", false},
      {"a*b", "*[*]*", true},               // a wildcard in brackets is itself
      {"ab", "*[*]*", false},
      {"O'Neil", "*'*", true},              // the apostrophe is ordinary
      {"100%", "*0%*", true},               // "%" and "_" are ordinary
      {"a_b", "a_b", true},
      {"axb", "a_b", false},
      {"", "**", true},
      {"aXbXc", "*x*x*", true},
      {"aXbc", "*x*x*", false},
      {"ab", "a[]b", true},
  };
  // On failure the message names the value and pattern of the case.
  for (const Case& c : cases)
    EXPECT_EQ(matchesPattern(QString::fromUtf8(c.value), QString::fromUtf8(c.pattern)), c.matches)
        << c.value << " ~ " << c.pattern;
}

TEST(PatternMatch, StatementsCallItWithTheBoundPattern) {
  Database db = Database::open(testsupport::testFolder() + "/dolka5.mdb", {.create = true});
  db.execute("CREATE TABLE t (id INTEGER, na TEXT)");
  const QVariantList names = {"クラウン", "マーク", "カローラ", "", QVariant(), "O'Neil"};
  for (int i = 0; i < names.size(); ++i) db.execute("INSERT INTO t VALUES (?, ?)", {i, names[i]});
  // Collects, in id order, the rows whose name matches a pattern that contains `text` anywhere.
  const auto ids = [&](const QString& text) {
    QList<int> found;
    db.readRows("SELECT id FROM t WHERE matches_pattern(na, ?) ORDER BY id", {patternContaining(text)},
                [&](const RowView& row) { found << int(row.integer(0)); });
    return found;
  };
  EXPECT_EQ(ids("ク"), (QList<int>{0, 1}));
  // Row 3's empty name matches; row 4's Null matches nothing.
  EXPECT_EQ(ids(""), (QList<int>{0, 1, 2, 3, 5}));  // every value, not Null
  EXPECT_EQ(ids("'"), (QList<int>{5}));
  EXPECT_EQ(ids("["), (QList<int>{}));
  // "?" stands for one character before "ー": マーク has マー and カローラ has ロー, while クラウン has no ー.
  EXPECT_EQ(ids("?ー"), (QList<int>{1, 2}));
}
