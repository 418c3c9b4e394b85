/*
 * Builds the 窓 lookup window's control table and ties its widgets to a PurchaseLookup model. The
 * constructor builds the form and binds it once. load() runs the model's load first, then sets the
 * title and fills the grid from the list of the mode. Clicks, the two buttons and Escape all end
 * in the form's unload. A resize refuses widths beyond kLookupMaxWidth and stretches the grid's
 * height.
 */
#include "purchase/purchaselookup_view.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTableView>

#include "platform/colours.h"
#include "platform/keys.h"
#include "platform/msgbox.h"

namespace purchase {

using platform::forms::control;
using platform::forms::Kind;
using platform::forms::pixels;
using platform::forms::twips;
using platform::forms::Form;

namespace {
constexpr int kGridTop = 1560;
constexpr int kGridBottomGap = 240;  // below the grid, inside the window
}  // namespace

platform::forms::FormSpec purchaseLookupForm() {
  auto f = platform::forms::pickWindowForm(QStringLiteral("窓"), QStringLiteral("Ｗｉｎｄｏｗ処理"), 5730, 5235,
                                           QRect(240, 180, 2535, 375));
  // Must run before the hint is pushed, since back() then names another control.
  f.controls.back().fontSize = 14.25;
  f.controls.back().backColour = 0xE1FFFF;
  auto hint = control("Label3", Kind::Label, 360, 1170, 3495, 315, QStringLiteral("マウスでリックしてください。"));
  f.controls.push_back(hint);
  // 終了 is reached from the list by Tab, as every button of a window is; 戻る
  // lies beyond the window's edge, where a focus on it could not be seen.
  f.controls.push_back(control("Bend", Kind::CommandButton, 4200, 120, 915, 735, QStringLiteral("終了 ESC"), {}, 1));
  f.controls.push_back(control("戻る", Kind::CommandButton, 7860, 240, 855, 735, QStringLiteral("戻る")));
  f.controls.push_back(control("MSFlexGrid1", Kind::Grid, 360, kGridTop, 4995, 3435, {}, {}, 0));
  return f;
}

PurchaseLookupView::PurchaseLookupView(pickers::PickContext& pick)
    : PickWindow(purchaseLookupForm()), model_(pick) {
  bind();
}

void PurchaseLookupView::bind() {
  Form& f = form();
  // Lifts any size limits so the window can be resized; onResize alone limits the width.
  f.setMinimumSize(0, 0);
  f.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  auto* hint = control<QLabel>("Label3");
  hint->setAlignment(Qt::AlignCenter);
  hint->setAutoFillBackground(true);
  QPalette p = hint->palette();
  p.setColor(QPalette::Window, p.color(QPalette::Dark));
  p.setColor(QPalette::WindowText, p.color(QPalette::HighlightedText));
  hint->setPalette(p);
  auto* table = grid("MSFlexGrid1");
  platform::forms::setUpGrid(table, {.fixedWidth = 200, .rowHeight = 240, .headerRow = false});
  // The pick runs when the mouse button is released over a row.
  QObject::connect(table, &QTableView::clicked, &f, [this](const QModelIndex& cell) {
    // The window closes only when pick finds the row.
    if (model_.pick(cell.row())) form().unload();
  });
  for (const char* name : {"Bend", "戻る"})
    QObject::connect(control<QAbstractButton>(QString::fromUtf8(name)), &QAbstractButton::clicked, &f,
                     [this] { form().unload(); });
  // Escape reaches Bend both as the cancel button and through the key preview, which clicks it.
  f.setCancelButton(control<QAbstractButton>("Bend"));
  f.setKeyPreview([this](int key, Qt::KeyboardModifiers) {
    if (key != platform::vk::Escape) return false;
    control<QAbstractButton>("Bend")->click();
    return true;
  });
  QObject::connect(&f, &Form::resized, &f, [this] { onResize(); });
}

void PurchaseLookupView::load() {
  model_.load();
  control<QLabel>("Label1")->setText(model_.title());
  if (model_.mode() == PurchaseLookup::Mode::Stock) common::showListIn(grid("MSFlexGrid1"), model_.stockList());
  else platform::forms::fillGrid(grid("MSFlexGrid1"), model_.list());
  grid("MSFlexGrid1")->setFocus();
}

void PurchaseLookupView::onResize() {
  // f.resize below emits resized again; the flag stops that nested call.
  if (resizing_) return;
  resizing_ = true;
  Form& f = form();
  // A width of 8000 twips exceeds 7625, so the message shows and the width goes back to 7605.
  if (twips(f.width()) > kLookupMaxWidth) {
    platform::msgBox(QStringLiteral("幅は広げる事はできません。"));
    f.resize(pixels(kLookupResetWidth), f.height());
  }
  auto* table = grid("MSFlexGrid1");
  // Only the height follows the window: its height less 1800 twips, never below zero.
  table->resize(table->width(), std::max(0, f.height() - pixels(kGridTop + kGridBottomGap)));
  resizing_ = false;
}

void showPurchaseLookup() {
  // Lives on the stack; after exec returns, the answer remains in the pick context.
  PurchaseLookupView window(pickers::pickContext());
  window.exec();
}

}  // namespace purchase
