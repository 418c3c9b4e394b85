/*
 * Builds the denpyou window from a fixed spec and keeps it in step with a PrintCopiesModel. Edits
 * and clicks go straight into the model, and showChoices paints the model back after any change
 * that can touch more than one box. The stored choices are loaded once, on the first activation,
 * whether exec or the form's activated signal brings it. exec runs a local event loop that the
 * form's unload ends. printClicked unloads only when the model reports a finished print, so a
 * failed print leaves the window open with its choices.
 */
#include "common/printcopies_dialog.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/colours.h"
#include "platform/modal.h"

namespace common {
namespace {

using platform::forms::Control;
using platform::forms::FormSpec;
using platform::forms::Kind;

const QString kPrintButton = QStringLiteral("印刷");

}  // namespace

FormSpec printCopiesFormSpec(const PrintCopiesChoices& design) {
  FormSpec f;
  f.name = QStringLiteral("denpyou");
  f.caption = kPrintCopiesCaption;
  f.width = 5115;
  f.height = 3810;
  const qint64 tip = platform::toolTipBgr();
  Control label1 = control("Label1", Kind::Label, 300, 180, 3435, 255, QStringLiteral("印刷する伝票を選択してください。"));
  label1.backColour = tip;
  label1.fontSize = 11.25;
  f.controls.push_back(label1);
  Control label2 = control("Label2", Kind::Label, 60, 540, 315, 315);
  label2.backColour = tip;
  f.controls.push_back(label2);
  f.controls.push_back(control("Check5", Kind::CheckBox, 480, 600, 1515, 255, QStringLiteral("印刷ダイアログ")));
  f.controls.push_back(control("Check6", Kind::CheckBox, 2160, 600, 1515, 255, QStringLiteral("印刷プレビュー")));
  f.controls.push_back(control(kPrintButton, Kind::CommandButton, 3960, 120, 855, 735, QStringLiteral("印刷開始")));
  f.controls.push_back(control("Frame1", Kind::Frame, 300, 1080, 4395, 2475, QStringLiteral("伝票タイトル")));
  // Row tops and heights for the four copies, indexed by copy - 1; each title box and its used box
  // share a row's top.
  const int tops[] = {360, 900, 1440, 1980};
  const int heights[] = {270, 315, 315, 330};
  for (int copy = 1; copy <= kPrintCopies; ++copy) {
    // Each title box starts with the designed title and is capped at kTitleMaxChars, as setTitle
    // caps it. Its tab order is the copy number, and it sits inside Frame1 with its check box.
    Control text = control("Text" + QString::number(copy), Kind::TextBox, 300, tops[copy - 1], 2475,
                           heights[copy - 1], design.titles[copy - 1], "Frame1");
    text.maxLength = kTitleMaxChars;
    text.fontSize = 11.25;
    text.tabIndex = copy;
    f.controls.push_back(text);
    f.controls.push_back(control("Check" + QString::number(copy), Kind::CheckBox, 3060, tops[copy - 1], 1035, 255,
                                 QStringLiteral("使用する"), "Frame1"));
  }
  return f;
}

// The members are built in declaration order, so model_ exists before form_. The form starts from
// the design, and the stored choices arrive later through activate.
PrintCopiesDialog::PrintCopiesDialog(const PrintCopiesKeys& keys, CopyRun run, platform::report::SheetOutput& output,
                                     QWidget* parent)
    : run_(std::move(run)),
      output_(output),
      model_(keys),
      form_(std::make_unique<platform::forms::Form>(printCopiesFormSpec(keys.design), parent)) {
  form_->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint);
  form_->setWindowModality(Qt::ApplicationModal);
  for (QLabel* label : {form_->control<QLabel>("Label1"), form_->control<QLabel>("Label2")})
    label->setAlignment(Qt::AlignCenter);
  for (int copy = 1; copy <= kPrintCopies; ++copy) title(copy)->setAlignment(Qt::AlignCenter);
  // Copy 1's used box is disabled because the model never lets copy 1 go unused.
  used(1)->setEnabled(false);
  showChoices();
  bind();
}

PrintCopiesDialog::~PrintCopiesDialog() = default;

// Controls are found by the names printCopiesFormSpec gives them, Text1..Text4 and Check1..Check4.
QLineEdit* PrintCopiesDialog::title(int copy) const { return form_->control<QLineEdit>("Text" + QString::number(copy)); }

QCheckBox* PrintCopiesDialog::used(int copy) const { return form_->control<QCheckBox>("Check" + QString::number(copy)); }

void PrintCopiesDialog::bind() {
  for (int copy = 1; copy <= kPrintCopies; ++copy) {
    // textEdited and clicked fire only for the user's own changes, not for setText or setChecked,
    // so showChoices repainting the boxes does not feed back into the model.
    QObject::connect(title(copy), &QLineEdit::textEdited, form_.get(),
                     [this, copy](const QString& text) { model_.setTitle(copy, text); });
    QObject::connect(used(copy), &QCheckBox::clicked, form_.get(),
                     [this, copy](bool on) { model_.setUsed(copy, on); });
  }
  auto* dialogBox = form_->control<QCheckBox>("Check5");
  auto* previewBox = form_->control<QCheckBox>("Check6");
  // Both option boxes repaint every choice after a click, because ticking one unticks the other in
  // the model.
  QObject::connect(dialogBox, &QCheckBox::clicked, form_.get(), [this](bool on) {
    model_.setPrinterDialog(on);
    showChoices();
  });
  QObject::connect(previewBox, &QCheckBox::clicked, form_.get(), [this](bool on) {
    model_.setPreview(on);
    showChoices();
  });
  QObject::connect(form_->control<QPushButton>(kPrintButton), &QPushButton::clicked, form_.get(),
                   [this] { printClicked(); });
  // Label2 receives each copy number while print is still running, before that copy is laid out.
  model_.setCopyNumberListener([this](const QString& copy) { form_->control<QLabel>("Label2")->setText(copy); });
  QObject::connect(form_.get(), &platform::forms::Form::activated, form_.get(), [this] { activate(); });
}

void PrintCopiesDialog::showChoices() {
  const PrintCopiesChoices& c = model_.choices();
  for (int copy = 1; copy <= kPrintCopies; ++copy) {
    // A title box whose text already matches the model is left untouched.
    if (title(copy)->text() != c.titles[copy - 1]) title(copy)->setText(c.titles[copy - 1]);
    used(copy)->setChecked(c.used[copy - 1]);
  }
  form_->control<QCheckBox>("Check5")->setChecked(c.printerDialog);
  form_->control<QCheckBox>("Check6")->setChecked(c.preview);
  auto* copyNumber = form_->control<QLabel>("Label2");
  // Label2 is empty until the first copy is produced; afterwards it keeps the last copy number
  // reached.
  copyNumber->setVisible(model_.copyNumberShown());
  copyNumber->setText(model_.copyNumber());
}

void PrintCopiesDialog::activate() {
  // loaded_ makes load run only once. exec calls activate directly and the activated signal can
  // call it again, and a second load would overwrite choices the user has changed but not yet
  // saved.
  if (loaded_) return;
  loaded_ = true;
  model_.load();
  showChoices();
  form_->control<QPushButton>(kPrintButton)->setFocus();
}

void PrintCopiesDialog::printClicked() {
  const bool done = model_.print(run_, output_);
  // The window is repainted even after a failed print, so it shows the copy number at which the
  // print stopped.
  showChoices();
  if (done) form_->unload();
}

void PrintCopiesDialog::exec() {
  QEventLoop loop;
  // The handler captures the local loop by reference, so it is cleared once the loop ends.
  form_->setUnloadHandler([&loop] { loop.quit(); });
  form_->show();
  // Called directly after show, so the choices are loaded even if the activated signal has not
  // fired yet.
  activate();
  loop.exec();
  form_->setUnloadHandler(nullptr);
}

void PrintCopiesDialog::showFor(const PrintCopiesKeys& keys, CopyRun run, platform::report::SheetOutput& output,
                                QWidget* parent) {
  const platform::ModalOwner owner;
  PrintCopiesDialog dialog(keys, std::move(run), output, parent);
  dialog.exec();
}

}  // namespace common
