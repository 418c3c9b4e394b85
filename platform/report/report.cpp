#include "platform/report/report.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "platform/heap.h"
#include "platform/report/displayformat.h"

namespace platform::report {

ReportItem& ReportRun::item(const QString& name) {
  // The hooks ask for the same few items on every row: the place found the
  // first time serves while the item there still bears the name.
  if (const auto it = places_.constFind(name); it != places_.constEnd()) {
    auto& items = layout_.bands[size_t(it->first)].items;
    if (it->second < items.size() && items[it->second].name == name) return items[it->second];
  }
  for (int b = 0; b < kBandCount; ++b) {
    auto& items = layout_.bands[size_t(b)].items;
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i].name != name) continue;
      places_.insert(name, {b, i});
      return items[i];
    }
  }
  throw std::out_of_range("report item not found: " + name.toStdString());
}

QVariant ReportRun::value(const QString& column) const {
  return rows_ ? rows_->value(row_, column) : QVariant();
}

// Lays a run out into pages: page header at the top of every page, the
// report header before it on the first, detail bands one under the other
// while they fit above the page footer, the report footer after the last row.
class Paginator {
 public:
  Paginator(ReportRun& run, const std::array<ReportHook, kBandCount>& hooks)
      : run_(run), hooks_(hooks), snapshot_(run.layout_.bands) {
    const PageSetup& setup = run.layout_.pageSetup;
    model_.setup = setup;
    const QSizeF page = setup.pageSizeTwips();
    left_ = setup.leftTwips;
    top_ = setup.topTwips;
    printWidth_ = run.layout_.printWidth > 0 ? run.layout_.printWidth
                                             : page.width() - setup.leftTwips - setup.rightTwips;
    // A negative bottom margin counts 0 here: rows laid out past the sheet's
    // edge would be lost from the print.
    footerTop_ = page.height() - std::max(setup.bottomTwips, 0.0) - snapshot_[index(BandKind::PageFooter)].height;
    collectTotalColumns();
    resolveColumns();
  }

  PageModel layOut() {
    startPage();
    const ReportRows* rows = run_.rows_;
    if (rows) {
      for (int row = 0; row < rows->count(); ++row) {
        run_.row_ = row;
        addToTotals();
        formatAndPlace(BandKind::Detail);
      }
    } else {
      formatAndPlace(BandKind::Detail);
    }
    formatAndPlace(BandKind::ReportFooter);
    finishPage();
    fillPageCounts();
    return std::move(model_);
  }

 private:
  static int index(BandKind kind) { return static_cast<int>(kind); }

  void startPage() {
    model_.pages.emplace_back();
    model_.pages.back().items.reserve(itemsPerPage_);
    run_.page_ = static_cast<int>(model_.pages.size());
    y_ = top_;
    pageHasBody_ = false;
    if (run_.page_ == 1) formatAndPut(BandKind::ReportHeader);
    formatAndPut(BandKind::PageHeader);
    // A negative top margin moves the headers towards the edge, past it even,
    // but the rows begin on the sheet, where they print.
    y_ = std::max(y_, 0.0);
  }

  void finishPage() {
    y_ = footerTop_;
    formatAndPut(BandKind::PageFooter);
    itemsPerPage_ = std::max(itemsPerPage_, model_.pages.back().items.size());
  }

  // Formats a body band and moves to a new page first when it does not fit;
  // a band taller than a whole page still prints, alone on its page.
  void formatAndPlace(BandKind kind) {
    const Band& band = format(kind);
    if (!band.visible || band.height <= 0) return;  // nothing of it would print
    if (pageHasBody_ && y_ + band.height > footerTop_) {
      finishPage();
      startPage();
    }
    put(band);
    pageHasBody_ = true;
  }

  void formatAndPut(BandKind kind) {
    const Band& band = format(kind);
    if (band.visible) put(band);
  }

  // Resets the band to its state after the start hook, binds its fields and
  // runs its hook.
  const Band& format(BandKind kind) {
    Band& band = run_.layout_.band(kind);
    band = snapshot_[index(kind)];
    const std::vector<int>& columns = columns_[size_t(index(kind))];
    for (size_t i = 0; i < band.items.size(); ++i) bind(band.items[i], i < columns.size() ? columns[i] : -1);
    if (const ReportHook& hook = hooks_[index(kind)]) hook(run_);
    return band;
  }

  // `column`: the place of the item's data column among the rows' columns.
  void bind(ReportItem& item, int column) {
    if (item.kind != ItemKind::Field) return;
    switch (item.summary) {
      case Summary::None:
        if (!item.dataField.isEmpty() && run_.rows_ && run_.row_ >= 0)
          item.text = formatForDisplay(run_.rows_->value(run_.row_, column), item.format);
        break;
      case Summary::PageNumber:
        item.text = formatForDisplay(run_.page_, item.format);
        break;
      case Summary::PageCount:
        break;  // known when every page is laid out
      case Summary::GrandTotal:
        item.text = formatForDisplay(totals_[item.dataField.toLower()], item.format);
        break;
    }
  }

  void put(const Band& band) {
    Page& page = model_.pages.back();
    if (band.opaque && band.height > 0) {
      ReportItem background;
      background.kind = ItemKind::BandBackground;
      background.rect = QRectF(left_, y_, printWidth_, band.height);
      background.filled(band.backColour);
      page.items.push_back(background);
    }
    for (const auto& item : band.items) {
      if (!item.visible || !liesInBand(item, band.height)) continue;
      page.items.push_back(item);
      page.items.back().rect.translate(left_, y_);
      if (item.summary == Summary::PageCount)
        pageCountItems_.push_back({model_.pages.size() - 1, page.items.size() - 1});
    }
    y_ += band.height;
  }

  // Items that start below the band's height do not print.
  static bool liesInBand(const ReportItem& item, double height) {
    const double top = item.kind == ItemKind::Line ? std::min(item.rect.top(), item.rect.bottom())
                                                   : item.rect.top();
    return top < height;
  }

  void fillPageCounts() {
    for (const auto& [page, item] : pageCountItems_) {
      ReportItem& field = model_.pages[page].items[item];
      field.text = formatForDisplay(model_.pageCount(), field.format);
    }
  }

  // The data column of every field, looked up once for the run.
  void resolveColumns() {
    if (!run_.rows_) return;
    for (size_t b = 0; b < snapshot_.size(); ++b)
      for (const auto& item : snapshot_[b].items)
        columns_[b].push_back(item.dataField.isEmpty() ? -1 : run_.rows_->columnIndex(item.dataField));
  }

  void collectTotalColumns() {
    for (const auto& band : snapshot_)
      for (const auto& item : band.items)
        if (item.summary == Summary::GrandTotal) totals_[item.dataField.toLower()] = 0;
  }

  void addToTotals() {
    for (auto& [column, total] : totals_)
      total += numericValue(run_.value(column)).value_or(0);
  }

  ReportRun& run_;
  const std::array<ReportHook, kBandCount>& hooks_;
  const std::array<Band, kBandCount> snapshot_;
  PageModel model_;
  double left_ = 0, top_ = 0, printWidth_ = 0, footerTop_ = 0;
  double y_ = 0;
  bool pageHasBody_ = false;
  std::map<QString, double> totals_;
  std::vector<std::pair<size_t, size_t>> pageCountItems_;
  std::array<std::vector<int>, kBandCount> columns_;
  size_t itemsPerPage_ = 0;
};

PageModel Report::run(const ReportRows& rows) const { return runOver(&rows); }

PageModel Report::run() const { return runOver(nullptr); }

PageModel Report::runOver(const ReportRows* rows) const {
  platform::keepFreedMemory();
  ReportRun run(layout_, rows);
  if (start_) start_(run);
  Paginator paginator(run, format_);
  return paginator.layOut();
}

}  // namespace platform::report
