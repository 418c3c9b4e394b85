/*
 * Shows the purchase model on its form through the shared box binding. After each refresh, the
 * controls named in shownByModel take the model's visibility, Label1 takes its title colour and
 * Image1 its picture. Enter is kept from line edits and combo boxes.
 */
#include "purchase/purchaseview.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "platform/colours.h"
#include "platform/forms_label.h"
#include "platform/picture.h"

namespace purchase {

PurchaseView::PurchaseView(platform::forms::Form& form, PurchaseModel& model, const QStringList& boundLabels,
                           const QStringList& shownByModel)
    : BoxBinding(form, model, boundLabels), model_(model), shownByModel_(shownByModel) {
  // Label1's colour in the form's table is kept so that the model's kDesignTitleColour can stand
  // for it; with several Label1 rows the last one wins.
  for (const auto& row : form.spec().controls)
    if (row.name == QLatin1String("Label1")) designTitleColour_ = row.backColour;
}

void PurchaseView::refreshed() {
  for (const QString& name : shownByModel_) {
    const auto it = substitutes_.find(name);
    // A substitute widget takes the place of the table's control of the same name.
    QWidget* w = it != substitutes_.end() ? it->second.data() : form().control(name);
    if (w) w->setVisible(model_.visible(name));
  }
  showTitle();
  showPicture();
}

void PurchaseView::showTitle() {
  QWidget* title = form().control(QStringLiteral("Label1"));
  if (!title) return;
  const qint64 colour = model_.titleColour();
  platform::forms::fillLabel(
      title, platform::colourFromBgr(colour == PurchaseModel::kDesignTitleColour ? designTitleColour_ : colour));
}

void PurchaseView::showPicture() {
  auto* image = form().control<QLabel>(QStringLiteral("Image1"));
  if (!image) return;
  const QString path = model_.text(QStringLiteral("Image1"));
  // Between two showings of the same file the disk is not asked: a refresh
  // runs several times a key.
  if (path == pictureShown_ && model_.picturesShown() == picturesShown_) return;
  picturesShown_ = model_.picturesShown();
  std::optional<platform::FileStamp> file = path.isEmpty() ? std::nullopt : platform::fileStamp(path);
  // A changed picture count alone does not re-read the file: the same path with the same file
  // stamp stays as shown. An empty path has no stamp and clears the image.
  if (path == pictureShown_ && file == pictureFile_) return;
  pictureShown_ = path;
  pictureFile_ = std::move(file);
  if (path.isEmpty()) {
    image->clear();
    return;
  }
  image->setScaledContents(true);
  image->setPixmap(QPixmap::fromImage(platform::readPicture(path)));
}

bool PurchaseView::keyOutsideChain(QWidget* w, common::ChainKey key) {
  // Enter never reaches a text box, also where it leads nowhere.
  return key == common::ChainKey::Enter && (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w));
}

}  // namespace purchase
