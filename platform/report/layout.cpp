/*
 * Adds items to a band in order and finds them by name.
 */
#include "platform/report/layout.h"

namespace platform::report {

ReportItem& Band::add(ReportItem item) {
  items.push_back(std::move(item));
  // Returns the first item of that name. The reference from add is invalidated by the next add,
  // since the vector may reallocate.
  return items.back();
}

ReportItem* Band::find(const QString& name) {
  for (auto& item : items)
    if (item.name == name) return &item;
  return nullptr;
}

const ReportItem* Band::find(const QString& name) const {
  return const_cast<Band*>(this)->find(name);
}

}  // namespace platform::report
