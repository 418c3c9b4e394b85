#pragma once
// The items a report band holds, in twips within their band: labels, fields,
// lines, shapes, check boxes, images and vertical text. The same struct
// describes an item of a layout, of a run and of a laid-out page.
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include <cstdint>

namespace platform::report {

// The resolution the sheets read their photos at: plenty for a photo on
// paper, and small beside the camera's own in a preview or a spool file.
inline constexpr double kPrintedPictureDotsPerInch = 150;

enum class ItemKind : std::uint8_t {
  Label,
  Field,
  Line,
  Rectangle,
  RoundedRectangle,
  Ellipse,
  CheckBox,
  Image,
  VerticalText,
  BandBackground,  // a band's own colour, on pages only
};

enum class HAlign : std::uint8_t { Left, Centre, Right };
enum class VAlign : std::uint8_t { Top, Middle, Bottom };
enum class LineStyle : std::uint8_t { None, Solid, Dash, Dot };

// What a field shows besides its own text or its data column.
enum class Summary : std::uint8_t {
  None,
  PageNumber,  // the number of the page it lands on
  PageCount,   // the number of pages of the run
  GrandTotal,  // the sum of its data column over every detail row so far
};

struct ReportFont {
  QString family = QStringLiteral("ＭＳ Ｐゴシック");  // the layout's font name
  double pointSize = 9;
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

// A page model holds one item for every text and line of every row, so the
// small members stand together, without padding between them.
struct ReportItem {
  QString name;
  QRectF rect;  // left, top, width, height; a line runs from topLeft to bottomRight
  ItemKind kind = ItemKind::Label;
  bool visible = true;

  // Texts: label caption, field text, check box caption, vertical text.
  Summary summary = Summary::None;
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Top;
  bool wordWrap = true;
  QString text;
  QString dataField;  // a field's column; its value replaces the text per row
  QString format;     // display format of the column's value
  ReportFont font;
  QColor foreColour = Qt::black;

  // Background of texts and fill of shapes; transparent unless opaque.
  bool opaque = false;
  QColor backColour = Qt::white;

  // Outline of shapes, lines and (when set) of text boxes and images.
  LineStyle lineStyle = LineStyle::None;
  bool checked = false;  // check boxes
  QColor lineColour = Qt::black;
  double lineWeight = 1;
  double cornerRadius = 0;  // rounded rectangles, twips

  QImage image;  // images; null prints the file below, or else an empty frame
  // An image that names its file is read only when its page is painted, so a
  // page model of many pictures holds none of them decoded; it is read no
  // larger than its box needs at imageDotsPerInch (0: at the file's own size).
  QString imageFile;
  double imageDotsPerInch = 0;

  // --- building helpers, chainable ---
  ReportItem& withFont(const QString& family, double points, bool bold = false);
  ReportItem& aligned(HAlign h, VAlign v = VAlign::Top);
  ReportItem& withFormat(const QString& displayFormat);
  ReportItem& filled(const QColor& colour);
  ReportItem& outlined(LineStyle style, double weight = 1, const QColor& colour = Qt::black);
  ReportItem& hidden();
  ReportItem& singleLine();

  // Moves and resizes (twips).
  void setLeft(double left) { rect.moveLeft(left); }
  void setTop(double top) { rect.moveTop(top); }
  void setWidth(double width) { rect.setWidth(width); }
  void setHeight(double height) { rect.setHeight(height); }

  // Loads the picture of an image item; false (and an empty picture) when the
  // file is missing or is not a picture.
  bool loadImage(const QString& path);
  void clearImage() {
    image = QImage();
    imageFile.clear();
  }
  // Names the file the image item prints, read when its page is painted, at
  // no more than its box needs at `dotsPerInch` (0: at the file's own size,
  // bounded by a page).
  ReportItem& withImageFile(const QString& path, double dotsPerInch = 0);
  // The picture an image item prints: the one handed in, or else its file's
  // (null when there is none, the file is missing or is not a picture).
  QImage picture() const;

  bool isText() const;
  bool isShape() const;
};

// Layout items by kind; rectangles are left, top, width, height in twips.
ReportItem label(const QString& name, const QRectF& rect, const QString& caption);
ReportItem field(const QString& name, const QRectF& rect, const QString& dataField = QString());
ReportItem summaryField(const QString& name, const QRectF& rect, Summary summary,
                        const QString& dataField = QString());
ReportItem line(const QString& name, const QPointF& from, const QPointF& to);
ReportItem rectangle(const QString& name, const QRectF& rect);
ReportItem roundedRectangle(const QString& name, const QRectF& rect, double cornerRadius);
ReportItem ellipse(const QString& name, const QRectF& rect);
ReportItem checkBox(const QString& name, const QRectF& rect, const QString& caption);
ReportItem image(const QString& name, const QRectF& rect);
ReportItem verticalText(const QString& name, const QRectF& rect, const QString& text);

// A picture file read upright, no larger than a box of boxTwips needs at
// dotsPerInch (0: at its own size), nor than a full page needs
// (platform/picture.h); null when missing or not a picture.
QImage readImageFile(const QString& path, const QSizeF& boxTwips = {}, double dotsPerInch = 0);

}  // namespace platform::report
