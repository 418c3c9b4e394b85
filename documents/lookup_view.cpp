/*
 * Builds the lookup window's widgets from a form spec and ties them to a DocumentLookup model.
 * Every box change, sort press or grid press goes to the model first, and then showList redraws
 * the grid from the model's list screen. load opens the model, which fixes the mode, and only then
 * sets the titles, visibility and focus. showLookup runs one window on the shared pick context and
 * lookup session, so the answer is left in Win_Ret and the sort switch carries across openings.
 */
#include "documents/lookup_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

#include "common/textentry.h"
#include "platform/colours.h"
#include "platform/forms.h"
#include "platform/keys.h"

namespace documents {

namespace forms = platform::forms;
using forms::Kind;

namespace {

forms::Control sized(forms::Control c, double points, int maxLength = 0) {
  c.fontSize = points;
  c.maxLength = maxLength;
  return c;
}

}  // namespace

forms::FormSpec lookupForm() {
  forms::FormSpec f;
  f.name = QStringLiteral("窓");
  f.caption = QStringLiteral("ウィンドウ処理");
  f.width = 7125;
  f.height = 5010;
  auto title = sized(forms::control("Label1", Kind::Label, 240, 180, 2175, 435), 20.25);
  title.font = QStringLiteral("ＭＳ Ｐ明朝");
  // Label1's text and Label2's default heading are replaced in load from the model's mode; Text1
  // holds at most 20 characters and Text2 at most 4.
  f.controls = {
      title,
      sized(forms::control("Label2", Kind::Label, 2760, 180, 1815, 255, "検索文字（漢字）"), 12),
      sized(forms::control("Text1", Kind::TextBox, 2700, 540, 1875, 315, {}, {}, 0), 12, 20),
      sized(forms::control("Label3", Kind::Label, 4680, 180, 1575, 255, "登録番号4桁"), 12),
      sized(forms::control("Text2", Kind::TextBox, 4920, 540, 915, 345, {}, {}, 1), 12, 4),
      forms::control("soto", Kind::CommandButton, 6300, 240, 735, 675, "ソート", {}, 2),
      forms::control("MSFlexGrid1", Kind::Grid, 240, 1080, 6615, 3735, {}, {}, 3),
  };
  return f;
}

LookupWindow::LookupWindow(const LookupHost& host, pickers::PickContext& pick, LookupSession& session)
    : PickWindow(lookupForm()), model_(host, pick, session) {
  // bind runs once, here, before load sets the model's mode, so the handlers are wired without
  // knowing it.
  bind();
}

void LookupWindow::bind() {
  // The three labels are centred on a filled background of the tooltip colour.
  for (const char* name : {"Label1", "Label2", "Label3"}) {
    auto* label = control<QLabel>(name);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, platform::toolTipColour());
    label->setPalette(p);
  }
  auto* name = control<QLineEdit>("Text1");
  auto* number = control<QLineEdit>("Text2");
  // The registration box takes digits only, with the input method off.
  number->setAttribute(Qt::WA_InputMethodEnabled, false);
  common::takeDigits(number);
  auto* sortButton = control<QPushButton>("soto");
  sortButton->setToolTip(QStringLiteral("車両コード順と使用者コード順に表示を切替ます"));

  // A change of either box lists its search; entering one empties the other.
  QObject::connect(name, &QLineEdit::textChanged, &form(), [this](const QString& text) {
    model_.nameChanged(text);
    showList();
  });
  QObject::connect(number, &QLineEdit::textChanged, &form(), [this](const QString& text) {
    model_.numberChanged(text);
    showList();
  });
  // Entering one box empties the other; if the other held text, its textChanged then fires, so the
  // list is redrawn from that box's now-empty search.
  forms::onEvent(name, QEvent::FocusIn, [number] { number->setText({}); });
  forms::onEvent(number, QEvent::FocusIn, [name] { name->setText({}); });
  for (QLineEdit* box : {name, number})
    forms::onKey(box, [](int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }, [] {});

  // The sort button acts on the left button's release only.
  forms::onMouse(sortButton, QEvent::MouseButtonRelease, [this](QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) sort();
  });

  auto* table = grid("MSFlexGrid1");
  forms::setUpGrid(table, {.fixedWidth = 200, .rowHeight = 250, .headerRow = false});
  // A press picks at once: the row is taken as the button goes down, not on release.
  forms::onMouse(table->viewport(), QEvent::MouseButtonPress, [this](QMouseEvent* e) { pickAt(e->position().toPoint()); });

  // Escape clears the answer and closes the window; the key is consumed, and any other key passes
  // on.
  form().setKeyPreview([this](int key, Qt::KeyboardModifiers) {
    if (key != platform::vk::Escape) return false;
    model_.cancel();
    form().unload();
    return true;
  });
  form().setQueryUnload([this](forms::UnloadMode mode) {
    // Only a close by the user clears Win_Ret; an unload of any other mode keeps what a pick left.
    if (mode == forms::UnloadMode::User) model_.cancel();
    return false;
  });
}

void LookupWindow::load() {
  // open must come first: the title, heading, visibility and focus below all depend on the mode it
  // sets.
  model_.open();
  control<QLabel>("Label1")->setText(model_.title());
  control<QLabel>("Label2")->setText(model_.searchHeading());
  for (const char* name : {"Label2", "Text1"}) control<QWidget>(name)->setVisible(model_.nameBoxShown());
  for (const char* name : {"Label3", "Text2", "soto"}) control<QWidget>(name)->setVisible(model_.vehicleBoxesShown());
  showList();
  // Customer and vehicle modes start in the name box; contract mode and no mode start in the grid.
  if (model_.nameBoxShown()) control<QWidget>("Text1")->setFocus();
  else grid("MSFlexGrid1")->setFocus();
}

void LookupWindow::showList() { common::showListIn(grid("MSFlexGrid1"), model_.screen()); }

void LookupWindow::sort() {
  // The two boxes are emptied without their searches: the sorted list
  // replaces whatever they would list.
  for (const char* name : {"Text1", "Text2"}) {
    auto* box = control<QLineEdit>(name);
    const QSignalBlocker quiet(box);
    box->clear();
  }
  // The model sorts only in vehicle mode and flips the session switch, so the next press takes the
  // other order.
  model_.sort();
  showList();
}

// The row under the pointer, or the current one when the press is below the
// last row.
void LookupWindow::pickAt(const QPoint& viewportPoint) {
  QTableView* table = grid("MSFlexGrid1");
  const QModelIndex cell = table->indexAt(viewportPoint);
  const int row = cell.isValid() ? cell.row() : forms::currentRow(table);
  // On NoData the window stays open with its message shown; any pick, even one with an empty key,
  // closes it.
  if (model_.pick(row) == DocumentLookup::PickResult::Picked) form().unload();
}

void showLookup(const LookupHost& host) {
  // The process-wide pick context and session are passed, so the caller reads the answer from
  // pickers::pickContext().Win_Ret once exec returns.
  LookupWindow window(host, pickers::pickContext(), lookupSession());
  window.exec();
}

}  // namespace documents
