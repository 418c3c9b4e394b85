#pragma once
// Keeping an imported inspection certificate in the schedule database: the
// one row of ecar (every column but the "Twod" ones) and of e2car (the
// "Twod" columns), with the values the system derives from it, and the
// certificate's further columns by name in ecar_etc. Header names from the
// file never name anything in a statement: a column is written only when
// the schema has it under exactly that name; every other one is kept by
// name and value.
#include <QDate>
#include <QString>
#include <QVariantMap>

#include <vector>

#include "platform/db.h"
#include "purchase/certcsv.h"

namespace purchase {

// A certificate column that must hold a value was empty: error 94 of the
// "WritP ﾌﾟﾛｼｰｼﾞｬｰ" box, naming the column.
struct CertificateValueMissing {
  QString column;
  int number() const { return 94; }
  QString description() const;
};

struct CertificateExtra {
  QString table;  // "ecar" or "e2car"
  int position;   // 1-based place in the file
  QString name, value;
};

struct CertificateRows {
  QVariantMap ecar;   // column → value; an empty value is Null
  QVariantMap e2car;
  std::vector<CertificateExtra> extras;
};

// The registration number without half- and full-width blanks.
QString CarNoF(const QString& text);

// A date from its era name, year, month and day: "yyyy/mm/dd"; an empty
// text when a part is empty, the era is unknown or no such day exists.
QString Daf(const QString& era, const QString& year, const QString& month, const QString& day);

// The rows for a certificate imported on `today`. Throws
// CertificateValueMissing for an empty value the system relies on.
CertificateRows certificateRows(const CertificateCsv& csv, const QDate& today);

// Replaces the stored certificate with `rows` in one transaction: on any
// failure the previous one stays. Throws platform::DbError.
void storeCertificate(platform::Database& scheduleDb, const CertificateRows& rows);

// The stored certificate (ecar's first row by eda) as column → value; empty
// when there is none. Throws platform::DbError.
QVariantMap storedCertificate(platform::Database& scheduleDb);

}  // namespace purchase
