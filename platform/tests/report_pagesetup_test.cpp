// Reading a report's page set-up from a print-layout group of settings.
#include <gtest/gtest.h>

#include <QHash>

#include "platform/report/pagesetup.h"
#include "testsupport/testsupport.h"

using namespace platform::report;

namespace {

// A settings table as the reader callback sees it: absent keys read "".
struct FakeSettings {
  // Maps each settings key to its stored text; a missing key reads as an empty string through
  // QHash::value.
  QHash<QString, QString> values;
  SettingsReader reader() const {
    // The callback keeps a pointer to this object, so values changed after reader() is taken are
    // still seen. The object must outlive the callback; a temporary lasts only to the end of its
    // full expression.
    return [this](const QString& key) { return values.value(key); };
  }
};

FakeSettings sateiGroup() {
  // Each margin except Top differs from the 500 default, and Copies 3 differs from the default of
  // 1, so a value that really came from the group can be told apart from a fallback.
  return {{{"Kensa_Print", "?"},
           {"Satei_Top", "500"},
           {"Satei_Left", "450"},
           {"Satei_Righ", "400"},
           {"Satei_Bottom", "350"},
           {"Satei_Zoom", "-1"},
           {"Satei_Color", "2"},
           {"Satei_Copies", "3"},
           {"Satei_Orientation", "2"}}};
}

// Fallbacks for readPageSetup: all four margins 500, one copy, colour, landscape.
PageSetup setupDefaults() {
  PageSetup s;
  s.topTwips = s.leftTwips = s.rightTwips = s.bottomTwips = 500;
  s.copies = 1;
  s.colourMode = colourmode::Colour;
  s.orientation = orientation::Landscape;
  return s;
}

// No paper key is given, so the tests expect the paper to stay A4.
const PageSetupRequest kSatei{.group = "Satei", .printerKey = "Kensa_Print"};

}  // namespace

TEST(ReportPageSetup, ReadsEveryValueOfTheGroup) {
  FakeSettings settings = sateiGroup();
  const PageSetupReading r = readPageSetup(settings.reader(), kSatei, setupDefaults());
  EXPECT_TRUE(r.badKeys.isEmpty());
  EXPECT_TRUE(r.setup.printerName.isEmpty());  // "?": the default printer
  EXPECT_EQ(r.setup.paperCode, paper::A4);
  EXPECT_EQ(r.setup.topTwips, 500);
  EXPECT_EQ(r.setup.leftTwips, 450);
  EXPECT_EQ(r.setup.rightTwips, 400);
  EXPECT_EQ(r.setup.bottomTwips, 350);
  EXPECT_EQ(r.setup.zoom, -1);
  EXPECT_EQ(r.setup.colourMode, colourmode::Colour);
  EXPECT_EQ(r.setup.copies, 3);
  EXPECT_TRUE(r.setup.landscape());

  // The same object is read again, because the reader sees the changed values. Orientation "1"
  // gives portrait, so the A4 sheet is 11906 twips across and 16838 down.
  settings.values["Kensa_Print"] = "Office-Laser";
  settings.values["Satei_Orientation"] = "1";
  const PageSetupReading named = readPageSetup(settings.reader(), kSatei, setupDefaults());
  EXPECT_EQ(named.setup.printerName, "Office-Laser");
  EXPECT_FALSE(named.setup.landscape());
  EXPECT_NEAR(named.setup.pageSizeTwips().width(), 11906, 1);
  EXPECT_NEAR(named.setup.pageSizeTwips().height(), 16838, 1);
}

TEST(ReportPageSetup, BadValuesFallBackWithOneWarning) {
  struct Case {
    const char* key;
    const char* value;
  };
  const Case cases[] = {{"Satei_Top", "abc"},       {"Satei_Left", ""},
                        {"Satei_Color", "3"},       {"Satei_Copies", "0"},
                        {"Satei_Orientation", "x"}, {"Satei_Zoom", "99999"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    testsupport::msgBoxes().reset();
    FakeSettings settings = sateiGroup();
    // Every case therefore has two bad keys, except the Top case itself, yet exactly one message
    // box must follow: one warning lists them all.
    settings.values["Satei_Top"] = "abc";  // always one more bad value
    settings.values[c.key] = c.value;
    const PageSetupReading r = readPageSetup(settings.reader(), kSatei, setupDefaults());
    EXPECT_TRUE(r.badKeys.contains(c.key));
    // Top fell back to the default of 500, since "abc" cannot be read.
    EXPECT_EQ(r.setup.topTwips, 500);
    warnAboutBadPageSetup(r);
    ASSERT_EQ(testsupport::msgBoxes().calls().size(), 1u);
    // The title is compared exactly as written.
    EXPECT_EQ(testsupport::msgBoxes().calls()[0].title, "ActiveReport_ReportStart ﾌﾟﾛｼｰｼﾞｬｰ");
    EXPECT_TRUE(testsupport::msgBoxes().calls()[0].text.contains(c.key));
  }
  // With every key absent, each of the nine keys is named. Copies and orientation keep the
  // defaults (1 and landscape).
  const PageSetupReading r = readPageSetup(FakeSettings{}.reader(), kSatei, setupDefaults());
  EXPECT_EQ(r.badKeys.size(), 9);  // the printer key and the eight values
  EXPECT_EQ(r.setup.copies, 1);
  EXPECT_TRUE(r.setup.landscape());
}

TEST(ReportPageSetup, CountingZeroAcceptsAnythingSilently) {
  // Under CountZero, "1,000" reads as 1000 because the separator is accepted. "abc" counts as 0,
  // and " 2.5 " reads as 2.
  FakeSettings settings{{{"System_Print", "?"},
                         {"Yoko_Top", "1,000"},
                         {"Yoko_Left", "abc"},
                         {"Yoko_Copies", "abc"},
                         {"Yoko_Zoom", " 2.5 "}}};
  const PageSetupRequest yoko{
      .group = "Yoko", .printerKey = "System_Print", .onBadValue = BadValue::CountZero};
  const PageSetupReading r = readPageSetup(settings.reader(), yoko, setupDefaults());
  EXPECT_TRUE(r.badKeys.isEmpty());
  EXPECT_EQ(r.setup.topTwips, 1000);
  EXPECT_EQ(r.setup.leftTwips, 0);
  EXPECT_EQ(r.setup.copies, 0);
  EXPECT_EQ(r.setup.zoom, 2);  // halves round to even
  EXPECT_TRUE(r.setup.landscape());  // no orientation stored: the layout's
  // No key was named, so no message box should be shown.
  warnAboutBadPageSetup(r);
  EXPECT_TRUE(testsupport::msgBoxes().calls().empty());
}

TEST(ReportPageSetup, CountingZeroKeepsTheLayoutsOrientationUnlessOneIsNamed) {
  const PageSetupRequest yoko{
      .group = "Yoko", .printerKey = "System_Print", .onBadValue = BadValue::CountZero};
  const struct {
    const char* stored;
    int orientation;
  } cases[] = {{"1", orientation::Portrait}, {"2", orientation::Landscape}, {"", orientation::Landscape},
               {"abc", orientation::Landscape}, {"0", orientation::Landscape}, {"3", orientation::Landscape},
               {"-1", orientation::Landscape}};
  for (const auto& c : cases) {
    const FakeSettings settings{{{"System_Print", "?"}, {"Yoko_Orientation", c.stored}}};
    const PageSetupReading r = readPageSetup(settings.reader(), yoko, setupDefaults());
    EXPECT_EQ(r.setup.orientation, c.orientation) << c.stored;
    EXPECT_TRUE(r.badKeys.isEmpty()) << c.stored;
  }
}

TEST(ReportPageSetup, MarginsThatLeaveNoRoomOnTheSheetFallBackAndAreNamed) {
  // The landscape A4 sheet of the group is 16838 twips across, 11906 down.
  const struct {
    const char* key;
    const char* value;
    QStringList named;
  } cases[] = {
      {"Satei_Top", "9999999999", {"Satei_Top"}},
      {"Satei_Bottom", "1,500,000", {"Satei_Bottom"}},
      {"Satei_Left", "-16838", {"Satei_Left"}},
      {"Satei_Righ", "16500", {"Satei_Left", "Satei_Righ"}},  // 450 + 16500: no room left
      {"Satei_Top", "11906", {"Satei_Top"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    // Both rules must give the same result: the margins that leave no room are named and fall
    // back, whatever the rule for unreadable text.
    for (const BadValue rule : {BadValue::UseFallback, BadValue::CountZero}) {
      FakeSettings settings = sateiGroup();
      settings.values[c.key] = c.value;
      PageSetupRequest request = kSatei;
      request.onBadValue = rule;
      const PageSetupReading r = readPageSetup(settings.reader(), request, setupDefaults());
      EXPECT_EQ(r.badKeys, c.named);
      const QSizeF sheet = r.setup.pageSizeTwips();
      EXPECT_GE(r.setup.topTwips, 0);
      EXPECT_GE(r.setup.leftTwips, 0);
      // Whatever was read, the kept margins must leave some width and height for the print.
      EXPECT_LT(r.setup.leftTwips + r.setup.rightTwips, sheet.width());
      EXPECT_LT(r.setup.topTwips + r.setup.bottomTwips, sheet.height());
    }
  }
  // Wide margins that still leave room, and a small negative one, are the
  // clerk's own choice.
  FakeSettings settings = sateiGroup();
  // A left margin of -10 is accepted, while -16838 is named, so a small negative margin is not in
  // itself bad.
  settings.values["Satei_Left"] = "-10";
  settings.values["Satei_Top"] = "5000";
  settings.values["Satei_Bottom"] = "6000";
  const PageSetupReading wide = readPageSetup(settings.reader(), kSatei, setupDefaults());
  EXPECT_TRUE(wide.badKeys.isEmpty());
  EXPECT_EQ(wide.setup.topTwips, 5000);
  EXPECT_EQ(wide.setup.bottomTwips, 6000);
  EXPECT_EQ(wide.setup.leftTwips, -10);
}

TEST(ReportPageSetup, ZoomIsHeldToThePreviewsLargest) {
  // Values above kMaxZoom are held to kMaxZoom. -1 and 100 pass unchanged.
  const std::pair<const char*, int> cases[] = {{"-1", -1}, {"100", 100}, {"400", kMaxZoom}, {"1000", kMaxZoom},
                                               {"32767", kMaxZoom}};
  for (const auto& [text, zoom] : cases) {
    FakeSettings settings{{{"Zaiko_Zoom", text}}};
    // The request names only the group, so the zoom key is "Zaiko_Zoom".
    EXPECT_EQ(readPageSetup(settings.reader(), {.group = "Zaiko"}, setupDefaults()).setup.zoom, zoom) << text;
  }
}

TEST(ReportPageSetup, PaperFromItsKeyAndAFixedOrientation) {
  FakeSettings settings{{{"Tuumon_Layout", "8"}, {"Zaiko_Orientation", "2"}}};
  // paperKey names the key that holds the paper code. Code 8 reads as A3, and an unknown code
  // falls back to A4 and names that key.
  const PageSetupRequest order{.group = "Tuumon", .paperKey = "Tuumon_Layout"};
  EXPECT_EQ(readPageSetup(settings.reader(), order, setupDefaults()).setup.paperCode, paper::A3);
  settings.values["Tuumon_Layout"] = "77";
  const PageSetupReading unknown = readPageSetup(settings.reader(), order, setupDefaults());
  EXPECT_EQ(unknown.setup.paperCode, paper::A4);
  EXPECT_TRUE(unknown.badKeys.contains("Tuumon_Layout"));

  const PageSetupRequest pictures{
      .group = "Zaiko", .printerKey = "System_Print", .fixedOrientation = orientation::Portrait};
  EXPECT_FALSE(readPageSetup(settings.reader(), pictures, setupDefaults()).setup.landscape());
  // An unknown code gives an invalid QPageSize, while B5 maps to the JIS B5 size.
  EXPECT_FALSE(pageSizeForPaperCode(77).isValid());
  EXPECT_EQ(pageSizeForPaperCode(paper::B5).id(), QPageSize::JisB5);
}
