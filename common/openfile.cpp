#include "common/openfile.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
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

// A name saved as typed takes the default suffix when its file name has no
// dot, as the dialog gives it to any other name.
QString withDefaultSuffix(const QString& path, const QString& suffix) {
  if (suffix.isEmpty() || QFileInfo(path).fileName().contains('.')) return path;
  return path + '.' + suffix;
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

QLineEdit* FileDialog::nameBox() const { return findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

std::optional<QFileInfo> FileDialog::quotedName() const {
  const QLineEdit* box = nameBox();
  if (!box || !box->text().contains('"')) return std::nullopt;
  return QFileInfo(directory().absoluteFilePath(box->text()));
}

int FileDialog::exec() {
  if (QLineEdit* box = nameBox())
    connect(box, &QLineEdit::textChanged, this, &FileDialog::offerQuotedName, Qt::UniqueConnection);
  if (QPushButton* button = acceptButton()) button->installEventFilter(this);
  return QFileDialog::exec();
}

QPushButton* FileDialog::acceptButton() const {
  auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
  if (!buttons) return nullptr;
  return buttons->button(acceptMode() == AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open);
}

// The desktop's dialog greys its button, as the name is typed and again
// when its list follows the name, by what stands between the quotes; a
// name that names a file whole may be opened, and any such name saved.
void FileDialog::offerQuotedName() {
  const std::optional<QFileInfo> whole = quotedName();
  QPushButton* button = acceptButton();
  if (whole && (acceptMode() == AcceptSave || whole->exists()) && button && !button->isEnabled())
    button->setEnabled(true);
}

bool FileDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::EnabledChange && watched == acceptButton()) offerQuotedName();
  return QFileDialog::eventFilter(watched, event);
}

void FileDialog::accept() {
  wholeName_.reset();
  const std::optional<QFileInfo> whole = quotedName();
  if (!whole) return QFileDialog::accept();
  if (whole->isDir()) {
    setDirectory(whole->absoluteFilePath());
    nameBox()->clear();
    return;
  }
  const QString typed = nameBox()->text();
  const bool saving = acceptMode() == AcceptSave;
  if (!saving && whole->exists()) return acceptWhole(whole->absoluteFilePath());
  if (isOneQuotedName(typed)) return QFileDialog::accept();
  if (saving) return acceptWhole(withDefaultSuffix(whole->absoluteFilePath(), defaultSuffix()));
  // A whole path is repeated; a paste of a page is not.
  constexpr qsizetype kTypedRepeated = 260;
  platform::msgBox(QStringLiteral("入力された名前のファイルが見つかりません。\r\n") +
                       platform::typedForMessage(typed, kTypedRepeated),
                   platform::mb::Exclamation);
}

void FileDialog::acceptWhole(const QString& path) {
  wholeName_ = path;
  QDialog::accept();
}

std::optional<QString> chosenFile(FileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  if (dialog.wholeName()) return dialog.wholeName();
  const QStringList files = dialog.selectedFiles();
  if (files.size() != 1) return std::nullopt;
  return files.first();
}

}  // namespace common
