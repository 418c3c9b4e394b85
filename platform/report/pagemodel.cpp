/*
 * Answers lookups on one laid-out page by scanning its items in stored order: the first or every
 * item of a name, and the texts of its text items.
 */
#include "platform/report/pagemodel.h"

namespace platform::report {

const ReportItem* Page::find(const QString& name) const {
  // The pointer points into `items`, so it holds only while that vector is not resized or
  // replaced.
  for (const auto& item : items)
    if (item.name == name) return &item;
  return nullptr;
}

std::vector<const ReportItem*> Page::findAll(const QString& name) const {
  std::vector<const ReportItem*> found;
  for (const auto& item : items)
    if (item.name == name) found.push_back(&item);
  return found;
}

QStringList Page::texts() const {
  QStringList out;
  for (const auto& item : items)
    if (item.isText()) out << item.text;
  return out;
}

}  // namespace platform::report
