#pragma once
// A report: a layout plus the two kinds of hooks the sheets use, one at the
// start of every run and one for each band as it is formatted (the detail
// band once per row). Running it lays the bands out into a page model.
//
// Every run starts from the layout as designed: what the start hook changes
// holds for the whole run, and each band formats from that state afresh, so
// nothing one row changed leaks into the next.
#include <QHash>
#include <QVariant>

#include <functional>
#include <optional>

#include "platform/report/layout.h"
#include "platform/report/pagemodel.h"
#include "platform/report/rows.h"

namespace platform::report {

class ReportRun;
using ReportHook = std::function<void(ReportRun&)>;

class Report {
 public:
  explicit Report(ReportLayout layout) : layout_(std::move(layout)) {}

  const ReportLayout& layout() const { return layout_; }
  void onReportStart(ReportHook hook) { start_ = std::move(hook); }
  void onFormat(BandKind band, ReportHook hook) { format_[static_cast<int>(band)] = std::move(hook); }

  // Runs over the rows: the detail band once per row.
  PageModel run(const ReportRows& rows) const;
  // Runs without data: the detail band is formatted and printed once.
  PageModel run() const;

 private:
  PageModel runOver(const ReportRows* rows) const;

  ReportLayout layout_;
  ReportHook start_;
  std::array<ReportHook, kBandCount> format_;
};

// What the hooks see and change while a report runs.
class ReportRun {
 public:
  // The item of that name in any band; throws std::out_of_range when the
  // layout has none (a name the code got wrong).
  ReportItem& item(const QString& name);
  Band& band(BandKind kind) { return layout_.band(kind); }
  PageSetup& pageSetup() { return layout_.pageSetup; }

  // The current detail row: its number (0 for the first) and its values.
  int rowIndex() const { return row_; }
  QVariant value(const QString& column) const;
  // The page being filled (1 for the first).
  int pageNumber() const { return page_; }

 private:
  friend class Report;
  friend class Paginator;
  explicit ReportRun(ReportLayout layout, const ReportRows* rows)
      : layout_(std::move(layout)), rows_(rows) {}

  ReportLayout layout_;
  const ReportRows* rows_;
  int row_ = -1;
  int page_ = 0;
  // Where item() last found each name: band and place.
  QHash<QString, std::pair<int, size_t>> places_;
};

}  // namespace platform::report
