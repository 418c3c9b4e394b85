/*
 * Turns a certificate CSV's bytes into a header line and a value line. parseCertificateCsv checks
 * the size and the UTF-8, then splitRecords breaks the text into records. The result is refused
 * with the first fault it finds, checked in this order: line count, field counts, control
 * characters, then empty or repeated names.
 */
#include "purchase/certcsv.h"

#include <QSet>
#include <QStringDecoder>

#include <vector>

namespace purchase {
namespace {

using Record = QStringList;

// Splits the text into records of fields; a fault stops it.
CsvFault splitRecords(const QString& text, std::vector<Record>& records) {
  Record record;
  QString field;
  qsizetype i = 0;
  const qsizetype n = text.size();
  auto endRecord = [&] {
    record << field;
    field.clear();
    records.push_back(record);
    record.clear();
  };
  // A line end is CR or LF, and skipLineEnd takes CR LF as one, so the text a, CR, LF, b gives two
  // records, not three.
  auto atLineEnd = [&](qsizetype at) { return at < n && (text[at] == '\r' || text[at] == '\n'); };
  auto skipLineEnd = [&] {
    if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
    ++i;
  };
  bool fieldStart = true;
  while (i < n) {
    const QChar c = text[i];
    // A quote opens a quoted field only at the field's start; inside it, a doubled quote is one
    // quote, and anything else, commas and line breaks included, is taken as is.
    if (fieldStart && c == '"') {
      ++i;
      for (;;) {
        if (i >= n) return CsvFault::UnterminatedQuote;
        if (text[i] == '"') {
          if (i + 1 < n && text[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += text[i++];
      }
      // After the closing quote only a comma, a line end or the end of the text may follow, so
      // "ab"c is refused.
      if (i < n && text[i] != ',' && !atLineEnd(i)) return CsvFault::TextAfterQuote;
      fieldStart = false;
      continue;
    }
    if (c == ',') {
      record << field;
      field.clear();
      fieldStart = true;
      ++i;
    } else if (atLineEnd(i)) {
      endRecord();
      fieldStart = true;
      skipLineEnd();
    } else if (c == '"') {
      return CsvFault::QuoteInField;
    } else {
      field += c;
      fieldStart = false;
      ++i;
    }
  }
  // The last record is kept even without a line end; text that ends in a line end adds nothing
  // here, since field, record and fieldStart are then all reset.
  if (!fieldStart || !record.isEmpty() || !field.isEmpty()) endRecord();
  // Trailing empty lines are no records.
  while (!records.empty() && records.back().size() == 1 && records.back().front().isEmpty())
    records.pop_back();
  return CsvFault::None;
}

CsvResult refused(CsvFault fault) { return CsvResult{std::nullopt, fault}; }

bool hasControlCharacter(const QStringList& fields) {
  for (const QString& field : fields)
    for (const QChar c : field)
      if (c.category() == QChar::Other_Control) return true;
  return false;
}

}  // namespace

std::optional<QString> CertificateCsv::value(const QString& name) const {
  const qsizetype at = names.indexOf(name);
  if (at < 0) return std::nullopt;
  return values.value(at);
}

CsvResult parseCertificateCsv(const QByteArray& bytes) {
  if (bytes.size() > kCertificateMaxBytes) return refused(CsvFault::TooLarge);
  QByteArrayView body(bytes);
  // The UTF-8 byte-order mark is dropped before decoding, so it never becomes part of the first
  // column's name.
  if (body.startsWith("\xEF\xBB\xBF")) body = body.sliced(3);
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  const QString text = decoder.decode(body);
  // Stateless decoding reports bad bytes through hasError; a NUL character is refused here as
  // well.
  if (decoder.hasError() || text.contains(QChar(0))) return refused(CsvFault::NotUtf8);

  std::vector<Record> records;
  if (const CsvFault fault = splitRecords(text, records); fault != CsvFault::None) return refused(fault);
  if (records.size() < 2) return refused(CsvFault::NoValueLine);
  if (records.size() > 2) return refused(CsvFault::ExtraLine);
  CertificateCsv csv{records[0], records[1]};
  if (csv.names.size() != csv.values.size()) return refused(CsvFault::CountMismatch);
  if (hasControlCharacter(csv.names) || hasControlCharacter(csv.values)) return refused(CsvFault::ControlCharacter);
  QSet<QString> seen;
  for (const QString& name : csv.names) {
    if (name.isEmpty()) return refused(CsvFault::EmptyName);
    if (seen.contains(name)) return refused(CsvFault::RepeatedName);
    seen.insert(name);
  }
  return CsvResult{std::move(csv), CsvFault::None};
}

}  // namespace purchase
