#pragma once
// Windows built from control tables. Positions and sizes are in twips
// (15 twips = 1 pixel), as the screens' tables give them; fonts are named as
// the tables name them and mapped to the installed IPA fonts; colours are
// decimal BGR numbers. No Qt layouts: every control sits where its row says,
// and the screen geometry scales them itself.
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

class QAbstractButton;

namespace platform::forms {

constexpr int kTwipsPerPixel = 15;
inline int pixels(double twips) { return int(twips / kTwipsPerPixel + 0.5); }
inline int twips(int pixels) { return pixels * kTwipsPerPixel; }

enum class Kind {
  Label,
  TextBox,
  CommandButton,
  CheckBox,
  OptionButton,  // exclusive with the other options of the same parent
  ComboBox,      // editable
  ComboList,     // choice from the list only
  Frame,         // a captioned group; its children are placed inside it
  Grid,
  DateBox,       // may hold "no date"
  StatusBar,     // items: one panel each
  TabStrip,      // items: one tab each
  Picture,
};

constexpr qint64 kDefaultColour = -1;

struct Control {
  QString name;    // "Text5(3)" for member 3 of the array Text5
  Kind kind = Kind::Label;
  QString parent;  // a Frame's name; empty for the form itself
  int left = 0, top = 0, width = 0, height = 0;  // twips, in the parent's coordinates
  QString caption;
  QString font;            // empty: the form's font
  double fontSize = 0;     // points; 0: the form's size
  bool bold = false;
  int maxLength = 0;       // text boxes; 0: no limit
  bool multiLine = false;  // text boxes: several lines (a memo)
  qint64 foreColour = kDefaultColour;  // decimal BGR
  qint64 backColour = kDefaultColour;
  int tabIndex = -1;       // -1: not in the tab order
  QStringList items;       // combo entries, tab captions, status panels, grid column titles
  int rows = 0;            // grids: data rows
};

struct FormSpec {
  QString name;
  QString caption;
  int width = 0, height = 0;  // twips, inside the window frame
  QString font = QStringLiteral("ＭＳ Ｐゴシック");
  double fontSize = 9;
  qint64 backColour = kDefaultColour;
  std::vector<Control> controls;
};

// One row of a control table.
Control control(const QString& name, Kind kind, int left, int top, int width, int height,
                const QString& caption = QString(), const QString& parent = QString(),
                int tabIndex = -1);
// The row with its font: the table's family name and size in points.
Control withFont(Control c, const QString& family, double points);

// The rows Tab stops at, as positions in spec.controls, in the order of
// their tab index; rows of one index keep the table's order.
std::vector<size_t> tabStops(const FormSpec& spec);

// Fore and back colour of a control (decimal BGR; kDefaultColour keeps the
// control's own), as its table row sets them and as a screen changes them.
void applyColours(QWidget* w, qint64 fore, qint64 back);

// "Text5(3)" → "Text5_3"; a plain name stays as it is.
QString objectNameOf(const QString& tableName);
// The installed family for a font name of the tables ("ＭＳ Ｐゴシック" →
// "IPAPGothic"); names without a mapping are returned as given.
QString fontFamily(const QString& tableName);

// How a window is being unloaded.
enum class UnloadMode {
  User = 0,     // close box, system menu, Alt+F4
  Code = 1,     // the program unloads it (Form::unload)
  Session = 2,  // the desktop session ends
};

class Form : public QWidget {
  Q_OBJECT
 public:
  explicit Form(const FormSpec& spec, QWidget* parent = nullptr);
  ~Form() override;

  const FormSpec& spec() const { return spec_; }
  // The control of a table name ("Text5(3)") or object name ("Text5_3").
  QWidget* control(const QString& name) const;
  template <class T>
  T* control(const QString& name) const {
    return qobject_cast<T*>(control(name));
  }
  // Controls in table order.
  const std::vector<QWidget*>& controls() const { return ordered_; }
  // Whether a control has a font of its own to scale (pictures do not).
  static bool hasFont(Kind kind) { return kind != Kind::Picture; }
  Kind kindOf(const QWidget* control) const;

  // Key preview: the handler sees every key pressed in the window before the
  // control with the focus does. Its argument is the Windows key code; it
  // returns true when it has used the key (the control then never sees it).
  using KeyHandler = std::function<bool(int keyCode, Qt::KeyboardModifiers)>;
  void setKeyPreview(KeyHandler handler);
  // Esc presses this button (after the key preview has passed on Esc).
  void setCancelButton(QAbstractButton* button) { cancelButton_ = button; }

  // Asked before the window goes; returns true to keep the window.
  using QueryUnload = std::function<bool(UnloadMode)>;
  void setQueryUnload(QueryUnload handler) { queryUnload_ = std::move(handler); }
  // Runs once when the window has agreed to go, before it is hidden.
  void setUnloadHandler(std::function<void()> handler) { onUnload_ = std::move(handler); }
  // The program unloads the window.
  void unload();
  bool isUnloaded() const { return unloaded_; }

 signals:
  void resized();
  // The window has become the active window. A message box that the
  // activation's own work shows is part of that activation: the window
  // becoming active again as the box closes is no new one. So a read that
  // fails at every activation (another program holding the database) is
  // told once, not again each time the clerk answers its box.
  void activated();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void build();
  QWidget* makeControl(const Control& row, QWidget* parent);
  void applyTabOrder();
  bool previewedAt(QObject* receiver) const;
  bool claimsFunctionKey(QObject* receiver, const QKeyEvent& key) const;
  bool releasesTakenKey(QObject* receiver, const QKeyEvent& key);
  bool previewKey(QObject* receiver, QKeyEvent* key);
  void activate();

  FormSpec spec_;
  std::map<QString, QWidget*> byName_;
  std::vector<QWidget*> ordered_;
  std::map<const QWidget*, Kind> kinds_;
  KeyHandler keyPreview_;
  int takenKey_ = 0;  // the function key whose press the form took, until its release
  QAbstractButton* cancelButton_ = nullptr;
  QueryUnload queryUnload_;
  std::function<void()> onUnload_;
  UnloadMode pendingMode_ = UnloadMode::User;
  bool unloaded_ = false;
  bool activating_ = false;  // the activation's work runs
  // The activation's work showed a box and the window was not active again
  // when it ended: the activation to come only returns from that box.
  bool returnFromBox_ = false;
  // The window gave the activation to a message box: its coming back as the
  // box closes is no new activation, whatever work showed the box.
  bool leftForBox_ = false;
};

// A screen window with a title and a close box, without minimise and
// maximise buttons; its border stays sizeable.
void noMinMaxButtons(QWidget& window);

}  // namespace platform::forms
