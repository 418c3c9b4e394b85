#include "platform/report/output.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/heap.h"
#include "platform/ioerror.h"
#include "platform/msgbox.h"
#include "platform/report/painter.h"
#include "platform/report/units.h"
#include "platform/modal.h"
#include "platform/wholefile.h"

namespace platform::report {
namespace {

QPageLayout fullPageLayout(const PageSetup& setup) {
  QPageSize size = pageSizeForPaperCode(setup.paperCode);
  if (!size.isValid()) size = QPageSize(QPageSize::A4);
  return QPageLayout(size, setup.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0));
}

// What the last print into a file that was not written says in its box.
thread_local QString unwrittenFile;

PrintOutcome paintPages(QPrinter& printer, const PageModel& model) {
  platform::keepFreedMemory();
  QPainter painter;
  if (!painter.begin(&printer)) return PrintOutcome::Failed;
  const double scale = printer.resolution() / kTwipsPerInch;
  const int passes = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
  bool first = true;
  for (int copy = 0; copy < passes; ++copy) {
    for (const auto& page : model.pages) {
      if (!first) printer.newPage();
      first = false;
      paintPage(painter, page, scale);
    }
  }
  painter.end();
  return PrintOutcome::Printed;
}

// Whether a PDF file was written to its end: the printer's PDF engine reports
// no failed write, but a file cut short lacks its trailer, whose last words
// are the place of the cross-reference table and the end mark.
bool isWholePdf(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const qint64 size = file.size();
  constexpr qint64 kTail = 1024;
  if (!file.seek(std::max<qint64>(0, size - kTail))) return false;
  const QByteArray tail = file.read(kTail);
  if (!tail.trimmed().endsWith("%%EOF")) return false;
  const qsizetype mark = tail.lastIndexOf("startxref");
  if (mark < 0) return false;
  bool ok = false;
  const qint64 table = tail.mid(mark + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
  return ok && table > 0 && table < size && file.seek(table) && file.read(4) == "xref";
}

// Why a file takes no more: the error of writing one more block to its end.
int writeErrorOf(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return errno;
  static const char block[4096] = {};
  const ssize_t written = ::write(fd, block, sizeof block);
  int code = 0;
  if (written < 0) code = errno;
  else if (written < static_cast<ssize_t>(sizeof block)) code = ENOSPC;
  else if (::fsync(fd) != 0) code = errno;
  ::close(fd);
  return code != 0 ? code : EIO;
}

// A print into a PDF file: written beside it under a temporary name, checked
// whole, then renamed over it; a file that is there stays as it was until then.
PrintOutcome printIntoFile(QPrinter& printer, const PageModel& model, const QString& file) {
  const auto notWritten = [&file](int code) {
    unwrittenFile = QStringLiteral("ファイルに印刷できませんでした。\r%1\r%2")
                        .arg(QDir::toNativeSeparators(file), ioErrorText(code));
    return PrintOutcome::FileNotWritten;
  };
  QTemporaryFile temp(QFileInfo(file).absolutePath() + QStringLiteral("/.print-XXXXXX.pdf"));
  errno = 0;
  if (!temp.open()) return notWritten(errno != 0 ? errno : EACCES);
  temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                      QFileDevice::ReadOther);
  const QString written = temp.fileName();
  printer.setOutputFileName(written);
  const PrintOutcome painted = paintPages(printer, model);
  printer.setOutputFileName(file);
  if (painted != PrintOutcome::Printed || !isWholePdf(written)) return notWritten(writeErrorOf(written));
  if (std::rename(QFile::encodeName(written).constData(), QFile::encodeName(file).constData()) != 0)
    return notWritten(errno);
  temp.setAutoRemove(false);
  return PrintOutcome::Printed;
}

}  // namespace

bool writePdf(const PageModel& model, const QString& path) {
  // Made in memory, then written whole: a full disk leaves no PDF cut short.
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  platform::keepFreedMemory();
  {
    QPdfWriter writer(&pdf);
    writer.setResolution(static_cast<int>(kTwipsPerInch));
    writer.setPageLayout(fullPageLayout(model.setup));
    writer.setCreator(QStringLiteral("dolka"));
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    for (int i = 0; i < model.pageCount(); ++i) {
      if (i > 0) writer.newPage();
      paintPage(painter, model.pages[i], 1.0);
    }
    painter.end();
  }
  return platform::replaceFile(path, pdf.data()) == 0;
}

void configurePrinter(QPrinter& printer, const PageSetup& setup) {
  printer.setFullPage(true);
  printer.setPageLayout(fullPageLayout(setup));
  printer.setColorMode(setup.colourMode == colourmode::Monochrome ? QPrinter::GrayScale
                                                                  : QPrinter::Color);
  // Zero copies (a zero counted from an unreadable setting) would print
  // nothing while looking like success; one copy is the least.
  printer.setCopyCount(std::max(1, setup.copies));
}

bool printsIntoFile(const QPrinter& printer) {
  return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

PrintOutcome printOn(QPrinter& printer, const PageModel& model) {
  if (printsIntoFile(printer)) return printIntoFile(printer, model, printer.outputFileName());
  return paintPages(printer, model);
}

bool printerAvailable(const QString& name) {
  return name.isEmpty() || QPrinterInfo::availablePrinterNames().contains(name);
}

PrintOutcome printReport(const PageModel& model, bool askForPrinter, QWidget* parent) {
  QPrinter printer(QPrinter::HighResolution);
  const QString& name = model.setup.printerName;
  if (!name.isEmpty()) {
    if (!printerAvailable(name)) return PrintOutcome::PrinterNotFound;
    printer.setPrinterName(name);
  }
  configurePrinter(printer, model.setup);
  if (askForPrinter) {
    const ModalOwner owner;
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted) return PrintOutcome::Cancelled;
  }
  return printOn(printer, model);
}

QString printFailureText(PrintOutcome outcome, const QString& printerName) {
  QString description;
  switch (outcome) {
    case PrintOutcome::Printed:
    case PrintOutcome::Cancelled:
      return {};
    case PrintOutcome::PrinterNotFound:
      description = QStringLiteral("プリンタが見つかりません。（%1）").arg(printerName);
      break;
    case PrintOutcome::Failed:
      description = QStringLiteral("プリンタ エラーです。印刷できませんでした。");
      break;
    case PrintOutcome::FileNotWritten:
      description = unwrittenFile;
      break;
  }
  return QStringLiteral("482\r") + description;
}

void showPrintFailure(PrintOutcome outcome, const QString& printerName) {
  const QString text = printFailureText(outcome, printerName);
  if (!text.isEmpty()) procedureBox(QStringLiteral("印刷"), text);
}

}  // namespace platform::report
