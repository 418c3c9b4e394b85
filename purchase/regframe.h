#pragma once
// The registration-certificate frame on the purchase screen: RegData's
// entry rules and focus chain in the screen's model, the maker label, the
// car-name list, the upper case of the identifier boxes as they are typed,
// the certificate import behind the button QR and the picture window behind
// the screen's picture button.
#include <QObject>
#include <QStringList>

#include <memory>

#include "purchase/certimport.h"
#include "purchase/regdata.h"

namespace purchase {

class PurchaseScreen;

// The screen's model as field texts.
class ModelFields;

class RegFrame : public QObject {
 public:
  explicit RegFrame(PurchaseScreen& screen);
  ~RegFrame() override;

  RegData& data() { return *data_; }
  CertificateImport& certificateImport() { return *import_; }
  // Tests choose the certificate and picture files here.
  void setFileChooser(common::FileChooser chooser);

  void QR_Click();
  void Label80_Click();

 private:
  void installRules();
  void bindWidgets();
  void showCarNames(const QStringList& names);
  QString takeFocus();

  PurchaseScreen& screen_;
  std::unique_ptr<ModelFields> fields_;
  std::unique_ptr<RegData> data_;
  std::unique_ptr<CertificateImport> import_;
  common::FileChooser chooser_;
  QString pendingFocus_;
};

}  // namespace purchase
