#include "services/pricetable.h"

#include <QVariant>

#include <exception>
#include <stdexcept>
#include <vector>

#include "common/values.h"
#include "platform/tablereader.h"

namespace services {
namespace {

common::Number numberOf(const QVariant& value, const QString& column) {
  if (value.isNull()) throw std::runtime_error(("Null in " + column).toStdString());
  // A stored number no amount can be (beyond the exact range, infinite, not
  // a number) fails as a Null does: counted as 0 it would leave a charge out
  // of the total shown and mailed.
  if (value.typeId() == QMetaType::Double && !common::Number::fromDouble(value.toDouble()))
    throw std::runtime_error(("no amount in " + column).toStdString());
  return common::N_chk(value);
}

// Where the price columns stand in a row of table `price`.
struct PriceColumns {
  int ken, qty, branch1, branch3;
  int delivery[3];
  int fee[3];
};

// The file's table `price` and its columns; throws when either is missing.
PriceColumns priceColumns(const platform::TableReader& reader, QString& table) {
  table = reader.findTable(QStringLiteral("price"));
  if (table.isEmpty()) throw std::runtime_error("no table price");
  const std::vector<platform::TableColumn> columns = reader.columns(table);
  const auto indexOf = [&](const char* name) {
    for (size_t i = 0; i < columns.size(); ++i)
      if (columns[i].name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return int(i);
    throw std::runtime_error(std::string("no column ") + name);
  };
  return {indexOf("ken"),
          indexOf("qty"),
          indexOf("Branch1"),
          indexOf("Branch3"),
          {indexOf("delivery1"), indexOf("delivery2"), indexOf("delivery3")},
          {indexOf("Return1"), indexOf("Return2"), indexOf("Return3")}};
}

}  // namespace

std::optional<PriceRow> findPriceRow(const QString& tableFile, const QString& prefecture) {
  const auto reader = platform::TableReader::open(tableFile);
  QString table;
  const PriceColumns c = priceColumns(*reader, table);

  std::optional<QVariantList> found;
  reader->readRows(table, [&](const QVariantList& row) {
    if (!found && row.value(c.ken).toString() == prefecture) found = row;
  });
  if (!found) return std::nullopt;
  const QVariantList& row = *found;
  PriceRow p;
  p.qty = numberOf(row.value(c.qty), "qty");
  p.branch1 = numberOf(row.value(c.branch1), "Branch1");
  p.branch3 = numberOf(row.value(c.branch3), "Branch3");
  for (int band = 0; band < 3; ++band) {
    p.delivery[band] = numberOf(row.value(c.delivery[band]), "delivery");
    p.cashOnDelivery[band] = numberOf(row.value(c.fee[band]), "Return");
  }
  return p;
}

bool isPriceTable(const QString& tableFile) {
  try {
    const auto reader = platform::TableReader::open(tableFile);
    QString table;
    priceColumns(*reader, table);
    reader->readRows(table, [](const QVariantList&) {});
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace services
