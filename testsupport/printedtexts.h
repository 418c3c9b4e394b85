#pragma once
// The texts of a printed sheet that the painter cannot print whole and
// readable in their boxes: cut at a box's side or foot, or set smaller than
// one can read.
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "platform/report/painter.h"
#include "platform/report/pagemodel.h"

namespace testsupport {

// The smallest size a text set smaller to fit is still read at; a text
// designed smaller keeps its own size as its least.
constexpr double kLeastReadablePoints = 5.5;

struct UnfitText {
  int page = 0;  // 1 for the first
  QString name;
  QString text;
  double boxWidth = 0;  // twips
  platform::report::TextFit fit;
};

// Every shown label and field of the model that is cut or set below
// readable; the items named in `wholeOnly` (boxes narrower than the full
// length of what they take can be read in) need only print whole.
std::vector<UnfitText> unfitTexts(const platform::report::PageModel& model, const QStringList& wholeOnly = {});
// One line per text, for a test's message.
std::string describe(const std::vector<UnfitText>& texts);

// `characters` full-width characters, the widest a box of that many holds.
QString widestText(int characters);

// Expects every text of the model whole and readable (as unfitTexts); with
// DOLKA_SHEET_OUT set, the model is kept there as `name`.pdf for a look.
void expectWholeAndReadable(const platform::report::PageModel& model, const QString& name,
                            const QStringList& wholeOnly = {});

}  // namespace testsupport
