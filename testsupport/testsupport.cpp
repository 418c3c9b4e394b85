/*
 * Test helpers: a recorder that answers message boxes from a queue, a forked child process for
 * bodies that may fill a disk or throw, writers of picture files shaped for particular tests, and
 * drivers that type, paste, press Tab and close modal windows the way a clerk does. RealMsgBoxes
 * and BeforeEachBox replace the message-box responder while they live and put the recorder back
 * when they end. The drivers for real boxes and modal windows poll with single-shot timers tied to
 * a context object, because a modal window blocks the caller in its own event loop; the polling
 * stops when that object is destroyed.
 */
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

#include "platform/settings.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QPushButton>

#include <QBuffer>
#include <QDataStream>
#include <QHash>
#include <QImage>
#include <QTransform>
#include <QLabel>
#include <QRegion>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include "platform/dberror.h"

#include <csignal>
#include <tuple>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

MsgBoxRecorder& MsgBoxRecorder::instance() {
  static MsgBoxRecorder recorder;
  return recorder;
}

void MsgBoxRecorder::reset() {
  calls_.clear();
  answers_.clear();
}

void MsgBoxRecorder::queueAnswers(std::initializer_list<int> answers) {
  answers_.insert(answers_.end(), answers);
}

QStringList MsgBoxRecorder::texts() const {
  QStringList out;
  for (const auto& c : calls_) out << c.text;
  return out;
}

// Every call is recorded, whether or not an answer was queued; queued answers are used oldest
// first, and once they run out each box gets its own default answer.
int MsgBoxRecorder::answer(const platform::MsgBoxCall& call) {
  calls_.push_back(call);
  if (answers_.empty()) return call.defaultAnswer();
  const int a = answers_.front();
  answers_.pop_front();
  return a;
}

QByteArray inChildProcess(const std::function<QByteArray()>& body, qint64 fileSizeLimit) {
  int ends[2];
  if (pipe(ends) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    // Ignoring SIGXFSZ makes a write past the limit fail with an error the body can see, instead
    // of the signal ending the child.
    if (fileSizeLimit > 0) {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The child never goes back into the test program, even when the body throws.
    QByteArray said;
    try {
      said = body();
    } catch (...) {
      said = "the body threw";
    }
    (void)!write(ends[1], said.constData(), size_t(said.size()));
    // _exit leaves without running the test program's exit handlers or static destructors, which
    // belong to the parent.
    _exit(0);
  }
  // The parent closes its write end so that read returns 0 once the child's end closes at exit;
  // the loop collects everything written until then.
  close(ends[1]);
  QByteArray said;
  char buffer[4096];
  for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
  close(ends[0]);
  waitpid(child, nullptr, 0);
  return said;
}

int errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const platform::DbError& e) {
    return e.number();
  }
  return 0;
}

QString writePicture(const QString& path, Qt::GlobalColor colour, const char* format, QSize size) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  // EXPECT_TRUE records a failure but lets the test go on, so the path is returned even when
  // saving failed.
  EXPECT_TRUE(image.save(path, format)) << path.toStdString();
  return path;
}

QString writeLargePhoto(const QString& path, QColor colour) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  // One byte a pixel while it is made; the JPEG holds it in full colour.
  QImage image(QSize(8000, 6000), QImage::Format_Indexed8);
  // A one-entry colour table and fill(0) give every pixel that entry's colour; at one byte a pixel
  // the image takes 48,000,000 bytes in memory.
  image.setColorTable({colour.rgb()});
  image.fill(0);
  EXPECT_TRUE(image.save(path, "JPG")) << path.toStdString();
  return path;
}

QString writePhonePhoto(const QString& path, const QImage& upright) {
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  // A positive QTransform angle turns the picture clockwise on screen, so -90 turns it a quarter
  // to the left, which orientation 6 turns back.
  EXPECT_TRUE(upright.transformed(QTransform().rotate(-90)).save(&buffer, "JPG"));
  // EXIF in little-endian TIFF form: one entry, Orientation (0x0112), a
  // SHORT of value 6.
  const QByteArray exif = QByteArray("Exif\0\0II*\0\x08\0\0\0", 14) +
                          QByteArray("\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0", 18);
  // A JPEG segment length counts its own two length bytes but not the FF E1 marker: 32 bytes of
  // EXIF give 34.
  const quint16 length = quint16(exif.size() + 2);
  // The length is written high byte first, as JPEG requires, even though the TIFF data inside is
  // little-endian.
  const QByteArray app1 = QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + exif;
  // Offset 2 skips the two-byte start-of-image marker, so APP1 becomes the first segment.
  jpeg.insert(2, app1);  // right after the start of image
  writeFile(path, jpeg);
  return path;
}

QString writeBitmap(const QString& path, QSize size) {
  // Each row of 24-bit pixels is padded to a multiple of 4 bytes: a width of 5 needs 15 bytes,
  // which rounds up to (15 + 3) / 4 * 4 = 16.
  const qint64 row = (qint64(size.width()) * 3 + 3) / 4 * 4;
  const qint64 pixels = row * size.height();
  QByteArray header;
  QDataStream out(&header, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  out.writeRawData("BM", 2);
  // 54 is the 14-byte file header plus the 40-byte info header, so the pixel data starts right
  // after both.
  out << quint32(54 + pixels) << quint32(0) << quint32(54);
  out << quint32(40) << qint32(size.width()) << qint32(size.height()) << quint16(1) << quint16(24) << quint32(0)
      << quint32(pixels) << qint32(2835) << qint32(2835) << quint32(0) << quint32(0);
  writeFile(path, header);
  QFile file(path);
  // Growing the file to its full length writes no pixel bytes; the space after the header reads
  // back as zeros, which is black.
  EXPECT_TRUE(file.resize(54 + pixels)) << path.toStdString();
  return path;
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  // In a helper, ASSERT_TRUE returns only from this helper; the test itself goes on after the
  // failure is recorded.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

void writeOpener(const QString& folder, const QByteArray& script) {
  QDir().mkpath(folder);
  QFile opener(folder + "/xdg-open");
  ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
  opener.write("#!/bin/sh\n" + script);
  opener.close();
  // Closing first flushes the script; owner read, write and execute permissions let it run as a
  // command found on PATH.
  opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QByteArray openerRecordingInto(const QString& seen) {
  // printf '%s' writes the first argument with no newline added, so the file holds exactly the
  // address the opener was given.
  return ("printf '%s' \"$1\" > '" + seen + "'\n").toUtf8();
}

QString builtProgram(const QString& key) {
  return QString::fromLocal8Bit(qgetenv("DOLKA_BUILD_DIR")) + "/programs/" + key;
}

RealMsgBoxes::RealMsgBoxes(Mouse mouse) : mouse_(mouse) {
  platform::setMsgBoxResponder(nullptr);
  // Polling starts in the constructor, before any box can open: a real message box runs its own
  // event loop, and only a timer already queued can reach it.
  closeWhenUp();
}

// After the recorder is restored, any pending timer is dropped along with context_, which is
// destroyed after this body runs.
RealMsgBoxes::~RealMsgBoxes() { answerByRecorder(); }

void answerByRecorder() {
  platform::setMsgBoxResponder([](const platform::MsgBoxCall& call) { return msgBoxes().answer(call); });
}

BeforeEachBox::BeforeEachBox(std::function<void(const platform::MsgBoxCall&)> before) {
  // `before` is moved into the responder and runs before the recorder's answer(), so it sees each
  // box before the recorder has logged it.
  platform::setMsgBoxResponder([before = std::move(before)](const platform::MsgBoxCall& call) {
    before(call);
    return msgBoxes().answer(call);
  });
}

BeforeEachBox::~BeforeEachBox() { answerByRecorder(); }

void RealMsgBoxes::closeWhenUp() {
  // Every 10 ms, for as long as context_ lives, looks for a message box that is the active modal
  // widget, records its text, releases the mouse over it if asked, and presses Return; it
  // schedules itself again whether or not a box was up.
  QTimer::singleShot(10, &context_, [this] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      texts_ << box->text();
      if (mouse_ == Mouse::ReleasedOver) QTest::mouseRelease(box, Qt::LeftButton);
      QTest::keyClick(box, Qt::Key_Return);
    }
    closeWhenUp();
  });
}

RefusedThenRetyped refuseThenRetype(QWidget* amountBox, const QString& pasted, const QString& retyped) {
  auto* amount = qobject_cast<QLineEdit*>(amountBox);
  RefusedThenRetyped seen;
  // A widget that is not a line edit gets an empty, all-false result and no keys are sent.
  if (!amount) return seen;
  amount->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  QGuiApplication::clipboard()->setText(pasted);
  // Ctrl+A followed by Ctrl+V replaces everything the box held with `pasted`.
  QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(amount, Qt::Key_V, Qt::ControlModifier);
  {
    // Real boxes show only for this first leave; when the block ends the recorder answers again,
    // before the retyping.
    RealMsgBoxes boxes;
    QTest::keyClick(amount, Qt::Key_Tab);
    QApplication::processEvents();
    seen.messages = boxes.texts();
  }
  seen.keptFocus = QApplication::focusWidget() == amount;
  seen.shownAfterRefusal = amount->text();
  QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(amount, retyped);
  QTest::keyClick(amount, Qt::Key_Tab);
  QApplication::processEvents();
  // The box counts as left only when some other widget holds the focus; no focus at all does not
  // count.
  seen.leftAfterRetyping = QApplication::focusWidget() && QApplication::focusWidget() != amount;
  seen.shownAfterRetyping = amount->text();
  return seen;
}

QString drawnFamily(const QFont& font) {
  const QString shown = QFontInfo(font).family();
  // Each candidate is resolved through the font system, and the first whose resolved family equals
  // the shown one returns its Latin name, so a localised family name maps to the same string in
  // every locale.
  for (const char* family : {"IPAGothic", "IPAPGothic", "IPAMincho", "IPAPMincho"})
    if (QFontInfo(QFont(QString::fromLatin1(family))).family() == shown) return QString::fromLatin1(family);
  return shown;
}

QString shownText(const QWidget* w, const QString& otherwise) {
  if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
  if (auto* edit = qobject_cast<const QLineEdit*>(w)) return edit->text();
  if (auto* combo = qobject_cast<const QComboBox*>(w)) return combo->currentText();
  return otherwise;
}

void enterText(QWidget* box, Entry way, const QString& text) {
  switch (way) {
    case Entry::Keys:
      // Only presses are sent, one per character, each carrying Qt::Key_unknown and the character
      // as text, so the box gets the text and no key code to act on.
      for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
      }
      break;
    case Entry::Commit: {
      // An input-method event with no pre-edit text and the whole string as its commit, like one
      // finished composition.
      QInputMethodEvent commit;
      commit.setCommitString(text);
      QApplication::sendEvent(box, &commit);
      break;
    }
    case Entry::Paste:
      QApplication::clipboard()->setText(text);
      QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
      break;
  }
}

void typeOver(QWidget* box, const QString& typed, Qt::Key leave) {
  box->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  // Ctrl+A selects everything, so the first typed character replaces it.
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  enterText(box, Entry::Keys, typed);
  if (leave != Qt::Key_unknown) QTest::keyClick(box, leave);
  QApplication::processEvents();
}

TypedFileName typeFileName(QFileDialog* dialog, const QString& name) {
  TypedFileName typed;
  // The clerk types into the name box, which has the focus meanwhile.
  QApplication::setActiveWindow(dialog);
  auto* nameBox = qobject_cast<QLineEdit*>(dialog->focusWidget());
  if (nameBox) nameBox->setFocus();
  // Without a focused line edit the dialog is rejected so it does not stay on screen, and both
  // results stay false.
  if (!nameBox || !nameBox->hasFocus()) {
    dialog->reject();
    ADD_FAILURE() << "the name box has no focus";
    return typed;
  }
  nameBox->selectAll();
  enterText(nameBox, Entry::Commit, name);
  const auto* buttons = dialog->findChild<QDialogButtonBox*>();
  const QPushButton* open =
      buttons ? buttons->button(dialog->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                                : QDialogButtonBox::Open)
              : nullptr;
  typed.openUsable = open && open->isEnabled();
  // Invoked by name from the same thread, so the dialog's accept slot runs at once, before
  // visibility is checked.
  QMetaObject::invokeMethod(dialog, "accept");
  typed.stayedOpen = dialog->isVisible();
  // A dialog still visible did not take the name; rejecting it removes it from the screen.
  if (typed.stayedOpen) dialog->reject();
  return typed;
}

TwoBoxWindow::TwoBoxWindow() : first(new QLineEdit(&window)), second(new QLineEdit(&window)) {
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(first);
  layout->addWidget(second);
  window.show();
  QApplication::setActiveWindow(&window);
  (void)QTest::qWaitForWindowActive(&window);
  first->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
}

namespace {

// Counts a box's entries and leaves, those by another window's activation
// left out (as every entry and leave rule of the system does).
class FocusCounter : public QObject {
 public:
  // Parented to the box, the counter is deleted along with it; it only watches and never consumes
  // an event.
  explicit FocusCounter(QWidget* box) : QObject(box) { box->installEventFilter(this); }
  int ins = 0, outs = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut) return false;
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Focus changes caused by activating another window or opening a popup are skipped, so a modal
    // window taking over does not count as the first box's leave.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
    ++(event->type() == QEvent::FocusIn ? ins : outs);
    return false;
  }
};

// What closeModalOver saw.
struct ModalReturn {
  bool opened = false;
  bool ownerActive = false;
  bool firstBoxLeft = false;
  bool secondBoxEntered = false;
};

ModalReturn closeModalOver(const std::function<void()>& open) {
  TwoBoxWindow boxes;
  QWidget& screen = boxes.window;
  QLineEdit* const first = boxes.first;
  QLineEdit* const second = boxes.second;
  auto* left = new FocusCounter(first);
  auto* entered = new FocusCounter(second);

  ModalReturn seen;
  QObject context;
  // Polls every 20 ms for a modal window: the active modal widget, or else the last visible modal
  // top-level other than the screen. Escape goes to its focused widget if it has one, otherwise to
  // the window itself; a window still visible after that is closed on the next event-loop pass by
  // a timer tied to it. The polling stops when `context` is destroyed on return.
  std::function<void()> closeWhenUp = [&] {
    QTimer::singleShot(20, &context, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) {
        for (QWidget* top : QApplication::topLevelWidgets())
          if (top != &screen && top->isVisible() && top->isWindow() && top->windowModality() != Qt::NonModal) modal = top;
      }
      if (modal) {
        seen.opened = true;
        QWidget* target = QApplication::focusWidget() && QApplication::focusWidget()->window() == modal
                              ? QApplication::focusWidget()
                              : modal;
        QTest::keyClick(target, Qt::Key_Escape);
        if (modal->isVisible()) QTimer::singleShot(0, modal, [modal] { modal->close(); });
      }
      closeWhenUp();
    });
  };
  closeWhenUp();
  open();
  second->setFocus(Qt::OtherFocusReason);
  // Delivers the focus events from the move to the second box before the counters are read.
  QApplication::processEvents();
  seen.ownerActive = screen.isActiveWindow();
  // Because activation-reason events are skipped, only the move to the second box can count here.
  seen.firstBoxLeft = left->outs > 0;
  seen.secondBoxEntered = entered->ins > 0;
  return seen;
}

}  // namespace

void expectModalReturn(const std::function<void()>& open) {
  const ModalReturn seen = closeModalOver(open);
  EXPECT_TRUE(seen.opened);
  EXPECT_TRUE(seen.ownerActive);
  EXPECT_TRUE(seen.firstBoxLeft);
  EXPECT_TRUE(seen.secondBoxEntered);
}

void setRegistry(const QString& key, const QString& value) {
  EXPECT_TRUE(platform::saveSetting("KTW", "Dolka53", key, value)) << key.toStdString();
}

QString registryValue(const QString& key) { return platform::getSetting("KTW", "Dolka53", key); }

QColor shownFrameColour(QWidget* frame) {
  // The inner area leaves out a 4-pixel border on each side and the caption strip at the top: for
  // a 200 × 100 frame whose font is 16 pixels high, the area starts at (4, 20) and is 192 × 76.
  QRegion bare(frame->rect().adjusted(4, frame->fontMetrics().height() + 4, -4, -4));
  for (QWidget* child : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->isVisibleTo(frame)) bare -= child->geometry();
  if (bare.isEmpty()) return {};
  // The colour is read at the centre of the region's first rectangle, a spot that no child covers.
  return frame->grab().toImage().pixelColor(bare.begin()->center());
}

QColor shownBackColour(QWidget* label) {
  // Converting to RGB32 makes every pixel a QRgb value that can be compared with the others.
  const QImage picture = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
  QHash<QRgb, int> counts;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) ++counts[picture.pixel(x, y)];
  QRgb most = 0;
  int count = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > count) std::tie(most, count) = std::pair(it.key(), it.value());
  // An empty picture has no counts and gives an invalid colour.
  return count ? QColor::fromRgb(most) : QColor();
}

}  // namespace testsupport
