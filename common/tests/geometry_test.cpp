/*
 * Tests Geometry, which keeps a form between its design size and 1.4 times that in each direction,
 * scales the controls and fonts of the form to it, and stores width, height and top in the KTW
 * settings section in twips at 15 per pixel. Screen builds the sample form, attaches a Geometry
 * keyed "estimate" and calls snap() before showing, so a stored size or top is applied from the
 * first show. The stored and store helpers read and write the section's values directly, so a test
 * can check what was saved or seed what will be restored.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

#include "common/geometry.h"
#include "frame_fixture.h"
#include "platform/clock.h"
#include "platform/settings.h"

using namespace common;
using namespace frametest;

namespace {

QString stored(const QString& key) {
  return platform::getSetting("KTW", Geometry::section(), key);
}
void store(const QString& key, const QString& value) {
  platform::saveSetting("KTW", Geometry::section(), key, value);
}

// A screen at design size 600×400 with its geometry snapped, shown.
struct Screen {
  // Declared before geometry so the form exists when Geometry is built from it.
  Form form{screenSpec()};
  Geometry geometry{form, "estimate"};
  explicit Screen(bool show = true) {
    geometry.snap();
    if (show) {
      form.show();
      QApplication::processEvents();
    }
  }
  void resizeTo(int w, int h) {
    form.resize(w, h);
    QApplication::processEvents();
  }
};

}  // namespace

// Unshown, the first run stores 600×15 = 9000 and 400×15 = 6000 but no top, which is only written
// by a save.
TEST(Geometry, FirstRunStoresTheDesignSizeAndNoTop) {
  Screen screen(false);
  EXPECT_EQ(stored("estimateW"), "9000");
  EXPECT_EQ(stored("estimateH"), "6000");
  EXPECT_EQ(stored("estimateT"), "");
  EXPECT_EQ(screen.form.size(), QSize(600, 400));
}

// Each direction's ratio is held between 1.0 and 1.4 on its own: 1200 wide becomes 840 (600×1.4),
// and 300×520 keeps its height ratio of 1.3 while the width returns to 600. The box's design rect
// is its twips divided by 15 (150, 450, 3000, 300), and its font scales with the height ratio
// alone.
TEST(Geometry, ResizeHeldBetweenDesignAndOnePointFour) {
  const struct {
    QSize asked, held;
  } cases[] = {
      {{500, 300}, {600, 400}},   // smaller snaps back
      {{720, 440}, {720, 440}},   // 1.2 × 1.1
      {{1200, 800}, {840, 560}},  // beyond 1.4 holds at 1.4
      {{300, 520}, {600, 520}},   // each direction on its own
      {{900, 380}, {840, 400}},
  };
  Screen screen;
  auto* box = screen.form.control<QLineEdit>("Text3(0)");
  QWidget* picture = screen.form.control("Image1");
  const QRect boxDesign(10, 30, 200, 20);
  const QFont pictureFont = picture->font();
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("%1x%2").arg(c.asked.width()).arg(c.asked.height()).toStdString());
    screen.resizeTo(c.asked.width(), c.asked.height());
    ASSERT_EQ(screen.form.size(), c.held);
    // For example 720/600 = 1.2 and 440/400 = 1.1.
    const double rw = c.held.width() / 600.0, rh = c.held.height() / 400.0;
    EXPECT_DOUBLE_EQ(screen.geometry.widthRatio(), rw);
    EXPECT_DOUBLE_EQ(screen.geometry.heightRatio(), rh);
    EXPECT_EQ(box->geometry(), QRect(qRound(boxDesign.x() * rw), qRound(boxDesign.y() * rh),
                                     qRound(boxDesign.width() * rw), qRound(boxDesign.height() * rh)));
    EXPECT_DOUBLE_EQ(box->font().pointSizeF(), 9 * rh);
    EXPECT_EQ(picture->geometry(), QRect(qRound(440 * rw), qRound(20 * rh), qRound(100 * rw),
                                         qRound(100 * rh)));
    EXPECT_EQ(picture->font(), pictureFont) << "a picture has no font to scale";
  }
}

// A save at 720×480 stores 10800 and 7200. A new Screen reopens at that size with a width ratio of
// 1.2, so the 200-pixel box becomes 240.
TEST(Geometry, ReopensAtTheSizeItEndedWith) {
  {
    Screen screen;
    screen.resizeTo(720, 480);
    screen.form.move(screen.form.x(), 50);
    screen.geometry.save();
  }
  EXPECT_EQ(stored("estimateW"), "10800");
  EXPECT_EQ(stored("estimateH"), "7200");
  Screen again;
  EXPECT_EQ(again.form.size(), QSize(720, 480));
  EXPECT_DOUBLE_EQ(again.geometry.widthRatio(), 1.2);
  EXPECT_EQ(again.form.control("Text3(0)")->width(), 240);
}

// The stored size is applied only when it is strictly smaller than the screen in both directions:
// a 720-wide screen refuses a 720-wide window, while 721×481 takes it.
TEST(Geometry, StoredSizeAppliedOnlyWhenSmallerThanTheScreen) {
  const struct {
    QSize screen;
    bool applied;
  } cases[] = {
      {{1920, 1080}, true},
      {{720, 1080}, false},  // stored width equals the screen width
      {{1920, 480}, false},
      {{721, 481}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen.width());
    platform::setFixedScreenSize(c.screen);
    store("estimateW", "10800");
    store("estimateH", "7200");
    Screen screen;
    EXPECT_EQ(screen.form.size(), c.applied ? QSize(720, 480) : QSize(600, 400));
  }
}

// A stored top of 1500 twips is 100 px. It is put back at each activation, so a move to 300 is
// undone after another window has been active.
TEST(Geometry, StoredTopRestoredAtEveryActivation) {
  store("estimateT", "1500");
  Screen screen;
  activate(screen.form);
  EXPECT_EQ(screen.form.y(), 100);
  screen.form.move(screen.form.x(), 300);
  QWidget dialog;
  activate(dialog);
  activate(screen.form);
  EXPECT_EQ(screen.form.y(), 100) << "back at the stored top after a dialog";
}

// A stored top is divided by 15 and rounded. It is refused when the frame would reach above or
// below the 1080-pixel screen, and the refused rows only check that the window is on the screen.
// 9750 gives 650 px, so 650 + 400 = 1050 fits.
TEST(Geometry, StoredTopThatPutsTheWindowOffTheScreenIsNotApplied) {
  platform::setFixedScreenSize({1920, 1080});
  const struct {
    const char* top;
    bool applied;
  } cases[] = {
      {"1500", true},
      {"0", true},
      {"-50000", false},  // the title bar above the screen
      {"-15", false},
      {"20000", false},   // 1333 px down: below the screen
      {"1e300", false},
      {"9750", true},     // 650 px: the 400 px window ends at 1050
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.top);
    store("estimateT", c.top);
    Screen screen;
    activate(screen.form);
    const int y = screen.form.y();
    if (c.applied) EXPECT_EQ(y, int(std::lround(QString(c.top).toDouble() / 15)));
    else EXPECT_TRUE(y >= 0 && y + screen.form.frameGeometry().height() <= 1080) << y;
  }
}

// Column twips scale with the width ratio 1.4: 150 becomes 210 twips, or 14 px; 1800 becomes 2520,
// or 168 px; 750 becomes 1050, or 70 px. A zero width hides its column. Once the grid is hidden,
// resizing back to 600 leaves its columns as they were.
TEST(Geometry, GridColumnsFollowTheWidthWhileTheFirstGridShows) {
  Form form(screenSpec());
  Geometry geometry(form, "estimate");
  auto* grid = form.control<QTableWidget>("MSFlexGrid1(0)");
  geometry.addGrid(grid, {150, 0, 1800, 750});
  geometry.snap();
  form.show();
  form.resize(840, 400);
  QApplication::processEvents();
  EXPECT_EQ(grid->columnWidth(0), 14);  // 150 × 1.4 = 210 twips
  EXPECT_TRUE(grid->isColumnHidden(1));
  EXPECT_EQ(grid->columnWidth(2), 168);
  EXPECT_EQ(grid->columnWidth(3), 70);

  grid->hide();
  form.resize(600, 400);
  QApplication::processEvents();
  EXPECT_EQ(grid->columnWidth(2), 168) << "a hidden first grid keeps its columns";
}

TEST(Geometry, ChosenControlsAndFonts) {
  Form form(screenSpec());
  Geometry geometry(form, "estimate");
  QWidget* box = form.control("Text3(0)");
  QWidget* help = form.control("ヘルプ");
  QWidget* end = form.control("EndB");
  // At 600×560 the height ratio is 1.4. The listed box's font becomes 9×1.4, and the help button
  // moves to 340×1.4, while EndB keeps its design top of 5100/15 = 340.
  geometry.setControls({box, help}, 1);  // the help button's font stays
  geometry.snap();
  form.show();
  form.resize(600, 560);
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(box->font().pointSizeF(), 9 * 1.4);
  EXPECT_DOUBLE_EQ(help->font().pointSizeF(), 9);
  EXPECT_EQ(help->y(), qRound(340 * 1.4));
  EXPECT_EQ(end->y(), 340) << "not in the list: not scaled";
}
