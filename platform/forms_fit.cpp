#include "platform/forms_fit.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace platform::forms {
namespace {

// The smallest size a fitted text is drawn in, and the step towards it.
constexpr double kSmallestPoints = 4;
constexpr double kStepPoints = 0.25;
// QLineEdit keeps this many pixels free each side of its text, and one for
// the caret after it.
constexpr int kEditMargin = 2, kCaret = 1;
// Pixels a button's caption keeps free of its frame on each side.
constexpr int kButtonMargin = 2;
// Texts whose fitted font a control keeps.
constexpr qsizetype kKeptTexts = 16;

// The edit part of a date box.
QLineEdit* editOf(const QAbstractSpinBox* box) { return box->findChild<QLineEdit*>(); }

QString shownText(const QWidget* w) {
  if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text();
  if (const auto* button = qobject_cast<const QPushButton*>(w)) return button->text();
  if (const auto* box = qobject_cast<const QAbstractSpinBox*>(w)) return box->text();
  if (const auto* edit = qobject_cast<const QLineEdit*>(w)) return edit->displayText();
  if (const auto* list = qobject_cast<const QComboBox*>(w)) return list->currentText();
  return {};
}

// Only plain one-line or broken-line texts are fitted; wrapped and rich
// labels lay themselves out.
bool fits(const QWidget* w) {
  if (const auto* label = qobject_cast<const QLabel*>(w))
    return !label->wordWrap() && label->pixmap().isNull() &&
           (label->textFormat() == Qt::PlainText ||
            (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text())));
  if (const auto* button = qobject_cast<const QPushButton*>(w)) return button->icon().isNull();
  return qobject_cast<const QLineEdit*>(w) != nullptr || qobject_cast<const QAbstractSpinBox*>(w) != nullptr ||
         qobject_cast<const QComboBox*>(w) != nullptr;
}

class Fitter;

// What the room a control gives its text depends on, but the style's own
// measures: its size, the part of it its frame and margins leave, whether it
// has a frame, and the style.
struct RoomInputs {
  const QStyle* style = nullptr;
  QSize size;
  QRect contents;
  QMargins margins;
  int features = 0;
  bool operator==(const RoomInputs&) const = default;
};

RoomInputs roomInputsOf(const QWidget* w) {
  if (const auto* label = qobject_cast<const QLabel*>(w))
    return {label->style(), label->size(), label->contentsRect(), QMargins(label->margin(), label->indent(), 0, 0), 0};
  if (const auto* edit = qobject_cast<const QLineEdit*>(w))
    return {edit->style(), edit->size(), edit->contentsRect(), edit->textMargins(), int(edit->hasFrame())};
  if (const auto* box = qobject_cast<const QAbstractSpinBox*>(w))
    if (const QLineEdit* edit = editOf(box)) return roomInputsOf(edit);
  if (const auto* list = qobject_cast<const QComboBox*>(w))
    return {list->style(), list->size(), list->contentsRect(), {}, int(list->isEditable()) << 1 | int(list->hasFrame())};
  return {w->style(), w->size(), w->contentsRect(), {}, 0};
}

// The fitter of each fitted control (one at most), for as long as the
// control lives. Never destroyed: a control may outlive the program's statics.
QHash<const QWidget*, Fitter*>& fitters() {
  static auto* all = new QHash<const QWidget*, Fitter*>;
  return *all;
}

class Fitter : public QObject {
 public:
  explicit Fitter(QWidget* control) : QObject(control), control_(control), nominal_(control->font()) {
    fitters().insert(control, this);
    control->installEventFilter(this);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
      connect(edit, &QLineEdit::textChanged, this, [this] { fit(); });
    if (auto* box = qobject_cast<QAbstractSpinBox*>(control); box && editOf(box))
      connect(editOf(box), &QLineEdit::textChanged, this, [this] { fit(); });
    if (auto* list = qobject_cast<QComboBox*>(control))
      connect(list, &QComboBox::currentTextChanged, this, [this] { fit(); });
  }

  ~Fitter() override { fitters().remove(control_); }

  const QFont& nominal() const { return nominal_; }

  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::FontChange:
        if (!fitting_) {
          nominal_ = control_->font();
          fit();
        }
        break;
      case QEvent::Resize:
      case QEvent::Paint:  // a label's text changes without a signal
        fit();
        break;
      default: break;
    }
    return false;
  }

 private:
  // Runs on every paint: the text is measured again only when it, the room
  // or the nominal font changed since the last fit. The room is asked of the
  // style only when what it depends on changed.
  void fit() {
    if (fitting_) return;
    const QString text = shownText(control_);
    const RoomInputs inputs = roomInputsOf(control_);
    const bool sameRoom = measured_ && inputs == roomInputs_;
    if (sameRoom && text == text_ && nominal_ == measuredNominal_ && control_->font() == fitted_) return;
    const int room = sameRoom ? room_ : textRoom(control_);
    if (!fits(control_)) return;
    // A box shows the same few texts again and again (empty, then a slip's
    // figure): their fonts are kept for this room and nominal font.
    if (!measured_ || room != room_ || nominal_ != measuredNominal_ || byText_.size() >= kKeptTexts)
      byText_.clear();
    auto kept = byText_.constFind(text);
    if (kept == byText_.cend()) kept = byText_.insert(text, fittedFont(text, nominal_, room));
    const QFont font = *kept;
    text_ = text;
    room_ = room;
    roomInputs_ = inputs;
    measuredNominal_ = nominal_;
    fitted_ = font;
    measured_ = true;
    if (font == control_->font()) return;
    fitting_ = true;
    control_->setFont(font);
    fitting_ = false;
  }

  QWidget* control_;
  QFont nominal_;  // the font the control was given
  bool fitting_ = false;
  // What the last fit measured, and the font it chose.
  bool measured_ = false;
  QString text_;
  int room_ = 0;
  QFont measuredNominal_, fitted_;
  RoomInputs roomInputs_;  // what room_ was worked out from
  QHash<QString, QFont> byText_;
};

}  // namespace

void fitTextToWidth(QWidget* control) {
  if (!control || fitters().contains(control)) return;
  new Fitter(control);
}

QFont nominalFont(const QWidget* control) {
  const Fitter* fitter = fitters().value(control);
  return fitter ? fitter->nominal() : control->font();
}

namespace {

// The widest advance of a plain ASCII character in `font`, kept for the last
// few fonts asked about.
qreal widestAsciiAdvance(const QFont& font) {
  static std::vector<std::pair<QFont, qreal>> known;
  for (const auto& [f, widest] : known)
    if (f == font) return widest;
  const QFontMetricsF metrics(font);
  qreal widest = 0;
  for (char16_t c = 0x20; c < 0x7f; ++c) widest = std::max(widest, metrics.horizontalAdvance(QChar(c)));
  if (known.size() >= 8) known.erase(known.begin());
  known.emplace_back(font, widest);
  return widest;
}

// Whether `text` fits `room` pixels in `font` for certain, without laying it
// out: a text of plain ASCII (a slip number, an amount, a date) whose longest
// line is no wider than its length times the widest such character, with a
// pixel to spare for each for kerning.
bool surelyFits(const QString& text, const QFont& font, int room) {
  qsizetype longest = 0, line = 0;
  for (const QChar c : text) {
    if (c == u'\n') {
      longest = std::max(longest, line);
      line = 0;
    } else if (c.unicode() < 0x20 || c.unicode() > 0x7e) {
      return false;
    } else {
      ++line;
    }
  }
  longest = std::max(longest, line);
  return qreal(longest) * (widestAsciiAdvance(font) + 1) <= room;
}

}  // namespace

QFont fittedFont(const QString& text, const QFont& nominal, int room) {
  QFont font = nominal;
  if (room > 0 && surelyFits(text, nominal, room)) return font;
  const int wide = textWidth(text, nominal);
  if (room <= 0 || wide <= room || nominal.pointSizeF() <= 0) return font;
  double points = std::floor(nominal.pointSizeF() * room / wide / kStepPoints) * kStepPoints;
  for (; points > kSmallestPoints; points -= kStepPoints) {
    font.setPointSizeF(points);
    if (textWidth(text, font) <= room) break;
  }
  font.setPointSizeF(std::max(points, kSmallestPoints));
  return font;
}

int textWidth(const QString& text, const QFont& font) {
  const QFontMetricsF metrics(font);
  qreal widest = 0;
  for (const QString& line : text.split(u'\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
  return int(std::ceil(widest));
}

int textRoom(const QWidget* control) {
  if (const auto* label = qobject_cast<const QLabel*>(control))
    return label->contentsRect().width() - 2 * label->margin() - std::max(label->indent(), 0);
  if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    contents = contents.marginsRemoved(edit->textMargins());
    return contents.width() - 2 * kEditMargin - kCaret;
  }
  if (const auto* box = qobject_cast<const QAbstractSpinBox*>(control))
    if (const QLineEdit* edit = editOf(box)) return textRoom(edit);
  // A list's text field, where its edit part lies when it has one (worked
  // out from the list itself, which places its edit part only after it).
  if (const auto* list = qobject_cast<const QComboBox*>(control)) {
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.rect = list->rect();
    option.editable = list->isEditable();
    option.frame = list->hasFrame();
    const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
    return field.width() - 2 * kEditMargin - kCaret;
  }
  if (const auto* button = qobject_cast<const QPushButton*>(control)) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.rect = button->rect();
    const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    return contents.width() - 2 * kButtonMargin;
  }
  return control->width();
}

QVariant wholeCellFont(const QTableView& view, int column, const QString& text) {
  static const QRegularExpression whole(QStringLiteral("^(\\d{4}/\\d{1,2}/\\d{1,2}|[-+]?[\\d,]+$)"));
  if (!whole.match(text).hasMatch()) return {};
  const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
  const int room = view.columnWidth(column) - (view.showGrid() ? 1 : 0) - 2 * margin;
  const QFont font = fittedFont(text, view.font(), room);
  return font == view.font() ? QVariant() : QVariant(font);
}

}  // namespace platform::forms
