#include "platform/forms_keptstyle.h"

#include <QApplication>
#include <QCache>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QStyleOptionSpinBox>

namespace platform::forms {
namespace {

// The complex controls the style draws as one picture it copies onto the
// painter: a kept copy of that picture gives the same pixels.
bool drawnAsOnePicture(QStyle::ComplexControl control, const QStyleOptionComplex* option) {
  return (control == QStyle::CC_ComboBox && qstyleoption_cast<const QStyleOptionComboBox*>(option)) ||
         (control == QStyle::CC_SpinBox && qstyleoption_cast<const QStyleOptionSpinBox*>(option));
}

class KeptPictureStyle : public QProxyStyle {
 public:
  explicit KeptPictureStyle(QStyle* base) : QProxyStyle(base) {}

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    if (!drawnAsOnePicture(control, option) || !keepable(*option, *painter)) {
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    const QByteArray key = lookOf(control, *option, *painter);
    const QPixmap* kept = pictures_.object(key);
    if (!kept) {
      kept = new QPixmap(draw(control, *option, *painter, widget));
      pictures_.insert(key, const_cast<QPixmap*>(kept));
    }
    painter->drawPixmap(option->rect.topLeft(), *kept);
  }

 private:
  // Kept only where a copy is the same pixels: no scaling, no transparency
  // of the painter, plain colours.
  static bool keepable(const QStyleOptionComplex& option, const QPainter& painter) {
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

  // Everything the control's drawing reads but its place.
  static QByteArray lookOf(ComplexControl control, const QStyleOptionComplex& option, const QPainter& painter) {
    QByteArray key;
    key.reserve(8 * (7 + int(QPalette::NColorGroups) * int(QPalette::NColorRoles)));
    const auto add = [&](quint64 v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); };
    add(quint64(control) << 32 | quint32(option.direction));
    add(quint64(option.rect.width()) << 32 | quint32(option.rect.height()));
    add(quint64(quint32(option.state)) << 32 | quint32(painter.renderHints()));
    add(quint64(quint32(option.subControls)) << 32 | quint32(option.activeSubControls));
    if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(&option)) {
      add(quint64(combo->editable) << 33 | quint64(combo->frame) << 32 | quint32(combo->textAlignment));
      add(quint64(quint32(combo->popupRect.width())) << 32 | quint32(combo->popupRect.height()));
    }
    if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(&option))
      add(quint64(spin->frame) << 48 | quint64(quint32(spin->buttonSymbols)) << 32 | quint32(spin->stepEnabled));
    add(quint64(quint32(option.palette.currentColorGroup())));
    for (int group = 0; group < QPalette::NColorGroups; ++group)
      for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const QBrush& brush = option.palette.brush(QPalette::ColorGroup(group), QPalette::ColorRole(role));
        add(quint64(brush.style()) << 32 | brush.color().rgba());
      }
    return key;
  }

  // The control drawn by the style on a clear picture of its size.
  QPixmap draw(ComplexControl control, const QStyleOptionComplex& option, const QPainter& painter,
               const QWidget* widget) const {
    QImage picture(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter on(&picture);
    on.setRenderHints(painter.renderHints(), true);
    on.setRenderHints(~painter.renderHints(), false);
    if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(&option))
      drawAtCorner(control, *combo, &on, widget);
    else if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(&option))
      drawAtCorner(control, *spin, &on, widget);
    on.end();
    return QPixmap::fromImage(std::move(picture));
  }

  // The option moved to the picture's corner, of its own type.
  template <typename Option>
  void drawAtCorner(ComplexControl control, const Option& option, QPainter* on, const QWidget* widget) const {
    Option at = option;
    at.rect.moveTopLeft(QPoint(0, 0));
    QProxyStyle::drawComplexControl(control, &at, on, widget);
  }

  mutable QCache<QByteArray, QPixmap> pictures_{128};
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
