#pragma once
// Binds the purchase screen's window to its model through the shared box
// binding; besides, the controls show the model's visibility, the title its
// colour and Image1 its picture, a box entered takes its text from the widget
// first, and Enter never reaches a text box.
#include <QPointer>

#include <map>
#include <optional>

#include "common/boxbinding.h"
#include "platform/filestamp.h"
#include "purchase/purchasemodel.h"

namespace purchase {

class PurchaseView : public common::BoxBinding {
  Q_OBJECT
 public:
  PurchaseView(platform::forms::Form& form, PurchaseModel& model, const QStringList& boundLabels,
               const QStringList& shownByModel);

  // A control that stands in the place of the table's control `name` (the
  // list grids); its visibility follows the model's.
  void substitute(const QString& name, QWidget* widget) { substitutes_[name] = widget; }

 protected:
  // Visibility, the title colour, the picture.
  void refreshed() override;
  void entering(const QString& box, QWidget* widget) override { pull(box, widget); }
  bool keyOutsideChain(QWidget* widget, common::ChainKey key) override;

 private:
  void showPicture();
  void showTitle();

  PurchaseModel& model_;
  QStringList shownByModel_;
  std::map<QString, QPointer<QWidget>> substitutes_;
  // The picture Image1 shows and the file it was read from: shown again (a
  // car loaded anew, the picture window left), a file put in its place under
  // the same name (another photo, the car's right one) is read again.
  QString pictureShown_;
  std::optional<platform::FileStamp> pictureFile_;
  int picturesShown_ = 0;  // the model's count when Image1 was last looked at
  qint64 designTitleColour_ = PurchaseModel::kDesignTitleColour;  // Label1's colour in the form's table
};

}  // namespace purchase
