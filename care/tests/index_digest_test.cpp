// The order the index check expects of index entries, and its digest.
#include <gtest/gtest.h>

#include "care/indexdigest.h"

using namespace care;

namespace {

StoredValue null() { return {}; }
StoredValue whole(qint64 v) { return {StoredValue::Integer, v, 0, {}}; }
StoredValue real(double v) { return {StoredValue::Real, 0, v, {}}; }
StoredValue text(const char* v) { return {StoredValue::Text, 0, 0, v}; }
StoredValue blob(const char* v) { return {StoredValue::Blob, 0, 0, v}; }

}  // namespace

// Pairs the engine orders first before second, under each collation.
TEST(IndexDigest, KeysInTheEnginesOrder) {
  struct Case {
    const char* what;
    StoredValue first, second;
    Collation collation;
  };
  const Case cases[] = {
      {"NULL before numbers", null(), whole(-5), Collation::Binary},
      {"numbers before texts", real(1e300), text(""), Collation::Binary},
      {"texts before blobs", text("zzz"), blob(""), Collation::Binary},
      {"integer and real by value", whole(2), real(2.5), Collation::Binary},
      {"real and integer by value", real(-0.5), whole(0), Collation::Binary},
      {"largest integers", whole(9223372036854775806LL), whole(9223372036854775807LL), Collation::Binary},
      {"binary: capitals first", text("B"), text("a"), Collation::Binary},
      {"nocase: letters folded", text("a"), text("B"), Collation::NoCase},
      {"nocase: shorter first", text("AB"), text("abc"), Collation::NoCase},
      {"nocase: only ASCII folded", text("\xc3\x89"), text("\xc3\xa9"), Collation::NoCase},
      {"rtrim: blanks at the end ignored, then shorter", text("a  "), text("ab"), Collation::RTrim},
      {"blobs bytewise, shorter first", blob("\x01"), blob("\x01\x02"), Collation::NoCase},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<KeyColumn> ascending{{c.collation, false}}, descending{{c.collation, true}};
    EXPECT_LT(compareKeys({c.first}, {c.second}, ascending), 0);
    EXPECT_GT(compareKeys({c.second}, {c.first}, ascending), 0);
    EXPECT_GT(compareKeys({c.first}, {c.second}, descending), 0);
  }
  const std::vector<KeyColumn> nocase{{Collation::NoCase, false}}, rtrim{{Collation::RTrim, false}};
  EXPECT_EQ(compareKeys({text("Abc")}, {text("aBC")}, nocase), 0);
  EXPECT_EQ(compareKeys({text("x")}, {text("x   ")}, rtrim), 0);
  EXPECT_EQ(compareKeys({whole(3)}, {real(3.0)}, nocase), 0);
  // The second column decides when the first is equal.
  const std::vector<KeyColumn> two{{Collation::NoCase, false}, {Collation::Binary, true}};
  EXPECT_LT(compareKeys({text("a"), whole(2)}, {text("A"), whole(1)}, two), 0);
}

// The digest depends on the set of entries, not on their order; a changed
// value, row number, value type, a missing or a doubled entry changes it.
TEST(IndexDigest, DigestOfASetOfEntries) {
  const std::vector<std::pair<std::vector<StoredValue>, qint64>> entries = {
      {{text("abc"), whole(1)}, 1}, {{null(), real(2.5)}, 2}, {{blob("ab"), whole(-1)}, 3}, {{text(""), null()}, 4}};
  EntryDigest forward, backward;
  for (const auto& [key, row] : entries) forward.add(key, row);
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) backward.add(it->first, it->second);
  EXPECT_EQ(forward, backward);
  // A whole number stored as real on one side and as integer on the other.
  EntryDigest asReal;
  asReal.add({real(3.0)}, 1);
  EntryDigest asInteger;
  asInteger.add({whole(3)}, 1);
  EXPECT_EQ(asReal, asInteger);

  const auto changed = [&](size_t index, std::vector<StoredValue> key, qint64 row) {
    EntryDigest d;
    for (size_t i = 0; i < entries.size(); ++i)
      if (i == index) d.add(key, row);
      else d.add(entries[i].first, entries[i].second);
    return d;
  };
  EXPECT_NE(changed(0, {text("abd"), whole(1)}, 1), forward);
  EXPECT_NE(changed(0, {text("ABC"), whole(1)}, 1), forward);
  EXPECT_NE(changed(0, {text("abc"), whole(1)}, 5), forward);
  EXPECT_NE(changed(0, {blob("abc"), whole(1)}, 1), forward);
  EXPECT_NE(changed(1, {text("abc"), whole(1)}, 1), forward);  // entry 0 twice, entry 1 missing
  EXPECT_NE(changed(3, {text(""), text("")}, 4), forward);
  EntryDigest fewer;
  for (size_t i = 1; i < entries.size(); ++i) fewer.add(entries[i].first, entries[i].second);
  EXPECT_NE(fewer, forward);
}
