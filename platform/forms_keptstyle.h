#pragma once
// The style of a form's combo and date boxes: the application's own style,
// except that the box's frame, button and arrows are drawn once for each look
// and copied after that. The style keeps such a picture itself, but names it
// by the palette's identity, and a box on a frame that changes colour is given
// a new palette each time: on a slip screen's key it was drawn again every
// time.
class QStyle;

namespace platform::forms {

// One style for all combo and date boxes of the forms, made on first use.
QStyle* keptPictureStyle();

}  // namespace platform::forms
