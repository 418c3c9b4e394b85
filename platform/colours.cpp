/*
 * Converts between QColor and the settings' BGR integers and their decimal text, and picks text
 * colours by the contrast ratio of relative luminances.
 */
#include "platform/colours.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Only the low three bytes are read: 11389668 is 0xADCAE4, giving red 0xE4 = 228, green 202, blue
// 173.
QColor colourFromBgr(qint64 bgr) {
  return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

qint64 bgrFromColour(const QColor& c) {
  return qint64(c.red()) | (qint64(c.green()) << 8) | (qint64(c.blue()) << 16);
}

QColor colourFromBgrText(const QString& text, const QColor& fallback) {
  bool ok = false;
  const qint64 v = text.trimmed().toLongLong(&ok);
  // Text that is no number, and values below 0 or above 16777215, give the fallback.
  if (!ok || v < 0 || v > 0xFFFFFF) return fallback;
  return colourFromBgr(v);
}

QString bgrText(const QColor& c) { return QString::number(bgrFromColour(c)); }

// The classic desktop's values, so screens look alike under every theme.
QColor buttonFaceColour() { return QColor(240, 240, 240); }
QColor toolTipColour() { return QColor(255, 255, 225); }
qint64 toolTipBgr() { return bgrFromColour(toolTipColour()); }

namespace {

// Linearises each channel, then weights them: black gives 0 and white 1.
double luminance(const QColor& c) {
  const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double worstContrast(const QColor& text, std::initializer_list<QColor> backgrounds) {
  // Starts at the highest possible ratio, so an empty list yields 21.
  double worst = 21;
  for (const QColor& b : backgrounds) worst = std::min(worst, contrastRatio(text, b));
  return worst;
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b) {
  const double la = luminance(a), lb = luminance(b);
  // The 0.05 offsets bound the ratio: white on black gives 1.05 / 0.05 = 21, and equal colours
  // give 1.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableTextOn(const QColor& preferred, std::initializer_list<QColor> backgrounds) {
  if (worstContrast(preferred, backgrounds) >= 4.5) return preferred;
  const QColor black(Qt::black), white(Qt::white);
  // A tie goes to black.
  return worstContrast(black, backgrounds) >= worstContrast(white, backgrounds) ? black : white;
}

}  // namespace platform
