/*
 * Tests parseCertificateCsv on byte arrays. An accepted file gives one header line of names and
 * exactly one line of values. A refused file gives no csv and a CsvFault naming why. Most cases
 * sit in tables run in a loop under SCOPED_TRACE, so a failing check names its case.
 */
#include "purchase/certcsv.h"

#include <gtest/gtest.h>

using namespace purchase;

namespace {

// This copies a literal's bytes up to its first NUL. The NUL case below builds its array with an
// explicit length instead of using this.
QByteArray u8(const char* text) { return QByteArray(text); }

}  // namespace

// These are five spellings of the same one-line certificate: LF, CR LF with a byte order mark, no
// final line end, bare CR with trailing empty lines, and unquoted fields. All must read as the
// same three names and values.
TEST(CertificateCsv, LineEndsByteOrderMarkAndTheLastLineEndDoNotChangeWhatIsRead) {
  struct Case {
    const char* what;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"LF", u8("\"EntryNoCarNo\",\"CarName\",\"RegistCarLightCar\"\n\"品川 500 あ 1234\",\"トヨタ\",\"02\"\n")},
      {"CR LF with BOM",
       u8("\xEF\xBB\xBF\"EntryNoCarNo\",\"CarName\",\"RegistCarLightCar\"\r\n\"品川 500 あ 1234\",\"トヨタ\",\"02\"\r\n")},
      {"no final line end", u8("\"EntryNoCarNo\",\"CarName\",\"RegistCarLightCar\"\r\n\"品川 500 あ 1234\",\"トヨタ\",\"02\"")},
      {"CR only, trailing empty lines",
       u8("\"EntryNoCarNo\",\"CarName\",\"RegistCarLightCar\"\r\"品川 500 あ 1234\",\"トヨタ\",\"02\"\r\r\n\n")},
      {"unquoted", u8("EntryNoCarNo,CarName,RegistCarLightCar\n品川 500 あ 1234,トヨタ,02\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CsvResult r = parseCertificateCsv(c.bytes);
    // Printing r.fault on failure shows which fault a case that should pass was refused with.
    ASSERT_TRUE(r.csv) << int(r.fault);
    EXPECT_EQ(r.csv->names, QStringList({"EntryNoCarNo", "CarName", "RegistCarLightCar"}));
    EXPECT_EQ(r.csv->values, QStringList({"品川 500 あ 1234", "トヨタ", "02"}));
    EXPECT_EQ(r.csv->value("RegistCarLightCar"), QString("02"));
  }
}

// A quoted field keeps its comma, a doubled quote reads as one quote, and both an unquoted empty
// field and "" read as empty values.
TEST(CertificateCsv, QuotedFieldsKeepCommasAndQuotesAndEmptyFieldsAreEmptyValues) {
  const CsvResult r = parseCertificateCsv(
      u8("\"A\",\"B\",\"C\",\"D\"\r\n\"東京都港区1,2\",,\"say \"\"hi\"\"\",\"\"\r\n"));
  ASSERT_TRUE(r.csv);
  EXPECT_EQ(r.csv->values, QStringList({"東京都港区1,2", "", "say \"hi\"", ""}));
  // A name the header lacks gives a false value() result, not an empty string.
  EXPECT_FALSE(r.csv->value("Z"));
}

// This builds 130 quoted columns in a loop; all 130 names must be kept, and the last must still be
// found by name.
TEST(CertificateCsv, ManyColumnsAreAllKept) {
  QByteArray header, values;
  for (int i = 1; i <= 130; ++i) {
    header += (i > 1 ? "," : "") + QByteArray("\"Col") + QByteArray::number(i) + '"';
    values += (i > 1 ? "," : "") + QByteArray("\"v") + QByteArray::number(i) + '"';
  }
  const CsvResult r = parseCertificateCsv(header + "\n" + values + "\n");
  ASSERT_TRUE(r.csv);
  ASSERT_EQ(r.csv->names.size(), 130);
  EXPECT_EQ(r.csv->value("Col130"), QString("v130"));
}

TEST(CertificateCsv, MalformedFilesAreRefusedWithTheirFault) {
  struct Case {
    const char* what;
    QByteArray bytes;
    CsvFault fault;
  };
  // The NUL case passes length 10 so the NUL stays inside the array. Empty and header-only files
  // both count as having no value line, while a blank line between the lines counts as an extra
  // line. A file one byte over kCertificateMaxBytes is refused as too large.
  const Case cases[] = {
      {"Shift-JIS bytes", QByteArray("\"A\"\n\"\x93\x8c\x8b\x9e\"\n"), CsvFault::NotUtf8},
      {"NUL byte", QByteArray("\"A\"\n\"x\0y\"\n", 10), CsvFault::NotUtf8},
      {"unterminated quote", u8("\"A\",\"B\"\n\"1\",\"2\n"), CsvFault::UnterminatedQuote},
      {"text after a closing quote", u8("\"A\",\"B\"\n\"1\"x,\"2\"\n"), CsvFault::TextAfterQuote},
      {"quote inside an unquoted field", u8("A,B\n1\"2,3\n"), CsvFault::QuoteInField},
      {"header only", u8("\"A\",\"B\"\n"), CsvFault::NoValueLine},
      {"empty file", u8(""), CsvFault::NoValueLine},
      {"second value line", u8("\"A\"\n\"1\"\n\"2\"\n"), CsvFault::ExtraLine},
      {"empty line between", u8("\"A\"\n\n\"1\"\n"), CsvFault::ExtraLine},
      {"fewer values", u8("\"A\",\"B\"\n\"1\"\n"), CsvFault::CountMismatch},
      {"more values", u8("\"A\"\n\"1\",\"2\"\n"), CsvFault::CountMismatch},
      {"repeated name", u8("\"A\",\"A\"\n\"1\",\"2\"\n"), CsvFault::RepeatedName},
      {"empty name", u8("\"A\",\"\"\n\"1\",\"2\"\n"), CsvFault::EmptyName},
      {"huge", QByteArray(kCertificateMaxBytes + 1, 'A'), CsvFault::TooLarge},
      // Control characters are no text of a certificate.
      {"LF inside a quoted value", u8("\"EntryNoCarNo\"\n\"品川\n330ね1234\"\n"), CsvFault::ControlCharacter},
      {"CR LF inside a quoted value", u8("\"CarName\"\r\n\"トヨタ\r\nカローラ\"\r\n"), CsvFault::ControlCharacter},
      {"ESC", u8("\"A\"\n\"x\x1by\"\n"), CsvFault::ControlCharacter},
      {"BEL unquoted", u8("A\nx\ay\n"), CsvFault::ControlCharacter},
      {"VT", u8("\"A\"\n\"x\vy\"\n"), CsvFault::ControlCharacter},
      {"tab in a name", u8("\"A\tB\"\n\"1\"\n"), CsvFault::ControlCharacter},
      {"DEL", u8("\"A\"\n\"x\x7fy\"\n"), CsvFault::ControlCharacter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CsvResult r = parseCertificateCsv(c.bytes);
    // A refused file yields no csv at all, not a partial one.
    EXPECT_FALSE(r.csv);
    EXPECT_EQ(r.fault, c.fault);
  }
}
