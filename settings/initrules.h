#pragma once
// Rules of the initial settings screen that stand apart from its window:
// the tax label and the link to the sister product.
#include <QDate>
#include <QString>
#include <QStringList>

namespace settings {

// Today's consumption-tax rate of an ordinary vehicle as the label shows it:
// "10 %", "8 %", "5 %".
QString taxRateCaption(const QDate& day);

// The entries of the link combo, in list order.
enum class LinkEntry { None, Seibi74, Seibi73 };
const QStringList& linkEntryTexts();
QString linkEntryText(LinkEntry entry);
// The entry a combo text names; None for a text of no entry.
LinkEntry linkEntryOf(const QString& text);

// What the combo shows for registry Seibi and SeibiVer.
LinkEntry linkShown(const QString& seibi, const QString& seibiVer);

// What a save stores into Seibi and SeibiVer.
struct LinkValues {
  QString seibi, seibiVer;
};
LinkValues linkStored(LinkEntry entry);

// The user's pick of an entry: a version whose database is not installed is
// refused with its message. Returns what the combo is to show.
LinkEntry linkChecked(LinkEntry picked);
// With the link off: asks whether the screens warn that the link is needed,
// and stores the answer at once (SeibiErrMsg).
void askLinkWarnings();

}  // namespace settings
