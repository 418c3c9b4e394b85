#pragma once
// The estimate's print dialog (伝票印刷選択) without its widgets: up to four
// copies of the sheet the print key chose, each under its own title, through
// the printer dialog or with a preview of the first copy. The choices live
// in the settings table and are saved before anything prints.
#include <QString>

#include <array>
#include <functional>

#include "estimate/estimateprint.h"
#include "estimate/estimateprint_output.h"

namespace slips {

inline constexpr int kPrintCopies = 4;

inline const QString kPrintCopiesCaption = QStringLiteral("伝票印刷選択");
inline const QString kPrintSentMessage =
    QStringLiteral("　　プリンタ にデータを送信しました。\r\n\r\n印刷が完了するまで、しばらくお待ちください。");
inline const QString kPrintSentTitle = QStringLiteral("伝票印刷");
inline const QString kPrintCopiesProcedure = QStringLiteral("印刷_Click");
inline const QString kPrintCopiesErrorTitle = kPrintCopiesProcedure + QStringLiteral(" ﾌﾟﾛｼｰｼﾞｬｰ");
inline constexpr int kTitleMaxChars = 9;

struct PrintCopiesChoices {
  // Titles of copies 1 to 4 as designed, and which copies print (copy 1 always).
  std::array<QString, kPrintCopies> titles = {
      QStringLiteral("見　　積　　書"), QStringLiteral("見　積　書（控）"), QStringLiteral("予 約 確 認 書"),
      QStringLiteral("商　談　メ　モ")};
  std::array<bool, kPrintCopies> used = {true, true, false, false};
  bool printerDialog = false;  // show the printer dialog first
  bool preview = false;        // preview copy 1
};

class PrintCopiesModel {
 public:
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
  // when the dialog closes; false when it stays open (the printer dialog
  // cancelled, or a failure shown as a box, after which no more copies print).
  bool print(const EstimatePrintJob& job, SheetOutput& output);

 private:
  void save() const;
  bool produce(const EstimatePrintJob& job, SheetOutput& output);
  void setCopyNumber(int copy);
  void printCopy(const EstimatePrintJob& job, SheetOutput& output, int copy);

  PrintCopiesChoices choices_;
  bool copyNumberShown_ = true;
  QString copyNumber_;
  std::function<void(const QString&)> copyListener_;
};

}  // namespace slips
