#include "platform/forms_framebox.h"

#include <QBackingStore>
#include <QImage>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionGroupBox>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/forms.h"
#include "platform/forms_keptstyle.h"

namespace platform::forms {
namespace {

// A tall part of a picture goes onto the window in bands: the raster engine
// hands a copy or blend of many lines to its thread pool, which costs more in
// waking and waiting for its threads than it saves on parts of a frame.
template <class Draw>
void inBands(const QRect& part, const Draw& draw) {
  constexpr int kBand = 64;
  for (int top = part.top(); top <= part.bottom(); top += kBand)
    draw(QRect(part.left(), top, part.width(), std::min(kBand, part.bottom() + 1 - top)));
}

// What the style is given to draw a frame: the same look, the same picture.
struct FrameLook {
  QStyleOptionGroupBox option;
  QFont font;
  const QStyle* style = nullptr;
  qreal pixelRatio = 1;

  bool operator==(const FrameLook& o) const {
    const QStyleOptionGroupBox& a = option;
    const QStyleOptionGroupBox& b = o.option;
    return style == o.style && pixelRatio == o.pixelRatio && a.rect == b.rect && a.state == b.state &&
           a.direction == b.direction && (a.palette.cacheKey() == b.palette.cacheKey() || a.palette == b.palette) &&
           a.text == b.text && a.textAlignment == b.textAlignment && a.textColor == b.textColor &&
           a.features == b.features && a.lineWidth == b.lineWidth && a.midLineWidth == b.midLineWidth &&
           a.subControls == b.subControls && a.activeSubControls == b.activeSubControls && font == o.font;
  }
};

class FrameBox : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

  void fill(const QColor& colour) {
    const QRgb rgb = colour.rgb();
    if (fill_ && *fill_ == rgb) return;
    fill_ = rgb;
    setAttribute(Qt::WA_OpaquePaintEvent);
    update();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    FrameLook look;
    initStyleOption(&look.option);
    look.font = font();
    look.style = style();
    look.pixelRatio = devicePixelRatioF();
    // The last two looks are kept: a frame that marks a state in its colour
    // goes back and forth between two.
    if (!(drawn_[0].look == look) && drawn_[1].look == look) std::swap(drawn_[0], drawn_[1]);
    if (!(drawn_[0].look == look)) {
      // A look is kept once the frame shows it again (one of the last two
      // drawn without a picture): most frames are drawn once, as the screen
      // opens.
      if (!shownAgain(drawnStraight_, look)) {
        QPainter painter(this);
        drawWhole(painter, event->region(), draw(look));
        return;
      }
      std::swap(drawn_[0], drawn_[1]);
      drawn_[0] = drawnFor(look);
    }
    QPainter painter(this);
    Drawn& drawn = drawn_[0];
    if (fill_) {
      paintOver(painter, event->region(), drawn, *fill_);
      return;
    }
    if (const std::optional<QRgb> under = windowColourUnder();
        under && drawsOnTheWindow(painter) && copyOver(painter, event->region(), drawn, *under))
      return;
    if (!drawn.marked) {
      painter.drawPixmap(0, 0, drawn.picture);
      return;
    }
    // Only where the picture has a mark: the rest of it is clear and would
    // leave the pixels under it as they are. Where the mark is the frame's
    // even tint over pixels of one colour, the result is one colour too.
    QRegion marked = drawn.marks & event->region();
    marked -= fillTinted(painter, marked & drawn.tinted, drawn.tint);
    for (const QRect& part : marked)
      inBands(part, [&](const QRect& band) { painter.drawPixmap(band.topLeft(), drawn.picture, band); });
  }

 private:
  struct Drawn {
    FrameLook look;
    QPixmap picture;
    bool marked = false;  // `marks` holds every pixel of the picture that is not clear
    QRegion marks;
    // The pixels of the picture's even tint (inside the border): one
    // translucent colour.
    QRgb tint = 0;
    QRegion tinted;
    // The picture over the one colour under the frame, as the window's
    // pixels are: for the last colour and the one before.
    std::pair<std::pair<QRgb, QImage>, std::pair<QRgb, QImage>> over;
  };

  // Fills the parts of `tinted` that lie over window pixels of one colour
  // with that colour under `tint`, as the picture's blend gives it; the
  // parts filled.
  QRegion fillTinted(QPainter& painter, const QRegion& tinted, QRgb tint) {
    QRegion filled;
    if (tinted.isEmpty()) return filled;
    const QImage* window = windowImageOf(painter);
    const std::optional<QPoint> shift = wholePixelShift(painter);
    if (!window || !shift || painter.hasClipping() || painter.opacity() != 1) return filled;
    for (const QRect& part : tinted) {
      const QRect onWindow = part.translated(*shift);
      if (!window->rect().contains(onWindow)) continue;
      const std::optional<QRgb> under = oneOpaqueColour(*window, onWindow);
      if (!under) continue;
      painter.fillRect(part, QColor::fromRgb(tintOver(*under, tint, window->format())));
      filled += part;
    }
    return filled;
  }

  // `under` with `tint` drawn over it, as the raster engine blends the
  // picture: worked out by that very blend, along a line as wide as the
  // engine blends at once.
  QRgb tintOver(QRgb under, QRgb tint, QImage::Format format) {
    for (const auto& [over, result] : blends_)
      if (over.first == under && over.second == tint) return result;
    constexpr int kWide = 64;
    QImage line(kWide, 1, format);
    line.fill(under);
    QImage tints(kWide, 1, QImage::Format_ARGB32_Premultiplied);
    tints.fill(tint);
    {
      QPainter on(&line);
      on.drawImage(0, 0, tints);
    }
    const QRgb result = reinterpret_cast<const QRgb*>(line.constScanLine(0))[kWide / 2];
    if (blends_.size() >= 8) blends_.erase(blends_.begin());
    blends_.push_back({{under, tint}, result});
    return result;
  }

  // The parts of the picture that are not fully clear: runs of each line
  // of pixels, a short clear gap inside a run kept (fewer, larger parts).
  static QRegion marksOf(const QImage& image) {
    constexpr int kGap = 16;
    const int width = image.width(), height = image.height();
    QRegion marks;
    for (int y = 0; y < height; ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      int start = -1, end = -1;
      for (int x = nextPixel(line, 0, width, false); x < width;) {
        const int after = nextPixel(line, x, width, true);  // the run of marked pixels is x … after - 1
        if (start >= 0 && x - end > kGap) {
          marks += QRect(start, y, end - start + 1, 1);
          start = -1;
        }
        if (start < 0) start = x;
        end = after - 1;
        x = nextPixel(line, after, width, false);
      }
      if (start >= 0) marks += QRect(start, y, end - start + 1, 1);
    }
    return marks;
  }

  // The picture's even tint: the colour of its middle pixel, where that is
  // translucent, and the runs of each line of that very colour (none where
  // the middle is clear or opaque).
  static std::pair<QRgb, QRegion> tintOf(const QImage& image) {
    if (image.isNull()) return {};
    const QRgb tint = image.pixel(image.width() / 2, image.height() / 2);
    if (qAlpha(tint) == 0 || qAlpha(tint) == 255) return {};
    QRegion tinted;
    for (int y = 0; y < image.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width();) {
        if (line[x] != tint) {
          ++x;
          continue;
        }
        const int start = x;
        while (x < image.width() && line[x] == tint) ++x;
        tinted += QRect(start, y, x - start, 1);
      }
    }
    return {tint, tinted};
  }

  // The first pixel of a line from `from` on that is fully clear (`clear`)
  // or not, `width` when there is none. A frame's picture is long runs of
  // either: four pixels are looked at at once where the processor allows.
  static int nextPixel(const QRgb* line, int from, int width, bool clear) {
    int x = from;
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32(int(0xff000000u));
    const int passOver = clear ? 0 : 0xffff;  // four pixels none of which is sought: none clear, all clear
    for (; x + 4 <= width; x += 4) {
      const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + x));
      const int clearBytes = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(four, alpha), _mm_setzero_si128()));
      if (clearBytes != passOver) break;
    }
#endif
    while (x < width && (qAlpha(line[x]) == 0) != clear) ++x;
    return x;
  }

  Drawn drawnFor(const FrameLook& look) {
    Drawn drawn{look, draw(look)};
    // At a pixel ratio other than 1 the picture's pixels are not the
    // widget's: it is drawn whole.
    if (look.pixelRatio == 1) {
      const QImage image = drawn.picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
      drawn.marks = marksOf(image);
      drawn.marked = true;
      std::tie(drawn.tint, drawn.tinted) = tintOf(image);
    }
    return drawn;
  }

  QPixmap draw(const FrameLook& look) {
    QPixmap picture((QSizeF(size()) * look.pixelRatio).toSize());
    picture.setDevicePixelRatio(look.pixelRatio);
    picture.fill(Qt::transparent);
    // The painter as the widget's own paint begins it.
    QPainter painter(&picture);
    painter.setFont(font());
    painter.setPen(QPen(palette().brush(foregroundRole()), 1));
    painter.setLayoutDirection(layoutDirection());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    style()->drawComplexControl(QStyle::CC_GroupBox, &look.option, &painter, this);
    return picture;
  }

  // The window's colour, where the window paints nothing but its plain
  // background under the frame (no control before the frame in the
  // window's order overlaps it); none otherwise.
  std::optional<QRgb> windowColourUnder() const {
    const auto* form = qobject_cast<const Form*>(parentWidget());
    if (!form || !(form->isWindow() || form->autoFillBackground()) || form->testAttribute(Qt::WA_NoSystemBackground) ||
        form->testAttribute(Qt::WA_TranslucentBackground) || form->testAttribute(Qt::WA_OpaquePaintEvent))
      return std::nullopt;
    const QBrush& brush = form->palette().brush(form->backgroundRole());
    if (brush.style() != Qt::SolidPattern || !brush.isOpaque()) return std::nullopt;
    const QRect place = geometry();
    for (const QObject* sibling : form->children()) {
      if (sibling == this) break;
      if (sibling->isWidgetType() && !static_cast<const QWidget*>(sibling)->isWindow() &&
          static_cast<const QWidget*>(sibling)->geometry().intersects(place))
        return std::nullopt;
    }
    return brush.color().rgb();
  }

  // Whether the painter draws into the window's own pixels, where the
  // window has painted its background under the frame (not a picture the
  // frame alone is drawn into).
  bool drawsOnTheWindow(const QPainter& painter) const {
    QBackingStore* store = window()->backingStore();
    const QPaintEngine* engine = painter.paintEngine();
    return store && engine && engine->paintDevice() == store->paintDevice();
  }

  // A picture of the frame drawn whole, over the frame's own colour where it
  // has one: what the quicker ways of drawing a kept picture show.
  void drawWhole(QPainter& painter, const QRegion& region, const QPixmap& picture) {
    if (fill_) painter.fillRect(region.boundingRect(), QColor::fromRgb(*fill_));
    painter.drawPixmap(0, 0, picture);
  }

  // A frame filled with its own colour: the parts of the region copied from
  // its picture over that colour.
  void paintOver(QPainter& painter, const QRegion& region, Drawn& drawn, QRgb colour) {
    if (!copyOver(painter, region, drawn, colour)) drawWhole(painter, region, drawn.picture);
  }

  // Where the frame is drawn into the window over `colour` alone, the parts
  // of the region copied from its picture over that colour, made as the
  // window's pixels are (one for each of the last two colours: a frame that
  // marks a state goes back and forth); false elsewhere.
  bool copyOver(QPainter& painter, const QRegion& region, Drawn& drawn, QRgb colour) {
    const QImage* window = windowImageOf(painter);
    if (!window || drawn.look.pixelRatio != 1 || !wholePixelShift(painter) || painter.opacity() != 1 ||
        painter.hasClipping())
      return false;
    const QImage& over = pictureOver(drawn, window->format(), colour);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& part : region)
      inBands(part, [&](const QRect& band) { painter.drawImage(band.topLeft(), over, band); });
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    return true;
  }

  const QImage& pictureOver(Drawn& drawn, QImage::Format format, QRgb colour) {
    const auto fits = [&](const std::pair<QRgb, QImage>& f) {
      return !f.second.isNull() && f.first == colour && f.second.format() == format;
    };
    auto& [last, before] = drawn.over;
    if (!fits(last)) {
      std::swap(last, before);
      if (!fits(last)) {
        QImage image(size(), format);
        image.fill(QColor::fromRgb(colour));
        {
          QPainter on(&image);
          on.drawPixmap(0, 0, drawn.picture);
        }
        last = {colour, std::move(image)};
      }
    }
    return last.second;
  }

  Drawn drawn_[2];
  std::array<FrameLook, 2> drawnStraight_;  // the last two looks drawn without a picture
  std::optional<QRgb> fill_;  // the frame's own colour under its picture
  // The last colours worked out under the tint: (under, tint) and the result.
  std::vector<std::pair<std::pair<QRgb, QRgb>, QRgb>> blends_;
};

}  // namespace

QGroupBox* makeFrameBox(const QString& caption, QWidget* parent) { return new FrameBox(caption, parent); }

void fillFrame(QWidget* frame, const QColor& colour) {
  if (auto* box = dynamic_cast<FrameBox*>(frame)) box->fill(colour);
}

}  // namespace platform::forms
