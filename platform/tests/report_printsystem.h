#pragma once
// A printer of the desktop's print system as far as a print's end goes: its
// paint engine hands the job to the print system's library when the painter
// ends and drops the answer, as the desktop's print engine does. A job for a
// queue that does not exist is refused, with or without a print server.
#include <QHash>
#include <QPaintEngine>
#include <QPrintEngine>
#include <QPrinter>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <QFile>

namespace printsystemstandin {

class QueueEngine : public QPrintEngine {
 public:
  explicit QueueEngine(const QString& name) { values_[PPK_PrinterName] = name; }
  void setProperty(PrintEnginePropertyKey key, const QVariant& value) override { values_[key] = value; }
  QVariant property(PrintEnginePropertyKey key) const override {
    if (key == PPK_Resolution) return 72;
    return values_.value(key);
  }
  bool newPage() override { return true; }
  bool abort() override { return false; }
  int metric(QPaintDevice::PaintDeviceMetric m) const override {
    return m == QPaintDevice::PdmDpiX || m == QPaintDevice::PdmDpiY ? 72 : 100;
  }
  QPrinter::PrinterState printerState() const override { return QPrinter::Idle; }

 private:
  QHash<int, QVariant> values_;
};

// A paint engine that draws nothing: the stand-ins differ only in what a
// print's beginning and end do.
class DrawingNothingPaintEngine : public QPaintEngine {
 public:
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawPath(const QPainterPath&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  Type type() const override { return User; }
};

class SendingPaintEngine : public DrawingNothingPaintEngine {
 public:
  using PrintFile = int (*)(const char* name, const char* file, const char* title, int optionCount, void* options);
  // `queue` empty: nothing is handed to the print system.
  // The library stays loaded, as the desktop's print engine keeps it, and
  // with it the answer to the last job.
  explicit SendingPaintEngine(QByteArray queue) : queue_(std::move(queue)) {
    if (void* library = dlopen("libcups.so.2", RTLD_NOW))
      printFile_ = reinterpret_cast<PrintFile>(dlsym(library, "cupsPrintFile"));
  }
  bool available() const { return printFile_ != nullptr; }
  void sendTo(QByteArray queue) { queue_ = std::move(queue); }

  bool begin(QPaintDevice*) override { return true; }
  bool end() override {
    if (printFile_ && !queue_.isEmpty()) printFile_(queue_.constData(), "/dev/null", "job", 0, nullptr);
    return true;  // the answer is dropped
  }

 private:
  QByteArray queue_;
  PrintFile printFile_ = nullptr;
};

// A print engine's way with a job's spool file: opened in `folder` when the
// print begins, written when it ends (`job`, the PDF it holds, a piece at a
// time, writes the disk refuses unnoticed, as the desktop's engine does),
// then handed on to the print system and removed.
class SpoolingPaintEngine : public DrawingNothingPaintEngine {
 public:
  SpoolingPaintEngine(QString folder, QByteArray job) : folder_(std::move(folder)), job_(std::move(job)) {}
  // What the print system was handed.
  QByteArray handed() const { return handed_; }

  bool begin(QPaintDevice*) override {
    path_ = QFile::encodeName(folder_ + "/spool-job");
    fd_ = open(path_.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    return fd_ != -1;
  }
  bool end() override {
    for (qsizetype at = 0; at < job_.size(); at += 8192)
      (void)!write(fd_, job_.constData() + at, size_t(std::min<qsizetype>(8192, job_.size() - at)));
    close(fd_);
    QFile spooled(QFile::decodeName(path_));
    if (spooled.open(QIODevice::ReadOnly)) handed_ = spooled.readAll();
    spooled.remove();
    return true;
  }

 private:
  QString folder_;
  QByteArray job_, path_, handed_;
  int fd_ = -1;
};

class QueuePrinter : public QPrinter {
 public:
  QueuePrinter(QPrintEngine* print, QPaintEngine* paint) { setEngines(print, paint); }
};

// A queue name no print server has.
inline const QByteArray kMissingQueue = "存在しない待ち行列-dolka-test";

}  // namespace printsystemstandin
