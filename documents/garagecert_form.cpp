/*
 * Builds the FormSpec of the certificate screen as one flat list of controls. The list holds the
 * button row, the tab strip, the two pages, three hidden labels and, last, the ruled boxes.
 * PageBuilder lays out a single page from a PageTable. Both pages share the same positions, and
 * each table's bases shift the generated names so the two pages never share a name. Field, era,
 * land and sheet-box names come from certPage, so the layout and the model agree on them. Ring
 * fields get a tab index of their ring position plus one.
 */
#include "documents/garagecert_form.h"

#include <QRect>

#include "documents/garagecert_model.h"

namespace documents {

using platform::forms::Control;
using platform::forms::FormSpec;
using platform::forms::Kind;

namespace {

// What differs between the two pages; everything else is placed alike.
struct PageTable {
  CertForm form;
  const char* title;
  int titleWidth;
  int textBase;   // the page's field N is Text(textBase + N)
  int labelBase;  // its labels are Label(labelBase + 1) ...
  int frameBase;  // its captioned frames Frame(frameBase + 1) ...
  int shapeBase;  // its ruled boxes Shape(shapeBase + 1) ...
  // The closing sentence, placed below the place rows.
  const char* sentence;
  bool notification;  // the kind and class combos and the row "変更前"
};

// Shared by both pages. The tab strip uses the same left and width and ends at 1290, where the
// page frame begins.
constexpr int kPageLeft = 210, kPageTop = 1290, kPageWidth = 11925, kPageHeight = 6030;
constexpr int kRowHeight = 300;
// The captioned frames on the right all sit at x 9000 and are 2800 wide.
constexpr int kRightColumn = 9000, kRightWidth = 2800;

class PageBuilder {
 public:
  // `drawn` gathers the page's ruled boxes, which follow every other control.
  PageBuilder(FormSpec& spec, const PageTable& table, std::vector<Control>& drawn)
      : spec_(spec), table_(table), page_(certPage(table.form)), drawn_(drawn) {}

  // Order matters. places() returns the sentence top, and lower, the contact frame and rules all
  // take their tops from it. The notification's extra 変更前 row therefore pushes all of them down by
  // 360.
  void build() {
    // The page frame is pushed directly, not through add, so it has no parent and no tab index.
    // Every later control of the page names it as parent.
    Control frame = platform::forms::control(page_.frame, Kind::Frame, kPageLeft, kPageTop, kPageWidth, kPageHeight);
    spec_.controls.push_back(frame);
    titleRow();
    vehicle();
    const int sentenceTop = places();
    label(120, sentenceTop, 8700, 255, table_.sentence);
    lower(sentenceTop + 390);
    rightColumn(sentenceTop + 390);
    rules(sentenceTop, sentenceTop + 390);
  }

 private:
  QString text(int n) const { return QStringLiteral("Text%1").arg(table_.textBase + n); }

  // Each page control gets the page frame as parent. A ring control gets tabIndex ring + 1: Text1
  // at slot 0 gets 1, and Text51 at slot 39 gets 40. The returned reference points into
  // spec_.controls and holds only until the next push.
  Control& add(Control c) {
    c.parent = page_.frame;
    const int ring = ringPosition(c.name);
    if (ring >= 0) c.tabIndex = ring + 1;
    spec_.controls.push_back(c);
    return spec_.controls.back();
  }
  Control& label(int left, int top, int width, int height, const QString& caption, const QString& parent = {}) {
    // Labels are numbered in call order from labelBase + 1. The application's 28 labels become
    // Label1 to Label28 and the notification's 30 become Label31 to Label60, so neither reaches
    // the hidden Label62 to Label64.
    Control& c = add(platform::forms::control(QStringLiteral("Label%1").arg(table_.labelBase + ++labels_),
                                              Kind::Label, left, top, width, height, caption));
    if (!parent.isEmpty()) c.parent = parent;
    return c;
  }
  Control& box(int n, int left, int top, int width, int height = kRowHeight) {
    Control& c = add(platform::forms::control(text(n), Kind::TextBox, left, top, width, height));
    // multiLine follows isMultiLine, so Text1 to Text3 get it and Text4 does not.
    c.multiLine = isMultiLine(c.name);
    return c;
  }
  Control& combo(const QString& name, int left, int top, int width, const QStringList& items,
                 const QString& parent = {}) {
    Control& c = add(platform::forms::control(name, Kind::ComboBox, left, top, width, 330));
    c.items = items;
    if (!parent.isEmpty()) c.parent = parent;
    return c;
  }
  // A captioned frame on the right; its contents follow with it as parent.
  QString frame(int top, int height, const QString& caption) {
    // The application makes Frame1 to Frame5 and the notification Frame6 to Frame10, which stay
    // apart from the page frames Frame11 and Frame12.
    const QString name = QStringLiteral("Frame%1").arg(table_.frameBase + ++frames_);
    add(platform::forms::control(name, Kind::Frame, kRightColumn, top, kRightWidth, height, caption));
    return name;
  }
  // Like add, but the given frame becomes the parent and no reference is returned.
  void inFrame(Control c, const QString& frameName) {
    c.parent = frameName;
    const int ring = ringPosition(c.name);
    if (ring >= 0) c.tabIndex = ring + 1;
    spec_.controls.push_back(c);
  }

  void titleRow() {
    Control& title = label(120, 60, table_.titleWidth, 420, QString::fromUtf8(table_.title));
    title.font = QStringLiteral("ＭＳ Ｐ明朝");
    title.fontSize = 14;
    // Only the notification page has the kind and class combos beside its title.
    if (!table_.notification) return;
    combo(QStringLiteral("Combo1"), 5900, 90, 1000, {"", "新規", "変更"});
    label(7000, 130, 1100, 255, QStringLiteral("自動車の区分"));
    combo(QStringLiteral("Combo2"), 8100, 90, 750, {"", "登録", "軽"});
  }

  void vehicle() {
    label(120, 600, 1800, 255, QStringLiteral("車　名"));
    label(1980, 600, 1800, 255, QStringLiteral("型　式"));
    label(3840, 600, 2300, 255, QStringLiteral("車　台　番　号"));
    box(1, 120, 870, 1800, 780);
    box(2, 1980, 870, 1800, 780);
    box(3, 3840, 870, 2300, 780);
    const char* sizes[] = {"長さ", "幅", "高さ"};
    for (int i = 0; i < 3; ++i) {
      // The three size rows are 300 apart from 870. Each holds its caption, field 4 to 6 of the
      // page and the unit.
      const int top = 870 + i * 300;
      label(6240, top + 30, 450, 255, QString::fromUtf8(sizes[i]));
      box(4 + i, 6720, top, 900, 285);
      label(7680, top + 30, 1150, 255, QStringLiteral("センチメートル"));
    }
  }

  // The place rows; returns the top of the sentence below them.
  int places() {
    struct Row {
      const char* caption;
      QString box;
    };
    std::vector<Row> rows = {{"自動車の使用の本拠の位置", text(7)}, {"自動車 の 保管場所 の位置", text(8)}};
    // Text73 is named directly, outside textBase, and sits between the Text58 and Text59 rows,
    // matching its ring order.
    if (table_.notification) rows.push_back({"変更前", QStringLiteral("Text73")});
    rows.push_back({"※ 保 管 場 所 標 章 番 号", text(9)});
    int top = 1860;
    for (const Row& row : rows) {
      label(120, top + 30, 2600, 255, QString::fromUtf8(row.caption));
      add(platform::forms::control(row.box, Kind::TextBox, 2800, top, 6000, kRowHeight));
      top += 360;
    }
    return top + 20;
  }

  void lower(int top) {
    // The date and the police station.
    Control era = platform::forms::control(page_.eraBox, Kind::CheckBox, 120, top, 750, kRowHeight,
                                           QStringLiteral("令和"));
    // The era box is named by certPage (Check5 or Check6), so the model's era work finds it.
    add(era);
    box(11, 900, top, 700);
    label(1630, top + 30, 250, 255, QStringLiteral("年"));
    box(12, 1900, top, 450);
    label(2380, top + 30, 250, 255, QStringLiteral("月"));
    box(13, 2650, top, 450);
    label(3130, top + 30, 250, 255, QStringLiteral("日"));
    // The police station row lies 450 below the date; the telephone row lies 1080 and the name row
    // 1500 below the top.
    box(10, 120, top + 450, 2400);
    label(2560, top + 480, 1500, 255, QStringLiteral("警察署長　殿"));

    // The applicant (notifier).
    label(4300, top + 30, 700, 255, QStringLiteral("〒　（"));
    box(14, 5000, top, 1200);
    label(6230, top + 30, 200, 255, QStringLiteral("）"));
    label(4300, top + 430, 700, 255, QStringLiteral("住　所"));
    box(15, 5000, top + 400, 3800, 600);
    const int phone = top + 1080;
    label(5000, phone + 30, 200, 255, QStringLiteral("（"));
    box(16, 5200, phone, 800);
    label(6030, phone + 30, 200, 255, QStringLiteral("）"));
    box(17, 6250, phone, 800);
    label(7080, phone + 30, 250, 255, QStringLiteral("局"));
    box(18, 7350, phone, 900);
    label(8280, phone + 30, 250, 255, QStringLiteral("番"));
    const int name = top + 1500;
    label(3500, name + 30, 750, 255, QStringLiteral("申請者"));
    label(4300, name + 30, 700, 255, QStringLiteral("氏　名"));
    box(19, 5000, name, 3400, 600);
    label(8450, name + 150, 300, 255, QStringLiteral("印"));
  }

  void rightColumn(int contactTop) {
    // Four frames sit at fixed tops 0, 720, 1440 and 2160, each 640 high. Only the contact frame
    // follows the sentence.
    const QString land = frame(0, 640, QStringLiteral("申請土地の状況"));
    inFrame(platform::forms::control(page_.ownLand, Kind::CheckBox, 120, 270, 1500, 285,
                                     QStringLiteral("自己単独所有")), land);
    inFrame(platform::forms::control(page_.otherLand, Kind::CheckBox, 1700, 270, 1000, 285,
                                     QStringLiteral("その他")), land);
    const struct {
      int top;
      const char* caption;
      int field;
    } numbers[] = {{720, "自動車登録番号", 20}, {1440, "※旧車両の登録番号", 21}};
    for (const auto& n : numbers) {
      const QString f = frame(n.top, 640, QString::fromUtf8(n.caption));
      // Fields 20 and 21 give Text20 and Text21, or Text70 and Text71 on the notification page.
      inFrame(platform::forms::control(text(n.field), Kind::TextBox, 120, 270, 2560, kRowHeight), f);
    }
    const QString sheets = frame(2160, 640, QStringLiteral("印刷枚数"));
    Control sheetBox = platform::forms::control(page_.sheetBox, Kind::ComboBox, 120, 250, 900, 330);
    // The choices run 1 to 4 on the application and 1 to 3 on the notification, as certPage sets
    // them.
    sheetBox.items = page_.sheetChoices;
    inFrame(sheetBox, sheets);
    const QString contact = frame(contactTop, 2130, QStringLiteral("連絡先　"));
    Control lines = platform::forms::control(text(22), Kind::TextBox, 120, 270, 2560, 1740);
    // Multi-line is set by hand here because this field is built outside box().
    lines.multiLine = true;
    inFrame(lines, contact);
  }

  // The form's ruled boxes around its groups of entries.
  void rules(int sentenceTop, int lowerTop) {
    // Each rect is left, top, width and height in page coordinates. The places box runs from 1830
    // to 20 above the sentence, giving a height of 2960 - 1850 = 1110 on the application.
    const QRect boxes[] = {
        {60, 560, 8820, 1230},                         // the vehicle
        {6200, 840, 2640, 940},                        // its sizes
        {60, 1830, 8820, sentenceTop - 1850},          // the places
        {60, lowerTop - 40, 3340, 380},                // the date
        {60, lowerTop + 410, 3980, 380},               // the police station
        {4240, lowerTop - 40, 4640, 1060},             // postal code and address
        {4240, lowerTop + 1040, 4640, 400},            // telephone
        {3440, lowerTop + 1460, 5440, 680},            // name
    };
    for (const QRect& r : boxes) rule(r);
    if (table_.notification) rule({5860, 50, 3000, 420});  // kind and class
  }
  void rule(const QRect& r) {
    // Shapes are numbered from shapeBase + 1: Shape1 to Shape8 on the application, and Shape9 to
    // Shape17 on the notification with its extra box. Each names the page frame as parent, though
    // it goes to drawn_ rather than the spec.
    drawn_.push_back(platform::forms::control(QStringLiteral("Shape%1").arg(table_.shapeBase + ++shapes_),
                                              Kind::Picture, r.left(), r.top(), r.width(), r.height(), QString(),
                                              page_.frame));
  }

  FormSpec& spec_;
  const PageTable& table_;
  const CertPage& page_;
  std::vector<Control>& drawn_;
  // A builder is made per page, so these counters start again at zero for each page.
  int shapes_ = 0;
  int labels_ = 0;
  int frames_ = 0;
};

// The numbers after the title are the title width, then the text, label, frame and shape bases.
const PageTable kApplication{CertForm::Application, "自　　動　　車　　保　　管　　場　　所　　証　　明　　申　　請　　書",
                             8700, 0, 0, 0, 0,
                             "　自動車の保管場所の位置概記載の場所は、申請に係る自動車の保管場所として確保されていることを証明願います。　",
                             false};
// Bases 50, 30, 5 and 8 make this page's names start at Text51, Label31, Frame6 and Shape9.
const PageTable kNotification{CertForm::Notification, "自　動　車　保　管　場　所　届　出　書", 5600, 50, 30, 5, 8,
                              "　上記の事項について届出をします。　", true};

}  // namespace

FormSpec garageCertForm() {
  FormSpec f;
  f.name = QStringLiteral("garagecert");
  f.caption = kGarageCertTitle;
  f.width = 12350;
  f.height = 7755;
  f.fontSize = 10;
  const struct {
    const char* name;
    int left;
    const char* caption;
  } buttons[] = {{"ヘルプ", 210, "ヘルプ F1"}, {"車両", 6395, "車 両"},         {"BNow", 7555, "新 規"},
                 {"Command1", 8715, "連続印刷"}, {"BPrint", 9875, "印 刷 F4"}, {"BEnd", 11035, "終了ESC"}};
  // The buttons get tab indices 100 to 105, after every ring field, whose highest index is 62.
  int tab = 100;
  for (const auto& b : buttons)
    f.controls.push_back(platform::forms::control(QString::fromUtf8(b.name), Kind::CommandButton, b.left, 150, 1100,
                                                  600, QString::fromUtf8(b.caption), QString(), tab++));
  // Top 900 plus height 390 ends the strip at 1290, the top of the page frames.
  Control strip = platform::forms::control("TabStrip1", Kind::TabStrip, kPageLeft, 900, kPageWidth, 390);
  strip.items = {QStringLiteral("別記様式第１号 （第１条関係）"), QStringLiteral("別記様式第２号 （第２条関係）")};
  f.controls.push_back(strip);
  std::vector<Control> drawn;
  // Both pages add to one drawn vector, so all their shapes end up together at the end.
  for (const PageTable* page : {&kApplication, &kNotification}) PageBuilder(f, *page, drawn).build();
  for (const char* hidden : {"Label62", "Label63", "Label64"})
    f.controls.push_back(platform::forms::control(QString::fromLatin1(hidden), Kind::Label, kPageLeft, 7400, 600, 255));
  // The ruled boxes last: the controls with a font come first in the table.
  f.controls.insert(f.controls.end(), drawn.begin(), drawn.end());
  return f;
}

}  // namespace documents
