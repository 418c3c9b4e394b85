#pragma once
// The open-file dialog of the screens, as a function the models call, so
// tests choose a file without a window.
#include <QFileDialog>
#include <QFileInfo>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QLineEdit;
class QPushButton;
class QWidget;

namespace common {

// How the open-file dialog is to be shown.
struct OpenFileRequest {
  std::vector<std::pair<QString, QString>> filters;  // caption, pattern
  int selectedFilter = 0;
  QString folder;   // where it opens
  QString pattern;  // the pattern it lists at first
};

// Shows the dialog; nothing (or an empty path) when it was cancelled.
using FileChooser = std::function<std::optional<QString>(const OpenFileRequest&)>;

// The real dialog, over `parent`.
FileChooser openFileDialogChooser(QWidget* parent);

// The system's file dialog. The desktop's dialog reads double quotes in its
// name box as a list of names (`"a.bks" "b.bks"`) and, given one name with a
// quote in it, would open or save what stands between the quotes, in the
// folder it shows: another file than the one typed. The system's dialogs
// take such a name whole. An open dialog opens it only when a file has that
// name; otherwise it says so and stays open. A save dialog saves under it,
// with the default suffix when the name has none, as it saves any name (the
// system's save dialogs do not ask before writing over a file). A name
// wholly in one pair of quotes is still read as the name inside. The Open
// or Save button stays usable for such a name.
class FileDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;
  int exec() override;
  void accept() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The file of a name taken whole, once accepted.
  const std::optional<QString>& wholeName() const { return wholeName_; }

 private:
  QLineEdit* nameBox() const;
  QPushButton* acceptButton() const;
  // What the name box names when it holds a quote, whole.
  std::optional<QFileInfo> quotedName() const;
  void offerQuotedName();
  // Closes the dialog with `path`, the name taken whole.
  void acceptWhole(const QString& path);

  std::optional<QString> wholeName_;
};

// Runs `dialog` and gives the one file it was left with: nothing when it was
// cancelled, or when the name box held a list of names in quotes, which the
// dialog reads as several files and so names no one file.
std::optional<QString> chosenFile(FileDialog& dialog);

}  // namespace common
