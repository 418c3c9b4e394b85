#pragma once
// The parking-space certificate screen without widgets: the fields of the
// two police forms (the application, tab 1, and the notification for light
// vehicles, tab 2) as the texts the clerk sees, New with the settings'
// defaults, the vehicle taken from the linked maintenance database, the era
// box, the land-status boxes, the field ring and the sheet counts. Nothing
// is stored: the values live until the next New or the end of the program.
#include <QString>
#include <QStringList>

#include <optional>

#include "common/boxmodelbase.h"
#include "platform/db.h"

namespace documents {

// The two forms of the screen, in tab order.
enum class CertForm { Application = 1, Notification = 2 };

// What differs between the two pages, as control names.
struct CertPage {
  CertForm form;
  QString frame;       // the page
  QString eraBox;      // "令和"
  QString year, month, day;
  QString ownLand, otherLand;  // "自己単独所有", "その他"
  QString sheetBox;    // the sheet of the set to print
  QString countLabel;  // the hidden sheet count of a continuous print
  QString police;
  QString contact;
  QStringList sheetChoices;  // the sheet box's list
};
const CertPage& certPage(CertForm form);
// The page of a tab index (1 or 2); the application for any other.
const CertPage& certPageOfTab(int tab);

// How a field takes the focus and the input method.
enum class FieldKind {
  Text,      // caret at the end, input method on (hiragana)
  Figures,   // sizes and date parts: whole text selected, input method off, right-aligned
  Code,      // postal codes and telephone parts: whole text selected, input method off
};
FieldKind fieldKind(const QString& box);
// Fields whose input method is off altogether (the notification's sizes and
// telephone parts).
bool inputMethodDisabled(const QString& box);
// The twelve multi-line fields.
bool isMultiLine(const QString& box);
// The fields of the ring in ring order (positions 0..21 and 37..61).
const QStringList& ringFields();
// A field's position in the ring (its tab index less 1); -1 outside it.
int ringPosition(const QString& box);

// Sheet count of a continuous print, or the reason there is none.
struct SheetCount {
  int sheets = 0;  // 1..255 when valid
  bool valid() const { return sheets > 0; }
};

class GarageCertModel : public common::BoxModelBase {
 public:
  GarageCertModel();

  // New: both forms filled with today's date and the settings' defaults
  // (read again each time); the land-status boxes stay as they are.
  void newCertificate();

  // The era box of `form` has just been clicked into its new state: the
  // year between Western and era year. A year that is empty or not a
  // number stays as it is.
  void eraClicked(CertForm form);
  // A land-status box was clicked: ticking one unticks the other.
  void landStatusClicked(const QString& box);

  // The vehicle `code` of the maintenance database into both forms. False
  // (with "指定車両がありません。" shown) when no vehicle has that code;
  // nothing changes then. Throws platform::DbError.
  bool takeVehicle(platform::Database& maintenance, const QString& code);

  // The sheet count of a continuous print of `form`: 1 to 255, else invalid.
  SheetCount continuousSheets(CertForm form) const;

  // A multi-line field keeps its line breaks as CR LF, however they arrive.
  void setText(const QString& box, const QString& text) override;

  // Entry rules; the field ring is the model's focus chain.
  common::Caret gotFocus(const QString& box) override;

 private:
  void fillDate(const CertPage& page);
};

// Contact lines C1..C4 as the contact field holds them: empty when C1 is
// empty, else the lines up to the first empty one joined by CR LF.
QString contactLines(const QStringList& lines);
// A sheet count from the settings: the value written as a number when it
// reads as a number other than 0, else `fallback`.
QString sheetCountSetting(const QString& value, const QString& fallback);

}  // namespace documents
