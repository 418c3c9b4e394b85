#pragma once
// The style of a form's combo, date and text boxes: the application's own
// style, except that what it draws of the box itself (frame, button, arrows;
// a text box's panel) is drawn once for each look and copied after that. The
// style keeps such a picture of combo and spin boxes itself, but names it by
// the palette's identity, and a box on a frame that changes colour is given a
// new palette each time: on a slip screen's key it was drawn again every
// time. A text box's panel it draws again on every repaint. A label's text
// shown again over the same colour is copied from a picture kept of it, and
// so is a command button shown again with the same look over the same colour.
#include <QPoint>
#include <QRgb>

#include <array>
#include <optional>

class QImage;
class QPainter;
class QRect;
class QRegion;
class QStyle;

namespace platform::forms {

// One style for all combo, date and text boxes, labels and command buttons of
// the forms, made on first use.
QStyle* keptPictureStyle();

// The window's own pixels a painter draws into, where it draws into an
// image of plain 32-bit pixels without scaling (a widget painted into the
// window's backing store); null otherwise.
const QImage* windowImageOf(const QPainter& painter);
// Where the painter's origin lies on the window's pixels, where it is moved
// there by whole pixels only; nothing otherwise.
std::optional<QPoint> wholePixelShift(const QPainter& painter);
// The colour of every pixel of `part` of `window`, where they are all that one
// opaque colour; nothing otherwise (and for an empty part).
std::optional<QRgb> oneOpaqueColour(const QImage& window, const QRegion& part);

// Whether `look` is one of the last two looks noted in `lastTwo` (a box or a
// frame that marks a state in its colour goes back and forth between two),
// and notes it as the last. A picture of a look is kept once it shows again:
// most controls are drawn once, as the screen opens.
template <class Look>
bool shownAgain(std::array<Look, 2>& lastTwo, const Look& look) {
  if (lastTwo[0] == look) return true;
  const bool again = lastTwo[1] == look;
  lastTwo = {look, lastTwo[0]};
  return again;
}

}  // namespace platform::forms
