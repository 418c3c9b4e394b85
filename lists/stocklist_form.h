#pragma once
// The stock list's window 在庫一覧処理 as its control table gives it.
#include <QStringList>

#include "platform/forms.h"

namespace lists {

platform::forms::FormSpec stockListForm();
// The controls the frame scales, in order; the first kStockListWithFont
// keep their font size in scale.
QStringList stockListLayout();
constexpr size_t kStockListWithFont = 23;

}  // namespace lists
