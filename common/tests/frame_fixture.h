#pragma once
// A small screen for the frame and geometry tests: 600×400 pixels at design
// size, a frame with a box, a picture, a grid, a help and an end button.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QTest>

#include <memory>

#include "common/frame_checks.h"
#include "common/frame_print.h"
#include "platform/forms.h"
#include "schema/fixtures.h"

namespace frametest {

using namespace platform::forms;

inline FormSpec screenSpec() {
  FormSpec f;
  f.name = "Form1";
  f.caption = "見積書作成";
  f.width = 9000;
  f.height = 6000;
  f.controls.push_back(control("Frame1", Kind::Frame, 300, 300, 6000, 3000, "得意先"));
  Control box = control("Text3(0)", Kind::TextBox, 150, 450, 3000, 300);
  box.parent = "Frame1";
  box.tabIndex = 0;
  f.controls.push_back(box);
  f.controls.push_back(control("Image1", Kind::Picture, 6600, 300, 1500, 1500));
  Control grid = control("MSFlexGrid1(0)", Kind::Grid, 300, 3600, 6000, 1200);
  grid.items = QStringList{"", "", "品名", "金額"};
  grid.rows = 3;
  f.controls.push_back(grid);
  f.controls.push_back(control("ヘルプ", Kind::CommandButton, 6600, 5100, 1050, 450, "ヘルプ F1"));
  f.controls.push_back(control("EndB", Kind::CommandButton, 7800, 5100, 1050, 450, "終了ESC"));
  return f;
}

// Registry values of a screen the menu has just started.
inline void startedByMenu(const QString& programKey) {
  common::regSave(common::RegKey::Start, programKey);
  common::regSave(common::RegKey::Rreturn, programKey);
  common::regSave(common::RegKey::Deve, "False");
  common::regSave(common::RegKey::Ver, "5.3");
  common::regSave(common::RegKey::WebHelpUrl, "https://help.example.jp/dolka53/");
  common::regSave(common::RegKey::WebHelpKey, "112");
}

// Registry values of the main database at `path`, opened read-write with no
// options.
inline void mainDatabaseAt(const QString& path) {
  common::regSave(common::RegKey::HanPathName, path);
  common::regSave(common::RegKey::Odoptions, "False");
  common::regSave(common::RegKey::OdreadOnly, "False");
}

// A fresh main database made at `path` (its folder made too) and named in
// the registry as the program's.
inline platform::Database makeMainDatabaseAt(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  platform::Database db = schema::fixtures::makeDatabase(path, schema::DatabaseKind::Main);
  mainDatabaseAt(path);
  return db;
}

// Registry values of a data folder as a slip screen reads them: its main
// database, the folder and its pictures, no garage program.
inline void dataFolderAt(const QString& data) {
  mainDatabaseAt(data + "/dolka5.mdb");
  common::regSave(common::RegKey::AppDatPath, data);
  common::regSave(common::RegKey::PicturePath, data + "/pic");
  common::regSave(common::RegKey::Seibi, "False");
}

// The window printed as FormPrint prints it, into the PDF file `pdf`.
inline void printToPdf(QWidget& form, const QString& pdf) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  common::formPrint(form, printer);
}

inline void activate(QWidget& w) {
  w.show();
  QApplication::setActiveWindow(&w);
  (void)QTest::qWaitForWindowActive(&w);
}

// Counts the program ends instead of ending.
class EndRecorder {
 public:
  EndRecorder() { common::setEndAtOnceHook([this] { ++ends_; }); }
  ~EndRecorder() { common::setEndAtOnceHook(nullptr); }
  int ends() const { return ends_; }

 private:
  int ends_ = 0;
};

}  // namespace frametest
