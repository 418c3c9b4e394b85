#pragma once
// The import of an electronic vehicle-inspection certificate (button QR):
// choose the CSV file, read it, keep it as the stored certificate of the
// schedule database, and fill the registration fields of the purchase screen
// from what was stored.
#include <QString>
#include <QVariantMap>

#include <functional>

#include "common/openfile.h"
#include "purchase/regfields.h"

namespace platform {
class Database;
}

namespace purchase {

inline const QString kCertificateBusy = QStringLiteral("編集中のデータです。");
inline const QString kCertificateMalformed = QStringLiteral("変換できないファイルです。 ");
inline const QString kCertificateNoKey = QStringLiteral("取込データエラー");

// What the import needs of the purchase screen.
struct CertificateHost {
  FieldTexts* fields = nullptr;
  std::function<void(const QString& control)> focus;
  // The car-name list for a maker (only called while the link is open).
  std::function<void(const QString& maker)> loadCarNames;
  std::function<bool()> linkOpen;
  // The fields were filled: the screen takes over what its own rules need
  // (the remembered axle weights).
  std::function<void()> filled;
  // The import is reading and storing (the hourglass pointer); nothing: no sign.
  std::function<void(bool)> busy;
};

class CertificateImport {
 public:
  CertificateImport(CertificateHost host, common::FileChooser chooser);

  // The button: refuses while a registration number is on the screen, asks
  // for the file and imports it. Cancelling the dialog is a quiet stop.
  void QR_Click();

  // Reads, stores and shows the file; false when it was refused or failed
  // (the user has seen why and nothing changed).
  bool importFile(const QString& path);

  // Fills the fields from a stored certificate, step by step; an error
  // shows the step's label and the fields filled before it stay.
  void QR_DisP(const QVariantMap& ecar);

  common::OpenFileRequest dialogRequest() const;

 private:
  CertificateHost host_;
  common::FileChooser chooser_;
};

// The first-year text of the screen: era letter (R, H, S; none for another
// era), the year "00", "/" and the month "00".
QString firstYearText(const QString& era, const QString& year, const QString& month);

}  // namespace purchase
