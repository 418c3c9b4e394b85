#include "care/indexdigest.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace care {
namespace {

// The finaliser of a well-mixed 64-bit hash: every input bit reaches every
// output bit.
quint64 mix(quint64 k) {
  k ^= k >> 33;
  k *= 0xff51afd7ed558ccdULL;
  k ^= k >> 33;
  k *= 0xc4ceb9fe1a85ec53ULL;
  k ^= k >> 33;
  return k;
}

// One entry written as bytes that no other entry writes: a kind byte per
// value, then its eight bytes or its length and bytes.
void encode(std::string& out, const StoredValue& v) {
  StoredValue::Kind kind = v.kind;
  qint64 whole = v.integer;
  // A whole floating-point number may be stored as an integer on one side.
  if (kind == StoredValue::Real && std::trunc(v.real) == v.real && v.real >= -9.2233720368547758e18 &&
      v.real < 9.2233720368547758e18) {
    kind = StoredValue::Integer;
    whole = qint64(v.real);
  }
  out += char(kind);
  if (kind == StoredValue::Integer) out.append(reinterpret_cast<const char*>(&whole), 8);
  else if (kind == StoredValue::Real) out.append(reinterpret_cast<const char*>(&v.real), 8);
  if (kind == StoredValue::Text || kind == StoredValue::Blob) {
    const quint64 length = v.bytes.size();
    out.append(reinterpret_cast<const char*>(&length), 8);
    out += v.bytes;
  }
}

int compareBytes(std::string_view a, std::string_view b, Collation collation) {
  if (collation == Collation::RTrim) {
    while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
    while (!b.empty() && b.back() == ' ') b.remove_suffix(1);
  }
  const size_t n = std::min(a.size(), b.size());
  if (collation == Collation::NoCase) {
    // The engine folds the 26 ASCII letters only.
    const auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    for (size_t i = 0; i < n; ++i) {
      const int d = fold(uchar(a[i])) - fold(uchar(b[i]));
      if (d != 0) return d;
    }
  } else if (const int d = std::memcmp(a.data(), b.data(), n); d != 0) {
    return d;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int compareValues(const StoredValue& a, const StoredValue& b, Collation collation) {
  // Type classes in the engine's order: NULL, numbers, text, blobs.
  const auto typeClass = [](StoredValue::Kind k) {
    return k == StoredValue::Null ? 0 : k == StoredValue::Text ? 2 : k == StoredValue::Blob ? 3 : 1;
  };
  const int ca = typeClass(a.kind), cb = typeClass(b.kind);
  if (ca != cb) return ca < cb ? -1 : 1;
  switch (ca) {
    case 0: return 0;
    case 1: {
      if (a.kind == StoredValue::Integer && b.kind == StoredValue::Integer)
        return a.integer < b.integer ? -1 : a.integer > b.integer ? 1 : 0;
      // long double holds every 64-bit integer exactly.
      const long double x = a.kind == StoredValue::Integer ? (long double)a.integer : a.real;
      const long double y = b.kind == StoredValue::Integer ? (long double)b.integer : b.real;
      return x < y ? -1 : x > y ? 1 : 0;
    }
    case 2: return compareBytes(a.bytes, b.bytes, collation);
    default: return compareBytes(a.bytes, b.bytes, Collation::Binary);
  }
}

}  // namespace

std::optional<Collation> collationNamed(const QString& name) {
  if (name.compare("BINARY", Qt::CaseInsensitive) == 0) return Collation::Binary;
  if (name.compare("NOCASE", Qt::CaseInsensitive) == 0) return Collation::NoCase;
  if (name.compare("RTRIM", Qt::CaseInsensitive) == 0) return Collation::RTrim;
  return std::nullopt;
}

void StoredValue::read(const platform::RowView& row, int column) {
  if (row.isNull(column)) {
    kind = Null;
  } else if (row.isInteger(column)) {
    kind = Integer;
    integer = row.integer(column);
  } else if (row.isReal(column)) {
    kind = Real;
    real = row.real(column);
  } else if (row.isText(column)) {
    kind = Text;
    const QByteArrayView text = row.utf8(column);
    bytes.assign(text.data(), size_t(text.size()));
  } else {
    kind = Blob;
    const QByteArrayView blob = row.blob(column);
    bytes.assign(blob.data(), size_t(blob.size()));
  }
}

int compareKeys(const std::vector<StoredValue>& a, const std::vector<StoredValue>& b,
                const std::vector<KeyColumn>& columns) {
  for (size_t i = 0; i < columns.size(); ++i) {
    const int d = compareValues(a[i], b[i], columns[i].collation);
    if (d != 0) return columns[i].descending ? -d : d;
  }
  return 0;
}

void EntryDigest::add(const std::vector<StoredValue>& key, qint64 rowid) {
  thread_local std::string bytes;
  bytes.clear();
  for (const StoredValue& v : key) encode(bytes, v);
  bytes.append(reinterpret_cast<const char*>(&rowid), 8);
  bytes.append((8 - bytes.size() % 8) % 8, '\0');
  // Two lanes of different seeds and steps over the entry's words; each
  // entry's pair is added in, so the order of adding does not matter.
  quint64 a = 0x9e3779b97f4a7c15ULL ^ bytes.size(), b = 0x632be59bd9b4e019ULL + bytes.size();
  for (size_t i = 0; i < bytes.size(); i += 8) {
    quint64 w;
    std::memcpy(&w, bytes.data() + i, 8);
    a = mix(a ^ w);
    b = mix(b + (w ^ 0x5851f42d4c957f2dULL)) ^ (b >> 29);
  }
  a_ += mix(a);
  b_ += mix(b ^ 0x14057b7ef767814fULL);
  ++count_;
}

void EntryDigest::merge(const EntryDigest& other) {
  a_ += other.a_;
  b_ += other.b_;
  count_ += other.count_;
}

}  // namespace care
