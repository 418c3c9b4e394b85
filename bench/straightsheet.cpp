/*
 * Draws a sheet layout onto a PDF with one pass over a prepared SQLite statement, without a page
 * model. The StraightDrawing constructor walks the design's rows once, giving each a result column
 * or fixed text, a cached font and a band, and it works out the page count in advance. draw then
 * steps the statement, breaks pages when the next detail row would cross the page footer, and adds
 * up the total columns as rows pass. setupSettings answers the page set-up keys from the design's
 * own values.
 */
#include "bench/straightsheet.h"

#include <QFontMetricsF>
#include <QImageReader>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/report/fonts.h"
#include "platform/report/units.h"

namespace bench {

using namespace platform::report;

namespace {

// One layout row as the loop draws it: its font made once, and where its
// text comes from.
struct Drawn {
  const SheetRow* row = nullptr;
  const QFont* font = nullptr;
  const QFontMetricsF* metrics = nullptr;
  // Stays -1 for fixed text and for page number or count; otherwise it is the index of a result
  // column of the statement.
  int column = -1;  // result column shown
  QString text;     // fixed text
  // Set when the effective format is "#,##0"; values are then shown with English thousands
  // grouping.
  bool yen = false;
  // A report-footer item whose text is the sum of `column` over every stepped row, not the current
  // row's value.
  bool total = false;
};

class StraightDrawing {
 public:
  // Result columns are found by name through a map built from the statement, so a field or source
  // that names a column the statement lacks makes columns.at throw.
  StraightDrawing(const StraightSheet& sheet, sqlite3_stmt* statement, int rows)
      : sheet_(sheet), d_(*sheet.design), st_(statement), rows_(rows) {
    const QSizeF page = d_.page.pageSizeTwips();
    left_ = d_.page.leftTwips;
    printWidth_ = page.width() - d_.page.leftTwips - d_.page.rightTwips;
    bodyTop_ = d_.page.topTwips + d_.pageHeaderHeight;
    footerTop_ = page.height() - d_.page.bottomTwips - d_.pageFooterHeight;
    std::map<QString, int> columns;
    for (int c = 0; c < sqlite3_column_count(st_); ++c) columns[QString::fromUtf8(sqlite3_column_name(st_, c))] = c;
    for (const SheetRow& row : d_.rows) {
      // A hidden row is kept only when it sits in the report footer. That keeps its column
      // registered in totals_ so the sum still builds up, but it is never put in a band and so
      // never drawn.
      if (row.hidden && !isTotal(row)) continue;
      Drawn drawn{.row = &row, .text = row.text};
      const auto source = std::find_if(sheet.sources.begin(), sheet.sources.end(),
                                       [&](const StraightSource& s) { return s.item == row.name; });
      QString column = row.kind == ItemKind::Field ? row.column : QString();
      QString format = row.format;
      // A source whose item matches the row's name overrides the row's column, format and text.
      if (source != sheet.sources.end()) {
        column = source->column;
        format = source->format;
        drawn.text = source->text;
        drawn.total = source->total;
      }
      if (!column.isEmpty()) drawn.column = columns.at(column);
      drawn.yen = format == QLatin1String("#,##0");
      // Lines and images draw no text, so their font and metrics pointers stay null.
      if (row.kind != ItemKind::Line && row.kind != ItemKind::Image) fontOf(row, drawn);
      if (drawn.total) totals_[drawn.column] = 0;
      if (!row.hidden) bands_[row.band].push_back(drawn);
    }
    // Rows per page is the body height divided by the detail height, at least one. For example, a
    // 14,000-twip body with 300-twip rows gives 46 per page; 100 rows then need 3 pages, and the
    // last page's rows end 8 × 300 below bodyTop_.
    const double perPage = std::max(1.0, std::floor((footerTop_ - bodyTop_) / d_.height));
    pages_ = std::max(1, int(std::ceil(rows_ / perPage)));
    const double lastBottom = bodyTop_ + (rows_ - (pages_ - 1) * perPage) * d_.height;
    // If the report footer does not fit under the last row, it takes an extra page. This follows
    // the check draw makes before the footer, so PageCount agrees with the pages drawn.
    if (d_.reportFooterHeight > 0 && rows_ > 0 && lastBottom + d_.reportFooterHeight > footerTop_) ++pages_;
  }

  void draw(const QString& pdf) {
    QPdfWriter writer(pdf);
    writer.setResolution(int(kTwipsPerInch));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     d_.page.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF()));
    QPainter painter(&writer);
    p_ = &painter;
    startPage();
    int row = 0;
    while (sqlite3_step(st_) == SQLITE_ROW) {
      // The page breaks before a row that would cross the page footer, but not before the first
      // row, so a detail taller than the body still starts on page one.
      if (y_ + d_.height > footerTop_ && row > 0) nextPage(writer);
      // Every row is tinted when everyRowTinted is set, otherwise only even-indexed rows (the
      // first, third, and so on).
      if (d_.detailColour.isValid() && (sheet_.everyRowTinted || row % 2 == 0))
        painter.fillRect(QRectF(left_, y_, printWidth_, d_.height), d_.detailColour);
      // Each total column adds the current row's integer value; only the report footer reads these
      // sums.
      for (auto& [column, total] : totals_) total += sqlite3_column_int64(st_, column);
      drawBand(BandKind::Detail);
      y_ += d_.height;
      ++row;
    }
    if (d_.reportFooterHeight > 0) {
      if (y_ + d_.reportFooterHeight > footerTop_ && row > 0) nextPage(writer);
      drawBand(BandKind::ReportFooter);
    }
    // The last page footer is drawn here, because nextPage draws the footer only for the page it
    // leaves.
    y_ = footerTop_;
    drawBand(BandKind::PageFooter);
  }

 private:
  static bool isTotal(const SheetRow& row) { return row.band == BandKind::ReportFooter; }

  void fontOf(const SheetRow& row, Drawn& drawn) {
    const ReportFont font{.family = row.font.isEmpty() ? d_.font : row.font,
                          .pointSize = row.points > 0 ? row.points : d_.points,
                          .bold = row.bold};
    // Fonts are cached by family, size and bold, so items with equal fonts share one QFont and its
    // metrics. Pointers into the std::map stay valid as more entries are added.
    const auto key = std::make_tuple(font.family, font.pointSize, font.bold);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
      const QFont made = fontInTwips(font);
      it = fonts_.emplace(key, std::make_pair(made, QFontMetricsF(made))).first;
    }
    drawn.font = &it->second.first;
    drawn.metrics = &it->second.second;
  }

  void startPage() {
    y_ = d_.page.topTwips;
    drawBand(BandKind::PageHeader);
    y_ = bodyTop_;
  }

  void nextPage(QPdfWriter& writer) {
    y_ = footerTop_;
    drawBand(BandKind::PageFooter);
    writer.newPage();
    ++page_;
    startPage();
  }

  void drawBand(BandKind band) {
    for (const Drawn& item : bands_[band]) {
      const SheetRow& row = *item.row;
      const QRectF rect = row.rect.translated(left_, y_);
      switch (row.kind) {
        case ItemKind::Line: drawLine(row, rect); break;
        case ItemKind::Image: drawPicture(row, item, rect); break;
        default: drawText(item, rect, textOf(item)); break;
      }
    }
  }

  QString textOf(const Drawn& item) const {
    const SheetRow& row = *item.row;
    if (row.summary == Summary::PageNumber) return QString::number(page_);
    if (row.summary == Summary::PageCount) return QString::number(pages_);
    if (item.total) return shown(totals_.at(item.column), item.yen);
    if (item.column < 0) return item.text;
    if (item.yen) return shown(sqlite3_column_int64(st_, item.column), true);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st_, item.column));
    return QString::fromUtf8(text ? text : "");
  }

  static QString shown(qint64 value, bool yen) {
    static const QLocale grouped(QLocale::English);
    return yen ? grouped.toString(value) : QString::number(value);
  }

  void drawText(const Drawn& item, const QRectF& rect, const QString& text) {
    const SheetRow& row = *item.row;
    if (row.fill.isValid()) p_->fillRect(rect, row.fill);
    if (text.isEmpty()) return;
    // setFont is called only when the pointer changes. Because equal fonts share one cached
    // object, this avoids setting the same font again.
    if (font_ != item.font) {
      p_->setFont(*item.font);
      font_ = item.font;
    }
    const QFontMetricsF& m = *item.metrics;
    double x = rect.left();
    if (row.align != HAlign::Left) {
      const double width = m.horizontalAdvance(text);
      // Right alignment puts the end of the text on the rect's right edge; any alignment other
      // than Left or Right centres the text.
      x = row.align == HAlign::Right ? rect.right() - width : rect.left() + (rect.width() - width) / 2;
    }
    double top = rect.top();
    const VAlign v = row.vAlign.value_or(d_.vAlign);
    if (v == VAlign::Middle) top += (rect.height() - m.height()) / 2;
    if (v == VAlign::Bottom) top = rect.bottom() - m.height();
    // QPainter::drawText at a point takes a baseline, so the ascent is added to the top found
    // above.
    p_->drawText(QPointF(x, top + m.ascent()), text);
  }

  void drawLine(const SheetRow& row, const QRectF& rect) {
    QPen pen(row.lineColour);
    // The line weight is at least 1, and it is converted to twips.
    pen.setWidthF(std::max(1.0, row.lineWeight) * kTwipsPerLineWeight);
    const LineStyle style = row.outline.value_or(LineStyle::Solid);
    pen.setStyle(style == LineStyle::Dot ? Qt::DotLine : style == LineStyle::Dash ? Qt::DashLine : Qt::SolidLine);
    p_->setPen(pen);
    p_->drawLine(rect.topLeft(), rect.bottomRight());
  }

  void drawPicture(const SheetRow& row, const Drawn& item, const QRectF& rect) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st_, item.column));
    QImageReader reader(sheet_.pictureFolder + "/" + QString::fromUtf8(name ? name : ""));
    // The image is decoded at 150 dots per inch of its box: a 1,440 × 720-twip box is read at no
    // more than 150 × 75 pixels, keeping the aspect ratio.
    const QSize box = (rect.size() * 150.0 / kTwipsPerInch).toSize();
    reader.setScaledSize(reader.size().scaled(box, Qt::KeepAspectRatio));
    const QImage picture = reader.read();
    QSizeF size = picture.size();
    // The decoded picture is scaled back up into the rect in twips and centred there.
    size.scale(rect.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(rect.center());
    p_->drawImage(target, picture);
    // An outline of any style draws a plain black rectangle around the whole box, not around the
    // picture.
    if (row.outline) {
      p_->setPen(QPen(Qt::black, kTwipsPerLineWeight));
      p_->setBrush(Qt::NoBrush);
      p_->drawRect(rect);
    }
  }

  const StraightSheet& sheet_;
  const SheetDesign& d_;
  sqlite3_stmt* st_;
  int rows_;
  double left_ = 0, printWidth_ = 0, bodyTop_ = 0, footerTop_ = 0, y_ = 0;
  int page_ = 1, pages_ = 1;
  std::map<BandKind, std::vector<Drawn>> bands_;
  std::map<std::tuple<QString, double, bool>, std::pair<QFont, QFontMetricsF>> fonts_;
  std::map<int, qint64> totals_;
  QPainter* p_ = nullptr;
  const QFont* font_ = nullptr;
};

}  // namespace

void drawStraightSheet(const QString& pdf, const StraightSheet& sheet, sqlite3_stmt* statement, int rows) {
  // Resetting makes the drawing start from the statement's first row, even if it has been stepped
  // before.
  sqlite3_reset(statement);
  StraightDrawing(sheet, statement, rows).draw(pdf);
}

SettingsReader setupSettings(const SheetDesign& design) {
  const PageSetup& s = design.page;
  const QString group = design.pageKeys.group;
  const std::map<QString, QString> values = {
      {group + "_Top", QString::number(s.topTwips)},       {group + "_Left", QString::number(s.leftTwips)},
      {group + "_Righ", QString::number(s.rightTwips)},    {group + "_Bottom", QString::number(s.bottomTwips)},
      {group + "_Zoom", QString::number(s.zoom)},          {group + "_Color", QString::number(s.colourMode)},
      {group + "_Copies", QString::number(s.copies)},      {group + "_Orientation", QString::number(s.orientation)},
      {"MyCompany_MyName", QString::fromUtf8(kCompanyName)}};
  // Only the keys built above get an answer; any other key reads as an empty QString.
  return [values](const QString& key) {
    const auto it = values.find(key);
    return it == values.end() ? QString() : it->second;
  };
}

}  // namespace bench
