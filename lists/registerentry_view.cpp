/*
 * Lays out and wires the 古物台帳 window over a RegisterEntry. registerEntryForm gives the places of
 * every control. The constructor styles the boxes and binds the form to the model through a
 * BoxBinding, and bind() connects the three buttons and F12. load() copies the model's texts into
 * the boxes and shows the picture when there is one. showRegisterEntry opens the model first and
 * builds the window only when that succeeds, then waits in exec until the window closes.
 */
#include "lists/registerentry_view.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include "common/boxbinding.h"
#include "common/pictureview.h"
#include "common/textentry.h"

namespace lists {
namespace {

using platform::forms::Control;
using platform::forms::control;
using platform::forms::Kind;

QString text4(int i) { return RegisterEntry::text4(i); }

// The code the key preview compares against to catch F12.
constexpr int kF12 = 123;

}  // namespace

// No places are given for this window: the boxes in rows under their frames, the
// picture beside the intake, the buttons over them.
platform::forms::FormSpec registerEntryForm() {
  platform::forms::FormSpec f;
  f.name = QStringLiteral("kobutu");
  f.caption = QStringLiteral("古物台帳");
  f.width = 9660;
  f.height = 5010;
  auto add = [&f](Control c) { f.controls.push_back(std::move(c)); };
  add(platform::forms::withFont(control("Label1", Kind::Label, 180, 120, 3000, 450, "古物台帳処理"),
                                QStringLiteral("ＭＳ Ｐ明朝"), 15.75));
  add(control("BDel", Kind::CommandButton, 5880, 90, 1095, 555, "削 除 F9", {}, 20));
  add(control("WriB", Kind::CommandButton, 7080, 90, 1095, 555, "保存 F12", {}, 21));
  add(control("Endb", Kind::CommandButton, 8280, 90, 1095, 555, "戻るESC", {}, 22));

  const QString intake = QStringLiteral("Frame1");
  add(control(intake, Kind::Frame, 120, 720, 6840, 2880, "古物情報  受入"));
  int label = 2;
  // Captions sit 30 lower than their box, so a 270-high label lines up with the 300-high box at
  // the same top. The label counter starts at 2 because Label1 is the title.
  auto caption = [&](const QString& parent, const char* text, int left, int top, int width) {
    add(control(QStringLiteral("Label%1").arg(label++), Kind::Label, left, top + 30, width, 270, text, parent));
  };
  auto box = [&](const QString& parent, const QString& name, int left, int top, int width, int tab) {
    add(control(name, Kind::TextBox, left, top, width, 300, {}, parent, tab));
  };
  caption(intake, "年月日", 120, 270, 600);
  box(intake, "DTPicker1", 780, 270, 1300, 0);
  caption(intake, "価格", 2220, 270, 540);
  box(intake, "Text2", 2820, 270, 1500, 1);
  caption(intake, "品名", 120, 630, 600);
  box(intake, "Text3", 780, 630, 3540, 2);
  caption(intake, "特徴", 120, 990, 600);
  box(intake, "Text5", 780, 990, 3540, 3);
  caption(intake, "氏名", 120, 1350, 600);
  box(intake, text4(1), 780, 1350, 3000, 4);
  caption(intake, "年齢", 3900, 1350, 540);
  // Tab indices follow the numbers, not the placement: Text4(3) is placed beside Text4(1) but
  // comes after Text4(2), which has 5. Up, Down and Enter follow the model's own focus chain
  // instead.
  box(intake, text4(3), 4500, 1350, 900, 6);
  caption(intake, "住所", 120, 1710, 600);
  box(intake, text4(2), 780, 1710, 5880, 5);
  caption(intake, "職業", 120, 2070, 600);
  box(intake, text4(4), 780, 2070, 2400, 7);
  caption(intake, "特徴", 3300, 2070, 540);
  box(intake, text4(5), 3900, 2070, 2760, 8);
  caption(intake, "確認方法", 60, 2430, 720);
  box(intake, text4(6), 780, 2430, 5880, 9);
  // The option names carry the Intake values 1, 2 and 6, which the model reads through
  // option(int(kind)).
  add(control("Option1", Kind::OptionButton, 4560, 270, 1000, 300, "買受", intake, 10));
  add(control("Option2", Kind::OptionButton, 4560, 630, 1000, 300, "委託", intake, 11));
  add(control("Option6", Kind::OptionButton, 4560, 990, 1100, 300, "未処理", intake, 12));

  const QString disposal = QStringLiteral("Frame2");
  add(control(disposal, Kind::Frame, 120, 3660, 9420, 1260, "古物情報　払い出し"));
  caption(disposal, "氏名", 120, 300, 600);
  box(disposal, "Text6", 780, 300, 3000, 13);
  caption(disposal, "住所", 120, 690, 600);
  box(disposal, "Text7", 780, 690, 8400, 14);
  const char* ways[] = {"売却", "返却", "廃棄", "未処理"};
  const char* names[] = {"Option3", "Option4", "Option5", "Option7"};
  // Lefts are 4200, 5400, 6600 and 7800, with tabs 15 to 18. The names match the Disposal values
  // 3, 4, 5 and 7.
  for (int i = 0; i < 4; ++i)
    add(control(names[i], Kind::OptionButton, 4200 + i * 1200, 300, 1100, 300, ways[i], disposal, 15 + i));

  // Image1 and Label8 have no parent frame, so they are placed on the form itself.
  add(control("Image1", Kind::Picture, 7080, 780, 2385, 1785));
  add(control("Label8", Kind::Label, 7080, 2600, 1000, 255));
  return f;
}

RegisterEntryView::RegisterEntryView(RegisterEntry& entry)
    : PickWindow(registerEntryForm()),
      entry_(entry),
      binding_(new common::BoxBinding(form(), entry, {QStringLiteral("Label8")})) {
  auto* title = control<QLabel>("Label1");
  title->setAlignment(Qt::AlignCenter);
  title->setFrameShape(QFrame::Box);
  control<QLabel>("Image1")->setFrameShape(QFrame::Box);
  // Both start hidden. load() shows Image1 only when a picture is found. Label8 stays hidden and
  // only carries the text the model reads for the picture.
  control<QWidget>("Image1")->hide();
  control<QWidget>("Label8")->hide();
  // Shown only: the save never writes them.
  for (const char* name : {"DTPicker1", "Text2", "Text3"}) {
    auto* shown = control<QLineEdit>(name);
    // Read-only boxes take the window colour as their base, so they do not look editable.
    shown->setReadOnly(true);
    QPalette p = shown->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    shown->setPalette(p);
  }
  control<QLineEdit>("Text2")->setAlignment(Qt::AlignRight);
  control<QLineEdit>(text4(3))->setAlignment(Qt::AlignRight);
  bind();
}

void RegisterEntryView::bind() {
  // Typing limits in Shift-JIS bytes.
  for (int i = 1; i <= 6; ++i) common::limitBytes(control<QLineEdit>(text4(i)), i == 3 ? 10 : 20);
  // A box whose leaving step cut what it held (a seller's address the
  // purchase stored longer than this window keeps) keeps the focus, and the
  // save waits for the next press: the clerk sees the cut text before it goes
  // into the register, or leaves with Esc and keeps the stored one.
  auto* write = control<QAbstractButton>("WriB");
  QObject::connect(write, &QAbstractButton::clicked, &form(), [this] { save(); });
  binding_->waitWithButton(write, common::KeyWork::Save);
  QObject::connect(control<QAbstractButton>("BDel"), &QAbstractButton::clicked, &form(), [this] {
    // The window closes only when remove() returns true, that is, when the answer was Yes and the
    // row was marked deleted.
    if (entry_.remove()) form().unload();
  });
  auto* back = control<QAbstractButton>("Endb");
  QObject::connect(back, &QAbstractButton::clicked, &form(), [this] { form().unload(); });
  // Esc presses Endb, so it leaves without saving.
  form().setCancelButton(back);
  form().setKeyPreview([this](int code, Qt::KeyboardModifiers) {
    // Returning false lets every other key through. F12 is consumed and saves only after the box
    // in use has been left.
    if (code != kF12) return false;
    binding_->leaveThen(common::KeyWork::Save, [this] { save(); });
    return true;
  });
}

void RegisterEntryView::load() {
  // Puts the texts that open() read into the boxes before the window shows.
  binding_->refresh();
  auto* image = control<QLabel>("Image1");
  const QImage picture = entry_.Pic_Mend_p();
  common::showPictureIn(image, picture);
  // A null image means no picture, and the frame then stays hidden.
  image->setVisible(!picture.isNull());
}

void RegisterEntryView::save() {
  // The box in use is left first, so its leaving step runs.
  control<QWidget>("Text3")->setFocus(Qt::OtherFocusReason);
  // When the save fails, the window stays open with its edits.
  if (entry_.save()) form().unload();
}

void showRegisterEntry(const QString& number) {
  // Declared before the window, which holds only a reference to it, so the model outlives the
  // view.
  RegisterEntry entry;
  if (!entry.open(number)) return;
  RegisterEntryView window(entry);
  window.exec();
}

}  // namespace lists
