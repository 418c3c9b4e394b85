#include "platform/forms_keptstyle.h"

#include <QApplication>
#include <QCache>
#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionButton>
#include <QStyleOptionSpinBox>

#include <algorithm>
#include <cmath>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace platform::forms {

const QImage* windowImageOf(const QPainter& painter) {
  const QPaintEngine* engine = painter.paintEngine();
  const QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
  if (!device || device->devType() != QInternal::Image) return nullptr;
  const auto* image = static_cast<const QImage*>(device);
  if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied) return nullptr;
  return image;
}

std::optional<QPoint> wholePixelShift(const QPainter& painter) {
  const QTransform& toWindow = painter.deviceTransform();
  if (toWindow.type() > QTransform::TxTranslate) return std::nullopt;
  const QPoint shift(qRound(toWindow.dx()), qRound(toWindow.dy()));
  if (QPointF(shift) != QPointF(toWindow.dx(), toWindow.dy())) return std::nullopt;
  return shift;
}

namespace {

QRgb pixelAt(const QImage& image, QPoint p) { return reinterpret_cast<const QRgb*>(image.constScanLine(p.y()))[p.x()]; }

// Whether every pixel of `part` of `window` is `colour`: each line is
// compared whole with a line of that colour.
bool allOneColour(const QImage& window, const QRect& part, QRgb colour) {
  if (part.isEmpty()) return true;
  static thread_local std::vector<QRgb> line;
  if (line.size() < size_t(part.width()) || line.front() != colour)
    line.assign(std::max(line.size(), size_t(part.width())), colour);
  for (int y = part.top(); y <= part.bottom(); ++y)
    if (std::memcmp(reinterpret_cast<const QRgb*>(window.constScanLine(y)) + part.left(), line.data(),
                    size_t(part.width()) * sizeof(QRgb)) != 0)
      return false;
  return true;
}

}  // namespace

std::optional<QRgb> oneOpaqueColour(const QImage& window, const QRegion& part) {
  if (part.isEmpty()) return std::nullopt;
  const QRgb colour = pixelAt(window, part.begin()->topLeft());
  if (qAlpha(colour) != 255) return std::nullopt;
  for (const QRect& r : part)
    if (!allOneColour(window, r, colour)) return std::nullopt;
  return colour;
}

namespace {

// The complex controls the style draws as one picture it copies onto the
// painter: a kept copy of that picture gives the same pixels.
bool drawnAsOnePicture(QStyle::ComplexControl control, const QStyleOptionComplex* option) {
  return (control == QStyle::CC_ComboBox && qstyleoption_cast<const QStyleOptionComboBox*>(option)) ||
         (control == QStyle::CC_SpinBox && qstyleoption_cast<const QStyleOptionSpinBox*>(option));
}

// What a text drawn over one colour shows, but its place on the window.
struct TextLook {
  QString text;
  QFont font;
  QRect rect;
  QSize widget;
  int flags, role, colours;
  QRgb under;
  int hints, dpi;
  QImage::Format format;
  bool operator==(const TextLook&) const = default;
};

size_t qHash(const TextLook& look, size_t seed = 0) {
  return qHashMulti(seed, look.text, look.font, look.rect.topLeft(), look.rect.bottomRight(), look.widget.width(),
                    look.widget.height(), look.flags, look.role, look.colours, look.under, look.hints, look.dpi,
                    int(look.format));
}

// What a command button's picture shows: its look over its colour, its font
// and its caption.
struct ButtonLook {
  QByteArray look;
  QFont font;
  QString text;
  bool operator==(const ButtonLook&) const = default;
};

size_t qHash(const ButtonLook& look, size_t seed = 0) { return qHashMulti(seed, look.look, look.font, look.text); }

class KeptPictureStyle : public QProxyStyle {
 public:
  explicit KeptPictureStyle(QStyle* base) : QProxyStyle(base) {}

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    const int colours = drawnAsOnePicture(control, option) ? coloursIfKeepable(*option, *painter) : -1;
    if (colours < 0) {
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    QByteArray key = lookOf(*option, *painter, colours);
    add(key, control);
    const QPixmap* kept = pictures_.object(key);
    if (!kept) {
      // Kept once a control shows the look again: most are drawn once, as
      // the screen opens.
      if (!shownBefore(widget, qHash(key))) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
      }
      kept = new QPixmap(draw(control, *option, *painter, widget));
      pictures_.insert(key, const_cast<QPixmap*>(kept));
    }
    painter->drawPixmap(option->rect.topLeft(), *kept);
  }

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    const auto* panel = qstyleoption_cast<const QStyleOptionFrame*>(option);
    const int colours = element == PE_PanelLineEdit && panel ? coloursIfKeepable(*option, *painter) : -1;
    if (colours < 0 || !drawPanelOverWindow(*panel, colours, painter, widget))
      QProxyStyle::drawPrimitive(element, option, painter, widget);
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element == CE_ShapedFrame && drawPlainBoxOnWholePixels(*option, painter, widget)) return;
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element != CE_PushButton || !button || !drawButtonOverOneColour(*button, painter, widget))
      QProxyStyle::drawControl(element, option, painter, widget);
  }

  void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                    const QString& text, QPalette::ColorRole textRole) const override {
    if (text.isEmpty() || !drawTextOverOneColour(painter, rect, flags, palette, enabled, text, textRole))
      QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
  }

 private:
  // A plain box (a boxed label, a picture box) on a screen scaled by a
  // fraction (125 %): the style draws its lines from the box's logical
  // pixels, and where the box starts between two of the screen's pixels its
  // right or bottom line fell outside the pixels the box may paint, so the
  // box showed open on that side. Its lines are drawn here on the whole
  // screen pixels inside the box, each as wide as the style's.
  static bool drawPlainBoxOnWholePixels(const QStyleOption& option, QPainter* painter, const QWidget* widget) {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(&option);
    if (!frame || frame->frameShape != QFrame::Box || (frame->state & (State_Sunken | State_Raised))) return false;
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    if (ratio == std::floor(ratio) || frame->lineWidth <= 0 || frame->rect.isEmpty()) return false;
    const QRectF onScreen = painter->deviceTransform().mapRect(QRectF(frame->rect));
    const int left = int(std::ceil(onScreen.left())), top = int(std::ceil(onScreen.top()));
    const int right = int(std::floor(onScreen.right())), bottom = int(std::floor(onScreen.bottom()));
    const int line = std::max(1, int(std::lround(frame->lineWidth * ratio)));
    if (right - left < 2 * line || bottom - top < 2 * line) return false;
    const QColor colour = frame->palette.color(widget ? widget->foregroundRole() : QPalette::WindowText);
    painter->save();
    // Drawn in the screen's pixels.
    painter->setWorldTransform(painter->deviceTransform().inverted() * painter->worldTransform());
    painter->setRenderHint(QPainter::Antialiasing, false);
    const QRect box(left, top, right - left, bottom - top);
    painter->fillRect(QRect(box.left(), box.top(), box.width(), line), colour);
    painter->fillRect(QRect(box.left(), box.bottom() - line + 1, box.width(), line), colour);
    painter->fillRect(QRect(box.left(), box.top(), line, box.height()), colour);
    painter->fillRect(QRect(box.right() - line + 1, box.top(), line, box.height()), colour);
    painter->restore();
    return true;
  }

  // Kept only where a copy is the same pixels: no scaling, no transparency
  // of the painter, plain colours. The number of the option's colours
  // where it is kept, -1 otherwise.
  int coloursIfKeepable(const QStyleOption& option, const QPainter& painter) const {
    if (!copiesAsDrawn(painter, option.rect.size())) return -1;
    return coloursOf(option.palette);
  }

  static bool copiesAsDrawn(const QPainter& painter, QSize size) {
    if (size.isEmpty() || size.width() > 4000 || size.height() > 400) return false;
    if (!painter.device() || painter.device()->devicePixelRatio() != 1) return false;
    return painter.worldTransform().type() <= QTransform::TxTranslate && painter.opacity() == 1 &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver;
  }

  // A number for each set of colours a palette holds, -1 for one with a
  // colour that is not plain. Found by the palette's identity, which changes
  // whenever its colours do: the colours are read once for each palette.
  // A frame that changes colour gives each box on it a new palette with
  // one of the same few sets of colours: those are found among the last
  // palettes seen by comparing them, without reading every colour.
  int coloursOf(const QPalette& palette) const {
    const qint64 identity = palette.cacheKey();
    if (const auto known = byIdentity_.constFind(identity); known != byIdentity_.cend()) return *known;
    int number;
    // The last one found is looked at first.
    if (const auto seen = std::find_if(recent_.rbegin(), recent_.rend(), [&](const auto& p) { return p.first == palette; });
        seen != recent_.rend()) {
      number = seen->second;
      std::rotate(std::prev(seen.base()), seen.base(), recent_.end());
    } else {
      number = numberOfColours(palette);  // may forget every palette seen
      if (recent_.size() >= kMostRecent) recent_.erase(recent_.begin());
      recent_.emplace_back(palette, number);
    }
    if (byIdentity_.size() >= kMostPalettes) byIdentity_.clear();
    byIdentity_.insert(identity, number);
    return number;
  }

  int numberOfColours(const QPalette& palette) const {
    QByteArray colours;
    colours.reserve(8 * int(QPalette::NColorGroups) * int(QPalette::NColorRoles));
    bool plain = true;
    for (int group = 0; group < QPalette::NColorGroups; ++group)
      for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const QBrush& brush = palette.brush(QPalette::ColorGroup(group), QPalette::ColorRole(role));
        plain = plain && (brush.style() == Qt::SolidPattern || brush.style() == Qt::NoBrush);
        add(colours, quint64(brush.style()) << 32 | brush.color().rgba());
      }
    int number = -1;
    if (plain) {
      auto known = byColours_.constFind(colours);
      if (known == byColours_.cend()) {
        // The numbers name the pictures: a new count forgets them all.
        if (byColours_.size() >= kMostColourSets) forgetAll();
        known = byColours_.insert(colours, int(byColours_.size()));
      }
      number = *known;
    }
    return number;
  }

  void forgetAll() const {
    byIdentity_.clear();
    recent_.clear();
    byColours_.clear();
    pictures_.clear();
    blended_.clear();
    panels_.clear();
    texts_.clear();
    buttons_.clear();
    textsOverPixels_.clear();
  }

  static void add(QByteArray& key, quint64 v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); }

  // Everything the drawing reads but its place (the caller adds what is
  // drawn), its colours by their number.
  static QByteArray lookOf(const QStyleOption& option, const QPainter& painter, int colours) {
    QByteArray key;
    key.reserve(8 * 8 + 8 * 32);
    add(key, quint64(option.type) << 32 | quint32(option.direction));
    add(key, quint64(option.rect.width()) << 32 | quint32(option.rect.height()));
    add(key, quint64(quint32(option.state)) << 32 | quint32(painter.renderHints()));
    if (const auto* complex = qstyleoption_cast<const QStyleOptionComplex*>(&option))
      add(key, quint64(quint32(complex->subControls)) << 32 | quint32(complex->activeSubControls));
    if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(&option)) {
      add(key, quint64(combo->editable) << 33 | quint64(combo->frame) << 32 | quint32(combo->textAlignment));
      add(key, quint64(quint32(combo->popupRect.width())) << 32 | quint32(combo->popupRect.height()));
    }
    if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(&option))
      add(key, quint64(spin->frame) << 48 | quint64(quint32(spin->buttonSymbols)) << 32 | quint32(spin->stepEnabled));
    if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(&option)) {
      add(key, quint64(quint32(frame->lineWidth)) << 32 | quint32(frame->midLineWidth));
      add(key, quint64(quint32(frame->features)) << 32 | quint32(frame->frameShape));
    }
    add(key, quint64(quint32(option.palette.currentColorGroup())) << 32 | quint32(colours));
    return key;
  }

  // The control drawn by the style on a clear picture of its size.
  QPixmap draw(ComplexControl control, const QStyleOptionComplex& option, const QPainter& painter,
               const QWidget* widget) const {
    QImage picture(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    drawOn(picture, painter, [&](QPainter* on) {
      if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(&option)) {
        const QStyleOptionComboBox at = movedTo(*combo);
        QProxyStyle::drawComplexControl(control, &at, on, widget);
      } else if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(&option)) {
        const QStyleOptionSpinBox at = movedTo(*spin);
        QProxyStyle::drawComplexControl(control, &at, on, widget);
      }
    });
    return QPixmap::fromImage(std::move(picture));
  }

  // A text box's panel is smoothed at its corners, where it is blended with
  // what the window shows under the box: a picture of it is kept for each
  // look and each set of window pixels under those corners, drawn over those
  // very pixels, and copied whole (it hides all the window under it).
  bool drawPanelOverWindow(const QStyleOptionFrame& panel, int colours, QPainter* painter,
                           const QWidget* widget) const {
    const QImage* window = windowImageOf(*painter);
    const std::optional<QPoint> shift = wholePixelShift(*painter);
    if (!window || !shift) return false;
    const QPoint corner = panel.rect.topLeft() + *shift;

    QByteArray key = lookOf(panel, *painter, colours);
    add(key, quint64(PE_PanelLineEdit) << 32 | quint32(window->format()));
    const QList<QPoint>* under = blended_.object(key);
    if (!under) {
      // A look is kept once a box shows it again: most boxes of a screen
      // are drawn once, as it opens.
      if (!shownBefore(widget, qHash(key))) return false;
      under = new QList<QPoint>(pointsBlendedWithTheWindow(panel, window->format(), *painter, widget));
      blended_.insert(key, const_cast<QList<QPoint>*>(under));
    }
    QList<QRgb> shown;
    shown.reserve(under->size());
    for (const QPoint& p : *under) {
      const QPoint at = corner + p;
      if (!window->rect().contains(at) || qAlpha(pixelAt(*window, at)) != 255) return false;
      shown.append(pixelAt(*window, at));
      add(key, shown.last());
    }
    if (const QImage* kept = panels_.object(key)) {
      painter->drawImage(panel.rect.topLeft(), *kept);
      return true;
    }
    QImage picture;
    const QRect onWindow(corner, panel.rect.size());
    if (paintReachesAll(*painter, onWindow)) {
      // What the style draws on the window is the picture.
      QProxyStyle::drawPrimitive(PE_PanelLineEdit, &panel, painter, widget);
      picture = window->copy(onWindow);
    } else {
      QImage& on = scratch(panel.rect.size(), window->format());
      fill(on, QRect(QPoint(0, 0), panel.rect.size()), qRgb(0, 0, 0));
      for (qsizetype i = 0; i < under->size(); ++i) on.setPixel(under->at(i), shown.at(i));
      drawOn(on, *painter, [&](QPainter* p) { drawPanel(panel, QPoint(0, 0), p, widget); });
      picture = on.copy(QRect(QPoint(0, 0), panel.rect.size()));
      painter->drawImage(panel.rect.topLeft(), picture);
    }
    const int kilobytes = int(picture.sizeInBytes() / 1024) + 1;
    panels_.insert(key, new QImage(std::move(picture)), kilobytes);
    return true;
  }

  // A widget's text drawn over one colour (a label on a form or a frame) is
  // the same picture each time it shows the same text over that colour: a
  // picture of the whole widget is kept for each such look, taken from the
  // window after the style has drawn it there, and copied where the widget
  // is drawn again (the text's smoothed edges cover only that colour).
  bool drawTextOverOneColour(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                             const QString& text, QPalette::ColorRole textRole) const {
    const QPaintDevice* device = painter->device();
    if (!device || device->devType() != QInternal::Widget || !painter->worldTransform().isIdentity() ||
        painter->hasClipping())
      return false;
    const auto* widget = static_cast<const QWidget*>(device);
    const int colours = copiesAsDrawn(*painter, widget->size()) ? coloursOf(palette) : -1;
    const QImage* window = colours < 0 ? nullptr : windowImageOf(*painter);
    const std::optional<QPoint> shift = wholePixelShift(*painter);
    if (!window || !shift) return false;
    const QRect onWindow(*shift, widget->size());
    if (!window->rect().contains(onWindow)) return false;
    const QRegion system = painter->paintEngine()->systemClip();
    const QRegion painted = system.isEmpty() ? QRegion(onWindow) : system & onWindow;
    if (painted.isEmpty()) return true;
    if (qAlpha(pixelAt(*window, painted.begin()->topLeft())) != 255) return false;
    const std::optional<QRgb> under = oneOpaqueColour(*window, painted);
    if (!under)
      return drawTextOverPixels(painter, rect, flags, palette, enabled, text, textRole, colours, *window, onWindow,
                                painted);

    const TextLook look = lookOfText(*painter, *widget, rect, flags, palette, enabled, text, textRole, colours, *under,
                                     window->format());
    if (const QImage* kept = texts_.object(look)) {
      painter->drawImage(QPoint(0, 0), *kept);
      return true;
    }
    QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
    if (painted == QRegion(onWindow) && shownBefore(widget, qHash(look))) {
      QImage* picture = new QImage(window->copy(onWindow));
      texts_.insert(look, picture, int(picture->sizeInBytes() / 1024) + 1);
    }
    return true;
  }

  // A command button drawn over one colour (the window's background) is the
  // same picture each time it shows the same look over that colour: a
  // picture of it is kept for each such look, taken from the window after the
  // style has drawn it there, and copied where it is drawn again (its
  // smoothed corners cover only that colour).
  bool drawButtonOverOneColour(const QStyleOptionButton& button, QPainter* painter, const QWidget* widget) const {
    if (!button.icon.isNull() || painter->hasClipping()) return false;
    const int colours = coloursIfKeepable(button, *painter);
    const QImage* window = colours < 0 ? nullptr : windowImageOf(*painter);
    const std::optional<QPoint> shift = wholePixelShift(*painter);
    if (!window || !shift) return false;
    const QRect onWindow = button.rect.translated(*shift);
    if (!window->rect().contains(onWindow)) return false;
    const QRegion system = painter->paintEngine()->systemClip();
    const QRegion painted = system.isEmpty() ? QRegion(onWindow) : system & onWindow;
    if (painted.isEmpty()) return true;
    const std::optional<QRgb> under = oneOpaqueColour(*window, painted);
    if (!under) return false;
    ButtonLook key{lookOf(button, *painter, colours), painter->font(), button.text};
    add(key.look, quint64(CE_PushButton) << 32 | quint32(button.features));
    add(key.look, quint64(*under) << 32 | quint32(window->format()));
    if (const QImage* kept = buttons_.object(key)) {
      painter->drawImage(button.rect.topLeft(), *kept);
      return true;
    }
    QProxyStyle::drawControl(CE_PushButton, &button, painter, widget);
    if (painted == QRegion(onWindow) && shownBefore(widget, qHash(key))) {
      auto* picture = new QImage(window->copy(onWindow));
      buttons_.insert(key, picture, int(picture->sizeInBytes() / 1024) + 1);
    }
    return true;
  }

  // What a text drawn by `painter` on `widget` shows, `under` naming what lies
  // under it (its one colour, or a hash of the pixels), on a window of `format`.
  static TextLook lookOfText(const QPainter& painter, const QWidget& widget, const QRect& rect, int flags,
                             const QPalette& palette, bool enabled, const QString& text, QPalette::ColorRole textRole,
                             int colours, QRgb under, QImage::Format format) {
    return TextLook{text,
                    painter.font(),
                    rect,
                    widget.size(),
                    flags,
                    int(textRole) | int(enabled) << 8 | int(palette.currentColorGroup()) << 9 |
                        int(painter.layoutDirection()) << 12,
                    colours,
                    under,
                    int(painter.renderHints()),
                    widget.logicalDpiY(),
                    format};
  }

  // A widget drawn whole over pixels of more than one colour (a label over a
  // frame's border or caption): its picture is kept with the pixels it was
  // drawn over, and copied where the widget is drawn whole again over the
  // very same pixels.
  bool drawTextOverPixels(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                          const QString& text, QPalette::ColorRole textRole, int colours, const QImage& window,
                          const QRect& onWindow, const QRegion& painted) const {
    if (painted != QRegion(onWindow)) return false;
    QImage below = window.copy(onWindow);
    if (below.hasAlphaChannel() && !allOpaque(below)) return false;
    const auto* widget = static_cast<const QWidget*>(painter->device());
    const TextLook look = lookOfText(*painter, *widget, rect, flags, palette, enabled, text, textRole, colours,
                                     QRgb(qHashBits(below.constBits(), size_t(below.sizeInBytes()))), window.format());
    if (const KeptOver* kept = textsOverPixels_.object(look); kept && kept->below == below) {
      painter->drawImage(QPoint(0, 0), kept->picture);
      return true;
    }
    QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
    if (shownBefore(widget, qHash(look))) {
      auto* kept = new KeptOver{std::move(below), window.copy(onWindow)};
      textsOverPixels_.insert(look, kept, int(2 * kept->picture.sizeInBytes() / 1024) + 1);
    }
    return true;
  }

  static bool allOpaque(const QImage& picture) {
    for (int y = 0; y < picture.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
      if (std::any_of(line, line + picture.width(), [](QRgb p) { return qAlpha(p) != 255; })) return false;
    }
    return true;
  }

  // Whether `widget` showed `look` one of the last two times it was drawn (a
  // box on a frame that marks a state in its colour goes back and forth
  // between two), and notes that it shows it now.
  bool shownBefore(const QWidget* widget, size_t named) const {
    if (lastLooks_.size() >= kMostBoxes && !lastLooks_.contains(widget)) lastLooks_.clear();
    return shownAgain(lastLooks_[widget], named);
  }

  // Whether the painter may draw on every pixel of `onWindow` (the window's
  // pixels), as far as the paint's region and any clip go.
  static bool paintReachesAll(const QPainter& painter, const QRect& onWindow) {
    if (painter.hasClipping()) return false;
    const QRegion paint = painter.paintEngine()->systemClip();
    return paint.isEmpty() || (QRegion(onWindow) - paint).isEmpty();
  }

  // The points of the panel whose pixels depend on what was under them: those
  // that differ when it is drawn over black and over white (on one picture,
  // black above, white below, apart by a gap).
  QList<QPoint> pointsBlendedWithTheWindow(const QStyleOptionFrame& panel, QImage::Format format,
                                           const QPainter& painter, const QWidget* widget) const {
    constexpr int kGap = 4;
    const int width = panel.rect.width(), height = panel.rect.height(), below = height + kGap;
    QImage& both = scratch(QSize(width, below + height), format);
    fill(both, QRect(0, 0, width, below), qRgb(0, 0, 0));
    fill(both, QRect(0, below, width, height), qRgb(255, 255, 255));
    drawOn(both, painter, [&](QPainter* on) {
      drawPanel(panel, QPoint(0, 0), on, widget);
      drawPanel(panel, QPoint(0, below), on, widget);
    });
    QList<QPoint> points;
    for (int y = 0; y < height; ++y) {
      const auto* overBlack = reinterpret_cast<const QRgb*>(both.constScanLine(y));
      const auto* overWhite = reinterpret_cast<const QRgb*>(both.constScanLine(y + below));
      if (std::equal(overBlack, overBlack + width, overWhite)) continue;
      for (int x = 0; x < width; ++x)
        if (overBlack[x] != overWhite[x]) points.append({x, y});
    }
    return points;
  }

  // A picture to draw on, at least of `size`, kept from one use to the next
  // with its paint engine (which costs more to make than a panel to draw).
  QImage& scratch(QSize size, QImage::Format format) const {
    if (scratch_.format() != format || scratch_.width() < size.width() || scratch_.height() < size.height())
      scratch_ = QImage(size.expandedTo(scratch_.size()), format);
    return scratch_;
  }

  static void fill(QImage& picture, const QRect& part, QRgb colour) {
    for (int y = part.top(); y <= part.bottom(); ++y)
      std::fill_n(reinterpret_cast<QRgb*>(picture.scanLine(y)) + part.left(), part.width(), colour);
  }

  // Draws on `picture` with the render hints of `painter`.
  template <typename Draw>
  static void drawOn(QImage& picture, const QPainter& painter, Draw draw) {
    QPainter on(&picture);
    on.setRenderHints(painter.renderHints(), true);
    on.setRenderHints(~painter.renderHints(), false);
    draw(&on);
  }

  // The option moved to `corner` of a picture, of its own type.
  template <typename Option>
  static Option movedTo(const Option& option, QPoint corner = QPoint(0, 0)) {
    Option at = option;
    at.rect.moveTopLeft(corner);
    return at;
  }

  void drawPanel(const QStyleOptionFrame& panel, QPoint corner, QPainter* on, const QWidget* widget) const {
    const QStyleOptionFrame at = movedTo(panel, corner);
    QProxyStyle::drawPrimitive(PE_PanelLineEdit, &at, on, widget);
  }

  static constexpr size_t kMostRecent = 8;
  static constexpr qsizetype kMostPalettes = 4096, kMostColourSets = 1024, kMostBoxes = 4096;
  // The looks each box showed last (by a hash of each), while they have no
  // picture kept.
  mutable QHash<const QWidget*, std::array<size_t, 2>> lastLooks_;
  mutable QHash<qint64, int> byIdentity_;
  mutable std::vector<std::pair<QPalette, int>> recent_;  // the last palettes found, oldest first
  mutable QHash<QByteArray, int> byColours_;
  mutable QCache<QByteArray, QPixmap> pictures_{128};
  mutable QCache<QByteArray, QList<QPoint>> blended_{512};
  mutable QCache<QByteArray, QImage> panels_{8 * 1024};  // KB
  mutable QCache<TextLook, QImage> texts_{8 * 1024};     // KB
  mutable QCache<ButtonLook, QImage> buttons_{2 * 1024};  // KB
  // A text's picture and the pixels it was drawn over.
  struct KeptOver {
    QImage below, picture;
  };
  mutable QCache<TextLook, KeptOver> textsOverPixels_{4 * 1024};  // KB
  mutable QImage scratch_;
};

}  // namespace

QStyle* keptPictureStyle() {
  static QPointer<QStyle> style;
  if (!style) {
    // Over a style of the application's kind (the proxy owns the style it is
    // given, so not the application's own object).
    style = new KeptPictureStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(qApp);
  }
  return style;
}

}  // namespace platform::forms
