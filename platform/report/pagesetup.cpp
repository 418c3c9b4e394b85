#include "platform/report/pagesetup.h"

#include <algorithm>

#include <cmath>
#include <limits>

#include "platform/msgbox.h"
#include "platform/report/units.h"

namespace platform::report {

QSizeF PageSetup::pageSizeTwips() const {
  QPageSize size = pageSizeForPaperCode(paperCode);
  if (!size.isValid()) size = QPageSize(QPageSize::A4);
  const QSizeF twips = size.size(QPageSize::Millimeter) * (kTwipsPerInch / 25.4);
  return landscape() ? twips.transposed() : twips;
}

QPageSize pageSizeForPaperCode(int code) {
  switch (code) {
    case paper::Letter: return QPageSize(QPageSize::Letter);
    case paper::Legal: return QPageSize(QPageSize::Legal);
    case paper::A3: return QPageSize(QPageSize::A3);
    case paper::A4: return QPageSize(QPageSize::A4);
    case paper::A5: return QPageSize(QPageSize::A5);
    case paper::B4: return QPageSize(QPageSize::JisB4);
    case paper::B5: return QPageSize(QPageSize::JisB5);
    default: return QPageSize();
  }
}

namespace {

// A stored value as a number: blanks around it and thousands separators are
// allowed; empty or anything else is not a number.
std::optional<double> numberOf(const QString& text) {
  QString t = text.trimmed();
  t.remove(QLatin1Char(','));
  bool ok = false;
  const double value = t.toDouble(&ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Reads the keys of one request, applying its rule for bad values.
class GroupReader {
 public:
  GroupReader(const SettingsReader& read, const PageSetupRequest& request, QStringList& badKeys)
      : read_(read), request_(request), badKeys_(badKeys) {}

  QString key(const QString& suffix) const { return request_.group + suffix; }

  double margin(const QString& key, double fallback) {
    return valueOf(key, fallback, 0, 0, false);
  }
  // A whole number, rounded half to even as the run time rounds; outside
  // [low, high] it counts as bad.
  int whole(const QString& key, int fallback, int low, int high) {
    return static_cast<int>(valueOf(key, fallback, low, high, true));
  }

 private:
  double valueOf(const QString& key, double fallback, int low, int high, bool whole) {
    const std::optional<double> number = numberOf(read_(key));
    if (request_.onBadValue == BadValue::CountZero) {
      const double counted = number.value_or(0.0);
      return whole ? std::nearbyint(counted) : counted;
    }
    if (number) {
      const double value = whole ? std::nearbyint(*number) : *number;
      if (!whole || (value >= low && value <= high)) return value;
    }
    badKeys_ << key;
    return fallback;
  }

  const SettingsReader& read_;
  const PageSetupRequest& request_;
  QStringList& badKeys_;
};

constexpr int kInt16Min = std::numeric_limits<qint16>::min();
constexpr int kInt16Max = std::numeric_limits<qint16>::max();

QString printerOf(const SettingsReader& read, const PageSetupRequest& request,
                  const PageSetup& fallback, QStringList& badKeys) {
  if (request.printerKey.isEmpty()) return QString();
  const QString name = read(request.printerKey);
  if (name == QLatin1String("?")) return QString();
  if (name.isEmpty()) {
    badKeys << request.printerKey;
    return fallback.printerName;
  }
  return name;
}

// Two margins across one side of the sheet, read from the keys `first` and
// `second`: one as long as the sheet either way, or two that leave no room
// between them, would print the sheet blank without a word. The layout's own
// margins of that side stand in, and the keys at fault are named. A small
// negative margin stays: it only moves the print towards the edge.
void keepRoom(double& first, double& second, double room, double fallbackFirst, double fallbackSecond,
              const QString& firstKey, const QString& secondKey, QStringList& badKeys) {
  const auto within = [room](double margin) { return std::abs(margin) < room; };
  if (within(first) && within(second) && first + second < room) return;
  QStringList fault;
  if (!within(first)) fault << firstKey;
  if (!within(second)) fault << secondKey;
  if (fault.isEmpty()) fault << firstKey << secondKey;
  for (const QString& key : fault)
    if (!badKeys.contains(key)) badKeys << key;
  first = fallbackFirst;
  second = fallbackSecond;
}

}  // namespace

PageSetupReading readPageSetup(const SettingsReader& read, const PageSetupRequest& request,
                               const PageSetup& fallback) {
  PageSetupReading reading;
  PageSetup& s = reading.setup;
  GroupReader group(read, request, reading.badKeys);

  s.printerName = printerOf(read, request, fallback, reading.badKeys);
  s.paperCode = paper::A4;
  if (!request.paperKey.isEmpty()) {
    s.paperCode = group.whole(request.paperKey, fallback.paperCode, kInt16Min, kInt16Max);
    if (!pageSizeForPaperCode(s.paperCode).isValid()) {
      if (request.onBadValue == BadValue::UseFallback) reading.badKeys << request.paperKey;
      s.paperCode = fallback.paperCode;
    }
  }
  s.bottomTwips = group.margin(group.key("_Bottom"), fallback.bottomTwips);
  s.leftTwips = group.margin(group.key("_Left"), fallback.leftTwips);
  s.rightTwips = group.margin(group.key("_Righ"), fallback.rightTwips);
  s.topTwips = group.margin(group.key("_Top"), fallback.topTwips);
  s.zoom = std::min(group.whole(group.key("_Zoom"), fallback.zoom, kInt16Min, kInt16Max), kMaxZoom);
  s.colourMode = group.whole(group.key("_Color"), fallback.colourMode, colourmode::Monochrome,
                             colourmode::Colour);
  s.copies = group.whole(group.key("_Copies"), fallback.copies, 1, kInt16Max);
  s.orientation = request.fixedOrientation
                      ? *request.fixedOrientation
                      : group.whole(group.key("_Orientation"), fallback.orientation,
                                    orientation::Portrait, orientation::Landscape);
  // A count that is neither portrait nor landscape (a missing or unreadable
  // value counted 0) names no orientation: the layout's own stays, so that a
  // landscape list is not printed across a portrait sheet.
  if (s.orientation != orientation::Portrait && s.orientation != orientation::Landscape)
    s.orientation = fallback.orientation;
  const QSizeF sheet = s.pageSizeTwips();
  keepRoom(s.leftTwips, s.rightTwips, sheet.width(), fallback.leftTwips, fallback.rightTwips, group.key("_Left"),
           group.key("_Righ"), reading.badKeys);
  keepRoom(s.topTwips, s.bottomTwips, sheet.height(), fallback.topTwips, fallback.bottomTwips, group.key("_Top"),
           group.key("_Bottom"), reading.badKeys);
  return reading;
}

void warnAboutBadPageSetup(const PageSetupReading& reading) {
  if (reading.badKeys.isEmpty()) return;
  procedureBox(QStringLiteral("ActiveReport_ReportStart"),
               QStringLiteral("13\r型が一致しません。（%1）").arg(reading.badKeys.join(QStringLiteral("、"))),
               mb::Exclamation);
}

}  // namespace platform::report
