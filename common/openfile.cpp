#include "common/openfile.h"
#include "platform/modal.h"

#include <QFileDialog>
#include <QPointer>
#include <QStringList>

namespace common {

FileChooser openFileDialogChooser(QWidget* parent) {
  QPointer<QWidget> guarded(parent);
  return [guarded](const OpenFileRequest& request) -> std::optional<QString> {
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
    const platform::ModalOwner owner;
    QFileDialog dialog(guarded, QString(), request.folder);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(selected);
    return chosenFile(dialog);
  };
}

std::optional<QString> chosenFile(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.size() != 1) return std::nullopt;
  return files.first();
}

}  // namespace common
