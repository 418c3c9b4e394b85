#include "common/openfile.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>

#include "platform/modal.h"
#include "platform/msgbox.h"

namespace common {
namespace {

// A name wholly in one pair of quotes and none inside: the dialog's own
// reading is the name inside.
bool isOneQuotedName(const QString& typed) {
  return typed.size() > 2 && typed.startsWith('"') && typed.endsWith('"') && typed.count('"') == 2;
}

}  // namespace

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
    FileDialog dialog(guarded, QString(), request.folder);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(selected);
    return chosenFile(dialog);
  };
}

void FileDialog::accept() {
  wholeName_.reset();
  const auto* nameBox = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  const QString typed = nameBox ? nameBox->text() : QString();
  if (acceptMode() != AcceptOpen || !typed.contains('"')) return QFileDialog::accept();
  const QFileInfo whole(directory().absoluteFilePath(typed));
  if (whole.isDir()) {
    setDirectory(whole.absoluteFilePath());
    findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->clear();
    return;
  }
  if (whole.exists()) {
    wholeName_ = whole.absoluteFilePath();
    QDialog::accept();
    return;
  }
  if (isOneQuotedName(typed)) return QFileDialog::accept();
  platform::msgBox(QStringLiteral("入力された名前のファイルが見つかりません。\r\n") + typed, platform::mb::Exclamation);
}

std::optional<QString> chosenFile(FileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  if (dialog.wholeName()) return dialog.wholeName();
  const QStringList files = dialog.selectedFiles();
  if (files.size() != 1) return std::nullopt;
  return files.first();
}

}  // namespace common
