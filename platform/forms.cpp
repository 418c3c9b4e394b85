#include "platform/forms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTableWidget>

#include <algorithm>
#include <utility>

#include "platform/clock.h"
#include "platform/colours.h"
#include "platform/forms_datebox.h"
#include "platform/forms_fit.h"
#include "platform/forms_framebox.h"
#include "platform/forms_label.h"
#include "platform/forms_keptstyle.h"
#include "platform/forms_textbox.h"
#include "platform/heldkeys.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/msgbox.h"

namespace platform::forms {
namespace {

bool& sessionEnding() {
  static bool ending = false;
  return ending;
}

void watchSessionEnd() {
  static bool connected = false;
  if (connected || !qGuiApp) return;
  connected = true;
  QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, qGuiApp,
                   [](QSessionManager&) { sessionEnding() = true; });
}

// A form's font. Its texts are shaped: a name pasted from elsewhere may bring
// a kana and its voiced mark apart, a letter and its accent apart, or a kanji
// with a variation selector, which unshaped show as a loose mark or an empty
// box beside the character.
QFont designedFont(const QString& tableName, double points, bool bold = false) {
  QFont f(fontFamily(tableName));
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

QFont fontOf(const Control& row, const FormSpec& form) {
  return designedFont(row.font.isEmpty() ? form.font : row.font, row.fontSize > 0 ? row.fontSize : form.fontSize,
                      row.bold);
}

QWidget* makeGrid(const Control& row, QWidget* parent) {
  auto* grid = new QTableWidget(row.rows, int(row.items.size()), parent);
  grid->setHorizontalHeaderLabels(row.items);
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setMinimumSectionSize(1);  // narrow columns as the tables give them
  grid->setTabKeyNavigation(false);  // Tab goes on to the next control, not to the next cell
  return grid;
}

QWidget* makeStatusBar(const Control& row, QWidget* parent) {
  auto* bar = new QStatusBar(parent);
  bar->setSizeGripEnabled(false);
  int n = 0;
  for (const QString& text : row.items) {
    auto* panel = new QLabel(text, bar);
    panel->setObjectName(QStringLiteral("Panel%1").arg(++n));
    bar->addWidget(panel, 1);
  }
  return bar;
}

QWidget* makeTabStrip(const Control& row, QWidget* parent) {
  auto* tabs = new QTabBar(parent);
  for (const QString& text : row.items) tabs->addTab(text);
  return tabs;
}

// The wheel changes a choice or a date only in the box the clerk is in, as
// the arrow keys do; turned over any other box it goes on to what lies under
// it, and it never moves the focus. Passing over a box must not change what
// it holds unseen.
class WheelOnlyWhenEntered : public QObject {
 public:
  explicit WheelOnlyWhenEntered(QWidget* box) : QObject(box), box_(box) {
    box->setFocusPolicy(Qt::StrongFocus);
    box->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Wheel || box_->hasFocus()) return false;
    event->ignore();
    return true;
  }

 private:
  QWidget* box_;
};

// An editable list types into a text box of its own, which takes what is
// pasted, dropped or committed into it as any text box does. Given straight
// away, that box is what makes the list editable: Qt's own box, with the
// completer it brings, is not made first only to be replaced. The style
// comes after it, so the list's popup is made once, for an editable list.
QWidget* makeCombo(const Control& row, QWidget* parent, bool editable) {
  auto* combo = new QComboBox(parent);
  new WheelOnlyWhenEntered(combo);
  if (editable) {
    auto* edit = new TextBox(QString(), combo);
    edit->setPalette(combo->palette());
    edit->setTypingLimit(row.maxLength);
    combo->setLineEdit(edit);
  }
  combo->setStyle(keptPictureStyle());
  // What is typed into an editable list is its text, never one more item of
  // its list (Qt's default adds it there at Enter).
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->addItems(row.items);
  if (editable) {
    combo->setEditText(row.caption);
  } else if (!row.caption.isEmpty()) {
    combo->setCurrentIndex(combo->findText(row.caption));
  }
  return combo;
}

QWidget* makeTextBox(const Control& row, QWidget* parent) {
  if (row.multiLine) {
    auto* memo = new QPlainTextEdit(row.caption, parent);
    memo->setTabChangesFocus(true);
    return memo;
  }
  auto* edit = new TextBox(row.caption, parent);
  edit->setStyle(keptPictureStyle());
  edit->setTypingLimit(row.maxLength);
  return edit;
}

QWidget* makeDateBox(const Control& row, QWidget* parent) {
  auto* box = new DateBox(parent);
  new WheelOnlyWhenEntered(box);
  box->setStyle(keptPictureStyle());
  box->setValue(slashDate(row.caption));
  return box;
}

QWidget* makeLabel(const Control& row, QWidget* parent, bool picture) {
  QLabel* label = makeFormLabel(row.caption, parent);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // A picture box draws its border through the same style as a boxed label.
  label->setStyle(keptPictureStyle());
  if (picture) {
    label->setScaledContents(true);
    label->setFrameShape(QFrame::Box);
  }
  return label;
}

// A command button acts once per press. Enter while it has the focus presses
// it, as Space does, once however long the key is held. A double click on it
// is one click: the second press (and the double-click event with it, up to
// its release) does nothing, so that a save, a delete or a print clicked
// twice acts once, and does not act again on what the first click left (a
// save's emptied screen would be told its code is missing). The second press
// is the second-click rule's (platform/modal.h): stopped before the window
// hands it on, it takes the focus neither, which the click's work sent to a
// box (a save puts it into the first box for the next record).
class OnePressOneClick : public QObject {
 public:
  explicit OnePressOneClick(QPushButton* button) : QObject(button), button_(button) {
    installSecondClickRule();
    // Connected before any handler of the screen, so that a handler that
    // opens a window already finds the click marked.
    connect(button, &QPushButton::clicked, this, [] { clickActed(); });
    button->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    return event->type() == QEvent::KeyPress && enterPresses(*static_cast<QKeyEvent*>(event));
  }

 private:
  bool enterPresses(const QKeyEvent& key) {
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) return false;
    if (button_->isEnabled() && !key.isAutoRepeat()) button_->click();
    return true;
  }

  QPushButton* button_;
};

QPushButton* makeCommandButton(const Control& row, QWidget* parent) {
  auto* button = new QPushButton(row.caption, parent);
  button->setStyle(keptPictureStyle());
  new OnePressOneClick(button);
  return button;
}

}  // namespace

void applyColours(QWidget* w, qint64 fore, qint64 back) {
  if (fore == kDefaultColour && back == kDefaultColour) return;
  QPalette p = w->palette();
  if (fore != kDefaultColour) {
    const QColor c = colourFromBgr(fore);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) p.setColor(role, c);
  }
  if (back != kDefaultColour) {
    const QColor c = colourFromBgr(back);
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) p.setColor(role, c);
    w->setAutoFillBackground(true);
  }
  w->setPalette(p);
}

Control control(const QString& name, Kind kind, int left, int top, int width, int height,
                const QString& caption, const QString& parent, int tabIndex) {
  Control c;
  c.name = name;
  c.kind = kind;
  c.parent = parent;
  c.left = left;
  c.top = top;
  c.width = width;
  c.height = height;
  c.caption = caption;
  c.tabIndex = tabIndex;
  return c;
}

Control withFont(Control c, const QString& family, double points) {
  c.font = family;
  c.fontSize = points;
  return c;
}

// "Name(12)" → "Name_12": the member number after the last "(", digits 0-9
// only; any other name as it stands. Asked at every lookup of a control, so
// read by hand rather than through a pattern.
QString objectNameOf(const QString& tableName) {
  const QString name = tableName.trimmed();
  const qsizetype open = name.lastIndexOf(u'(');
  if (open < 0 || !name.endsWith(u')') || open + 2 >= name.size()) return name;
  for (qsizetype i = open + 1; i < name.size() - 1; ++i)
    if (name[i] < u'0' || name[i] > u'9') return name;
  return name.left(open) + u'_' + name.mid(open + 1, name.size() - open - 2);
}

QString fontFamily(const QString& tableName) {
  static const std::pair<QString, QString> kMap[] = {
      {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")},
      {QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho")},
      {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic")},
      {QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho")},
  };
  for (const auto& [from, to] : kMap)
    if (tableName == from) return to;
  return tableName;
}

Form::Form(const FormSpec& spec, QWidget* parent) : QWidget(parent), spec_(spec) {
  watchSessionEnd();
  setObjectName(spec_.name);
  setWindowTitle(spec_.caption);
  setFont(designedFont(spec_.font, spec_.fontSize));
  applyColours(this, kDefaultColour, spec_.backColour);
  resize(pixels(spec_.width), pixels(spec_.height));
  build();
  // A window other than a box taking the activation after the box (a
  // preview opened as the box closed) makes the return a real one.
  connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
    if (leftForBox_ && focused && focused != window()->windowHandle() && !msgBoxOpen()) leftForBox_ = false;
  });
}

Form::~Form() {
  if (keyPreview_ && qApp) qApp->removeEventFilter(this);
}

void Form::build() {
  for (const Control& row : spec_.controls) {
    QWidget* parent = this;
    if (!row.parent.isEmpty()) {
      parent = control(row.parent);
      Q_ASSERT_X(parent, "Form::build", "a frame must come before its contents");
      if (!parent) parent = this;
    }
    QWidget* w = makeControl(row, parent);
    w->setObjectName(objectNameOf(row.name));
    w->setFont(fontOf(row, spec_));
    w->setGeometry(pixels(row.left), pixels(row.top), pixels(row.width), pixels(row.height));
    applyColours(w, row.foreColour, row.backColour);
    // Figures and captions show whole: a text too wide gets a smaller font.
    if (row.kind == Kind::Label || row.kind == Kind::TextBox || row.kind == Kind::DateBox ||
        row.kind == Kind::ComboBox || row.kind == Kind::ComboList)
      fitTextToWidth(w);
    byName_[w->objectName()] = w;
    ordered_.push_back(w);
    kinds_[w] = row.kind;
  }
  applyTabOrder();
}

QWidget* Form::makeControl(const Control& row, QWidget* parent) {
  switch (row.kind) {
    case Kind::Label: return makeLabel(row, parent, false);
    case Kind::Picture: return makeLabel(row, parent, true);
    case Kind::TextBox: return makeTextBox(row, parent);
    case Kind::CommandButton: return makeCommandButton(row, parent);
    case Kind::CheckBox: return new QCheckBox(row.caption, parent);
    case Kind::OptionButton: return new QRadioButton(row.caption, parent);
    case Kind::ComboBox: return makeCombo(row, parent, true);
    case Kind::ComboList: return makeCombo(row, parent, false);
    case Kind::Frame: return makeFrameBox(row.caption, parent);
    case Kind::Grid: return makeGrid(row, parent);
    case Kind::DateBox: return makeDateBox(row, parent);
    case Kind::StatusBar: return makeStatusBar(row, parent);
    case Kind::TabStrip: return makeTabStrip(row, parent);
  }
  return new QWidget(parent);
}

std::vector<size_t> tabStops(const FormSpec& spec) {
  std::vector<size_t> stops;
  for (size_t i = 0; i < spec.controls.size(); ++i)
    if (spec.controls[i].tabIndex >= 0) stops.push_back(i);
  std::stable_sort(stops.begin(), stops.end(), [&spec](size_t a, size_t b) {
    return spec.controls[a].tabIndex < spec.controls[b].tabIndex;
  });
  return stops;
}

void Form::applyTabOrder() {
  for (size_t i = 0; i < ordered_.size(); ++i) {
    QWidget* w = ordered_[i];
    if (spec_.controls[i].tabIndex < 0 && (w->focusPolicy() & Qt::TabFocus)) w->setFocusPolicy(Qt::ClickFocus);
  }
  const std::vector<size_t> stops = tabStops(spec_);
  for (size_t i = 1; i < stops.size(); ++i) setTabOrder(ordered_[stops[i - 1]], ordered_[stops[i]]);
}

QWidget* Form::control(const QString& name) const {
  auto it = byName_.find(objectNameOf(name));
  return it == byName_.end() ? nullptr : it->second;
}

Kind Form::kindOf(const QWidget* w) const {
  auto it = kinds_.find(w);
  return it == kinds_.end() ? Kind::Label : it->second;
}

void Form::setKeyPreview(KeyHandler handler) {
  if (!keyPreview_ && handler && qApp) qApp->installEventFilter(this);
  if (keyPreview_ && !handler && qApp) qApp->removeEventFilter(this);
  keyPreview_ = std::move(handler);
}

bool Form::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && keyPreview_)
    return dropHeldKey(watched, event) || previewKey(watched, static_cast<QKeyEvent*>(event));
  if (event->type() == QEvent::ShortcutOverride && keyPreview_ &&
      claimsFunctionKey(watched, *static_cast<QKeyEvent*>(event))) {
    event->accept();
    return true;
  }
  if (event->type() == QEvent::KeyRelease && keyPreview_ && releasesTakenKey(watched, *static_cast<QKeyEvent*>(event))) {
    dropHeldKey(watched, event);  // told to the held-key rule, which sees no more of it
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// The release of a function key the form took ends with the form too: the
// box that had the focus (or has it now) did not see the press, and would
// only start its caret's blinking over again and repaint it.
bool Form::releasesTakenKey(QObject* receiver, const QKeyEvent& key) {
  if (takenKey_ == 0 || key.key() != takenKey_ || key.isAutoRepeat()) return false;
  auto* w = qobject_cast<QWidget*>(receiver);
  if (!w || (w != this && !isAncestorOf(w))) return false;
  takenKey_ = 0;
  return true;
}

// Whether `receiver` is where a key of this form is previewed: the control
// with the focus (or the form itself when no control of the form has it);
// the passes Qt makes while it propagates a key up the parents are not new
// keys.
bool Form::previewedAt(QObject* receiver) const {
  auto* w = qobject_cast<QWidget*>(receiver);
  if (!w || (w != this && !isAncestorOf(w))) return false;
  QWidget* focus = QApplication::focusWidget();
  const bool focusHere = focus && (focus == this || isAncestorOf(focus));
  return focusHere ? w == focus : w == this;
}

// No shortcut of the program's is a function key: a plain F1–F12 goes to the
// form as a key, without the box and its frames first asked whether it is one
// of their editing shortcuts (a list of standard keys for every box and frame
// on every press).
bool Form::claimsFunctionKey(QObject* receiver, const QKeyEvent& key) const {
  return isFunctionKey(key.key()) && !(key.modifiers() & ~Qt::KeypadModifier) && previewedAt(receiver);
}

bool Form::previewKey(QObject* receiver, QKeyEvent* key) {
  if (!previewedAt(receiver)) return false;
  const int code = vkFromQtKey(key->key());
  takenKey_ = 0;
  if (code != 0 && keyPreview_(code, key->modifiers())) {
    if (isFunctionKey(key->key()) && !key->isAutoRepeat()) takenKey_ = key->key();
    return true;
  }
  if (code == vk::Escape && cancelButton_ && cancelButton_->isEnabled()) {
    cancelButton_->click();
    return true;
  }
  return false;
}

void Form::unload() {
  pendingMode_ = UnloadMode::Code;
  close();
  pendingMode_ = UnloadMode::User;
}

void Form::closeEvent(QCloseEvent* event) {
  if (unloaded_) {
    event->accept();
    return;
  }
  const UnloadMode mode = sessionEnding() ? UnloadMode::Session : pendingMode_;
  if (queryUnload_ && queryUnload_(mode)) {
    event->ignore();
    return;
  }
  unloaded_ = true;
  if (onUnload_) onUnload_();
  event->accept();
}

void Form::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  emit resized();
  // A status bar keeps to the bottom of the window, full width, whatever
  // size the window takes: its panels never float over the fields.
  for (auto* bar : findChildren<QStatusBar*>(Qt::FindDirectChildrenOnly))
    bar->setGeometry(0, height() - bar->height(), width(), bar->height());
}

bool Form::event(QEvent* event) {
  // Nothing of the window runs once it has been unloaded (its end sequence
  // has closed what it worked on), a late activation included.
  if (event->type() == QEvent::WindowDeactivate && msgBoxOpen()) leftForBox_ = true;
  if (event->type() == QEvent::WindowActivate && !unloaded_) {
    if (std::exchange(leftForBox_, false)) returnFromBox_ = false;
    else activate();
  }
  return QWidget::event(event);
}

void Form::activate() {
  // The box the work shows gives the activation back as it closes: inside
  // the work where the platform hands it back at once, afterwards where the
  // window manager does.
  if (activating_ || std::exchange(returnFromBox_, false)) return;
  activating_ = true;
  const int boxes = msgBoxesShown();
  emit activated();
  activating_ = false;
  returnFromBox_ = msgBoxesShown() != boxes && !isActiveWindow() && !unloaded_;
}

void noMinMaxButtons(QWidget& window) {
  window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

}  // namespace platform::forms
