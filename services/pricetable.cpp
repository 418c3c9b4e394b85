#include "services/pricetable.h"

#include <QVariant>

#include <stdexcept>
#include <vector>

#include "common/values.h"
#include "platform/tablereader.h"

namespace services {
namespace {

common::Number numberOf(const QVariant& value, const QString& column) {
  if (value.isNull()) throw std::runtime_error(("Null in " + column).toStdString());
  return common::N_chk(value);
}

}  // namespace

std::optional<PriceRow> findPriceRow(const QString& tableFile, const QString& prefecture) {
  const auto reader = platform::TableReader::open(tableFile);
  const QString table = reader->findTable(QStringLiteral("price"));
  if (table.isEmpty()) throw std::runtime_error("no table price");
  const std::vector<platform::TableColumn> columns = reader->columns(table);
  const auto indexOf = [&](const char* name) {
    for (size_t i = 0; i < columns.size(); ++i)
      if (columns[i].name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return int(i);
    throw std::runtime_error(std::string("no column ") + name);
  };
  const int ken = indexOf("ken");
  const int qty = indexOf("qty"), branch1 = indexOf("Branch1"), branch3 = indexOf("Branch3");
  const int delivery[3] = {indexOf("delivery1"), indexOf("delivery2"), indexOf("delivery3")};
  const int fee[3] = {indexOf("Return1"), indexOf("Return2"), indexOf("Return3")};

  std::optional<QVariantList> found;
  reader->readRows(table, [&](const QVariantList& row) {
    if (!found && row.value(ken).toString() == prefecture) found = row;
  });
  if (!found) return std::nullopt;
  const QVariantList& row = *found;
  PriceRow p;
  p.qty = numberOf(row.value(qty), "qty");
  p.branch1 = numberOf(row.value(branch1), "Branch1");
  p.branch3 = numberOf(row.value(branch3), "Branch3");
  for (int band = 0; band < 3; ++band) {
    p.delivery[band] = numberOf(row.value(delivery[band]), "delivery");
    p.cashOnDelivery[band] = numberOf(row.value(fee[band]), "Return");
  }
  return p;
}

}  // namespace services
