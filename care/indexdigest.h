#pragma once
// What an index holds, compared with its table without one search per row:
// the entries read from the index and the rows read from the table each
// give an order-independent digest of (key values, row number); equal
// digests and counts mean the index holds exactly the table's rows. The
// index's own order is checked entry by entry as it is read, as the engine
// orders its keys (type classes, collation, descending columns, then row
// number), which also shows a key held twice in a UNIQUE index.
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "platform/db.h"

namespace care {

enum class Collation { Binary, NoCase, RTrim };
// The collations the check knows; nothing for any other.
std::optional<Collation> collationNamed(const QString& name);

// One value as the engine stores it.
struct StoredValue {
  enum Kind { Null, Integer, Real, Text, Blob } kind = Null;
  qint64 integer = 0;
  double real = 0;
  std::string bytes;  // text (UTF-8) or blob

  void read(const platform::RowView& row, int column);
};

struct KeyColumn {
  Collation collation = Collation::Binary;
  bool descending = false;
};

// <0, 0, >0 as the engine orders the two keys (row numbers aside).
int compareKeys(const std::vector<StoredValue>& a, const std::vector<StoredValue>& b,
                const std::vector<KeyColumn>& columns);

// The digest of a set of entries: 128 bits that do not depend on the order
// the entries were added in, and their count. Two different sets have equal
// digests with a chance of about 2^-64 or less per pair of lanes.
class EntryDigest {
 public:
  void add(const std::vector<StoredValue>& key, qint64 rowid);
  void merge(const EntryDigest& other);
  bool operator==(const EntryDigest& other) const = default;

 private:
  quint64 a_ = 0, b_ = 0;
  qint64 count_ = 0;
};

}  // namespace care
