#pragma once
// The work record of a slip screen as a log of what the screen wrote: the
// sections in their order, the columns written by their handlers, and how
// many writes of single columns there were.
#include <algorithm>
#include <map>
#include <vector>

#include "slips/slipwork.h"

namespace slips::testing {

class RecordingWork : public SlipWork {
 public:
  void write(Section s) override { sections.push_back(s); }
  void setColumn(const QString& c, const QVariant& v) override {
    columns[c] = v;
    ++columnWrites;
  }
  void setColumns(const std::vector<std::pair<QString, QVariant>>& values) override {
    for (const auto& [c, v] : values) columns[c] = v;
    ++columnWrites;
  }
  QVariant column(const QString& c) const override {
    const auto it = columns.find(c);
    return it == columns.end() ? QVariant() : it->second;
  }
  bool wrote(Section s) const { return std::find(sections.begin(), sections.end(), s) != sections.end(); }
  std::vector<Section> sections;
  std::map<QString, QVariant> columns;
  int columnWrites = 0;
};

}  // namespace slips::testing
