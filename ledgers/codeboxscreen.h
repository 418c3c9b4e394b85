#pragma once
// The flow shared by the ledger screens worked from a code box (Text1) and a
// list of the stored rows: the window and its frame, the code looked up on
// leaving the box or before a button, a row picked from the list, 保存 and
// F12, 削除 and F9, and the clearing after them and on the first activation.
// Each screen adds its boxes, how they are shown and collected, and its list.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QTableView>

#include <functional>
#include <memory>
#include <span>
#include <utility>

#include "common/dbconn.h"
#include "common/frame.h"
#include "common/frame_print.h"
#include "common/geometry.h"
#include "ledgers/ledgermode.h"
#include "ledgers/ledgerview.h"
#include "platform/forms.h"
#include "platform/forms_focus.h"
#include "platform/forms_pickwindow.h"

namespace ledgers {

template <class Model>
class CodeBoxScreen : public QObject {
 public:
  ~CodeBoxScreen() override = default;

  platform::forms::Form& form() { return *form_; }
  Model& model() { return model_; }
  common::Frame& frame() { return *frame_; }

  // 保存 and F12, 削除 and F9.
  void save() {
    const bool keepTyping = form_->control("Text1")->hasFocus() && editsUnderAnotherCode();
    if (!keepTyping && !checkCodeInPlace()) return;
    collect();
    if (model_.save()) {
      Clear_p();
      return;
    }
    showMode();  // a row gone meanwhile is new again
    if (!model_.focusAfterRefusal().isEmpty()) focus(model_.focusAfterRefusal());
  }
  void remove() {
    if (!checkCodeInPlace()) return;
    collect();
    if (model_.remove()) Clear_p();
  }
  // How the form is printed (the default printer; tests print to a file).
  std::function<void(QWidget&)> printForm = [](QWidget& form) { common::formPrint(form); };

 protected:
  // Row heads of the list at design size, twips.
  static constexpr int kFixedColumn = 150;

  template <class... ModelArgs>
  CodeBoxScreen(const platform::forms::FormSpec& spec, ModelArgs&&... modelArgs)
      : model_(std::forward<ModelArgs>(modelArgs)...), form_(std::make_unique<platform::forms::Form>(spec)) {
    platform::forms::noMinMaxButtons(*form_);
    styleTitle(form_->control<QLabel>("Label2"));
    list_ = platform::forms::listGrid(*form_, QStringLiteral("MSFlexGrid1"));
    platform::forms::setUpGrid(list_, {.fixedWidth = kFixedColumn, .rowHeight = 280, .headerRow = true});
  }

  // The frame of `program` scaling the controls of `layout` (the first
  // `withFont` with their font), and the flow bound to the form.
  void bindFlow(const QString& program, const QStringList& layout, size_t withFont) {
    frame_ = new common::Frame(*form_, program, common::menuScreenOpening({.env = false}));
    std::vector<QWidget*> scaled;
    for (const QString& name : layout)
      scaled.push_back(name == QLatin1String("MSFlexGrid1") ? list_ : form_->control(name));
    frame_->geometry()->setControls(scaled, withFont);
    connect(form_.get(), &platform::forms::Form::resized, this, [this] { setListColumns(); });
    connect(form_.get(), &platform::forms::Form::activated, this, [this] {
      if (cleared_) return;
      cleared_ = true;
      Clear_p();
    });
    frame_->setOwnKeys([this](int code) { return ownKey(code); });
    frame_->setEndButton(form_->control<QAbstractButton>("終了"));
    frame_->setHelpButton(form_->control<QAbstractButton>("ヘルプ"));
    connect(list_, &QTableView::clicked, this, [this](const QModelIndex& cell) {
      collect();
      // Not read (told): the screen stays on the row it shows, and the
      // clicked line is not left marked over it.
      if (!model_.pick(cell.row())) return unmarkList();
      showBoxesAsLoaded();
      showMode();
    });
    connect(form_->control<QAbstractButton>("保存"), &QAbstractButton::clicked, this, [this] { save(); });
    connect(form_->control<QAbstractButton>("削除"), &QAbstractButton::clicked, this, [this] { remove(); });
  }

  // The code box: remembered on entry, looked up on leaving.
  void bindCodeBox(QLineEdit* code, platform::forms::LeaveRules& rules) {
    onEntry(code, [this, code] {
      model_.code = code->text();
      model_.enterCode();
    });
    rules.onLeave(code, [this] {
      // A click on 保存 leaves the box first: the save it makes keeps the
      // typing as F12 in the box does.
      if (QApplication::focusWidget() == form_->control("保存") && editsUnderAnotherCode()) return;
      leaveCode();
    });
  }

  // The boxes into the model and back, and the list of stored rows.
  virtual void collect() = 0;
  virtual void showBoxes() = 0;
  virtual void showList() = 0;
  // The list's columns at design size, twips; 0 hides a column.
  virtual std::span<const int> listColumnTwips() const = 0;

  // The list's row heads and columns at their design widths times the
  // window's width ratio (1 before the frame has placed the window).
  void setListColumns() {
    common::scaleListColumns(list_, *frame_->geometry(), kFixedColumn, listColumnTwips());
  }

  void focus(const QString& box) {
    if (QWidget* w = form_->control(box)) w->setFocus(Qt::OtherFocusReason);
  }

  void Clear_p() {
    model_.Clear_p();
    showList();
    showBoxesAsLoaded();
    focus(QStringLiteral("Text1"));
    showMode();
  }

  void showMode() {
    showTitleColour(form_->control<QLabel>("Label2"), model_.titleColour());
    form_->control("削除")->setVisible(model_.deleteShown());
  }

  Model model_;
  std::unique_ptr<platform::forms::Form> form_;
  common::Frame* frame_ = nullptr;
  QTableView* list_ = nullptr;

 private:
  bool ownKey(int keyCode) {
    switch (keyCode) {
      case 120: remove(); return true;
      case 123: save(); return true;
      default: return false;
    }
  }

  // False when the database could not answer: the code box then shows the
  // code of the row on the screen again, and the mode is as it was.
  bool leaveCode() {
    collect();
    const CodeLookup lookup = model_.leaveCode();
    showBoxesAsLoaded();
    if (lookup == CodeLookup::Failed) return false;
    if (lookup == CodeLookup::Changed) unmarkList();
    showMode();
    return true;
  }

  // The boxes as the screen itself fills them (a clearing, a lookup, a
  // pick), remembered so that the clerk's own edits can be told from them.
  void showBoxesAsLoaded() {
    showBoxes();
    collect();
    loaded_ = model_.boxValues();
  }

  // The code box holds another code than on its entry, over boxes the clerk
  // has edited since they were filled. A save from the box (F12 there, or a
  // click on 保存) would have the lookup put the stored row of that code (or
  // empty boxes) in place of what was typed, store that row back and clear
  // the screen, so that the typing was lost while the screen looked saved.
  // Such a save acts on the mode of the last lookup instead: what is typed is
  // stored, or refused with its message and kept.
  bool editsUnderAnotherCode() {
    collect();
    return model_.codeRetyped() && model_.boxValues() != loaded_;
  }

  // The lookup a function key runs first while the code box has the focus;
  // false when it failed, and the key does nothing more.
  bool checkCodeInPlace() {
    if (!form_->control("Text1")->hasFocus()) return true;
    if (!leaveCode()) return false;
    model_.enterCode();  // as when the box is entered again after the button
    return true;
  }

  // No data row of the list stays marked (its current row the heading).
  void unmarkList() {
    if (!list_->isVisible()) return;
    list_->setCurrentIndex(QModelIndex());
    list_->clearSelection();
  }

  bool cleared_ = false;
  QStringList loaded_;
};

}  // namespace ledgers
