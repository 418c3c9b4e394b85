#pragma once
// The CSV file of an electronic vehicle-inspection certificate, as the
// exports really come: UTF-8, a byte-order mark or none, CR LF, LF or CR line
// ends, the last one optional; fields quoted (doubled quotes and commas
// inside) or not (an empty one is an empty value); trailing empty lines
// ignored. Line 1 names the columns, line 2 holds the one certificate. A
// control character in a field (a line break inside quotes, ESC, BEL, a tab)
// is no text of a certificate: the file is refused.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace purchase {

struct CertificateCsv {
  QStringList names;   // the header, in file order
  QStringList values;  // the value line, one per name

  // The value of a column by its exact name; nothing when there is none.
  std::optional<QString> value(const QString& name) const;
};

// Files larger than this are no certificate.
inline constexpr qint64 kCertificateMaxBytes = 1 << 20;

// Why a file is refused (for logs and tests; the user sees one message).
enum class CsvFault {
  None,
  TooLarge,
  NotUtf8,
  UnterminatedQuote,
  TextAfterQuote,
  QuoteInField,
  NoValueLine,
  ExtraLine,
  CountMismatch,
  EmptyName,
  RepeatedName,
  ControlCharacter,
};

struct CsvResult {
  std::optional<CertificateCsv> csv;
  CsvFault fault = CsvFault::None;
};

// Reads the file's bytes; a malformed file gives its fault and no csv.
CsvResult parseCertificateCsv(const QByteArray& bytes);

}  // namespace purchase
