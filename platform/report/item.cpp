/*
 * The chainable setters each change a few fields and return the item itself, so calls like
 * label(...).withFont(...).aligned(...) build one item in a single expression. The free factories
 * all start from make, which sets kind, name and rect, and shape adds a solid outline. A picture
 * either comes from loadImage, which decodes the file at once, or from withImageFile, which only
 * records the path and resolution so that picture() decodes it when asked.
 */
#include "platform/report/item.h"

#include <QImageReader>

#include "platform/picture.h"

namespace platform::report {

ReportItem& ReportItem::withFont(const QString& family, double points, bool bold) {
  font.family = family;
  font.pointSize = points;
  font.bold = bold;
  return *this;
}

ReportItem& ReportItem::aligned(HAlign h, VAlign v) {
  hAlign = h;
  vAlign = v;
  return *this;
}

ReportItem& ReportItem::withFormat(const QString& displayFormat) {
  format = displayFormat;
  return *this;
}

// Setting opaque as well matters: the back colour is painted only on an opaque item.
ReportItem& ReportItem::filled(const QColor& colour) {
  opaque = true;
  backColour = colour;
  return *this;
}

ReportItem& ReportItem::outlined(LineStyle style, double weight, const QColor& colour) {
  lineStyle = style;
  lineWeight = weight;
  lineColour = colour;
  return *this;
}

ReportItem& ReportItem::hidden() {
  visible = false;
  return *this;
}

ReportItem& ReportItem::singleLine() {
  wordWrap = false;
  return *this;
}

// A failed read leaves the image null and returns false, but imageFile keeps any path set earlier,
// so picture() would then read that file instead.
bool ReportItem::loadImage(const QString& path) {
  image = readImageFile(path);
  return !image.isNull();
}

ReportItem& ReportItem::withImageFile(const QString& path, double dotsPerInch) {
  imageFile = path;
  imageDotsPerInch = dotsPerInch;
  return *this;
}

// An image handed in wins over a file. Nothing is cached: each call with only a file decodes it
// again, at the item's current box size.
QImage ReportItem::picture() const {
  if (!image.isNull() || imageFile.isEmpty()) return image;
  return readImageFile(imageFile, rect.size(), imageDotsPerInch);
}

// Zero or a negative resolution reads at the file's own size. Otherwise the box in twips, times
// dots per inch, over 1440 twips per inch gives pixels: a 2880 by 1440 twip box at 150 gives 300
// by 150.
QImage readImageFile(const QString& path, const QSizeF& boxTwips, double dotsPerInch) {
  QImageReader reader(path);
  if (dotsPerInch <= 0) return readPicture(reader);
  return readPicture(reader, (boxTwips * dotsPerInch / 1440.0).toSize());
}

bool ReportItem::isText() const {
  return kind == ItemKind::Label || kind == ItemKind::Field || kind == ItemKind::CheckBox ||
         kind == ItemKind::VerticalText;
}

bool ReportItem::isShape() const {
  return kind == ItemKind::Rectangle || kind == ItemKind::RoundedRectangle ||
         kind == ItemKind::Ellipse;
}

namespace {

ReportItem make(ItemKind kind, const QString& name, const QRectF& rect) {
  ReportItem item;
  item.kind = kind;
  item.name = name;
  item.rect = rect;
  return item;
}

ReportItem shape(ItemKind kind, const QString& name, const QRectF& rect) {
  ReportItem item = make(kind, name, rect);
  item.lineStyle = LineStyle::Solid;
  return item;
}

}  // namespace

ReportItem label(const QString& name, const QRectF& rect, const QString& caption) {
  ReportItem item = make(ItemKind::Label, name, rect);
  item.text = caption;
  return item;
}

ReportItem field(const QString& name, const QRectF& rect, const QString& dataField) {
  ReportItem item = make(ItemKind::Field, name, rect);
  item.dataField = dataField;
  // A field without a column shows its own name. One with a column starts empty, because the
  // column's value fills it per row.
  item.text = dataField.isEmpty() ? name : QString();
  return item;
}

ReportItem summaryField(const QString& name, const QRectF& rect, Summary summary,
                        const QString& dataField) {
  ReportItem item = field(name, rect, dataField);
  item.summary = summary;
  // Cleared even without a column, where field() would have put the name there.
  item.text.clear();
  return item;
}

ReportItem line(const QString& name, const QPointF& from, const QPointF& to) {
  // QRectF built from two points keeps them as given, without normalising, so a line drawn right
  // to left or bottom to top keeps its direction.
  return shape(ItemKind::Line, name, QRectF(from, to));
}

ReportItem rectangle(const QString& name, const QRectF& rect) {
  return shape(ItemKind::Rectangle, name, rect);
}

ReportItem roundedRectangle(const QString& name, const QRectF& rect, double cornerRadius) {
  ReportItem item = shape(ItemKind::RoundedRectangle, name, rect);
  item.cornerRadius = cornerRadius;
  return item;
}

ReportItem ellipse(const QString& name, const QRectF& rect) {
  return shape(ItemKind::Ellipse, name, rect);
}

ReportItem checkBox(const QString& name, const QRectF& rect, const QString& caption) {
  ReportItem item = make(ItemKind::CheckBox, name, rect);
  item.text = caption;
  item.vAlign = VAlign::Middle;
  return item;
}

ReportItem image(const QString& name, const QRectF& rect) {
  return make(ItemKind::Image, name, rect);
}

ReportItem verticalText(const QString& name, const QRectF& rect, const QString& text) {
  ReportItem item = make(ItemKind::VerticalText, name, rect);
  item.text = text;
  item.hAlign = HAlign::Centre;
  item.vAlign = VAlign::Middle;
  return item;
}

}  // namespace platform::report
