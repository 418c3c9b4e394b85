/*
 * Holds the certificate screen's values and the rules that fill them. Free functions describe the
 * fields. certPage names each page's controls, and fieldKind, inputMethodDisabled and isMultiLine
 * classify the fields. A fixed 63-slot ring gives each field its next and previous field, and the
 * model registers this chain when it is built. GarageCertModel fills a new certificate from the
 * settings, converts the year when an era box changes, keeps the two land boxes exclusive, copies
 * a looked-up vehicle into both pages, and works out how many sheets a continuous print makes. Its
 * setText stores line breaks of multi-line fields as CR LF.
 */
#include "documents/garagecert_model.h"

#include <array>

#include "common/format.h"
#include "common/ini.h"
#include "common/values.h"
#include "platform/clock.h"
#include "platform/msgbox.h"

namespace documents {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kEraOffset = 2018;  // Reiwa year = Western year - 2018
// The largest count continuousSheets accepts.
constexpr int kMostSheets = 255;

// Both ends are included: numbered("Text", 51, 58) gives Text51 to Text58.
QStringList numbered(const char* prefix, int first, int last) {
  QStringList out;
  for (int i = first; i <= last; ++i) out << QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i);
  return out;
}

// The field ring: 63 ring, the application's fields at 0..21, the
// notification's at 37..61; the others stay empty.
constexpr int kRingSlots = 63;
constexpr int kApplicationEnd = 22;   // one past Text22
constexpr int kNotificationStart = 39;  // Text51; Combo1 and Combo2 stand before it
constexpr int kNotificationEnd = 62;  // one past Text72

const std::array<QString, kRingSlots>& ringSlots() {
  // Built once. Slots 37 and 38 hold Combo1 and Combo2, 39 to 46 hold Text51 to Text58, 47 holds
  // Text73 and 48 to 61 hold Text59 to Text72.
  static const std::array<QString, kRingSlots> ring = [] {
    std::array<QString, kRingSlots> s;
    const QStringList application = numbered("Text", 1, 22);
    for (int i = 0; i < application.size(); ++i) s[i] = application[i];
    QStringList notification = {"Combo1", "Combo2"};
    notification << numbered("Text", 51, 58) << QStringLiteral("Text73") << numbered("Text", 59, 72);
    for (int i = 0; i < notification.size(); ++i) s[37 + i] = notification[i];
    return s;
  }();
  return ring;
}

// Down and Enter: the next slot; past Text22 back to Text1, past Text72
// back to Text51 (the two combos lie outside the loop).
int ringDown(int position) {
  // From Text22 at slot 21 the next slot is 22, which wraps to 0 (Text1). From Text72 at 61 it
  // goes to 39 (Text51), and Combo2 at 38 moves on to Text51.
  ++position;
  if (position == kApplicationEnd) return 0;
  if (position == kNotificationEnd) return kNotificationStart;
  return position;
}
// Up: the slot before; before Text1 to Text22, before Combo1 to Text72.
int ringUp(int position) {
  --position;
  if (position < 0) return kApplicationEnd - 1;
  // Slot 36 lies just before Combo1, so Up from Combo1 reaches Text72, while Up from Text51
  // reaches Combo2.
  if (position == 36) return kNotificationEnd - 1;
  return position;
}

std::vector<common::ChainStep> ringChain() {
  std::vector<common::ChainStep> steps;
  const auto& ring = ringSlots();
  // One step per filled slot. ringDown and ringUp never land on an empty slot, so next and
  // previous always name a field.
  for (int p = 0; p < kRingSlots; ++p) {
    if (ring[p].isEmpty()) continue;
    common::ChainStep step;
    step.box = ring[p];
    step.next = ring[ringDown(p)];
    step.previous = ring[ringUp(p)];
    steps.push_back(step);
  }
  return steps;
}

QString fourDigitYear(const common::Number& year) { return common::formatNumber(year, u"0000"); }

}  // namespace

const CertPage& certPage(CertForm form) {
  static const CertPage application{
      .form = CertForm::Application, .frame = "Frame11", .eraBox = "Check5",
      .year = "Text11", .month = "Text12", .day = "Text13",
      .ownLand = "Check1", .otherLand = "Check2", .sheetBox = "Combo3", .countLabel = "Label62",
      .police = "Text10", .contact = "Text22", .sheetChoices = {"1", "2", "3", "4"}};
  static const CertPage notification{
      .form = CertForm::Notification, .frame = "Frame12", .eraBox = "Check6",
      .year = "Text61", .month = "Text62", .day = "Text63",
      .ownLand = "Check3", .otherLand = "Check4", .sheetBox = "Combo4", .countLabel = "Label63",
      .police = "Text60", .contact = "Text72", .sheetChoices = {"1", "2", "3"}};
  // Any value but Notification gives the application page.
  return form == CertForm::Notification ? notification : application;
}

const CertPage& certPageOfTab(int tab) {
  // Tab 2 gives the notification page; any other number gives the application page.
  return certPage(tab == 2 ? CertForm::Notification : CertForm::Application);
}

FieldKind fieldKind(const QString& box) {
  static const QStringList figures = {"Text4",  "Text5",  "Text6",  "Text11", "Text12", "Text13",
                                      "Text54", "Text55", "Text56", "Text61", "Text62", "Text63"};
  static const QStringList codes = {"Text14", "Text16", "Text17", "Text18",
                                    "Text64", "Text66", "Text67", "Text68"};
  // The figure list is checked first. A name on neither list is Text.
  if (figures.contains(box)) return FieldKind::Figures;
  if (codes.contains(box)) return FieldKind::Code;
  return FieldKind::Text;
}

bool inputMethodDisabled(const QString& box) {
  static const QStringList off = {"Text54", "Text55", "Text56", "Text66", "Text67", "Text68"};
  return off.contains(box);
}

bool isMultiLine(const QString& box) {
  static const QStringList memos = {"Text1",  "Text2",  "Text3",  "Text15", "Text19", "Text22",
                                    "Text51", "Text52", "Text53", "Text65", "Text69", "Text72"};
  return memos.contains(box);
}

const QStringList& ringFields() {
  static const QStringList fields = [] {
    QStringList out;
    for (const QString& slot : ringSlots())
      if (!slot.isEmpty()) out << slot;
    return out;
  }();
  return fields;
}

int ringPosition(const QString& box) {
  const auto& ring = ringSlots();
  for (int p = 0; p < kRingSlots; ++p)
    if (!box.isEmpty() && ring[p] == box) return p;
  return -1;
}

QString contactLines(const QStringList& lines) {
  QStringList used;
  for (const QString& line : lines) {
    // Stops at the first empty entry, so {"A", "", "B"} gives "A".
    if (line.isEmpty()) break;
    used << line;
  }
  return used.join(kCrLf);
}

QString sheetCountSetting(const QString& value, const QString& fallback) {
  const auto number = common::parseNumber(value);
  // Zero, or a value that does not parse, gives the fallback.
  return number && !number->isZero() ? number->toPlainText() : fallback;
}

GarageCertModel::GarageCertModel() { addChain(ringChain()); }

void GarageCertModel::fillDate(const CertPage& page) {
  // With the era box checked, 2024 gives 2024 - 2018 = 6; unchecked, it gives "2024".
  const QDate today = platform::today();
  const common::Number year = today.year();
  setText(page.year, checked(page.eraBox) ? (year - kEraOffset).toPlainText() : fourDigitYear(year));
  setText(page.month, common::formatNumber(today.month(), common::fmt::TwoDigits));
  setText(page.day, common::formatNumber(today.day(), common::fmt::TwoDigits));
}

void GarageCertModel::newCertificate() {
  // Both pages' era boxes follow the one Satei_Wareki setting.
  const bool era = common::DBGetF(common::IniKey::Satei_Wareki) == QLatin1String("True");
  setChecked("Check5", era);
  setChecked("Check6", era);
  // The defaults 4 and 3 equal the largest choice of each page's sheet box.
  setText("Label62", sheetCountSetting(common::DBGetF(common::IniKey::Satei_PSuu), QStringLiteral("4")));
  setText("Label63", sheetCountSetting(common::DBGetF(common::IniKey::Satei_P2Suu), QStringLiteral("3")));

  // The settings are read before the fields are cleared, and each numbered contact setting is
  // gathered in order.
  const QString police = common::DBGetF(common::IniKey::Satei_Police);
  QStringList contacts;
  for (int n = 1; n <= common::kSateiContact.count; ++n) contacts << common::DBGetF(common::kSateiContact.at(n));

  for (const QString& box : numbered("Text", 1, 22)) setText(box, QString());
  for (const QString& box : numbered("Text", 51, 73)) setText(box, QString());
  setText("Combo1", QString());
  setText("Combo2", QString());
  for (CertForm form : {CertForm::Application, CertForm::Notification}) {
    const CertPage& page = certPage(form);
    setText(page.police, police);
    fillDate(page);
    setText(page.sheetBox, QStringLiteral("1"));
  }
  // Text22 gets the joined lines through setText, and Text72 copies the stored text, so both hold
  // the same CR LF form.
  setText("Text22", contactLines(contacts));
  setText("Text72", text("Text22"));
}

void GarageCertModel::eraClicked(CertForm form) {
  const CertPage& page = certPage(form);
  const auto year = common::parseNumber(text(page.year));
  // A year the clerk did not type as a number is left alone: turning it into
  // -2018 and back into "2018" would print a year nobody entered.
  if (!year) return;
  // Runs after the toggle. Checking turns 2024 into 6; unchecking turns 6 into 6 + 2018 = 2024,
  // shown as "2024".
  setText(page.year, checked(page.eraBox) ? (*year - kEraOffset).toPlainText() : fourDigitYear(*year + kEraOffset));
}

void GarageCertModel::landStatusClicked(const QString& box) {
  for (CertForm form : {CertForm::Application, CertForm::Notification}) {
    const CertPage& page = certPage(form);
    // Only a box that is now checked clears its partner; unchecking leaves the other box as it is.
    // Both pages are tried, but a box name matches only one page.
    if (box == page.ownLand && checked(box)) setChecked(page.otherLand, false);
    if (box == page.otherLand && checked(box)) setChecked(page.ownLand, false);
  }
}

bool GarageCertModel::takeVehicle(platform::Database& maintenance, const QString& code) {
  platform::Recordset rs = maintenance.snapshot(QStringLiteral("SELECT * FROM syaryo WHERE co = ?"), {code});
  // An unknown code shows a message and leaves every field unchanged.
  if (rs.eof()) {
    platform::msgBox(QStringLiteral("指定車両がありません。"));
    return false;
  }
  auto size = [&rs](const char* column) {
    // Each size passes through N_chk before it is formatted.
    return common::formatNumber(common::N_chk(rs.value(QLatin1String(column))), common::fmt::Yen);
  };
  const struct {
    const char* application;
    const char* notification;
    QString value;
  } takes[] = {
      {"Text1", "Text51", rs.text("meika")},    {"Text2", "Text52", rs.text("katasiki")},
      {"Text3", "Text53", rs.text("syano")},    {"Text4", "Text54", size("nagasa")},
      {"Text5", "Text55", size("haba")},        {"Text6", "Text56", size("takasa")},
      {"Text7", "Text57", rs.text("honkyo")},   {"Text8", "Text58", rs.text("hokan")},
  };
  // Each value goes to the matching field on both pages.
  for (const auto& take : takes) {
    setText(QLatin1String(take.application), take.value);
    setText(QLatin1String(take.notification), take.value);
  }
  // Text51 is replaced after the loop, so the notification's name field holds meika and syamei on
  // two lines, while Text1 keeps meika only.
  setText("Text51", rs.text("meika") + kCrLf + rs.text("syamei"));
  return true;
}

SheetCount GarageCertModel::continuousSheets(CertForm form) const {
  const common::Number count = common::N_chk(text(certPage(form).countLabel));
  // A count at or below zero, or above 255, gives an empty SheetCount.
  if (count.sign() <= 0 || count > kMostSheets) return {};
  // Rounds half to even: 2.5 gives 2, 3.5 gives 4, and 0.4 rounds to 0, which yields zero sheets.
  const auto whole = count.roundedHalfEven().wholeToInt64();
  return {whole && *whole >= 1 ? static_cast<int>(*whole) : 0};
}

void GarageCertModel::setText(const QString& box, const QString& text) {
  // Only multi-line fields whose text holds a LF are rewritten; everything else is stored as
  // given.
  if (!isMultiLine(box) || !text.contains(QLatin1Char('\n'))) return BoxModelBase::setText(box, text);
  QString lines = text;
  // CR LF is first folded to LF so the second replace does not double it: "a\r\nb\nc" becomes
  // "a\r\nb\r\nc".
  lines.replace(kCrLf, QLatin1String("\n")).replace(QLatin1Char('\n'), kCrLf);
  BoxModelBase::setText(box, lines);
}

common::Caret GarageCertModel::gotFocus(const QString& box) {
  // Free text puts the caret at the end; figure and code fields select their whole content.
  return fieldKind(box) == FieldKind::Text ? common::Caret::End : common::Caret::SelectAll;
}

}  // namespace documents
