// The painter draws a text of one line from its baseline, without laying it
// out in its box; it must land where the box would lay it out, and a line
// taller than its box must keep its characters whole inside the box.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/report/fonts.h"
#include "platform/report/painter.h"

using namespace platform::report;

namespace {

constexpr double kScale = 0.1;  // 144 dots an inch
constexpr QSize kPicture(320, 80);

QImage blank(QSize size = kPicture) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

QImage paintedByThePainter(const ReportItem& item, double scale = kScale, QSize size = kPicture) {
  QImage image = blank(size);
  Page page;
  page.items = {item};
  QPainter p(&image);
  paintPage(p, page, scale);
  return image;
}

// The same text laid out in its box and cut at it.
QImage laidOutInItsBox(const ReportItem& item, int flags) {
  QImage image = blank();
  QPainter p(&image);
  p.scale(kScale, kScale);
  p.setRenderHint(QPainter::Antialiasing);
  p.setClipRect(item.rect);
  p.setFont(fontInTwips(item.font));
  p.setPen(Qt::black);
  p.drawText(item.rect, flags, item.text);
  return image;
}

}  // namespace

TEST(ReportPainter, OneLineTextsLandWhereTheirBoxLaysThemOut) {
  const std::pair<HAlign, int> across[] = {
      {HAlign::Left, Qt::AlignLeft}, {HAlign::Centre, Qt::AlignHCenter}, {HAlign::Right, Qt::AlignRight}};
  const std::pair<VAlign, int> down[] = {
      {VAlign::Top, Qt::AlignTop}, {VAlign::Middle, Qt::AlignVCenter}, {VAlign::Bottom, Qt::AlignBottom}};
  for (const auto& [h, hFlag] : across) {
    for (const auto& [v, vFlag] : down) {
      ReportItem item = field("F", QRectF(200, 150, 2600, 300));  // 300 holds the 11-point line
      item.withFont("ＭＳ Ｐ明朝", 11).aligned(h, v);
      item.singleLine();
      item.text = QStringLiteral("山田　太郎 1,250,000");
      EXPECT_EQ(paintedByThePainter(item), laidOutInItsBox(item, hFlag | vFlag)) << "align " << int(h) << "/" << int(v);
    }
  }
}

namespace {

// The first and last rows of the picture that hold ink; {-1, -1} when none.
std::pair<int, int> inkRows(const QImage& image) {
  std::pair<int, int> rows{-1, -1};
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 160) {
        if (rows.first < 0) rows.first = y;
        rows.second = y;
        break;
      }
  return rows;
}

QImage paintedLarge(const ReportItem& item) {
  constexpr double kLarge = 0.5;  // 720 dots an inch, so a comma's tail shows
  return paintedByThePainter(item, kLarge, QSize(1500, 300));
}

}  // namespace

// A line taller than its low box keeps its characters whole inside the box:
// moved up or down as far as it takes, set smaller only when the characters
// themselves are taller than the box. Laid out as the alignment puts the
// line, "999,999,999 円" lost its commas' tails and read "999.999.999 円".
TEST(ReportPainter, ALineTallerThanItsBoxKeepsItsCharactersWholeInside) {
  const struct {
    const char* text;
    double points, height;  // the line is taller than the box in each
    bool smaller;           // the characters themselves are taller than the box
  } cases[] = {
      {"999,999,999 円", 11, 195, false},
      {"2,999,999,997 円", 14, 270, false},
      {"担当者名", 8, 150, false},
      {"信用金庫", 8, 135, true},
      {"山田　太郎 1,250,000", 11, 150, true},
  };
  for (const auto& c : cases) {
    for (const VAlign v : {VAlign::Top, VAlign::Middle, VAlign::Bottom}) {
      for (const bool wrap : {false, true}) {
        SCOPED_TRACE(std::string(c.text) + " align " + std::to_string(int(v)) + " wrap " + std::to_string(wrap));
        ReportItem low = field("F", QRectF(100, 100, 2800, c.height));
        low.withFont("ＭＳ Ｐ明朝", c.points).aligned(HAlign::Right, v);
        low.wordWrap = wrap;
        low.text = QString::fromUtf8(c.text);
        ReportItem tall = low;
        tall.rect.setHeight(400);
        const auto [top, bottom] = inkRows(paintedLarge(low));
        const auto [tallTop, tallBottom] = inkRows(paintedLarge(tall));
        const double boxTop = 100 * 0.5, boxBottom = (100 + c.height) * 0.5;
        EXPECT_GE(top, boxTop - 1);
        EXPECT_LE(bottom, boxBottom + 1);
        const TextFit fit = textFitOf(low);
        EXPECT_TRUE(fit.wholeWidth && fit.wholeHeight);
        if (c.smaller) {
          EXPECT_LT(fit.down, 1.0);
          EXPECT_LT(bottom - top, tallBottom - tallTop);
        } else {
          EXPECT_EQ(fit.down, 1.0);
          EXPECT_NEAR(bottom - top, tallBottom - tallTop, 1) << "as tall as it is in a box that holds it";
        }
      }
    }
  }
}

// A text of several lines that fits its box is drawn as the box lays it out,
// line breaks at its end included (they move a centred or bottom-aligned text
// up, as they always did); only a text that does not fit drops them.
TEST(ReportPainter, AFittingTextEndingInALineBreakIsLaidOutAsItStands) {
  const std::pair<VAlign, int> down[] = {{VAlign::Middle, Qt::AlignVCenter}, {VAlign::Bottom, Qt::AlignBottom}};
  for (const auto& [v, vFlag] : down) {
    for (const bool wrap : {false, true}) {
      ReportItem item = field("F", QRectF(200, 50, 2600, 700));
      item.withFont("ＭＳ Ｐ明朝", 11).aligned(HAlign::Centre, v);
      item.wordWrap = wrap;
      item.text = QStringLiteral("山田　太郎\n");
      const QImage expected = laidOutInItsBox(item, Qt::AlignHCenter | vFlag | (wrap ? Qt::TextWordWrap : 0));
      EXPECT_EQ(paintedByThePainter(item), expected) << "align " << int(v) << " wrap " << wrap;
    }
  }
}

// A box of one line shows one line: a text too long for it that ends in a
// line break is narrowed into it as the same text without the break, not
// wrapped with its second line lost below the box, and the fit report says
// it is whole.
TEST(ReportPainter, ATextEndingInALineBreakIsNarrowedIntoItsBoxOfOneLine) {
  for (const bool wrap : {false, true}) {
    ReportItem item = field("F", QRectF(100, 100, 1200, 300));
    item.withFont("ＭＳ Ｐ明朝", 11);
    item.wordWrap = wrap;
    item.text = QStringLiteral("山田太郎山田太郎山田太郎山田太郎");
    ReportItem endingInABreak = item;
    endingInABreak.text += QStringLiteral("\n");
    EXPECT_EQ(paintedByThePainter(endingInABreak), paintedByThePainter(item)) << "wrap " << wrap;
    const TextFit fit = textFitOf(endingInABreak);
    EXPECT_TRUE(fit.wholeWidth && fit.wholeHeight) << "wrap " << wrap;
    EXPECT_LT(fit.across, 1.0) << "narrowed";
  }
}
