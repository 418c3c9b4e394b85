#include "pickers/option_lines_view.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <utility>

#include "common/textentry.h"
#include "platform/forms_pickwindow.h"
#include "platform/forms.h"
#include "pickers/master_lookup_view.h"
#include "platform/forms_focus.h"

namespace pickers {

using platform::forms::GridData;
using platform::forms::PickWindow;
using platform::forms::setUpGrid;
using platform::forms::fillGrid;
using platform::forms::onEvent;
using platform::forms::onFocusIn;
using platform::forms::pickWindowForm;

using platform::forms::Kind;

namespace {

using platform::forms::member;

void addList(platform::forms::FormSpec& f, int i, const QString& frame, const QString& caption, int left) {
  f.controls.push_back(platform::forms::control(frame, Kind::Frame, left, 720, 3465, 4830, caption));
  const int tab = i * 10;
  f.controls.push_back(platform::forms::control(member("MSFlexGrid1", i), Kind::Grid, 120, 270, 3225, 2640, {}, frame, tab));
  auto repair = platform::forms::control(member("Label3", i), Kind::Label, 120, 3000, 1740, 255, "修　理　内　容", frame);
  repair.foreColour = 0xC00000;  // a link's blue
  repair.bold = true;
  f.controls.push_back(repair);
  f.controls.push_back(platform::forms::control(member("Label4", i), Kind::Label, 1920, 3000, 1200, 255, "金　額", frame));
  auto name = platform::forms::control(member("Text3", i), Kind::TextBox, 120, 3270, 1740, 315, {}, frame, tab + 1);
  name.maxLength = OptionLines::kNameBytes;
  f.controls.push_back(name);
  f.controls.push_back(platform::forms::control(member("Text4", i), Kind::TextBox, 1920, 3270, 1200, 315, {}, frame, tab + 2));
  f.controls.push_back(platform::forms::control(member("Command1", i), Kind::CommandButton, 120, 3750, 1005, 420, "書　込", frame, tab + 3));
  f.controls.push_back(platform::forms::control(member("Command2", i), Kind::CommandButton, 1200, 3750, 1005, 420, "削　除", frame, tab + 4));
  f.controls.push_back(platform::forms::control(member("Label5", i), Kind::Label, 2340, 3840, 780, 255, {}, frame));
  f.controls.push_back(platform::forms::control(member("Label6", i), Kind::Label, 120, 4350, 900, 255, {}, frame));
  f.controls.push_back(platform::forms::control(member("Label7", i), Kind::Label, 1200, 4350, 1500, 255, {}, frame));
}

}  // namespace

platform::forms::FormSpec optionLinesForm() {
  platform::forms::FormSpec f = pickWindowForm(QStringLiteral("op"), QStringLiteral("Ｗｉｎｄｏｗ処理"), 7305, 5670,
                                               QRect(240, 210, 3000, 360), QStringLiteral("付属品 特別仕様"));
  f.controls.push_back(platform::forms::control("Label2", Kind::Label, 3360, 270, 1500, 255));
  f.controls.push_back(platform::forms::control("ReturnB", Kind::CommandButton, 6060, 120, 1095, 495, "戻る", {}, 30));
  addList(f, 0, "Frame1", "付属品", 120);
  addList(f, 1, "Frame2", "特別仕様", 3720);
  return f;
}

OptionLinesView::OptionLinesView(const HostProfile& host, HostLabels& labels, PickContext& pick,
                                 std::function<void()> showLookup)
    : PickWindow(optionLinesForm()), model_(host, labels, pick), showLookup_(std::move(showLookup)) {
  if (!showLookup_)
    showLookup_ = [context = &pick] {
      MasterLookupView lookup(*context);
      lookup.exec();
    };
  leaveRules_ = new platform::forms::LeaveRules(&form());
  std::vector<platform::forms::ChainStep> chain;
  for (int i = 0; i < 2; ++i) {
    chain.push_back({member("Text3", i), member("Text4", i), {}, false});
    chain.push_back({member("Text4", i), member("Command1", i), {}, false});
    bind(i);
  }
  new platform::forms::FocusChain(form(), chain);
  QObject::connect(control<QPushButton>("ReturnB"), &QPushButton::clicked, &form(), [this] {
    model_.returnTotals();
    form().unload();
  });
}

QString OptionLinesView::name(const char* base, int i) const { return member(base, i); }

void OptionLinesView::bind(int i) {
  auto* table = grid(name("MSFlexGrid1", i));
  auto* nameBox = control<QLineEdit>(name("Text3", i));
  auto* amountBox = control<QLineEdit>(name("Text4", i));
  auto* repair = control<QLabel>(name("Label3", i));
  setUpGrid(table, {.fixedWidth = 150, .rowHeight = 240, .headerRow = false});
  amountBox->setAlignment(Qt::AlignRight);
  repair->setCursor(Qt::PointingHandCursor);

  QObject::connect(table, &QTableView::clicked, &form(), [this, i](const QModelIndex& cell) {
    model_.pickLine(i, cell.row());
    refresh(i);
  });
  // The arrow keys move the highlight through the lines: the line they stop
  // at is picked as a click picks it, so the highlight never rests on
  // another line than the one 削除 deletes.
  platform::forms::afterKey(table, [this, i, table] {
    const int row = platform::forms::currentRow(table);
    const OptionLines::List& l = model_.list(i);
    if (row < 0 || size_t(row) >= l.lines.size() || QString::number(l.lines[size_t(row)].id) == l.pickedId) return;
    model_.pickLine(i, row);
    refresh(i);
  });
  // A line pressed out of an amount box that refused its amount, the mouse
  // let go over the message, is not highlighted: the line picked before
  // stays the one the boxes show and 削除 deletes.
  platform::forms::dropPressWhen(table->viewport(), [this](Qt::MouseButton pressed) {
    return std::exchange(amountRefused_, false) && !(QGuiApplication::mouseButtons() & pressed);
  });
  onEvent(repair, QEvent::MouseButtonRelease, [this, i, nameBox] {
    if (model_.masterPick(i, showLookup_)) {
      refresh(i);
      nameBox->setFocus();
    }
  });
  QObject::connect(nameBox, &QLineEdit::textEdited, &form(), [this, i](const QString& t) { model_.list(i).nameBox = t; });
  QObject::connect(amountBox, &QLineEdit::textEdited, &form(), [this, i](const QString& t) { model_.list(i).amountBox = t; });
  onEvent(nameBox, QEvent::FocusIn, [nameBox] { common::SelSet(nameBox, 1); });
  // Selected whole also when a click brought the focus: what is typed
  // replaces the amount instead of joining it.
  onFocusIn(amountBox, [this, i, amountBox](Qt::FocusReason reason) {
    model_.enterAmount(i);
    amountBox->setText(model_.list(i).amountBox);
    common::SelSetOnEntry(amountBox, 0, reason);
  });
  leaveRules_->onLeave(nameBox, [this, i, nameBox] {
    if (!model_.leaveName(i)) return;
    nameBox->setText(model_.list(i).nameBox);
    nameBox->setFocus();
  });
  // A refused amount is corrected where it was typed: the key that left the
  // box would otherwise leave 書込 to write the line at the amount put back.
  leaveRules_->onLeave(amountBox, [this, i, amountBox] {
    const bool refused = model_.leaveAmount(i);
    amountBox->setText(model_.list(i).amountBox);
    if (!refused) return;
    common::focusBackAfterRefusal(amountBox);
    // Only the press that left the box, which reads it before this event is done.
    amountRefused_ = true;
    QTimer::singleShot(0, &form(), [this] { amountRefused_ = false; });
  });
  QObject::connect(control<QPushButton>(name("Command1", i)), &QPushButton::clicked, &form(),
                   [this, i] { afterAction(i, model_.write(i)); });
  QObject::connect(control<QPushButton>(name("Command2", i)), &QPushButton::clicked, &form(),
                   [this, i] { afterAction(i, model_.remove(i)); });
}

// After 書込 and 削除, whatever came of them, the name box has the focus.
void OptionLinesView::afterAction(int i, OptionLines::Outcome) {
  refresh(i);
  control<QLineEdit>(name("Text3", i))->setFocus();
}

void OptionLinesView::refresh(int i) {
  const OptionLines::List& l = model_.list(i);
  control<QLineEdit>(name("Text3", i))->setText(l.nameBox);
  control<QLineEdit>(name("Text4", i))->setText(l.amountBox);
  control<QPushButton>(name("Command2", i))->setVisible(l.deleteVisible);
  control<QLabel>(name("Label5", i))->setText(l.pickedId);
  control<QLabel>(name("Label6", i))->setText(l.count);
  control<QLabel>(name("Label7", i))->setText(l.total);
  GridData data;
  data.columns = {{"na", 1700}, {"kin", 800, Qt::AlignRight}};
  for (const OptionLines::Line& line : l.lines) data.rows.push_back({line.na, line.kin});
  auto* table = grid(name("MSFlexGrid1", i));
  fillGrid(table, data);
  // The line the boxes correct stays highlighted, so that 書込 and 削除 act on
  // the line the clerk sees (two lines may read alike); a new line has none.
  table->clearSelection();
  table->setCurrentIndex(QModelIndex());
  for (size_t row = 0; !l.pickedId.isEmpty() && row < l.lines.size(); ++row)
    if (QString::number(l.lines[row].id) == l.pickedId) table->selectRow(int(row));
}

void OptionLinesView::load() {
  model_.open();
  control<QLabel>("Label2")->setText(model_.slipNumber());
  const bool working = model_.workingLabelsVisible();
  control<QLabel>("Label2")->setVisible(working);
  for (int i = 0; i < 2; ++i) {
    for (const char* label : {"Label5", "Label6", "Label7"}) control<QLabel>(name(label, i))->setVisible(working);
    refresh(i);
  }
  control<QLineEdit>(name("Text3", 0))->setFocus();
}

}  // namespace pickers
