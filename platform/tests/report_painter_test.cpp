// The painter draws a text of one line from its baseline, without laying it
// out in its box; it must land where the box would lay it out, and a text
// taller than its box must be cut at the box.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/report/fonts.h"
#include "platform/report/painter.h"

using namespace platform::report;

namespace {

constexpr double kScale = 0.1;  // 144 dots an inch

QImage blank() {
  QImage image(320, 80, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

QImage paintedByThePainter(const ReportItem& item) {
  QImage image = blank();
  Page page;
  page.items = {item};
  QPainter p(&image);
  paintPage(p, page, kScale);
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

TEST(ReportPainter, OneLineTextsLandWhereTheirBoxLaysThemOutAndTallerOnesAreCut) {
  struct Case {
    HAlign h;
    VAlign v;
    double height;  // 300 holds the 11-point line; 150 is lower than it
    bool wrap;
  };
  const std::pair<HAlign, int> across[] = {
      {HAlign::Left, Qt::AlignLeft}, {HAlign::Centre, Qt::AlignHCenter}, {HAlign::Right, Qt::AlignRight}};
  const std::pair<VAlign, int> down[] = {
      {VAlign::Top, Qt::AlignTop}, {VAlign::Middle, Qt::AlignVCenter}, {VAlign::Bottom, Qt::AlignBottom}};
  for (const auto& [h, hFlag] : across) {
    for (const auto& [v, vFlag] : down) {
      for (const Case c : {Case{h, v, 300, false}, Case{h, v, 150, false}, Case{h, v, 150, true}}) {
        ReportItem item = field("F", QRectF(200, 150, 2600, c.height));
        item.withFont("ＭＳ Ｐ明朝", 11).aligned(c.h, c.v);
        item.wordWrap = c.wrap;
        item.text = QStringLiteral("山田　太郎 1,250,000");
        // A wrapping text taller than its box starts at the box's top.
        const int vertical = c.wrap && c.height < 300 ? int(Qt::AlignTop) : vFlag;
        const QImage expected = laidOutInItsBox(item, hFlag | vertical | (c.wrap ? Qt::TextWordWrap : 0));
        EXPECT_EQ(paintedByThePainter(item), expected)
            << "align " << int(c.h) << "/" << int(c.v) << " height " << c.height << " wrap " << c.wrap;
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
