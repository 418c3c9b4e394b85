#pragma once
// The register list's window 古物一覧処理.
#include <QStringList>

#include "platform/forms.h"

namespace lists {

platform::forms::FormSpec usedGoodsForm();
// The controls the frame scales, in order: all but the grid keep their
// font size in scale.
QStringList usedGoodsLayout();
constexpr size_t kUsedGoodsWithFont = 13;

}  // namespace lists
