#include "platform/colours.h"

namespace platform {

QColor colourFromBgr(qint64 bgr) {
  return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

qint64 bgrFromColour(const QColor& c) {
  return qint64(c.red()) | (qint64(c.green()) << 8) | (qint64(c.blue()) << 16);
}

QColor colourFromBgrText(const QString& text, const QColor& fallback) {
  bool ok = false;
  const qint64 v = text.trimmed().toLongLong(&ok);
  if (!ok || v < 0 || v > 0xFFFFFF) return fallback;
  return colourFromBgr(v);
}

QString bgrText(const QColor& c) { return QString::number(bgrFromColour(c)); }

// The classic desktop's values, so screens look alike under every theme.
QColor buttonFaceColour() { return QColor(240, 240, 240); }
QColor toolTipColour() { return QColor(255, 255, 225); }

}  // namespace platform
