#include "platform/forms_framebox.h"

#include <QPainter>
#include <QPixmap>
#include <QStyleOptionGroupBox>

#include <utility>

namespace platform::forms {
namespace {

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

 protected:
  void paintEvent(QPaintEvent*) override {
    FrameLook look;
    initStyleOption(&look.option);
    look.font = font();
    look.style = style();
    look.pixelRatio = devicePixelRatioF();
    // The last two looks are kept: a frame that marks a state in its colour
    // goes back and forth between two.
    if (!(drawn_[0].look == look)) {
      std::swap(drawn_[0], drawn_[1]);
      if (!(drawn_[0].look == look)) drawn_[0] = {look, draw(look)};
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, drawn_[0].picture);
  }

 private:
  struct Drawn {
    FrameLook look;
    QPixmap picture;
  };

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

  Drawn drawn_[2];
};

}  // namespace

QGroupBox* makeFrameBox(const QString& caption, QWidget* parent) { return new FrameBox(caption, parent); }

}  // namespace platform::forms
