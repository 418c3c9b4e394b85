// The report's printer and preview: printer settings from the page set-up,
// copies, a printer the machine lacks, and the preview's pages.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QPrinter>
#include <QPaintEngine>
#include <QPrintEngine>
#include <QPrinterInfo>
#include <QPushButton>

#include <cmath>
#include <iostream>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/report/output.h"
#include "platform/report/preview.h"
#include "platform/report/sheetoutput.h"
#include "platform/tests/report_pdftools.h"
#include "platform/tests/report_printsystem.h"
#include "platform/tests/report_sample.h"
#include "testsupport/testsupport.h"

using namespace platform::report;

namespace {

PageModel samplePages(int rows, const std::function<void(PageSetup&)>& adjust = {}) {
  ReportLayout layout = reportsample::sampleLayout();
  if (adjust) adjust(layout.pageSetup);
  Report report(layout);
  reportsample::addSampleHooks(report);
  return report.run(reportsample::sampleRows(rows));
}

QString printToPdfPrinter(const PageModel& model) {
  const QString path = testsupport::testFolder() + "/printed.pdf";
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  configurePrinter(printer, model.setup);
  EXPECT_EQ(printOn(printer, model), PrintOutcome::Printed);
  return path;
}

// The sheets' pages as the pages of a PDF show them, page after page: the
// first word of each.
QStringList pageTitles(const QString& pdf) {
  QStringList titles;
  for (const auto& word : reportpdf::words(pdf))
    if (word.page > titles.size()) titles << word.text;
  return titles;
}

// A sheet of pages, each holding only its title, with its copies.
PageModel titledPages(const QStringList& titles, int copies = 1, const QString& printer = {}) {
  PageModel model;
  model.setup.copies = copies;
  model.setup.printerName = printer;
  for (const QString& title : titles)
    model.pages.emplace_back().items.push_back(label("Title", QRectF(1440, 1440, 4000, 400), title));
  return model;
}

}  // namespace

TEST(ReportPrinter, PrintsEveryCopyOnThePaperAndOrientationOfTheSetUp) {
  struct Case {
    int copies;
    int orientation;
    const char* pageSize;
  };
  const Case cases[] = {{2, orientation::Landscape, "842 x 595 pts (A4)"},
                        {1, orientation::Portrait, "595 x 842 pts (A4)"},
                        {0, orientation::Portrait, "595 x 842 pts (A4)"}};  // 0 prints one
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copies);
    const PageModel model = samplePages(12, [&](PageSetup& s) {
      s.copies = c.copies;
      s.orientation = c.orientation;
    });
    ASSERT_GE(model.pageCount(), 1);
    const QString info = reportpdf::info(printToPdfPrinter(model));
    EXPECT_TRUE(info.contains(c.pageSize)) << info.toStdString();
    const int copies = std::max(1, c.copies);
    EXPECT_TRUE(info.contains(QString("Pages:           %1\n").arg(copies * model.pageCount())))
        << info.toStdString();
  }
}

// A print into a PDF file (the print dialog's file printer) that the disk
// cannot take whole is told, with the file and why, and leaves the file that
// was there as it was; one that fits replaces it. The PDF engine itself
// reports no failed write: the cut file used to be left as if printed.
TEST(ReportPrinter, APrintIntoAFileIsWrittenWholeOrToldAndNothingReplaced) {
  const QString folder = testsupport::testFolder() + "/出力 'フォルダ";
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString target = folder + "/見積 'x.pdf";
  const PageModel model = samplePages(40);
  const struct {
    const char* what;
    rlim_t fileSizeLimit;  // 0: none; else a disk that takes no more past it
    QString text;          // the print's box; "" when printed
  } cases[] = {
      {"disk full", 8 * 1024, "482\rファイルに印刷できませんでした。\r" + target + "\rファイルが大きすぎます。"},
      {"fits", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(target);
    {
      QFile old(target);
      ASSERT_TRUE(old.open(QIODevice::WriteOnly));
      old.write("the earlier print");
    }
    const QString result = testsupport::testFolder() + "/result.txt";
    QFile::remove(result);
    // A child process, so that the file size limit is its own.
    const pid_t child = fork();
    if (child == 0) {
      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(target);
      configurePrinter(printer, model.setup);
      if (c.fileSizeLimit > 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{c.fileSizeLimit, c.fileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
      }
      const PrintOutcome outcome = printOn(printer, model);
      const QString said = printFailureText(outcome, QString());
      const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
      setrlimit(RLIMIT_FSIZE, &none);
      QFile out(result);
      if (out.open(QIODevice::WriteOnly)) out.write((printer.outputFileName() + "\n" + said).toUtf8());
      out.close();
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    QFile said(result);
    ASSERT_TRUE(said.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(said.readAll()), target + "\n" + c.text);  // the printer keeps its file
    QFile printed(target);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    if (c.text.isEmpty()) {
      EXPECT_GT(printed.size(), 8 * 1024);
      EXPECT_TRUE(reportpdf::info(target).contains(QString("Pages:           %1\n").arg(model.pageCount())));
    } else {
      EXPECT_EQ(printed.readAll(), "the earlier print");
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"見積 'x.pdf"});  // no leftovers
  }
}

// The copies of one print (the estimate's titled copies) sent to a PDF file
// picked in the print dialog all land in that file, one after the other;
// each used to replace the one before, so only the last copy was kept. The
// next print into the same file starts it afresh.
TEST(ReportPrinter, TheCopiesOfOnePrintIntoAFileFollowEachOther) {
  const QString path = testsupport::testFolder() + "/写し 'copies'.pdf";
  DesktopSheetOutput output(nullptr, [&path](QPrinter& printer, QWidget*) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return true;
  });
  const auto copy = [](const QString& title) {
    PageModel model;
    model.pages.emplace_back().items.push_back(label("Title", QRectF(1440, 1440, 4000, 400), title));
    return model;
  };
  const struct {
    QStringList titles;
  } prints[] = {{{"COPYONE", "COPYTWO", "COPYTHREE"}}, {{"COPYFOUR"}}};
  for (const auto& print : prints) {
    ASSERT_TRUE(output.choosePrinter());
    for (const QString& title : print.titles) EXPECT_EQ(output.print(copy(title)), PrintOutcome::Printed);
    output.endPrint();
    const QString text = reportpdf::run("pdftotext", {path, "-"});
    QStringList found;
    for (const char* title : {"COPYONE", "COPYTWO", "COPYTHREE", "COPYFOUR"})
      if (text.contains(title)) found << title;
    EXPECT_EQ(found, print.titles);
    EXPECT_TRUE(reportpdf::info(path).contains(QString("Pages:           %1\n").arg(print.titles.size())));
  }
}

// A file or printer the clerk picks in the print dialog serves the print
// even where the sheet names a printer of its own: a PDF file chosen there
// was not written, the sheet went to its named printer. Left as the dialog
// offered it, the sheet's own printer stays.
TEST(ReportPrinter, TheClerksPickInThePrintDialogWinsOverTheSheetsPrinter) {
  const QString path = testsupport::testFolder() + "/選んだ \"ファイル\" 'x'.pdf";
  const struct {
    const char* what;
    bool pickFile;  // else the dialog is accepted as offered
    QString sheetPrinter;
    PrintOutcome outcome;
  } cases[] = {
      {"a file picked, the sheet names a printer", true, "事務所のプリンター", PrintOutcome::Printed},
      {"a file picked, the sheet names none", true, "", PrintOutcome::Printed},
      {"nothing picked, the sheet names a printer", false, "事務所のプリンター", PrintOutcome::PrinterNotFound},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(path);
    DesktopSheetOutput output(nullptr, [&](QPrinter& printer, QWidget*) {
      if (c.pickFile) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
      }
      return true;
    });
    ASSERT_TRUE(output.choosePrinter());
    EXPECT_EQ(output.print(titledPages({"ESTIMATE"}, 1, c.sheetPrinter)), c.outcome);
    output.endPrint();
    EXPECT_EQ(QFile::exists(path), c.pickFile);
    if (c.pickFile) {
      EXPECT_EQ(pageTitles(path), QStringList{"ESTIMATE"});
    }
  }
}

// Copies into a PDF file come out in the order paper has them: each print's
// copies together (the estimate's titled copies A and B, two copies each,
// came out A B A B where the printer gives A A B B), and within a print
// collated or not as the printer says. A printer that cannot make copies is
// sent its pages in the same order.
TEST(ReportPrinter, CopiesIntoAFileComeInThePrintersOrder) {
  const QString path = testsupport::testFolder() + "/copies.pdf";
  const struct {
    bool collate;
    QStringList order;
  } cases[] = {
      {true, {"A1", "A2", "A1", "A2", "B1", "B2", "B1", "B2"}},
      {false, {"A1", "A1", "A2", "A2", "B1", "B1", "B2", "B2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.collate);
    DesktopSheetOutput output(nullptr, [&](QPrinter& printer, QWidget*) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(path);
      printer.setCollateCopies(c.collate);
      return true;
    });
    ASSERT_TRUE(output.choosePrinter());
    for (const QString title : {"A", "B"})
      EXPECT_EQ(output.print(titledPages({title + "1", title + "2"}, 2)), PrintOutcome::Printed);
    output.endPrint();
    EXPECT_EQ(pageTitles(path), c.order);

    // One print straight to a file printer.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    const PageModel sheet = titledPages({"A1", "A2"}, 2);
    configurePrinter(printer, sheet.setup);
    printer.setCollateCopies(c.collate);
    EXPECT_EQ(printOn(printer, sheet), PrintOutcome::Printed);
    EXPECT_EQ(pageTitles(path), c.order.mid(0, 4));
  }
  const struct {
    int pages, copies;
    bool collate;
    std::vector<int> order;
  } orders[] = {{2, 2, true, {0, 1, 0, 1}}, {2, 2, false, {0, 0, 1, 1}}, {3, 1, false, {0, 1, 2}},
                {1, 0, true, {0}},          {0, 3, true, {}}};
  for (const auto& o : orders) EXPECT_EQ(pageOrder(o.pages, o.copies, o.collate), o.order);
}

namespace {

// A printer as the desktop's print system offers one: it has least margins
// of its own and only some paper sizes, and it refuses a whole page layout
// whose margins are below its least ones (paper and orientation with it),
// while in full-page mode it takes any margins.
class MarginedPrintEngine : public QPrintEngine {
 public:
  explicit MarginedPrintEngine(QList<QPageSize::PageSizeId> sizes) : sizes_(std::move(sizes)) {
    layout_ = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, least_, QPageLayout::Point, least_);
  }

  void setProperty(PrintEnginePropertyKey key, const QVariant& value) override {
    switch (key) {
      case PPK_QPageLayout: {
        const auto layout = value.value<QPageLayout>();
        const QMarginsF m = layout.margins(QPageLayout::Point);
        if (takes(layout.pageSize()) && m.left() >= least_.left() && m.top() >= least_.top() &&
            m.right() >= least_.right() && m.bottom() >= least_.bottom())
          layout_ = layout;
        break;
      }
      case PPK_QPageSize:
        if (takes(value.value<QPageSize>())) layout_.setPageSize(value.value<QPageSize>(), least_);
        break;
      case PPK_Orientation:
        layout_.setOrientation(QPageLayout::Orientation(value.toInt()));
        break;
      case PPK_FullPage:
        layout_.setMode(value.toBool() ? QPageLayout::FullPageMode : QPageLayout::StandardMode);
        break;
      case PPK_QPageMargins: {
        const auto margins = value.value<std::pair<QMarginsF, QPageLayout::Unit>>();
        layout_.setUnits(margins.second);
        layout_.setMargins(margins.first);
        break;
      }
      default:
        values_[key] = value;
    }
  }
  QVariant property(PrintEnginePropertyKey key) const override {
    switch (key) {
      case PPK_QPageLayout: return QVariant::fromValue(layout_);
      case PPK_FullPage: return layout_.mode() == QPageLayout::FullPageMode;
      case PPK_Orientation: return int(layout_.orientation());
      case PPK_SupportsMultipleCopies: return true;
      default: return values_.value(key);
    }
  }
  bool newPage() override { return true; }
  bool abort() override { return false; }
  int metric(QPaintDevice::PaintDeviceMetric) const override { return 1; }
  QPrinter::PrinterState printerState() const override { return QPrinter::Idle; }

 private:
  bool takes(const QPageSize& size) const { return sizes_.contains(size.id()); }

  const QMarginsF least_{18, 18, 18, 18};
  QList<QPageSize::PageSizeId> sizes_;
  QPageLayout layout_;
  QHash<int, QVariant> values_;
};

class NoPaintEngine : public printsystemstandin::DrawingNothingPaintEngine {
 public:
  int begun = 0;  // prints started on it
  bool begin(QPaintDevice*) override {
    ++begun;
    return true;
  }
  bool end() override { return true; }
};

class MarginedPrinter : public QPrinter {
 public:
  MarginedPrinter(QPrintEngine* print, QPaintEngine* paint) { setEngines(print, paint); }
};

}  // namespace

// The set-up's paper, orientation and copies reach a printer that has least
// margins of its own (every printer of the desktop's print system does): it
// used to refuse the report's full-page layout whole, so a landscape sheet
// printed across portrait paper, cut off at the edge. A paper the printer
// lacks is told rather than printed on its own paper.
TEST(ReportPrinter, APrinterWithMarginsOfItsOwnTakesThePaperAndOrientation) {
  struct Case {
    int paperCode, orientation;
    bool taken;
  } cases[] = {{paper::A4, orientation::Landscape, true},
               {paper::A4, orientation::Portrait, true},
               {paper::B4, orientation::Landscape, true},
               {paper::A3, orientation::Portrait, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.paperCode << " " << c.orientation);
    MarginedPrintEngine engine({QPageSize::A4, QPageSize::JisB4});
    NoPaintEngine paint;
    MarginedPrinter printer(&engine, &paint);
    PageSetup setup;
    setup.paperCode = c.paperCode;
    setup.orientation = c.orientation;
    setup.copies = 3;
    setup.colourMode = colourmode::Monochrome;
    EXPECT_EQ(configurePrinter(printer, setup), c.taken);
    EXPECT_EQ(printer.copyCount(), 3);
    EXPECT_EQ(printer.colorMode(), QPrinter::GrayScale);
    if (!c.taken) {
      // The print's box names the paper the printer did not take.
      EXPECT_FALSE(setUpPrinter(printer, setup));
      EXPECT_TRUE(printFailureText(PrintOutcome::PaperRefused, QString()).contains("用紙 A3 縦"))
          << printFailureText(PrintOutcome::PaperRefused, QString()).toStdString();
      continue;
    }
    const QPageLayout layout = printer.pageLayout();
    EXPECT_TRUE(layout.pageSize().isEquivalentTo(pageSizeForPaperCode(c.paperCode)));
    EXPECT_EQ(layout.orientation(), c.orientation == orientation::Landscape ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait);
    EXPECT_EQ(layout.margins(QPageLayout::Point), QMarginsF(0, 0, 0, 0));
  }
}

// A print queue takes any paper size the print dialog or the set-up names,
// but one that does not offer it printed the sheet on its own default paper
// (an A4 order sheet on Letter, its right edge cut off) and the clerk was told
// nothing; switching printers in the dialog left the new printer's default
// paper in place the same way. The sheet now goes out on its own paper and
// orientation, or not at all, with the paper and the printer named; a queue
// that takes paper of any size prints it on that size.
TEST(ReportPrinter, TheSheetGoesOutOnItsOwnPaperOrIsRefused) {
  const QList<QPageSize> lettersOnly{QPageSize(QPageSize::Letter), QPageSize(QPageSize::Legal)};
  const QList<QPageSize> withA4{QPageSize(QPageSize::Letter), QPageSize(QPageSize::A4)};
  // B4 as a print queue names it (its own key and size in points).
  const QList<QPageSize> withB4{QPageSize(QSize(729, 1032), QStringLiteral("B4"))};
  struct Case {
    const char* what;
    int paperCode;
    QList<QPageSize> offered;
    bool anySize;
    bool printed;
  } cases[] = {{"a queue without A4", paper::A4, lettersOnly, false, false},
               {"a queue without A4 that takes any size", paper::A4, lettersOnly, true, true},
               {"a queue with A4, left on Letter by the dialog", paper::A4, withA4, false, true},
               {"a queue that does not list its papers", paper::A4, {}, false, true},
               {"B4 on a queue that names it its way", paper::B4, withB4, false, true},
               {"B5 on a queue with B4 only", paper::B5, withB4, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MarginedPrintEngine engine({QPageSize::A4, QPageSize::JisB4, QPageSize::JisB5, QPageSize::Letter});
    engine.setProperty(QPrintEngine::PPK_PrinterName, QStringLiteral("事務所 'プリンタ"));
    NoPaintEngine paint;
    MarginedPrinter printer(&engine, &paint);
    PageModel model = titledPages({"注文書"});
    model.setup.paperCode = c.paperCode;
    model.setup.orientation = orientation::Landscape;
    configurePrinter(printer, model.setup);
    // What the print dialog leaves when the clerk picks another printer.
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Portrait);
    const auto lookup = [&](const QString&) { return PrinterState{true, false, c.offered, c.anySize}; };
    const PrintOutcome outcome = printOn(printer, model, lookup);
    EXPECT_EQ(outcome, c.printed ? PrintOutcome::Printed : PrintOutcome::PaperRefused);
    EXPECT_EQ(paint.begun, c.printed ? 1 : 0);
    if (!c.printed) {
      const QString text = printFailureText(outcome, QString());
      EXPECT_TRUE(text.contains(QStringLiteral("用紙 %1 横").arg(pageSizeForPaperCode(c.paperCode).name())) &&
                  text.contains("事務所 'プリンタ"))
          << text.toStdString();
      continue;
    }
    const QPageLayout layout = printer.pageLayout();
    EXPECT_TRUE(layout.pageSize().isEquivalentTo(pageSizeForPaperCode(c.paperCode)));
    EXPECT_EQ(layout.orientation(), QPageLayout::Landscape);
  }
}

// The print dialog leaves a queue of the print system on its own colour mode
// and offers the clerk no choice of it: a monochrome list printed from the
// preview came out in colour. The set-up's mode is what the printer gets.
TEST(ReportPrinter, TheSetUpsColourModeHoldsWhateverTheDialogLeft) {
  for (const int mode : {colourmode::Monochrome, colourmode::Colour}) {
    SCOPED_TRACE(mode);
    const bool grey = mode == colourmode::Monochrome;
    MarginedPrintEngine engine({QPageSize::A4});
    engine.setProperty(QPrintEngine::PPK_PrinterName, QStringLiteral("queue"));
    NoPaintEngine paint;
    MarginedPrinter printer(&engine, &paint);
    PageModel model = titledPages({"在庫一覧"});
    model.setup.colourMode = mode;
    configurePrinter(printer, model.setup);
    printer.setColorMode(grey ? QPrinter::Color : QPrinter::GrayScale);  // the queue's own
    const auto lookup = [](const QString&) { return PrinterState{true, false, {}}; };
    ASSERT_EQ(printOn(printer, model, lookup), PrintOutcome::Printed);
    EXPECT_EQ(printer.colorMode(), grey ? QPrinter::GrayScale : QPrinter::Color);
  }
}

// Picking the print dialog's PDF file printer left the file on that printer's
// own paper: a B4 landscape order sheet came out as a Letter page, its right
// edge cut off. The file is laid out on the sheet's paper and orientation.
TEST(ReportPrinter, APrintIntoAFileIsOnTheSheetsPaperWhateverThePrinterHeld) {
  PageModel model = titledPages({"注文書"});
  model.setup.paperCode = paper::B4;
  model.setup.orientation = orientation::Landscape;
  const QString path = testsupport::testFolder() + "/picked.pdf";
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  printer.setPageSize(QPageSize(QPageSize::Letter));
  printer.setPageOrientation(QPageLayout::Portrait);
  ASSERT_EQ(printOn(printer, model), PrintOutcome::Printed);
  const QString info = reportpdf::info(path);
  EXPECT_TRUE(info.contains("1032 x 729 pts")) << info.toStdString();
}

// A printer that makes the copies itself is told the count, one included,
// and the options the print dialog gave it stay: a queue with two copies of
// its own printed two order sheets when the settings asked for one.
TEST(ReportPrinter, APrinterThatMakesCopiesIsToldTheCountEvenOne) {
  const auto cupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
  for (const int copies : {1, 3}) {
    SCOPED_TRACE(copies);
    MarginedPrintEngine engine({QPageSize::A4});
    engine.setProperty(QPrintEngine::PPK_PrinterName, QStringLiteral("queue"));
    engine.setProperty(cupsOptions, QStringList{"job-hold-until", "no-hold", "copies", "2"});
    NoPaintEngine paint;
    MarginedPrinter printer(&engine, &paint);
    PageModel model = titledPages({"1", "2"}, copies);
    configurePrinter(printer, model.setup);
    const auto lookup = [](const QString&) { return PrinterState{true, false, {}}; };
    ASSERT_EQ(printOn(printer, model, lookup), PrintOutcome::Printed);
    EXPECT_EQ(engine.property(cupsOptions).toStringList(),
              (QStringList{"job-hold-until", "no-hold", "copies", QString::number(copies)}));
  }
}

TEST(ReportPrinter, AMissingPrinterIsRefusedAndTheDefaultStays) {
  const QString before = QPrinterInfo::defaultPrinterName();
  const PageModel model = samplePages(1, [](PageSetup& s) { s.printerName = "存在しないプリンター"; });
  EXPECT_EQ(printReport(model, false), PrintOutcome::PrinterNotFound);
  EXPECT_EQ(QPrinterInfo::defaultPrinterName(), before);
}

TEST(ReportPreview, ShowsOnePageAtATimeAtTheZoom) {
  const PageModel model = samplePages(25, [](PageSetup& s) { s.zoom = 100; });
  ASSERT_EQ(model.pageCount(), 3);
  PreviewWindow window(model);
  EXPECT_EQ(window.pageCaption(), "1 / 3");
  const QImage first = window.pageImage();
  EXPECT_NEAR(first.width(), model.pageSizeTwips().width() / 15, 1);
  EXPECT_NE(first.pixel(first.width() / 4, 520 / 15), QColor(Qt::white).rgb());  // the title's colour

  window.showPage(2);
  EXPECT_EQ(window.pageCaption(), "3 / 3");
  window.showPage(3);  // past the end: stays
  EXPECT_EQ(window.currentPage(), 2);

  PreviewWindow fitted(samplePages(1));  // zoom -1: the page fits the window's width
  fitted.show();
  EXPECT_LE(fitted.pageImage().width(), fitted.width());
  // The page shown fills the width, not the size the page area had before the window showed.
  const auto* shown = qobject_cast<QLabel*>(fitted.findChild<QScrollArea*>()->widget());
  ASSERT_TRUE(shown);
  EXPECT_GT(shown->pixmap().width(), fitted.width() / 2);

  // A portrait page, taller than the window, fits its width beside the
  // vertical scroll bar: no horizontal one.
  PreviewWindow portrait(samplePages(1, [](PageSetup& s) { s.orientation = orientation::Portrait; }));
  portrait.show();
  QCoreApplication::processEvents();
  const auto* area = portrait.findChild<QScrollArea*>();
  EXPECT_TRUE(area->verticalScrollBar()->isVisible());
  EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
}

// The preview opens at its size where the screen holds it, and smaller where
// it does not (a 1366 x 768 laptop at 125 % holds 1093 x 614 of its pixels;
// 1600 x 1200 at 200 %, 800 x 600): its print and close buttons and its page
// stay on the screen, title bar included.
TEST(ReportPreview, OpensWhollyOnASmallOrScaledScreen) {
  struct Case {
    QSize screen, expected;
  };
  for (const Case& c : {Case{{1600, 1200}, {1000, 760}}, Case{{1093, 614}, {}}, Case{{800, 600}, {}}}) {
    platform::setFixedScreenSize(c.screen);
    PreviewWindow window(samplePages(1));
    const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    if (c.expected.isValid()) {
      EXPECT_EQ(window.size(), c.expected);
    } else {
      EXPECT_LE(window.width(), c.screen.width());
      EXPECT_LE(window.height() + title, c.screen.height());
      EXPECT_GT(window.height() + title, c.screen.height() - 20) << "as large as the screen holds";
    }
  }
  platform::setFixedScreenSize(QSize());
}

// On a screen scaled by a fraction (run again at 125 %) the preview draws
// the page at the screen's own pixels: drawn at the window's and stretched,
// it came out blurred. It is laid out as at 100 %.
TEST(ScaledScreen, ThePreviewDrawsThePageAtTheScreensPixels) {
  PreviewWindow window(samplePages(1));
  window.show();
  const double ratio = window.devicePixelRatioF();
  if (ratio == std::floor(ratio)) GTEST_SKIP() << "the screen is not scaled by a fraction";
  const auto* shown = qobject_cast<QLabel*>(window.findChild<QScrollArea*>()->widget());
  ASSERT_TRUE(shown);
  const QPixmap page = shown->pixmap();
  EXPECT_DOUBLE_EQ(page.devicePixelRatio(), ratio);
  EXPECT_NEAR(page.width(), window.pageImage().width() * ratio, 2) << "drawn at the screen's pixels";
  EXPECT_NEAR(shown->width(), window.pageImage().width(), 1) << "laid out as at 100 %";
}

// A zoom beyond what the preview offers is held to its largest, so a page
// is never drawn into an image many times the screen's size.
// An image item prints the picture handed to it, or else the file it names,
// read only as its page is painted and no larger than its box needs; a
// missing file prints the empty frame.
TEST(ReportPreview, ImagesPrintTheirPictureOrTheFileTheyName) {
  QImage blue(1200, 600, QImage::Format_RGB32);
  blue.fill(Qt::blue);
  const QString file = testsupport::testFolder() + "/ピクチャ 'a'.png";
  ASSERT_TRUE(blue.save(file));
  QImage red(40, 20, QImage::Format_RGB32);
  red.fill(Qt::red);
  struct Case {
    const char* name;
    QImage handed;
    QString file;
    QColor centre;
    QSize read;
  } cases[] = {{"handed", red, QString(), Qt::red, {40, 20}},
               {"named file", QImage(), file, Qt::blue, {300, 150}},  // 2880 twips at 150 dots an inch
               {"handed before its file", red, file, Qt::red, {40, 20}},
               {"missing file", QImage(), file + "x", Qt::white, {0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageModel model;
    ReportItem& item = model.pages.emplace_back().items.emplace_back(image("Picture", {1440, 1440, 2880, 2880}));
    item.image = c.handed;
    if (!c.file.isEmpty()) item.withImageFile(c.file, 150);
    EXPECT_EQ(item.picture().size(), c.read);
    const QImage page = renderPageImage(model, 0, 0.05);
    EXPECT_EQ(page.pixelColor(144, 144), c.centre);
  }
}

TEST(ReportPreview, ZoomIsHeldToTheLargestOffered) {
  for (int zoom : {kMaxZoom, 1000, 32767}) {
    const PageModel model = samplePages(1, [zoom](PageSetup& s) { s.zoom = zoom; });
    PreviewWindow window(model);
    EXPECT_NEAR(window.pageImage().width(), model.pageSizeTwips().width() / 15 * kMaxZoom / 100, 1) << zoom;
  }
}

// The print button reports every failure of the print as the printer error
// in the print's box; a print done or cancelled says nothing.
TEST(ReportPreview, EveryPrintFailureIsShown) {
  struct Case {
    PrintOutcome outcome;
    QString text;  // "" for no box
  } cases[] = {{PrintOutcome::Printed, ""},
               {PrintOutcome::Cancelled, ""},
               {PrintOutcome::Failed, "482\rプリンタ エラーです。印刷できませんでした。"},
               {PrintOutcome::PrinterNotFound, "482\rプリンタが見つかりません。（事務所のプリンター）"}};
  for (const Case& c : cases) {
    testsupport::msgBoxes().reset();
    PreviewWindow window(samplePages(1, [](PageSetup& s) { s.printerName = "事務所のプリンター"; }));
    int asked = 0;
    window.setPrinter([&](const PageModel&, QWidget*) {
      ++asked;
      return c.outcome;
    });
    QPushButton* print = nullptr;
    for (auto* button : window.findChildren<QPushButton*>())
      if (button->text() == "印刷") print = button;
    ASSERT_TRUE(print);
    print->click();
    EXPECT_EQ(asked, 1);
    if (c.text.isEmpty()) {
      EXPECT_TRUE(testsupport::msgBoxes().calls().empty()) << int(c.outcome);
    } else {
      ASSERT_EQ(testsupport::msgBoxes().calls().size(), 1u) << int(c.outcome);
      EXPECT_EQ(testsupport::msgBoxes().calls()[0].text, c.text);
      EXPECT_EQ(testsupport::msgBoxes().calls()[0].title, "印刷 ﾌﾟﾛｼｰｼﾞｬｰ");
    }
  }
}

TEST(ReportBenchmark, ThousandDetailRowsToPdf) {
  Report report(reportsample::sampleLayout());
  reportsample::addSampleHooks(report);
  const ReportRows rows = reportsample::sampleRows(1000);
  QElapsedTimer timer;
  timer.start();
  const PageModel model = report.run(rows);
  const qint64 layoutMs = timer.elapsed();
  ASSERT_TRUE(writePdf(model, testsupport::testFolder() + "/thousand.pdf"));
  const qint64 totalMs = std::max<qint64>(1, timer.elapsed());
  const double pagesPerSecond = model.pageCount() * 1000.0 / totalMs;
  std::cout << "[ benchmark ] 1000 rows: " << model.pageCount() << " pages, layout " << layoutMs
            << " ms, layout + PDF " << totalMs << " ms, " << pagesPerSecond << " pages/s\n";
  RecordProperty("pages_per_second", QString::number(pagesPerSecond, 'f', 1).toStdString());
  EXPECT_GE(model.pageCount(), 100);
}

// The pages of a print go to the print system when the print ends, and the
// desktop's print engine drops its answer: a queue refusing jobs took none of
// the four sheets of a continuous print, yet "印刷が完了しました。" followed.
// A job the print system refuses is told; the next one on the same printer
// (the printer a continuous print keeps), taken, is printed.
TEST(ReportPrinter, PagesThePrintSystemRefusesAreToldNotTakenForPrinted) {
  using namespace printsystemstandin;
  MarginedPrintEngine engine({QPageSize::A4});
  engine.setProperty(QPrintEngine::PPK_PrinterName, QStringLiteral("事務所 'PDF"));
  SendingPaintEngine paint(kMissingQueue);
  if (!paint.available()) GTEST_SKIP() << "no print system library";
  MarginedPrinter printer(&engine, &paint);
  const PageModel model = titledPages({"車庫証明"});
  configurePrinter(printer, model.setup);
  const auto lookup = [](const QString&) { return PrinterState{true, false, {}, true}; };
  EXPECT_EQ(printOn(printer, model, lookup), PrintOutcome::NotTaken);
  EXPECT_EQ(printFailureText(PrintOutcome::NotTaken, QString()),
            "482\rプリンタが印刷を受け付けませんでした。印刷できませんでした。（事務所 'PDF）");
  paint.sendTo({});  // taken: the print system is sent nothing to refuse
  EXPECT_EQ(printOn(printer, model, lookup), PrintOutcome::Printed);
}

// A spool folder that filled up during a long job (the register's year of
// sixty pages) cut the job's spool file short; the print engine does not
// notice its failed writes, the print system took the broken file and the
// printer printed nothing of it, while the clerk was told nothing. A job cut
// short is told, with the folder to look at; one the folder takes whole is
// printed, and nothing is left in the folder either way.
TEST(ReportPrinter, AJobCutShortInAFullSpoolFolderIsTold) {
  using namespace printsystemstandin;
  const QString folder = testsupport::testFolder() + "/スプール 'tmp";
  ASSERT_TRUE(QDir().mkpath(folder));
  const PageModel model = samplePages(40);
  const QString pdf = testsupport::testFolder() + "/job.pdf";
  ASSERT_TRUE(writePdf(model, pdf));
  QFile written(pdf);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QByteArray job = written.readAll();
  const struct {
    const char* what;
    qint64 room;  // 0: without limit
    QString text;
  } cases[] = {
      {"the folder fills up half-way", job.size() / 2,
       "482\r印刷データを最後まで書き込めませんでした。印刷できませんでした。（事務所 'PDF）\r"
       "フォルダの空きを確認してください。\r" + folder},
      {"the folder fills up at the job's last bytes", job.size() - 10, "the same"},
      {"room for the whole job", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QByteArray said = testsupport::inChildProcess(
        [&] {
          MarginedPrintEngine engine({QPageSize::A4});
          engine.setProperty(QPrintEngine::PPK_PrinterName, QStringLiteral("事務所 'PDF"));
          SpoolingPaintEngine paint(folder, job);
          MarginedPrinter printer(&engine, &paint);
          configurePrinter(printer, model.setup);
          const auto lookup = [](const QString&) { return PrinterState{true, false, {}, true}; };
          const QString text = printFailureText(printOn(printer, model, lookup), QString());
          return (text + "\n" + QString::number(paint.handed().size())).toUtf8();
        },
        c.room);
    const QString expected = c.text == "the same" ? cases[0].text : c.text;
    EXPECT_EQ(said.toStdString(), (expected + "\n" + QString::number(c.room ? c.room : job.size())).toStdString());
    EXPECT_TRUE(QDir(folder).isEmpty());
  }
}

namespace {

// A printer's paint engine that keeps the texts painted on it, in order.
class TextPaintEngine : public NoPaintEngine {
 public:
  QStringList texts;
  void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
};

}  // namespace

// The print dialog's page range was not followed: pages 2 to 4 of the
// register, two copies, printed all sixty pages twice, on paper and into a
// file alike. The pages chosen come out, with their copies; a range reaching
// past the sheet's last page prints the pages it has, and one wholly past it
// sends nothing (not a blank sheet) and says so.
TEST(ReportPrinter, OnlyThePagesOfTheDialogsRangeArePrinted) {
  const QStringList titles{"P1", "P2", "P3", "P4"};
  const struct {
    const char* what;
    int from, to;  // 0: the dialog's every page
    int copies;
    bool collate;
    QStringList intoFile, onPaper;  // a printer making its copies itself is sent each page once
  } cases[] = {
      {"pages 2 to 3", 2, 3, 1, true, {"P2", "P3"}, {"P2", "P3"}},
      {"pages 2 to 3, two copies", 2, 3, 2, true, {"P2", "P3", "P2", "P3"}, {"P2", "P3"}},
      {"pages 2 to 3, two copies uncollated", 2, 3, 2, false, {"P2", "P2", "P3", "P3"}, {"P2", "P3"}},
      {"pages 4 to 9 of four", 4, 9, 1, true, {"P4"}, {"P4"}},
      {"every page", 0, 0, 1, true, titles, titles},
      {"pages 5 to 9 of four", 5, 9, 1, true, {}, {}},
  };
  const QString path = testsupport::testFolder() + "/範囲.pdf";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PageModel model = titledPages(titles, c.copies);
    const auto choose = [&](QPrinter& printer) {
      configurePrinter(printer, model.setup);
      printer.setCollateCopies(c.collate);
      if (c.from == 0) return;
      printer.setPrintRange(QPrinter::PageRange);
      printer.setFromTo(c.from, c.to);
    };
    const PrintOutcome expected = c.intoFile.isEmpty() ? PrintOutcome::NoPageInRange : PrintOutcome::Printed;
    QFile::remove(path);
    QPrinter file(QPrinter::HighResolution);
    file.setOutputFormat(QPrinter::PdfFormat);
    file.setOutputFileName(path);
    choose(file);
    ASSERT_EQ(printOn(file, model), expected);
    EXPECT_EQ(QFile::exists(path) ? pageTitles(path) : QStringList(), c.intoFile);

    MarginedPrintEngine engine({QPageSize::A4});
    engine.setProperty(QPrintEngine::PPK_PrinterName, QStringLiteral("queue"));
    TextPaintEngine paint;
    MarginedPrinter paper(&engine, &paint);
    choose(paper);
    const auto lookup = [](const QString&) { return PrinterState{true, false, {}, true}; };
    ASSERT_EQ(printOn(paper, model, lookup), expected);
    EXPECT_EQ(paint.texts, c.onPaper);
    EXPECT_EQ(paint.begun, c.onPaper.isEmpty() ? 0 : 1);

    // The copies of a print run (the estimate's titles) into a file picked in the dialog.
    QFile::remove(path);
    DesktopSheetOutput run(nullptr, [&](QPrinter& printer, QWidget*) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(path);
      choose(printer);
      return true;
    });
    ASSERT_TRUE(run.choosePrinter());
    EXPECT_EQ(run.print(model), expected);
    run.endPrint();
    EXPECT_EQ(QFile::exists(path) ? pageTitles(path) : QStringList(), c.intoFile);
  }
}

// A sheet that names a printer of its own, printed through the print dialog
// left on the printer it offered, went to its printer through the path
// without the dialog: pages 2 to 3 asked for printed every page, and the
// copies, their collation and odd pages only never reached it. They do now,
// on the sheet's own printer with its paper, while the tray and the other
// options of the printer the dialog showed stay with that one. A printer
// picked in the dialog takes the copies chosen there over the sheet's own.
TEST(ReportPrinter, TheDialogsChoicesReachThePrinterThatPrints) {
  const auto cupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
  const QStringList titles{"P1", "P2", "P3", "P4"};
  const QString sheetsPrinter = QStringLiteral("事務所 'プリンター");
  const struct {
    const char* what;
    QString picked;  // empty: left on the printer offered
    int from, to, copies;  // 0 pages: every page; 1 copy: as offered
    bool collate, reverse;
    QStringList dialogOptions;
    QStringList painted, options;
  } cases[] = {
      {"as offered: the sheet's own two copies", "", 0, 0, 1, true, false, {}, titles, {"copies", "2"}},
      {"pages 2 to 3", "", 2, 3, 1, true, false, {}, {"P2", "P3"}, {"copies", "2"}},
      {"pages 2 to 3, three copies uncollated", "", 2, 3, 3, false, false, {}, {"P2", "P3"}, {"copies", "3"}},
      {"pages 2 to 3, last page first: the print system turns them about",
       "",
       2,
       3,
       1,
       true,
       true,
       {},
       {"P2", "P3"},
       {"copies", "2", "outputorder", "reverse"}},
      {"odd pages, the shown printer's second tray",
       "",
       0,
       0,
       1,
       true,
       false,
       {"job-hold-until", "no-hold", "InputSlot", "Tray2", "page-set", "odd"},
       titles,
       {"job-hold-until", "no-hold", "page-set", "odd", "copies", "2"}},
      {"another printer picked, four copies", "二階", 0, 0, 4, true, false, {}, titles, {"copies", "4"}},
      {"another printer picked, last page first", "二階", 0, 0, 1, true, true, {}, titles,
       {"copies", "2", "outputorder", "reverse"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MarginedPrintEngine offeredEngine({QPageSize::A4}), sheetsEngine({QPageSize::A4});
    TextPaintEngine offeredPaint, sheetsPaint;
    for (MarginedPrintEngine* engine : {&offeredEngine, &sheetsEngine}) {  // as a new printer comes
      engine->setProperty(QPrintEngine::PPK_CopyCount, 1);
      engine->setProperty(QPrintEngine::PPK_CollateCopies, true);
    }
    sheetsEngine.setProperty(QPrintEngine::PPK_PrinterName, sheetsPrinter);
    QStringList opened;
    const PrintSystemPrinters printers{
        .open =
            [&](const QString& name) {
              opened << name;
              return name.isEmpty() ? std::make_unique<MarginedPrinter>(&offeredEngine, &offeredPaint)
                                    : std::make_unique<MarginedPrinter>(&sheetsEngine, &sheetsPaint);
            },
        .lookup = [](const QString&) { return PrinterState{true, false, {}, true}; }};
    DesktopSheetOutput output(
        nullptr,
        [&](QPrinter& printer, QWidget*) {
          if (!c.picked.isEmpty()) printer.printEngine()->setProperty(QPrintEngine::PPK_PrinterName, c.picked);
          if (c.from) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(c.from, c.to);
          }
          printer.setCopyCount(c.copies);
          printer.setCollateCopies(c.collate);
          printer.setPageOrder(c.reverse ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
          printer.printEngine()->setProperty(cupsOptions, c.dialogOptions);
          return true;
        },
        printers);
    ASSERT_TRUE(output.choosePrinter());
    ASSERT_EQ(output.print(titledPages(titles, 2, sheetsPrinter)), PrintOutcome::Printed);
    output.endPrint();

    const bool onSheets = c.picked.isEmpty();
    MarginedPrintEngine& printed = onSheets ? sheetsEngine : offeredEngine;
    EXPECT_EQ(opened, onSheets ? QStringList({"", sheetsPrinter}) : QStringList({""}));
    EXPECT_EQ((onSheets ? sheetsPaint : offeredPaint).texts.join(' ').toStdString(), c.painted.join(' ').toStdString());
    EXPECT_EQ(printed.property(cupsOptions).toStringList().join(' ').toStdString(), c.options.join(' ').toStdString());
    EXPECT_EQ(printed.property(QPrintEngine::PPK_CollateCopies).toBool(), c.collate);
    EXPECT_EQ(printed.property(QPrintEngine::PPK_QPageLayout).value<QPageLayout>().pageSize().id(), QPageSize::A4);
    if (onSheets) {
      EXPECT_TRUE(offeredPaint.texts.isEmpty());
    }
  }

  // Into a file, last page first, each copy whole.
  QPrinter file(QPrinter::HighResolution);
  file.setOutputFormat(QPrinter::PdfFormat);
  file.setOutputFileName(testsupport::testFolder() + "/逆順.pdf");
  file.setCopyCount(2);
  file.setCollateCopies(true);
  file.setPageOrder(QPrinter::LastPageFirst);
  EXPECT_EQ(printedOrder(file, titledPages({"P1", "P2", "P3"})), (std::vector<int>{2, 1, 0, 2, 1, 0}));
}
