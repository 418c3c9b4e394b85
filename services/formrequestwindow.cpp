/*
 * Builds the order-form request screen from a fixed table of controls and ties its widgets to a
 * FormRequest model through the box binding. The window owns both the form and the model. Each
 * handler first pulls the boxes it needs into the model, then runs the matching model step. It
 * then refreshes the widgets and moves the focus to the box the model names. Loading starts the
 * frame, then the model, and sizes the form by the price state; the first activation fills in the
 * stored orderer's data.
 */
#include "services/formrequestwindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "common/application.h"
#include "common/dbconn.h"
#include "common/frame.h"
#include "common/geometry.h"
#include "common/textentry.h"
#include "platform/forms_pickwindow.h"
#include "platform/forms_textbox.h"
#include "platform/keys.h"
#include "platform/msgbox.h"

namespace services {
namespace {

using namespace platform::forms;

const QString kProgramKey = QStringLiteral("formrequest");
constexpr qint64 kRed = 0x0000FF;
constexpr qint64 kWhite = 0xFFFFFF;
constexpr qint64 kGrey = 0x808080;
constexpr qint64 kLightOrange = 0x80C0FF;
// Form height when there is no price table: 705 less than the full 6390. This removes the bottom
// strip where the price frame (top 4920) and the price buttons (tops 5100 and 5640) sit, all of
// them hidden in that state.
constexpr int kNoTableHeight = 5685;
const QString kFieldFont = QStringLiteral("ＭＳ Ｐゴシック");
constexpr double kFieldSize = 11.25;

// A data box in the field font. `maxLength` becomes the typing limit, which the constructor turns
// into a byte limit only when it is above zero, so 0 leaves a box such as Text9 unlimited.
Control field(const QString& name, Kind kind, int left, int top, int width, int height, int maxLength,
              const QString& parent, int tabIndex) {
  Control c = withFont(control(name, kind, left, top, width, height, QString(), parent, tabIndex), kFieldFont,
                       kFieldSize);
  c.maxLength = maxLength;
  return c;
}

// The framed caption on a field's left: grey, white text.
Control caption(const QString& name, const QString& text, int left, int top, int width, const QString& parent) {
  Control c = withFont(control(name, Kind::Label, left, top, width, 300, text, parent), kFieldFont, kFieldSize);
  c.foreColour = kWhite;
  c.backColour = kGrey;
  return c;
}

// A red note placed on the form itself, with no parent frame, at left 360 and 195 high.
Control note(const QString& name, const QString& text, int top, int width) {
  Control c = control(name, Kind::Label, 360, top, width, 195, text);
  c.foreColour = kRed;
  return c;
}

QStringList prefectures() {
  return {"北海道", "青森県", "岩手県", "宮城県", "秋田県", "山形県", "福島県", "茨城県", "栃木県", "群馬県",
          "埼玉県", "千葉県", "東京都", "神奈川県", "新潟県", "富山県", "石川県", "福井県", "山梨県", "長野県",
          "岐阜県", "静岡県", "愛知県", "三重県", "滋賀県", "京都府", "大阪府", "兵庫県", "奈良県", "和歌山県",
          "鳥取県", "島根県", "岡山県", "広島県", "山口県", "徳島県", "香川県", "愛媛県", "高知県", "福岡県",
          "佐賀県", "長崎県", "熊本県", "大分県", "宮崎県", "鹿児島県", "沖縄県"};
}

const QStringList kPriceLabels = {"Label18", "Label19", "Label20", "Label21"};

}  // namespace

// The numbered controls give Tab the order BEnd, Text1, Combo1, Combo2, Text2 … Text8, Combo3, 申請,
// DTPicker1, Text9, Command3, Command2, ヘルプ.
FormSpec FormRequestWindow::spec() {
  FormSpec s;
  s.name = QStringLiteral("FormRequest");
  s.caption = QStringLiteral("専用注文書発注");
  s.width = 11415;
  s.height = 6390;
  Control title = control("Label1", Kind::Label, 300, 180, 3570, 480, QStringLiteral("専用 注文書 発注"));
  title.font = QStringLiteral("ＭＳ Ｐ明朝");
  title.fontSize = 20.25;
  Control combo2 = field("Combo2", Kind::ComboBox, 4905, 675, 1545, 345, 0, "Frame5", 3);
  combo2.items = {"開業前", "１ヶ月未満", "３ヶ月未満", "６ヶ月未満", "１年未満", "３年未満", "５年未満", "１０年以上"};
  Control combo1 = field("Combo1", Kind::ComboBox, 1620, 720, 1545, 345, 0, "Frame5", 2);
  combo1.items = prefectures();
  Control combo3 = field("Combo3", Kind::ComboBox, 1500, 300, 2160, 345, 0, "Frame2", 11);
  combo3.items = {"１冊", "２冊", "３冊", "４冊", "５冊", "６冊", "７冊", "８冊", "９冊", "１０冊"};
  Control total = control("Label21", Kind::Label, 5940, 540, 1860, 420, QString(), "Frame4");
  total.fontSize = 14.25;
  total.backColour = kLightOrange;
  s.controls = {
      title,
      note("Label17", QStringLiteral("販売価格、等の詳細は、発注詳細に記載されています。"), 870, 4560),
      note("Label16",
           QStringLiteral("不正利用防止のため、営業実態の確認出来ないお客様への発送は、お断りさせて頂きます。"), 1185,
           7260),
      control("ヘルプ", Kind::CommandButton, 6300, 220, 915, 795, QStringLiteral("ヘルプ F1"), QString(), 17),
      control("申請", Kind::CommandButton, 8760, 220, 1170, 810, QStringLiteral("注文書発注"), QString(), 12),
      control("BEnd", Kind::CommandButton, 10140, 220, 885, 795, QStringLiteral("終了ESC"), QString(), 0),
      control("Frame5", Kind::Frame, 315, 1545, 6735, 3240, QStringLiteral("発送先情報")),
      caption("Label2", QStringLiteral("郵 便 番 号"), 120, 315, 1440, "Frame5"),
      field("Text1", Kind::TextBox, 1620, 315, 1290, 300, 10, "Frame5", 1),
      caption("Label3", QStringLiteral("注　文　日"), 3420, 285, 1425, "Frame5"),
      // The date at the form's size, so that all of "yyyy/mm/dd" shows beside its buttons.
      control("DTPicker1", Kind::DateBox, 4905, 270, 1545, 330, QString(), "Frame5", 13),
      caption("Label4", QStringLiteral("都 道 府 県"), 120, 735, 1440, "Frame5"),
      combo1,
      caption("Label5", QStringLiteral("営業年数"), 3420, 690, 1425, "Frame5"),
      combo2,
      caption("Label6", QStringLiteral("市町村 番地"), 120, 1140, 1440, "Frame5"),
      field("Text2", Kind::TextBox, 1620, 1125, 4980, 330, 100, "Frame5", 4),
      caption("Label7", QStringLiteral("会　社　名"), 120, 1545, 1440, "Frame5"),
      field("Text3", Kind::TextBox, 1620, 1530, 4980, 330, 100, "Frame5", 5),
      caption("Label8", QStringLiteral("電 話 番 号"), 120, 1950, 1440, "Frame5"),
      field("Text4", Kind::TextBox, 1620, 1935, 1725, 330, 20, "Frame5", 6),
      caption("Label9", QStringLiteral("FAX番号"), 3420, 1950, 1380, "Frame5"),
      field("Text5", Kind::TextBox, 4860, 1935, 1725, 330, 20, "Frame5", 7),
      caption("Label10", QStringLiteral("担 当 者 名"), 120, 2400, 1440, "Frame5"),
      field("Text6", Kind::TextBox, 1620, 2385, 1725, 330, 20, "Frame5", 8),
      caption("Label11", QStringLiteral("担 当 カ ナ"), 3420, 2400, 1380, "Frame5"),
      field("Text7", Kind::TextBox, 4860, 2385, 1725, 330, 20, "Frame5", 9),
      caption("Label12", QStringLiteral("メールアドレス"), 120, 2835, 1620, "Frame5"),
      field("Text8", Kind::TextBox, 1800, 2820, 4800, 330, 100, "Frame5", 10),
      control("Frame2", Kind::Frame, 7155, 1590, 3840, 780, QStringLiteral("注文内容")),
      caption("Label13", QStringLiteral("注文部数"), 120, 315, 1320, "Frame2"),
      combo3,
      control("Frame3", Kind::Frame, 7155, 2490, 3840, 2220, QStringLiteral("その他、備考")),
      field("Text9", Kind::TextBox, 120, 300, 3600, 330, 0, "Frame3", 14),
      control("Frame4", Kind::Frame, 360, 4920, 8025, 1140, QStringLiteral("注文価格")),
      control("Label14", Kind::Label, 240, 240, 1860, 255, QStringLiteral("注文書金額"), "Frame4"),
      control("Label18", Kind::Label, 240, 600, 1860, 300, QString(), "Frame4"),
      control("Label15", Kind::Label, 2160, 240, 1860, 255, QStringLiteral("荷造送料"), "Frame4"),
      control("Label19", Kind::Label, 2160, 600, 1860, 300, QString(), "Frame4"),
      control("Label22", Kind::Label, 4050, 240, 1860, 255, QStringLiteral("代引き費用"), "Frame4"),
      control("Label20", Kind::Label, 4050, 600, 1860, 300, QString(), "Frame4"),
      control("Label23", Kind::Label, 5940, 240, 1860, 255, QStringLiteral("合　　計"), "Frame4"),
      total,
      control("Command2", Kind::CommandButton, 8640, 5100, 2130, 375, QStringLiteral("価格表 ダウンロード"), QString(),
              16),
      control("Command3", Kind::CommandButton, 8640, 5640, 2175, 375, QStringLiteral("価　格 　計　算"), QString(), 15),
  };
  return s;
}

// The model is made empty; nothing is read until load and the first activation.
std::unique_ptr<FormRequestWindow> FormRequestWindow::create() {
  auto form = std::make_unique<Form>(spec());
  return std::unique_ptr<FormRequestWindow>(new FormRequestWindow(std::move(form), std::make_unique<FormRequest>()));
}

// The binding gets the form, the model and the four price labels while the owning pointers still
// hold them. form_ and modelOwner_ then keep both alive for the window's life, and model_ is the
// reference the handlers use.
FormRequestWindow::FormRequestWindow(std::unique_ptr<Form> form, std::unique_ptr<FormRequest> model)
    : common::BoxBinding(*form, *model, kPriceLabels),
      form_(std::move(form)),
      modelOwner_(std::move(model)),
      model_(*modelOwner_) {
  auto* title = form_->control<QLabel>("Label1");
  title->setAlignment(Qt::AlignCenter);
  title->setFrameStyle(QFrame::Box | QFrame::Plain);
  for (const char* name : {"Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label8", "Label9", "Label10",
                           "Label11", "Label12", "Label13"}) {
    auto* label = form_->control<QLabel>(name);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
  }
  // Price figures sit right-aligned, as the model formats them with thousands separators.
  for (const QString& label : kPriceLabels) form_->control<QLabel>(label)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The boxes' limits count the bytes of the Shift-JIS form, a full-width
  // character two, as every length limit of the system.
  for (auto* box : form_->findChildren<platform::forms::TextBox*>())
    if (box->typingLimit() > 0) common::limitBytes(box, box->typingLimit());
  // Input methods: Latin for the numbers and the mail address.
  for (const char* name : {"Text1", "Text4", "Text5", "Text8"})
    form_->control(name)->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);
  // Text8 ends with only the e-mail hint, because this call replaces the Latin hints set in the
  // loop above.
  form_->control("Text8")->setInputMethodHints(Qt::ImhEmailCharactersOnly);

  frame_ = new common::Frame(*form_, kProgramKey, common::menuScreenOpening({}));
  frame_->setOwnKeys([](int code) { return code == platform::vk::F12; });
  frame_->setEndButton(form_->control<QAbstractButton>("BEnd"));
  frame_->setHelpButton(form_->control<QAbstractButton>("ヘルプ"));
  connect(form_->control<QAbstractButton>("申請"), &QAbstractButton::clicked, this, &FormRequestWindow::申請_Click);
  connect(form_->control<QAbstractButton>("Command2"), &QAbstractButton::clicked, this,
          &FormRequestWindow::Command2_Click);
  connect(form_->control<QAbstractButton>("Command3"), &QAbstractButton::clicked, this,
          &FormRequestWindow::Command3_Click);
  for (const char* combo : {"Combo1", "Combo2", "Combo3"}) {
    const QString name = QString::fromLatin1(combo);
    // Each combo reports its own name, so the model can choose the next box and, for Combo3,
    // recalculate the price.
    platform::forms::onPick(form_->control<QComboBox>(combo), [this, name] { comboPicked(name); });
  }
  connect(form_.get(), &Form::activated, this, &FormRequestWindow::Form_Activate);
}

// The binding is a child of the form it binds: leave it before the form goes.
FormRequestWindow::~FormRequestWindow() { setParent(nullptr); }

// Returns false without touching the model when the frame will not start. The model starts before
// refresh so that the price frame and buttons follow the state it set.
bool FormRequestWindow::load() {
  if (!frame_->start()) return false;
  model_.start();
  refresh();
  if (model_.priceState() == FormRequest::PriceState::NoTable)
    form_->resize(form_->width(), pixels(kNoTableHeight));
  frame_->finishLoad();
  return true;
}

void FormRequestWindow::show() { form_->show(); }

// Runs on every activation but reads the stored data only once, so coming back to the window does
// not overwrite what the clerk typed. The focus goes to the postal-code box only that first time.
void FormRequestWindow::Form_Activate() {
  if (frame_->geometry()) frame_->geometry()->restoreTop();
  if (shownOnce_) return;
  shownOnce_ = true;
  model_.User_DisP();
  refresh();
  focus(QStringLiteral("Text1"));
}

// NoTable hides both price buttons, Download shows only Command2, and Price shows only Command3.
// The price frame follows the model's own flag, which a failed calculation clears while the state
// stays Price.
void FormRequestWindow::refreshed() {
  const FormRequest::PriceState state = model_.priceState();
  form_->control("Frame4")->setVisible(model_.priceFrameShown());
  form_->control("Command2")->setVisible(state == FormRequest::PriceState::Download);
  form_->control("Command3")->setVisible(state == FormRequest::PriceState::Price);
}

void FormRequestWindow::afterLeave() {}

// Only Enter in Text4 or Text5 is handled here. Just that box is pulled into the model, whose
// length check either names the next box or shows the message and returns empty, leaving the focus
// in place. Returning true keeps the key out of the normal chain.
bool FormRequestWindow::keyOutsideChain(QWidget* widget, common::ChainKey key) {
  const QString box = boxOf(widget);
  if (key != common::ChainKey::Enter || (box != QLatin1String("Text4") && box != QLatin1String("Text5")))
    return false;
  pull(box, widget);
  moveTo(model_.enterInNumber(box));
  return true;
}

// 申請 is a button, not a bound box, so it gets the focus directly. An empty name means the focus
// stays where it is.
void FormRequestWindow::moveTo(const QString& box) {
  if (box.isEmpty()) return;
  if (box == u"申請")
    form_->control("申請")->setFocus();
  else
    focus(box);
}

// All boxes are pulled first, because the pick may recalculate the price from Combo1 and Combo3.
void FormRequestWindow::comboPicked(const QString& combo) {
  pullAll();
  const QString next = model_.picked(combo);
  refresh();
  moveTo(next);
}

// The model's checks and dialogs run on the pulled values. A failed check returns its box for the
// focus, a No answer returns neither a box nor close, and a tried mail closes the screen.
void FormRequestWindow::申請_Click() {
  pullAll();
  const FormRequest::OrderEnd end = model_.order();
  refresh();
  if (end.close) {
    frame_->unloadMe();
    return;
  }
  moveTo(end.focus);
}

// No pull here: the download reads only the table name the model took from the price list, not the
// boxes.
void FormRequestWindow::Command2_Click() {
  model_.Command2_Click();
  refresh();
}

// Pulled first so that the calculation sees the current prefecture and book count.
void FormRequestWindow::Command3_Click() {
  pullAll();
  model_.Command3_Click();
  refresh();
}

// Runs the screen as a program of its own under the key the menu starts it with.
int formRequestMain(int argc, char** argv) {
  return common::runWindowProgram(argc, argv, kProgramKey, [] { return FormRequestWindow::create(); });
}

}  // namespace services
