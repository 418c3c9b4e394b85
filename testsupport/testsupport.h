#pragma once
// Helpers for tests. Every test starts with:
//  - $DOLKA_SETTINGS_ROOT, $XDG_DATA_HOME, $XDG_CONFIG_HOME, $DOLKA_RUNTIME_DIR
//    pointing into a fresh folder of its own (testsupport::testFolder());
//  - message boxes answered by the recorder (default button unless told).
#include <QColor>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <deque>
#include <functional>
#include <vector>

#include "platform/msgbox.h"

class QFileDialog;
class QLineEdit;

namespace testsupport {

// The current test's own folder (removed after the test).
// The system's registry values (application "KTW", section "Dolka53") as a
// test stores or finds them, by name: for values the system reads, not
// writes, and for names that come from another table (menu captions).
void setRegistry(const QString& key, const QString& value);
QString registryValue(const QString& key);

QString testFolder();

// A small picture file at `path` (its folder made): one colour, which tells
// pictures apart, in `format` ("PNG", "JPG"). Returns `path`.
QString writePicture(const QString& path, Qt::GlobalColor colour = Qt::red, const char* format = "PNG",
                     QSize size = QSize(8, 6));

// A phone's photo of 48 megapixels (8000 × 6000) at `path` (its folder
// made): a JPEG in one colour, small on disk, that at its full size decodes
// to more than Qt lets one image take. Returns `path`.
QString writeLargePhoto(const QString& path, QColor colour = QColor(40, 90, 200));

// A phone's photo taken upright, at `path` (its folder made): the picture
// `upright` kept as the sensor's landscape pixels, a quarter turn to the
// left, in a JPEG whose EXIF note says to turn it a quarter to the right to
// be seen (orientation 6), as phones write it. Returns `path`.
QString writePhonePhoto(const QString& path, const QImage& upright);

// A sound bitmap (BMP, black, 24 bits a pixel) of `size` at `path`, its
// folder made; large on disk only in name, its pixels left to the file
// system as a hole. Returns `path`.
QString writeBitmap(const QString& path, QSize size);

// `bytes` written into the file `path`, its folder made.
void writeFile(const QString& path, const QByteArray& bytes);

// A desktop opener (xdg-open) in `folder` (made) running the shell script
// `script`; with the folder as the PATH it is what opens addresses.
void writeOpener(const QString& folder, const QByteArray& script);
// The script of an opener that writes the one argument it was given into the
// file `seen`.
QByteArray openerRecordingInto(const QString& seen);

// What message boxes were shown, and the answers to give.
class MsgBoxRecorder {
 public:
  static MsgBoxRecorder& instance();
  void reset();
  // Answers for the next boxes, in order; after them the default button.
  void queueAnswers(std::initializer_list<int> answers);
  const std::vector<platform::MsgBoxCall>& calls() const { return calls_; }
  QStringList texts() const;
  int answer(const platform::MsgBoxCall& call);

 private:
  std::vector<platform::MsgBoxCall> calls_;
  std::deque<int> answers_;
};

inline MsgBoxRecorder& msgBoxes() { return MsgBoxRecorder::instance(); }

// Runs `body` in a child process and returns what it answered. With a
// `fileSizeLimit`, no file the child writes grows beyond that many bytes: a
// write beyond fails as on a disk that fills up. A body that throws answers
// "the body threw".
QByteArray inChildProcess(const std::function<QByteArray()>& body, qint64 fileSizeLimit = 0);

// The database error number `f` fails with; 0 when it does not fail.
int errorOf(const std::function<void()>& f);

// The recorder (msgBoxes()) alone answers each message box, as it does when
// a test starts.
void answerByRecorder();

// While one lives, each message box first runs `before` with its call (the
// other program lets go of the database, a value is read as the box shows),
// then the recorder answers it; afterwards the recorder alone answers again.
class BeforeEachBox {
 public:
  explicit BeforeEachBox(std::function<void(const platform::MsgBoxCall&)> before);
  ~BeforeEachBox();
  BeforeEachBox(const BeforeEachBox&) = delete;
  BeforeEachBox& operator=(const BeforeEachBox&) = delete;
};

// Shows the real message boxes while it lives, each closed with Enter as
// soon as it is up (what the recorder answered before is answered again
// after); `texts` are what they said. With Mouse::ReleasedOver, the left
// mouse button held since a press is let go over each box first, as a clerk
// who pressed a button and got a box lets it go.
class RealMsgBoxes {
 public:
  enum class Mouse { Untouched, ReleasedOver };
  explicit RealMsgBoxes(Mouse mouse = Mouse::Untouched);
  ~RealMsgBoxes();
  const QStringList& texts() const { return texts_; }

 private:
  void closeWhenUp();
  Mouse mouse_;
  QObject context_;  // ends the polling with the object
  QStringList texts_;
};

// An amount box refused by a real message box and typed again: `pasted` is
// pasted over what the box held and the box left by Tab (the box refuses
// it), then `retyped` is typed over and the box left by Tab again.
struct RefusedThenRetyped {
  QStringList messages;      // the boxes shown on the first leave
  bool keptFocus = false;    // the box had the focus after the refusal
  QString shownAfterRefusal;
  bool leftAfterRetyping = false;  // the focus went on after the second Tab
  QString shownAfterRetyping;
};
RefusedThenRetyped refuseThenRetype(QWidget* amountBox, const QString& pasted, const QString& retyped);

// A window of two text boxes, one above the other, shown and active, the
// first holding the focus as a click gives it.
struct TwoBoxWindow {
  TwoBoxWindow();
  QWidget window;
  QLineEdit* const first;
  QLineEdit* const second;
};

// A modal window opened over a screen and closed again, expecting that it
// was up and that, once it closed, the screen was the active window again,
// its first box saw a real leave (its leave rule ran) and its second box was
// entered. `open` opens the window (and returns when it has closed); the
// window is closed with Esc (or its close box) as soon as it is up. The
// screen stands in as a window with two boxes, the first one focused; right
// after `open` returns the focus is sent to the second box, as a screen does
// after a pick.
void expectModalReturn(const std::function<void()>& open);

// Path of a program built by this build (for tests that start processes).
QString builtProgram(const QString& key);

// What a label, line box or combo box shows; `otherwise` for any other widget.
QString shownText(const QWidget* w, const QString& otherwise = {});

// The family a widget's font is drawn in, by the name fontconfig gives it in
// every locale ("IPAGothic", which a Japanese locale shows as "IPAゴシック").
QString drawnFamily(const QFont& font);

// The colour a frame shows, read off its picture where none of its boxes
// covers it, below its caption and inside its border; invalid when its boxes
// cover it all.
QColor shownFrameColour(QWidget* frame);

// The colour a label shows under its text: the colour of most of the pixels
// of its picture.
QColor shownBackColour(QWidget* label);

// How a clerk puts a text into the box that has the focus: key presses
// carrying its characters (as a keyboard, or an input method character by
// character, sends them), one commit of the input method, or a paste (the
// text on the clipboard, then Ctrl+V).
enum class Entry { Keys, Commit, Paste };
void enterText(QWidget* box, Entry way, const QString& text);

// `typed` over what the box `box` holds, as a clerk types it: the box
// entered as Tab enters it, all it holds selected with Ctrl+A and typed over
// key by key; then left with the key `leave` (Qt::Key_unknown: it keeps the
// focus).
void typeOver(QWidget* box, const QString& typed, Qt::Key leave = Qt::Key_unknown);

// What became of a file dialog when the clerk typed `name` into its name
// box (one input-method commit over what the box held) and the dialog was
// then told to open (or save) it.
struct TypedFileName {
  bool openUsable = false;  // the Open (or Save) button could be pressed for the name
  bool stayedOpen = false;  // the dialog was still up afterwards (it is then cancelled)
};
TypedFileName typeFileName(QFileDialog* dialog, const QString& name);

}  // namespace testsupport
