#include "platform/forms_label.h"

#include <QPaintEvent>
#include <QPainter>

#include <optional>

namespace platform::forms {
namespace {

class FormLabel : public QLabel {
 public:
  using QLabel::QLabel;

  void fill(const QColor& colour) {
    const QRgb rgb = colour.rgba();
    if (fill_ && *fill_ == rgb) return;
    fill_ = rgb;
    // The label paints every pixel of its place itself: as a background
    // filled from the palette would, the window is not painted under it.
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent, qAlpha(rgb) == 255);
    update();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (fill_) {
      // What a background filled from the palette paints: the colour over the
      // parts asked for, the text drawn over it by the label as ever.
      QPainter painter(this);
      painter.fillRect(rect(), QColor::fromRgba(*fill_));
    }
    QLabel::paintEvent(event);
  }

 private:
  std::optional<QRgb> fill_;
};

}  // namespace

QLabel* makeFormLabel(const QString& caption, QWidget* parent) { return new FormLabel(caption, parent); }

void fillLabel(QWidget* label, const QColor& colour) {
  if (auto* own = dynamic_cast<FormLabel*>(label)) {
    own->fill(colour);
    return;
  }
  if (!label) return;
  QPalette p = label->palette();
  p.setColor(QPalette::Window, colour);
  label->setAutoFillBackground(true);
  label->setPalette(p);
}

}  // namespace platform::forms
