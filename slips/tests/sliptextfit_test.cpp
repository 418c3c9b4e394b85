// Texts copied into a slip: cut by the box's rule, then to the column's
// width, and told once per message after the copy.
#include <gtest/gtest.h>

#include <vector>

#include "slips/sliptextfit.h"
#include "testsupport/testsupport.h"

using namespace slips;
using testsupport::msgBoxes;

namespace {

TEST(SlipTextFit, CutsByTheBoxThenTheColumnAndTellsEachBoxMessageOnce) {
  const QString ownMessage = "名前が長すぎます。";
  const QString tooLong = QString::fromUtf16(kTooLongMessage);
  // Text3(2) (t3_2) carries a message of its own; t3_3 has no box limit
  // here, only its column's 8 characters; t9_2's column takes 15.
  const std::map<QString, ByteLimit> limits = {
      {"Text3(2)", {.bytes = 10, .cut = CutRule::HalfLimitInCharacters, .message = ownMessage}},
      {"Text9(2)", {.bytes = 28, .cut = CutRule::LongestThatFits}},
  };
  struct Fit {
    const char* column;
    QString text;
    QString expected;
  };
  const struct Case {
    const char* name;
    std::vector<Fit> fits;
    QStringList shown;
  } cases[] = {
      {"within every limit", {{"t3_2", "山田", "山田"}, {"t3_3", "12345678", "12345678"}}, {}},
      {"the box's own message", {{"t3_2", "山田山田山田", "山田山田山"}}, {ownMessage}},
      {"each message once, in the order of the cuts",
       {{"t3_2", "山田山田山田", "山田山田山"}, {"t3_3", "123-45678901", "123-4567"}, {"t3_2", "あいうえおか", "あいうえお"}},
       {ownMessage, tooLong}},
      {"within the box, over the column", {{"t9_2", "品川 300 あ 1234-56789", "品川 300 あ 1234-5"}}, {tooLong}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    msgBoxes().reset();
    SlipTextFit fit(estimateFamily(), limits);
    for (const Fit& f : c.fits) EXPECT_EQ(fit(f.column, f.text), f.expected) << f.column;
    EXPECT_TRUE(msgBoxes().texts().isEmpty()) << "told before the copy ended";
    fit.report();
    EXPECT_EQ(msgBoxes().texts(), c.shown);
    // Told cuts are forgotten.
    fit.report();
    EXPECT_EQ(msgBoxes().texts(), c.shown);
  }
}

}  // namespace
