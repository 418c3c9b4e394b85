/*
 * Imports a certificate CSV into the purchase screen. QR_Click refuses while Text32 or Text31
 * holds text, asks the chooser for a file and calls importFile. importFile reads at most one byte
 * past the limit, parses the file, stores the rows and reads the stored row back. QR_DisP then
 * fills the fields from that row through Filler. Each failure ends the busy sign, shows its
 * message and returns before the screen is touched.
 */
#include "purchase/certimport.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

#include "common/dbconn.h"
#include "common/format.h"
#include "common/procerror.h"
#include "common/values.h"
#include "platform/clock.h"
#include "platform/dberror.h"
#include "platform/folders.h"
#include "platform/forms_datebox.h"
#include "platform/msgbox.h"
#include "purchase/certcsv.h"
#include "purchase/certstore.h"
#include "purchase/regdata.h"

namespace purchase {
namespace mb = platform::mb;
namespace {

const QString kProcedure = QStringLiteral("QR_DisP");

// A strictly read value that was empty, inside QR_DisP.
struct EmptyValue {
  QString column;
};

// A part that parses as a number is formatted with common::fmt::TwoDigits; anything else, an empty
// part included, is returned as it stood.
QString twoDigits(const QString& part) {
  const std::optional<common::Number> n = common::parseNumber(part);
  return n ? common::formatNumber(*n, common::fmt::TwoDigits) : part;
}

// Steps of filling the screen, each under the label its error box shows.
class Filler {
 public:
  Filler(const QVariantMap& row, FieldTexts& fields) : row_(row), fields_(fields) {}

  // The label goes into the shared StepName, which QR_DisP's catch blocks read back for the error
  // box.
  void step(const QString& label) { common::dbModule().StepName = label; }
  QString text(const char* column) const { return row_.value(QString::fromLatin1(column)).toString(); }
  QString strict(const char* column) const {
    const QString value = text(column);
    // Throws EmptyValue, which QR_DisP catches, so a missing required value stops the filling at
    // that step.
    if (value.isEmpty()) throw EmptyValue{QString::fromLatin1(column)};
    return value;
  }
  // A value longer than its box takes is cut to the box's limit, as typing
  // would stop there; the import then says so once.
  void set(const char* control, const QString& value) {
    // taken_ is shared by every set call of this Filler, so the cuts of all the fields come
    // together in one report.
    takeField(fields_, QString::fromLatin1(control), value, taken_);
  }
  // A date the date box cannot show (before 1900/01/02) leaves the box
  // empty, and the clerk is told, so the record never saves a date the
  // screen did not show.
  void date(const char* control, const QString& caption, const QString& value) {
    if (!value.isEmpty() && !platform::forms::DateBox::canShow(platform::slashDate(value))) {
      set(control, QString());
      taken_.tell(caption + ' ' + value + QStringLiteral(" は日付の欄に表示できないため、空欄にしました。"));
      return;
    }
    set(control, value);
  }
  void reportCuts() { taken_.report(); }
  // "2[5]" → 2 and 5; a value without "[" fills the first box only.
  void split(const char* first, const char* second, const QString& value) {
    // For "2[5]", q is 1: the first box gets "2" and the second gets mid(2, 4-1-2 = 1), that is
    // "5", which drops the closing character. For "2[" the max with 0 gives an empty second box.
    const qsizetype q = value.indexOf('[');
    if (q < 0) {
      set(first, value);
      return;
    }
    set(first, value.left(q));
    set(second, value.mid(q + 1, std::max<qsizetype>(0, value.size() - q - 2)));
  }

 private:
  const QVariantMap& row_;
  FieldTexts& fields_;
  common::TakenTexts taken_;
};

}  // namespace

QString firstYearText(const QString& era, const QString& year, const QString& month) {
  QString letter;
  if (era == QStringLiteral("令和")) letter = "R";
  else if (era == QStringLiteral("平成")) letter = "H";
  else if (era == QStringLiteral("昭和")) letter = "S";
  return letter + twoDigits(year) + '/' + twoDigits(month);
}

CertificateImport::CertificateImport(CertificateHost host, common::FileChooser chooser)
    : host_(std::move(host)), chooser_(std::move(chooser)) {}

common::OpenFileRequest CertificateImport::dialogRequest() const {
  common::OpenFileRequest request;
  request.filters = {{QStringLiteral("CSV(*.csv)"), QStringLiteral("*.csv")}};
  request.folder = platform::desktopFolder();
  request.pattern = QStringLiteral("*.csv");
  return request;
}

void CertificateImport::QR_Click() {
  // Text32 is checked before Text31, so when both hold text the focus goes to Text32.
  for (const char* box : {"Text32", "Text31"}) {
    if (host_.fields->text(QString::fromLatin1(box)).isEmpty()) continue;
    platform::msgBox(kCertificateBusy, mb::OkOnly | mb::Critical, QStringLiteral("ＱＲ確認"));
    if (host_.focus) host_.focus(QString::fromLatin1(box));
    return;
  }
  const std::optional<QString> chosen = chooser_ ? chooser_(dialogRequest()) : std::nullopt;
  if (!chosen || chosen->isEmpty()) return;
  importFile(*chosen);
}

bool CertificateImport::importFile(const QString& path) {
  // The hourglass while the file is read and stored; every box shows
  // with the ordinary pointer.
  struct Busy {
    const std::function<void(bool)>& sign;
    bool on = false;
    explicit Busy(const std::function<void(bool)>& s) : sign(s) {
      if (sign) sign(on = true);
    }
    void end() {
      if (on && sign) sign(on = false);
    }
    ~Busy() { end(); }
  } busy(host_.busy);
  // Read: a certificate is a few kilobytes; a huge file is no certificate.
  QByteArray bytes;
  {
    QFile file(path);
    // A path that is no regular file, whether missing or a folder, is reported before open is
    // tried.
    if (!QFileInfo(path).isFile()) {
      busy.end();
      common::showProcedureError(QStringLiteral("File1_Click"), 53, QStringLiteral("ファイルが見つかりません。"),
                                 mb::Exclamation);
      return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
      busy.end();
      common::showProcedureError(QStringLiteral("File1_Click"), 75, QStringLiteral("パス名が無効です。"),
                                 mb::Exclamation);
      return false;
    }
    // Reading one byte past the limit lets parseCertificateCsv see an oversize file as TooLarge
    // without reading all of it.
    bytes = file.read(kCertificateMaxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
      busy.end();
      common::showProcedureError(QStringLiteral("File1_Click"), 57, QStringLiteral("デバイス I/O エラーです。"),
                                 mb::Exclamation);
      return false;
    }
  }
  const CsvResult parsed = parseCertificateCsv(bytes);
  if (!parsed.csv) {
    busy.end();
    platform::msgBox(kCertificateMalformed);
    return false;
  }
  // A well-formed file without an EntryNoCarNo column is refused before anything is stored.
  if (!parsed.csv->names.contains(QStringLiteral("EntryNoCarNo"))) {
    busy.end();
    platform::msgBox(kCertificateNoKey, mb::OkOnly | mb::Critical, QStringLiteral("データ確認"));
    return false;
  }
  // WritP
  QVariantMap stored;
  try {
    // The rows are built, stored and read back inside one try, so the screen is filled from the
    // stored row and not from the file; a failure in any of the three fills no field.
    const CertificateRows rows = certificateRows(*parsed.csv, platform::today());
    storeCertificate(common::YotDb(), rows);
    stored = storedCertificate(common::YotDb());
  } catch (const CertificateValueMissing& e) {
    busy.end();
    common::showProcedureError(QStringLiteral("WritP"), e.number(), e.description(), mb::Exclamation);
    return false;
  } catch (const std::exception& e) {
    busy.end();
    // An error number that saveErrorMessage knows gets its own message; any other shows the
    // procedure error box.
    const QString message = common::saveErrorMessage(common::errorNumber(e));
    if (message.isEmpty())
      common::showProcedureError(QStringLiteral("WritP"), e, mb::Exclamation);
    else
      platform::msgBox(message);
    return false;
  }
  busy.end();
  QR_DisP(stored);
  return true;
}

void CertificateImport::QR_DisP(const QVariantMap& ecar) {
  FieldTexts& fields = *host_.fields;
  Filler f(ecar, fields);
  auto label = [](const char* text) { return QString::fromUtf8(text); };
  try {
    // RegistCarLightCar equal to "02" selects the light-car columns for the registration date, the
    // first year, the addresses, the axle weights and Text28.
    const bool light = f.strict("RegistCarLightCar") == QLatin1String("02");
    f.step(label("ＦＮＣ　電子車検証　１段目"));
    f.set("Text32", f.strict("ena"));
    f.set("Text33", f.strict("ModelSpecifyNo"));
    f.set("Text34", f.strict("ClassifyAroundNo"));
    f.step(label("ＦＮＣ　電子車検証　２段目　メーカー"));
    f.set("Text35", f.strict("CarName"));
    f.step(label("ＦＮＣ　電子車検証　２段目　コード表示"));
    const QString maker = fields.text(QStringLiteral("Text35"));
    // The car-name list loads only when linkOpen is set and returns true, Text35 holds a maker,
    // and loadCarNames is set; the maker is read back from the box, so a value that was cut is the
    // one looked up.
    if (host_.linkOpen && host_.linkOpen() && !maker.isEmpty() && host_.loadCarNames) host_.loadCarNames(maker);
    f.step(label("ＦＮＣ　電子車検証　２段目　初年度"));
    // Light cars take the registration date from ApplicationDateA, the others from ReggrantdateA.
    f.date("DTPicker2", QStringLiteral("登録年月日"), f.text(light ? "ApplicationDateA" : "ReggrantdateA"));
    if (light)
      f.set("Text5", firstYearText(f.text("FirstexamdateE"), f.text("FirstexamdateY"), f.text("FirstexamdateM")));
    else
      f.set("Text5",
            firstYearText(f.text("FirstregistdateE"), f.text("FirstregistdateY"), f.text("FirstregistdateM")));
    // For light cars no new step is named, so an empty value among the kind combos reports the
    // first-year label.
    if (!light) f.step(label("ＦＮＣ　電子車検証　種別"));
    f.set("Combo3", f.strict("CarKind"));
    f.set("Combo4", f.strict("Use"));
    f.set("Combo5", f.strict("PrivateBusiness"));
    f.set("Combo6", f.strict("CarShape"));
    f.step(label("ＦＮＣ　電子車検証　３段目　型式"));
    f.set("Text6", f.strict("Model"));
    f.split("Text7", "Text8", f.text("Cap"));
    f.step(label("ＦＮＣ　電子車検証　３段目　最大積載量"));
    f.split("Text9", "Text10", f.text("Maxloadage"));
    f.step(label("ＦＮＣ　電子車検証　３段目　車両重郎"));
    f.set("Text11", f.text("CarWgt"));
    f.step(label("ＦＮＣ　電子車検証　３段目　茶寮総重量"));
    f.split("Text12", "Text13", f.text("CarTotalWgt"));
    f.step(label("ＦＮＣ　電子車検証　４段目　車台番号"));
    f.set("Text14", f.text("CarNo"));
    f.set("Text15", f.text("EngineModel"));
    f.set("Text16", f.text("Length"));
    f.set("Text17", f.text("Width"));
    f.set("Text18", f.text("Height"));
    f.set("Text19", f.text("Displacement"));
    f.set("Combo9", f.text("FuelClass"));
    f.step(label("ＦＮＣ　電子車検証　５段目"));
    f.set("Text24", f.text("OwnernameLowLevelChar"));
    f.set("Text26", f.text("UsernameLowLevelChar"));
    if (light) {
      f.set("Text25", f.text("OwnerAddress"));
      f.set("Text27", f.text("UserAddress"));
      f.set("Text20", f.text("FAxWgt"));
      f.set("Text23", f.text("RAxWgt"));
      f.set("Text28", f.text("Useheadqrter"));
    } else {
      // For the other cars, each address is joined from its text column and its number column.
      f.set("Text25", f.text("OwnerAddressChar") + f.text("OwnerAddressNumValue"));
      f.set("Text27", f.text("UserAddressChar") + f.text("UserAddressNumValue"));
      f.set("Text20", f.text("FfAxWgt"));
      f.set("Text21", f.text("FrAxWgt"));
      f.set("Text22", f.text("RfAxWgt"));
      f.set("Text23", f.text("RrAxWgt"));
      f.set("Text28", f.text("UseheadqrterChar"));
    }
    f.step(label("ＦＮＣ　電子車検証　有効期限"));
    f.date("DTPicker3", QStringLiteral("車検満了日"), f.text("ValidPeriodExpirdateA"));
  } catch (const EmptyValue& e) {
    common::showProcedureError(kProcedure, common::dbModule().StepName, 94,
                               QStringLiteral("Null の使い方が不正です。（") + e.column + QStringLiteral("）"),
                               mb::Exclamation);
  } catch (const std::exception& e) {
    common::showProcedureError(kProcedure, common::dbModule().StepName, common::errorNumber(e),
                               common::errorDescription(e), mb::Exclamation);
  }
  // This is also reached after either catch, so the cuts are still reported and filled still runs
  // when the filling stopped early.
  f.reportCuts();
  if (host_.filled) host_.filled();
}

}  // namespace purchase
