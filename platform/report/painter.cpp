#include "platform/report/painter.h"

#include <QFontMetricsF>
#include <QHash>

#include <cmath>
#include <optional>

#include <map>
#include <tuple>

#include "platform/report/fonts.h"
#include "platform/report/units.h"

namespace platform::report {
namespace {

Qt::Alignment alignmentOf(const ReportItem& item) {
  Qt::Alignment a;
  switch (item.hAlign) {
    case HAlign::Left: a |= Qt::AlignLeft; break;
    case HAlign::Centre: a |= Qt::AlignHCenter; break;
    case HAlign::Right: a |= Qt::AlignRight; break;
  }
  switch (item.vAlign) {
    case VAlign::Top: a |= Qt::AlignTop; break;
    case VAlign::Middle: a |= Qt::AlignVCenter; break;
    case VAlign::Bottom: a |= Qt::AlignBottom; break;
  }
  return a;
}

QPen penOf(const ReportItem& item) {
  if (item.lineStyle == LineStyle::None) return Qt::NoPen;
  QPen pen(item.lineColour);
  pen.setWidthF(std::max(1.0, item.lineWeight) * kTwipsPerLineWeight);
  switch (item.lineStyle) {
    case LineStyle::Dash: pen.setStyle(Qt::DashLine); break;
    case LineStyle::Dot: pen.setStyle(Qt::DotLine); break;
    default: pen.setStyle(Qt::SolidLine); break;
  }
  return pen;
}

QBrush brushOf(const ReportItem& item) {
  return item.opaque ? QBrush(item.backColour) : QBrush(Qt::NoBrush);
}

// Whether the painter's pen is the plain pen of this colour, set by
// useTextPen, so that a run of texts in one colour sets it once.
thread_local std::optional<QColor> currentTextPen;

void useTextPen(QPainter& p, const QColor& colour) {
  if (currentTextPen == colour) return;
  p.setPen(colour);
  currentTextPen = colour;
}

void usePen(QPainter& p, const QPen& pen) {
  p.setPen(pen);
  currentTextPen.reset();
}

void paintBackgroundAndBorder(QPainter& p, const ReportItem& item) {
  if (item.opaque) p.fillRect(item.rect, item.backColour);
  if (item.lineStyle != LineStyle::None) {
    usePen(p, penOf(item));
    p.setBrush(Qt::NoBrush);
    p.drawRect(item.rect);
  }
}

// A font of the layouts with its metrics, made once.
struct PaintFont {
  explicit PaintFont(const QFont& f);
  // The width of a text. In a font without kerning (the IPA fonts have
  // none) it is the sum of its characters' advances, each measured once,
  // which spares shaping every text twice (to measure it and to draw it).
  double width(const QString& text) const;

  QFont font;
  QFontMetricsF metrics;
  double height = 0, ascent = 0;  // of a line, asked of every text
  bool additive = false;  // a text's width is the sum of its characters' advances
  mutable QHash<char16_t, double> advances;

 private:
  std::optional<double> summedWidth(const QString& text) const;
};

PaintFont::PaintFont(const QFont& f) : font(f), metrics(f), height(metrics.height()), ascent(metrics.ascent()) {
  // Pairs that kern in fonts that kern, digits, separators and Japanese.
  const QString probe = QStringLiteral("AVATToWaYe 0123456789,./-:()年月日あアｱ山田１２３－、");
  additive = true;
  const auto summed = summedWidth(probe);
  additive = summed && std::abs(*summed - metrics.horizontalAdvance(probe)) < 0.001;
}

std::optional<double> PaintFont::summedWidth(const QString& text) const {
  if (!additive) return std::nullopt;
  double width = 0;
  for (const QChar c : text) {
    // Pairs, marks and controls take their place from their neighbours.
    if (c.isSurrogate() || c.isMark() || c.unicode() < 0x20) return std::nullopt;
    auto it = advances.constFind(c.unicode());
    if (it == advances.constEnd()) it = advances.insert(c.unicode(), metrics.horizontalAdvance(c));
    width += it.value();
  }
  return width;
}

double PaintFont::width(const QString& text) const {
  if (const auto summed = summedWidth(text)) return *summed;
  return metrics.horizontalAdvance(text);
}

class FontCache {
 public:
  const PaintFont& of(const ReportFont& f) {
    // Texts come in runs of one font.
    if (last_ && f.family == lastFont_.family && f.pointSize == lastFont_.pointSize && f.bold == lastFont_.bold &&
        f.italic == lastFont_.italic && f.underline == lastFont_.underline)
      return *last_;
    const auto key = std::make_tuple(f.family, f.pointSize, f.bold, f.italic, f.underline);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
      const QFont font = fontInTwips(f);
      it = fonts_.emplace(key, PaintFont(font)).first;
    }
    lastFont_ = f;
    last_ = &it->second;
    return it->second;
  }

 private:
  ReportFont lastFont_;
  const PaintFont* last_ = nullptr;
  std::map<std::tuple<QString, double, bool, bool, bool>, PaintFont> fonts_;
};

// The fonts of every page painted on this thread (a layout uses a few).
FontCache& fontCache() {
  thread_local FontCache cache;
  return cache;
}

// The font last set on the painter of the page being painted, so that a run
// of texts in one font sets it once; null when unknown (after a restore).
thread_local const PaintFont* currentFont = nullptr;

void useFont(QPainter& p, const PaintFont& font) {
  if (currentFont == &font) return;
  p.setFont(font.font);
  currentFont = &font;
}

// What useFont and useTextPen know of the painter no longer holds (a new
// page, a restored state).
void forgetPainterState() {
  currentFont = nullptr;
  currentTextPen.reset();
}

void restoreState(QPainter& p) {
  p.restore();
  forgetPainterState();
}

// A text that does not fit its box is narrowed (one line) or set smaller
// (several lines) down to half, and past half set as small as it takes; only
// a text too long even at a sixty-fourth of its size is cut.
constexpr double kHalf = 0.5, kLeast = 1.0 / 64;

// How a text is set in its box: its width times `narrowing`, and then its
// width and height both times `shrinking`.
struct TextScale {
  double narrowing = 1.0, shrinking = 1.0;
  bool atSize() const { return narrowing >= 1.0 && shrinking >= 1.0; }
};

// Whether the box is lower than two of the font's lines.
bool isBoxOfOneLine(const QRectF& rect, const PaintFont& font) { return rect.height() < 2 * font.height; }

// Whether a text is set as one line: no line break of its own, in a box of
// one line.
bool isSetAsOneLine(const QString& text, const QRectF& rect, const PaintFont& font) {
  return !text.contains(QLatin1Char('\n')) && isBoxOfOneLine(rect, font);
}

// The IPA fonts run wider than the fonts the layouts were drawn for. A text
// in a box one line high that does not fit is narrowed to fit (down to half
// its width) rather than cut; taller boxes wrap their text. A text keeps a
// little of its box free, narrowed when it would fill it to the edge, so that
// it never runs into the text of the box beside it: two amounts that touched
// read as one number. One still too wide at half its width (a customer's
// name, an address or a car name in a narrow column) is set smaller as well,
// as small as it takes to stay whole in that room: cut at the column's edge,
// nothing on the paper told that its end was missing. A line's width follows
// its size, so that size is worked out, not searched for as for several lines.
TextScale oneLineScale(const QString& text, const PaintFont& font, const QRectF& rect, double width) {
  constexpr double kGapTwips = 45;
  if (!isSetAsOneLine(text, rect, font)) return {};
  const double room = std::max(rect.width() - kGapTwips, rect.width() / 2);
  if (width <= room || width <= 0) return {};
  if (width * kHalf <= room || room <= 0) return {std::max(kHalf, room / width), 1.0};
  return {kHalf, std::max(kLeast, room / (width * kHalf))};
}

// Where a text laid out by `flags` in its box, set `scale` times its size,
// runs past the box.
struct Overflow {
  bool wide = false, tall = false;
  bool any() const { return wide || tall; }
};

Overflow overflowOf(const QString& text, const PaintFont& font, const QRectF& rect, int flags, double scale) {
  constexpr double kRounding = 0.01;
  const QRectF room(0, 0, rect.width() / scale, rect.height() / scale);
  const QRectF needed = font.metrics.boundingRect(room, flags, text);
  return {needed.width() > room.width() + kRounding, needed.height() > room.height() + kRounding};
}

// The largest of the sizes between `fits` and `tooLarge` (times its size)
// at which the text fits its box, found to within 1/128 of the range.
double largestFitting(const QString& text, const PaintFont& font, const QRectF& rect, int flags, double fits,
                      double tooLarge) {
  for (int step = 0; step < 7; ++step) {
    const double middle = (fits + tooLarge) / 2;
    (overflowOf(text, font, rect, flags, middle).any() ? tooLarge : fits) = middle;
  }
  return fits;
}

// A text of several lines (its own line breaks, or wrapped in a box of two
// lines or more) that does not fit its box at its size is set smaller
// rather than losing its last lines or its end: down to half its size, and
// past half as small as it takes, so that a contract's remarks, however
// long, print whole (a block of small print shows that they ran long; cut,
// nothing on the paper told that lines were missing). Only a text too long
// even at a sixty-fourth of its size is cut.
double shrinkingFor(const QString& text, const PaintFont& font, const QRectF& rect, int flags) {
  if (isSetAsOneLine(text, rect, font) || rect.width() <= 0 || rect.height() <= 0) return 1.0;
  if (!overflowOf(text, font, rect, flags, kHalf).any()) return largestFitting(text, font, rect, flags, kHalf, 1.0);
  double tooLarge = kHalf;
  while (tooLarge > kLeast && overflowOf(text, font, rect, flags, tooLarge / 2).any()) tooLarge /= 2;
  if (tooLarge <= kLeast) return kLeast;
  return largestFitting(text, font, rect, flags, tooLarge / 2, tooLarge);
}

// Where the characters of a line stand, from the top of its box, when the
// box's layout (flags) puts the line in a box `room` high and `width` wide
// (twips at the text's size); the line drawn from its baseline lands there
// too.
struct InkSpan {
  double top = 0, bottom = 0;
};
InkSpan inkOf(const QString& text, int flags, const PaintFont& font, double width, double room) {
  const double line = font.metrics.boundingRect(QRectF(0, 0, width, room), flags, text).top() + font.ascent;
  const QRectF ink = font.metrics.tightBoundingRect(text);
  return {line + ink.top(), line + ink.bottom()};
}

// A line taller than its box is cut at the box's edges. Placed as its
// alignment places the line, the foot of its characters (a comma's tail,
// the bottom of 円) can fall below a low box, and an amount of a contract
// read "999.999.999 円". Such a line moves up or down, no further than it
// takes, so that its characters stand inside the box; characters taller
// than the box stand in its middle. The move in twips, `scale` times the
// text's size; 0 for a line no taller than its box.
double inkShift(const QString& text, int flags, const PaintFont& font, const QRectF& rect, double scale) {
  const double room = rect.height() / scale;
  if (font.height <= room || text.isEmpty()) return 0;
  const InkSpan ink = inkOf(text, flags, font, rect.width() / scale, room);
  if (ink.bottom - ink.top > room) return scale * (room - ink.top - ink.bottom) / 2;
  if (ink.bottom > room) return scale * (room - ink.bottom);
  if (ink.top < 0) return scale * -ink.top;
  return 0;
}

// The size (times its size, at most 1) at which the characters of a line
// are no taller than its box: a caption of eight points in a box of seven
// lost its feet, whichever way it moved.
double inkFitting(const QString& text, const PaintFont& font, const QRectF& rect) {
  if (font.height <= rect.height() || text.isEmpty()) return 1.0;
  const double ink = font.metrics.tightBoundingRect(text).height();
  return ink > rect.height() && ink > 0 ? std::max(kLeast, rect.height() / ink) : 1.0;
}

// Whether a text is one line no wider than its box (once narrowed).
bool isOneFittingLine(const ReportItem& item, const QRectF& rect, double width) {
  constexpr double kRounding = 0.01;
  return !item.text.contains(QLatin1Char('\n')) && width <= rect.width() + kRounding;
}

// One line that fits its box once narrowed by `narrowing`, placed as the
// box's alignment places it and drawn from its baseline (no layout of the
// text is needed).
void paintFittingLine(QPainter& p, const ReportItem& item, const PaintFont& font, double width, double narrowing,
                      double shift = 0) {
  const QRectF& r = item.rect;
  const double shown = width * narrowing;
  double x = r.left();
  if (item.hAlign == HAlign::Right) x = r.right() - shown;
  if (item.hAlign == HAlign::Centre) x += (r.width() - shown) / 2;
  double y = r.top();
  if (item.vAlign == VAlign::Middle) y += (r.height() - font.height) / 2;
  if (item.vAlign == VAlign::Bottom) y = r.bottom() - font.height;
  const double baseline = y + shift + font.ascent;
  useFont(p, font);
  useTextPen(p, item.foreColour);
  if (narrowing >= 1.0) {
    p.drawText(QPointF(x, baseline), item.text);
    return;
  }
  // Narrowed through the transform alone: a saved and restored painter
  // state would make the PDF repeat its pen and clip for the next item.
  const QTransform base = p.transform();
  p.setTransform(QTransform(narrowing, 0, 0, 1, x, 0) * base);
  p.drawText(QPointF(0, baseline), item.text);
  p.setTransform(base);
}

// A text narrowed or set smaller by `scale`, laid out in its box as `flags`
// say: the box is widened and heightened by as much as the text is made
// smaller, so that on the page it is the box's own.
void paintScaled(QPainter& p, const QRectF& rect, int flags, const QString& text, const TextScale& scale) {
  const double across = scale.narrowing * scale.shrinking, down = scale.shrinking;
  p.save();
  p.translate(rect.topLeft());
  p.scale(across, down);
  p.drawText(QRectF(0, 0, rect.width() / across, rect.height() / down), flags, text);
  restoreState(p);
}

// How a text is set in its box: the text drawn (line breaks at the end of
// one that does not fit dropped), its layout flags, its scale and where it
// still runs past the box at that scale.
struct TextSetting {
  QString text;
  int flags = 0;
  TextScale scale;
  Overflow overflow;
  double shift = 0;  // down (up when negative), so that a line's characters stand in a low box
};

// Line breaks at the end of a text print nothing and take no room.
bool dropLineBreaksAtEnd(QString& text) {
  const qsizetype before = text.size();
  while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) text.chop(1);
  return text.size() != before;
}

TextSetting settingOf(const ReportItem& item, const QRectF& rect, const PaintFont& font, double width) {
  TextSetting set{item.text, static_cast<int>(alignmentOf(item)), {}, {}};
  // A box of one line shows one line: a text too long for it is narrowed
  // into it whether or not it ends in a line break (with one, it wrapped and
  // lost its second line below the box).
  if (isBoxOfOneLine(rect, font) && dropLineBreaksAtEnd(set.text)) width = font.width(set.text);
  if (const TextScale line = oneLineScale(set.text, font, rect, width); !line.atSize()) {
    set.scale = line;
    set.scale.shrinking = std::min(line.shrinking, inkFitting(set.text, font, rect));
    set.overflow = {width * line.narrowing * set.scale.shrinking > rect.width() + 0.01, false};
    set.shift = inkShift(set.text, set.flags, font, rect, set.scale.shrinking);
    return set;
  }
  if (item.wordWrap) set.flags |= Qt::TextWordWrap;
  // Laid out once at its size: a text that fits is drawn as it stands.
  set.overflow = overflowOf(set.text, font, rect, set.flags, 1.0);
  if (!set.overflow.any()) return set;
  // One that does not: line breaks at its end print nothing and take no room.
  if (dropLineBreaksAtEnd(set.text)) set.overflow = overflowOf(set.text, font, rect, set.flags, 1.0);
  set.scale.shrinking = set.overflow.any() ? shrinkingFor(set.text, font, rect, set.flags) : 1.0;
  if (set.scale.shrinking < 1.0) set.overflow = overflowOf(set.text, font, rect, set.flags, set.scale.shrinking);
  // Lines that do not all fit even so start at the top, so what is cut is the end.
  if (set.overflow.tall) set.flags = (set.flags & ~int(Qt::AlignVertical_Mask)) | Qt::AlignTop;
  if (isSetAsOneLine(set.text, rect, font)) {
    set.scale.shrinking = std::min(set.scale.shrinking, inkFitting(set.text, font, rect));
    set.shift = inkShift(set.text, set.flags, font, rect, set.scale.shrinking);
  }
  return set;
}

// Whether the characters of a text in a box of one line, set as `set`
// says, stand within the height of its box: a box lower than the font's line
// loses nothing as long as the characters themselves stand inside it. A text
// that wraps onto a second line (one ending in a line break is not narrowed)
// loses that line below the box.
bool inkWithinHeight(const TextSetting& set, const PaintFont& font, const QRectF& rect) {
  constexpr double kRounding = 1;  // twips
  const double scale = set.scale.shrinking;
  const QRectF room(0, 0, rect.width() / scale, rect.height() / scale);
  if (font.metrics.boundingRect(room, set.flags, set.text).height() > 1.5 * font.height) return false;
  const InkSpan ink = inkOf(set.text, set.flags, font, rect.width() / scale, rect.height() / scale);
  return set.shift + scale * ink.top >= -kRounding && set.shift + scale * ink.bottom <= rect.height() + kRounding;
}

void paintText(QPainter& p, const ReportItem& item, const QRectF& rect, const PaintFont& font, double width) {
  useFont(p, font);
  useTextPen(p, item.foreColour);
  const TextSetting set = settingOf(item, rect, font, width);
  // A moved line is cut by the box's own clip, not at its moved place.
  const QRectF placed = rect.translated(0, set.shift);
  const int flags = set.shift != 0 ? set.flags | Qt::TextDontClip : set.flags;
  if (set.scale.atSize()) {
    p.drawText(placed, flags, set.text);
    return;
  }
  paintScaled(p, placed, flags, set.text, set.scale);
}

void paintText(QPainter& p, const ReportItem& item, const QRectF& rect) {
  const PaintFont& font = fontCache().of(item.font);
  paintText(p, item, rect, font, font.width(item.text));
}

void paintTextItem(QPainter& p, const ReportItem& item) {
  paintBackgroundAndBorder(p, item);
  if (item.text.isEmpty()) return;
  const PaintFont& font = fontCache().of(item.font);
  const double width = font.width(item.text);
  const TextScale line = oneLineScale(item.text, font, item.rect, width);
  if (line.shrinking >= 1.0 && isOneFittingLine(item, item.rect, width * line.narrowing) &&
      inkFitting(item.text, font, item.rect) >= 1.0) {
    // No taller than its box, it needs no clip.
    if (font.height <= item.rect.height()) {
      paintFittingLine(p, item, font, width, line.narrowing);
      return;
    }
    // Taller, it is cut at the box's edges; a wrapping text taller than its
    // box starts at its top (below), so only a top-aligned one is placed here.
    if (!item.wordWrap || item.vAlign == VAlign::Top) {
      const double shift = inkShift(item.text, int(alignmentOf(item)), font, item.rect, 1.0);
      p.save();
      p.setClipRect(item.rect, Qt::IntersectClip);
      paintFittingLine(p, item, font, width, line.narrowing, shift);
      restoreState(p);
      return;
    }
  }
  p.save();
  p.setClipRect(item.rect, Qt::IntersectClip);
  paintText(p, item, item.rect, font, width);
  restoreState(p);
}

// One character under the other, each centred across the item.
void paintVerticalText(QPainter& p, const ReportItem& item) {
  paintBackgroundAndBorder(p, item);
  const QFont font = fontInTwips(item.font);
  const QFontMetricsF metrics(font, p.device());
  QString chars = item.text;
  chars.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
  const double cell = metrics.height();
  const double total = cell * chars.size();
  double y = item.rect.top();
  if (item.vAlign == VAlign::Middle) y += (item.rect.height() - total) / 2;
  if (item.vAlign == VAlign::Bottom) y += item.rect.height() - total;
  p.setFont(font);
  currentFont = nullptr;
  useTextPen(p, item.foreColour);
  for (const QChar c : chars) {
    p.drawText(QRectF(item.rect.left(), y, item.rect.width(), cell), Qt::AlignHCenter | Qt::AlignTop,
               QString(c));
    y += cell;
  }
}

// A square box (ticked when checked) at the left, the caption beside it.
void paintCheckBox(QPainter& p, const ReportItem& item) {
  paintBackgroundAndBorder(p, item);
  const QRectF& r = item.rect;
  const double side = std::min(r.height(), item.font.pointSize * kTwipsPerPoint * 0.9);
  double top = r.top();
  if (item.vAlign == VAlign::Middle) top += (r.height() - side) / 2;
  if (item.vAlign == VAlign::Bottom) top += r.height() - side;
  const QRectF box(r.left(), top, side, side);
  QPen pen(item.foreColour);
  pen.setWidthF(kTwipsPerLineWeight);
  usePen(p, pen);
  p.setBrush(Qt::NoBrush);
  p.drawRect(box);
  if (item.checked) {
    pen.setWidthF(kTwipsPerLineWeight * 2);
    usePen(p, pen);
    const QPointF tick[] = {{box.left() + side * 0.2, box.top() + side * 0.5},
                            {box.left() + side * 0.42, box.top() + side * 0.75},
                            {box.left() + side * 0.82, box.top() + side * 0.22}};
    p.drawPolyline(tick, 3);
  }
  const double gap = side * 0.4;
  const QRectF caption(box.right() + gap, r.top(), std::max(0.0, r.right() - box.right() - gap),
                       r.height());
  p.save();
  p.setClipRect(r, Qt::IntersectClip);
  paintText(p, item, caption);
  restoreState(p);
}

// The picture scaled into the frame, its aspect kept, centred.
void paintImage(QPainter& p, const ReportItem& item) {
  const QImage picture = item.picture();
  if (!picture.isNull()) {
    QSizeF size = picture.size();
    size.scale(item.rect.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(item.rect.center());
    p.drawImage(target, picture);
  }
  if (item.lineStyle != LineStyle::None) {
    usePen(p, penOf(item));
    p.setBrush(Qt::NoBrush);
    p.drawRect(item.rect);
  }
}

void paintShape(QPainter& p, const ReportItem& item) {
  usePen(p, penOf(item));
  p.setBrush(brushOf(item));
  switch (item.kind) {
    case ItemKind::Line: p.drawLine(item.rect.topLeft(), item.rect.bottomRight()); break;
    case ItemKind::Rectangle: p.drawRect(item.rect); break;
    case ItemKind::RoundedRectangle:
      p.drawRoundedRect(item.rect, item.cornerRadius, item.cornerRadius);
      break;
    case ItemKind::Ellipse: p.drawEllipse(item.rect); break;
    default: break;
  }
}

void paintItem(QPainter& p, const ReportItem& item) {
  switch (item.kind) {
    case ItemKind::Label:
    case ItemKind::Field: paintTextItem(p, item); break;
    case ItemKind::VerticalText: paintVerticalText(p, item); break;
    case ItemKind::CheckBox: paintCheckBox(p, item); break;
    case ItemKind::Image: paintImage(p, item); break;
    case ItemKind::BandBackground: p.fillRect(item.rect, item.backColour); break;
    case ItemKind::Line:
    case ItemKind::Rectangle:
    case ItemKind::RoundedRectangle:
    case ItemKind::Ellipse: paintShape(p, item); break;
  }
}

}  // namespace

TextFit textFitOf(const ReportItem& item) {
  if (item.text.isEmpty() || (item.kind != ItemKind::Label && item.kind != ItemKind::Field))
    return {.points = item.font.pointSize};
  const PaintFont& font = fontCache().of(item.font);
  const TextSetting set = settingOf(item, item.rect, font, font.width(item.text));
  const double across = set.scale.narrowing * set.scale.shrinking;
  const bool wholeHeight =
      isSetAsOneLine(set.text, item.rect, font) ? inkWithinHeight(set, font, item.rect) : !set.overflow.tall;
  return {across, set.scale.shrinking, item.font.pointSize * set.scale.shrinking, !set.overflow.wide, wholeHeight};
}

void paintPage(QPainter& painter, const Page& page, double deviceUnitsPerTwip) {
  painter.save();
  forgetPainterState();
  painter.scale(deviceUnitsPerTwip, deviceUnitsPerTwip);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  for (const auto& item : page.items) paintItem(painter, item);
  restoreState(painter);
}

}  // namespace platform::report
