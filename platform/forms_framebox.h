#pragma once
// A form's frame (a captioned group box) that draws itself from a picture of
// its border and caption, made again only when what it shows changes. A frame
// is drawn again whenever a box inside it changes (the boxes are not opaque),
// and the style draws the border from an image file and lays out the caption
// each time; a slip screen's key changes boxes in most of its frames.
#include <QGroupBox>

namespace platform::forms {

QGroupBox* makeFrameBox(const QString& caption, QWidget* parent);

}  // namespace platform::forms
