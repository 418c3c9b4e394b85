#include "platform/forms_keptstyle.h"

#include <QApplication>
#include <QCache>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionSpinBox>

namespace platform::forms {
namespace {

// The complex controls the style draws as one picture it copies onto the
// painter: a kept copy of that picture gives the same pixels.
bool drawnAsOnePicture(QStyle::ComplexControl control, const QStyleOptionComplex* option) {
  return (control == QStyle::CC_ComboBox && qstyleoption_cast<const QStyleOptionComboBox*>(option)) ||
         (control == QStyle::CC_SpinBox && qstyleoption_cast<const QStyleOptionSpinBox*>(option));
}

// The window's own pixels a painter draws into, where it draws into an
// image of plain 32-bit pixels without scaling (a widget painted into the
// window's backing store); null otherwise.
const QImage* windowImageOf(const QPainter& painter) {
  const QPaintEngine* engine = painter.paintEngine();
  const QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
  if (!device || device->devType() != QInternal::Image) return nullptr;
  const auto* image = static_cast<const QImage*>(device);
  if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied) return nullptr;
  return image;
}

QRgb pixelAt(const QImage& image, QPoint p) { return reinterpret_cast<const QRgb*>(image.constScanLine(p.y()))[p.x()]; }

class KeptPictureStyle : public QProxyStyle {
 public:
  explicit KeptPictureStyle(QStyle* base) : QProxyStyle(base) {}

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    if (!drawnAsOnePicture(control, option) || !keepable(*option, *painter)) {
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    QByteArray key = lookOf(*option, *painter);
    add(key, control);
    const QPixmap* kept = pictures_.object(key);
    if (!kept) {
      kept = new QPixmap(draw(control, *option, *painter, widget));
      pictures_.insert(key, const_cast<QPixmap*>(kept));
    }
    painter->drawPixmap(option->rect.topLeft(), *kept);
  }

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    const auto* panel = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (element != PE_PanelLineEdit || !panel || !keepable(*option, *painter) ||
        !drawPanelOverWindow(*panel, painter, widget))
      QProxyStyle::drawPrimitive(element, option, painter, widget);
  }

 private:
  // Kept only where a copy is the same pixels: no scaling, no transparency
  // of the painter, plain colours.
  static bool keepable(const QStyleOption& option, const QPainter& painter) {
    if (option.rect.isEmpty() || option.rect.width() > 4000 || option.rect.height() > 400) return false;
    if (!painter.device() || painter.device()->devicePixelRatio() != 1) return false;
    if (painter.worldTransform().type() > QTransform::TxTranslate || painter.opacity() != 1 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
      return false;
    for (int group = 0; group < QPalette::NColorGroups; ++group)
      for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const Qt::BrushStyle style =
            option.palette.brush(QPalette::ColorGroup(group), QPalette::ColorRole(role)).style();
        if (style != Qt::SolidPattern && style != Qt::NoBrush) return false;
      }
    return true;
  }

  static void add(QByteArray& key, quint64 v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); }

  // Everything the drawing reads but its place (the caller adds what is
  // drawn).
  static QByteArray lookOf(const QStyleOption& option, const QPainter& painter) {
    QByteArray key;
    key.reserve(8 * (8 + int(QPalette::NColorGroups) * int(QPalette::NColorRoles)));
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
    add(key, quint64(quint32(option.palette.currentColorGroup())));
    for (int group = 0; group < QPalette::NColorGroups; ++group)
      for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const QBrush& brush = option.palette.brush(QPalette::ColorGroup(group), QPalette::ColorRole(role));
        add(key, quint64(brush.style()) << 32 | brush.color().rgba());
      }
    return key;
  }

  // The control drawn by the style on a clear picture of its size.
  QPixmap draw(ComplexControl control, const QStyleOptionComplex& option, const QPainter& painter,
               const QWidget* widget) const {
    QImage picture(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    drawOn(picture, painter, [&](QPainter* on) {
      if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(&option)) {
        const QStyleOptionComboBox at = atCorner(*combo);
        QProxyStyle::drawComplexControl(control, &at, on, widget);
      } else if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(&option)) {
        const QStyleOptionSpinBox at = atCorner(*spin);
        QProxyStyle::drawComplexControl(control, &at, on, widget);
      }
    });
    return QPixmap::fromImage(std::move(picture));
  }

  // A text box's panel is smoothed at its corners, where it is blended with
  // what the window shows under the box: a picture of it is kept for each
  // look and each set of window pixels under those corners, drawn over those
  // very pixels, and copied whole (it hides all the window under it).
  bool drawPanelOverWindow(const QStyleOptionFrame& panel, QPainter* painter, const QWidget* widget) const {
    const QImage* window = windowImageOf(*painter);
    const QTransform& toWindow = painter->deviceTransform();
    if (!window || toWindow.type() > QTransform::TxTranslate) return false;
    const QPoint shift(qRound(toWindow.dx()), qRound(toWindow.dy()));
    if (QPointF(shift) != QPointF(toWindow.dx(), toWindow.dy())) return false;
    const QPoint corner = panel.rect.topLeft() + shift;

    QByteArray key = lookOf(panel, *painter);
    add(key, quint64(PE_PanelLineEdit) << 32 | quint32(window->format()));
    const QList<QPoint>* under = blended_.object(key);
    if (!under) {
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
    const QImage* kept = panels_.object(key);
    if (!kept) {
      QImage picture(panel.rect.size(), window->format());
      picture.fill(Qt::black);
      for (qsizetype i = 0; i < under->size(); ++i) picture.setPixel(under->at(i), shown.at(i));
      drawOn(picture, *painter, [&](QPainter* on) { drawPanel(panel, on, widget); });
      kept = new QImage(std::move(picture));
      panels_.insert(key, const_cast<QImage*>(kept), int(kept->sizeInBytes() / 1024) + 1);
    }
    painter->drawImage(panel.rect.topLeft(), *kept);
    return true;
  }

  // The points of the panel whose pixels depend on what was under them: those
  // that differ when it is drawn over black and over white.
  QList<QPoint> pointsBlendedWithTheWindow(const QStyleOptionFrame& panel, QImage::Format format,
                                           const QPainter& painter, const QWidget* widget) const {
    QImage overBlack(panel.rect.size(), format), overWhite(panel.rect.size(), format);
    overBlack.fill(Qt::black);
    overWhite.fill(Qt::white);
    for (QImage* picture : {&overBlack, &overWhite})
      drawOn(*picture, painter, [&](QPainter* on) { drawPanel(panel, on, widget); });
    QList<QPoint> points;
    for (int y = 0; y < overBlack.height(); ++y)
      for (int x = 0; x < overBlack.width(); ++x)
        if (pixelAt(overBlack, {x, y}) != pixelAt(overWhite, {x, y})) points.append({x, y});
    return points;
  }

  // Draws on `picture` with the render hints of `painter`.
  template <typename Draw>
  static void drawOn(QImage& picture, const QPainter& painter, Draw draw) {
    QPainter on(&picture);
    on.setRenderHints(painter.renderHints(), true);
    on.setRenderHints(~painter.renderHints(), false);
    draw(&on);
  }

  // The option moved to the picture's corner, of its own type.
  template <typename Option>
  static Option atCorner(const Option& option) {
    Option at = option;
    at.rect.moveTopLeft(QPoint(0, 0));
    return at;
  }

  void drawPanel(const QStyleOptionFrame& panel, QPainter* on, const QWidget* widget) const {
    const QStyleOptionFrame at = atCorner(panel);
    QProxyStyle::drawPrimitive(PE_PanelLineEdit, &at, on, widget);
  }

  mutable QCache<QByteArray, QPixmap> pictures_{128};
  mutable QCache<QByteArray, QList<QPoint>> blended_{512};
  mutable QCache<QByteArray, QImage> panels_{8 * 1024};  // KB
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
