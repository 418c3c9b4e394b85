#pragma once
// A form's frame (a captioned group box) that draws itself from a picture of
// its border and caption, made again only when what it shows changes. A frame
// is drawn again whenever a box inside it changes (the boxes are not opaque),
// and the style draws the border from an image file and lays out the caption
// each time; a slip screen's key changes boxes in most of its frames. Drawn over
// nothing but its window's plain background (or its own fill, below), it is
// copied from its picture over that colour: the blend of its tint and
// border with what lies under it is worked out once.
#include <QGroupBox>

namespace platform::forms {

QGroupBox* makeFrameBox(const QString& caption, QWidget* parent);

// Fills a frame made by makeFrameBox with `colour` under its border and
// caption, over the whole of its place: what lies under it no longer shows,
// and the window is no longer painted under it first. The colour is the
// frame's own, not its palette's: a new palette would be told to every box
// in the frame, each of which would then work out its own again (the boxes
// take nothing from the frame's window colour). A frame of any other kind is
// left as it is.
void fillFrame(QWidget* frame, const QColor& colour);

}  // namespace platform::forms
