#pragma once
// The open-file dialog of the screens, as a function the models call, so
// tests choose a file without a window.
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QFileDialog;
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

// Runs `dialog` and gives the one file it was left with: nothing when it was
// cancelled, or when the name box held a list of names in quotes, which the
// dialog reads as several files (`"a.bks" "b.bks"`) and so names no one file.
std::optional<QString> chosenFile(QFileDialog& dialog);

}  // namespace common
