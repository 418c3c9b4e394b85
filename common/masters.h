#pragma once
// Lists the screens fill from the master tables of the main database.
#include <QStringList>

namespace common {

// The vehicle-type list: every `na` of "SELECT * FROM taipu" in table order;
// empty when the table is empty or cannot be read.
QStringList Taipu_Getp();

}  // namespace common
