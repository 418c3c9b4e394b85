#include "slips/slippictureview.h"

#include <QFileDialog>
#include <QLabel>
#include <QPixmap>
#include <QPointer>

namespace slips {

void showPictureIn(QLabel* label, const QImage& image) {
  if (!label) return;
  label->setScaledContents(true);
  if (image.isNull())
    label->clear();
  else
    label->setPixmap(QPixmap::fromImage(image));
}

void bindPictureLabel(SlipPicture& picture, QLabel* label) {
  QPointer<QLabel> guarded(label);
  picture.setPictureListener([guarded](const QImage& image) { showPictureIn(guarded, image); });
  showPictureIn(label, picture.picture());
}

PictureChooser fileDialogChooser(QWidget* parent) {
  QPointer<QWidget> guarded(parent);
  return [guarded](const PictureDialogRequest& request) -> std::optional<QString> {
    QStringList filters;
    QString selected;
    for (int i = 0; i < int(request.filters.size()); ++i) {
      const auto& [caption, pattern] = request.filters[i];
      filters << caption + QStringLiteral(" (") + pattern + ')';
      // The pattern the dialog opens with picks its filter, as a wildcard
      // typed into the name box would.
      if (pattern == request.pattern || (selected.isEmpty() && i == request.selectedFilter))
        selected = filters.last();
    }
    QFileDialog dialog(guarded, QString(), request.folder);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(selected);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
  };
}

}  // namespace slips
