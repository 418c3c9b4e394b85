/*
 * Draws combo boxes through a proxy of the application's style that keeps each drawn box as a
 * pixmap and copies it back whenever a box of the same look is painted again. drawComplexControl
 * sends anything but a keepable combo box to the base style. Otherwise it keys the drawing on
 * everything it reads except its position, looks the key up in a cache of up to 128 pictures, and
 * draws only on a miss. keptComboStyle makes one such style, owned by the application.
 */
#include "platform/forms_combostyle.h"

#include <QApplication>
#include <QCache>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>

namespace platform::forms {
namespace {

class KeptComboStyle : public QProxyStyle {
 public:
  explicit KeptComboStyle(QStyle* base) : QProxyStyle(base) {}

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    // A scaled or translucent painter, or a palette with gradient or texture brushes, could not be
    // reproduced by a plain copy, so the base style draws it each time.
    if (control != CC_ComboBox || !combo || !keepable(*combo, *painter)) {
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    const QByteArray key = lookOf(*combo, *painter);
    const QPixmap* kept = pictures_.object(key);
    if (!kept) {
      kept = new QPixmap(draw(*combo, *painter, widget));
      // The cache owns the pixmap; at the default cost of 1 each, it drops the least recently used
      // pictures once 128 are held.
      pictures_.insert(key, const_cast<QPixmap*>(kept));
    }
    painter->drawPixmap(combo->rect.topLeft(), *kept);
  }

 private:
  // The style draws a combo box as one picture it copies onto the painter;
  // that picture is kept here too, where a copy is the same pixels: no
  // scaling, no transparency of the painter, plain colours.
  static bool keepable(const QStyleOptionComboBox& combo, const QPainter& painter) {
    if (combo.rect.isEmpty() || combo.rect.width() > 4000 || combo.rect.height() > 400) return false;
    if (!painter.device() || painter.device()->devicePixelRatio() != 1) return false;
    if (painter.worldTransform().type() > QTransform::TxTranslate || painter.opacity() != 1 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
      return false;
    for (int group = 0; group < QPalette::NColorGroups; ++group)
      for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const Qt::BrushStyle style =
            combo.palette.brush(QPalette::ColorGroup(group), QPalette::ColorRole(role)).style();
        if (style != Qt::SolidPattern && style != Qt::NoBrush) return false;
      }
    return true;
  }

  // Everything the box's drawing reads but its place.
  static QByteArray lookOf(const QStyleOptionComboBox& combo, const QPainter& painter) {
    QByteArray key;
    key.reserve(8 * (6 + QPalette::NColorGroups * QPalette::NColorRoles));
    const auto add = [&](quint64 v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); };
    // Two 32-bit values go into each 64-bit word: a 120×22 box gives 120 in the high half and 22
    // in the low.
    add(quint64(combo.rect.width()) << 32 | quint32(combo.rect.height()));
    add(quint64(quint32(combo.state)) << 32 | quint32(combo.direction));
    add(quint64(quint32(combo.subControls)) << 32 | quint32(combo.activeSubControls));
    add(quint64(combo.editable) << 33 | quint64(combo.frame) << 32 | quint32(combo.textAlignment));
    add(quint64(quint32(combo.popupRect.width())) << 32 | quint32(combo.popupRect.height()));
    add(quint64(quint32(painter.renderHints())) << 32 | quint32(combo.palette.currentColorGroup()));
    for (int group = 0; group < QPalette::NColorGroups; ++group)
      for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const QBrush& brush = combo.palette.brush(QPalette::ColorGroup(group), QPalette::ColorRole(role));
        add(quint64(brush.style()) << 32 | brush.color().rgba());
      }
    return key;
  }

  // The box drawn by the style on a clear picture of its size.
  QPixmap draw(const QStyleOptionComboBox& combo, const QPainter& painter, const QWidget* widget) const {
    // Drawn at the origin of a transparent picture of the box's own size, so one picture serves a
    // box of that look at any position.
    QImage picture(combo.rect.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QStyleOptionComboBox at = combo;
    at.rect.moveTopLeft(QPoint(0, 0));
    QPainter on(&picture);
    // The painter's hints are turned on and every other hint off, so the picture is drawn with the
    // same hints as the painter it is copied to.
    on.setRenderHints(painter.renderHints(), true);
    on.setRenderHints(~painter.renderHints(), false);
    QProxyStyle::drawComplexControl(CC_ComboBox, &at, &on, widget);
    on.end();
    return QPixmap::fromImage(std::move(picture));
  }

  mutable QCache<QByteArray, QPixmap> pictures_{128};
};

}  // namespace

QStyle* keptComboStyle() {
  // QPointer becomes null if the style is deleted along with the application, so a later call
  // makes a new one.
  static QPointer<QStyle> style;
  if (!style) {
    // QProxyStyle owns this fresh instance of the current style, made by name.
    style = new KeptComboStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(qApp);
  }
  return style;
}

}  // namespace platform::forms
