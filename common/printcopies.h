#pragma once
// The print dialog (伝票印刷選択) of a sheet that prints as several copies,
// without its widgets: up to four copies, each under its own title, through
// the printer dialog or with a preview of the first copy. Which settings keys
// hold the choices and the titles as designed are the sheet's own
// (PrintCopiesKeys); the choices are saved, all of them or none, before
// anything prints.
//
//   common::PrintCopiesModel model(myCopies());
//   model.load();
//   model.print([&](int copy) { return runMySheet(copy); }, output);
#include <QString>

#include <array>
#include <functional>

#include "common/settingcatalogue.h"

#include "platform/report/pagemodel.h"
#include "platform/report/sheetoutput.h"

namespace common {

inline constexpr int kPrintCopies = 4;

inline const QString kPrintCopiesCaption = QStringLiteral("伝票印刷選択");
inline const QString kPrintSentMessage =
    QStringLiteral("　　プリンタ にデータを送信しました。\r\n\r\n印刷が完了するまで、しばらくお待ちください。");
inline const QString kPrintSentTitle = QStringLiteral("伝票印刷");
inline const QString kPrintCopiesProcedure = QStringLiteral("印刷_Click");
inline const QString kPrintCopiesErrorTitle = kPrintCopiesProcedure + QStringLiteral(" ﾌﾟﾛｼｰｼﾞｬｰ");
inline constexpr int kTitleMaxChars = 9;

struct PrintCopiesChoices {
  // Titles of copies 1 to 4, and which copies print (copy 1 always).
  std::array<QString, kPrintCopies> titles;
  std::array<bool, kPrintCopies> used = {true, false, false, false};
  bool printerDialog = false;  // show the printer dialog first
  bool preview = false;        // preview copy 1
};

// Where a sheet keeps its copy choices in the settings table, and the
// choices as designed.
struct PrintCopiesKeys {
  IniSeries titleKeys;  // copies 1..4
  IniSeries usedKeys;   // copies 2..4
  IniKey printerDialogKey;
  IniKey previewKey;
  PrintCopiesChoices design;
};

// A copy of the sheet (1..4) laid out for printing.
using CopyRun = std::function<platform::report::PageModel(int copy)>;

class PrintCopiesModel {
 public:
  explicit PrintCopiesModel(PrintCopiesKeys keys) : keys_(std::move(keys)), choices_(keys_.design) {}

  const PrintCopiesKeys& keys() const { return keys_; }
  const PrintCopiesChoices& choices() const { return choices_; }

  // Loads the stored choices; when the first title is not stored the design
  // stays.
  void load();
  // Copies 1..4.
  void setTitle(int copy, const QString& title);
  void setUsed(int copy, bool used);  // copy 1 stays in use
  // The printer dialog and the preview exclude each other.
  void setPrinterDialog(bool on);
  void setPreview(bool on);

  // Whether the copy number shows while copies print (System_bg not 0).
  bool copyNumberShown() const { return copyNumberShown_; }
  // The copy being produced ("1".."4"); empty before the first.
  const QString& copyNumber() const { return copyNumber_; }

  // Told of each copy number as its copy is produced.
  void setCopyNumberListener(std::function<void(const QString&)> listener) { copyListener_ = std::move(listener); }

  // The print button: saves the choices, then produces the copies. True
  // when the dialog closes; false when it stays open, its choices as they
  // were (the save failed and nothing printed, or a failure shown as a box,
  // the printer dialog cancelled among them, after which no more copies
  // print).
  bool print(const CopyRun& run, platform::report::SheetOutput& output);

 private:
  // All the choices in one write; false (its box shown, none stored) when
  // it failed.
  bool save() const;
  bool produce(const CopyRun& run, platform::report::SheetOutput& output);
  void setCopyNumber(int copy);
  void printCopy(const CopyRun& run, platform::report::SheetOutput& output, int copy);

  PrintCopiesKeys keys_;
  PrintCopiesChoices choices_;
  bool copyNumberShown_ = true;
  QString copyNumber_;
  std::function<void(const QString&)> copyListener_;
};

}  // namespace common
