#pragma once
// The default rows of the settings table `ini` of a new main database.
#include <QDate>
#include <QString>

#include <utility>
#include <vector>

#include "care/setupcontext.h"
#include "common/settingcatalogue.h"

namespace care {

using IniRow = std::pair<common::IniKey, QString>;  // ini_co, ini_na

// Every default row in the order they are made (267 rows; ten keys of the
// goods register's print layout come twice). `deve` is registry Deve,
// `today` the day of the run.
std::vector<IniRow> defaultIniRows(const SetupContext& context, const QString& deve, const QDate& today);

// Ini_MakeP: inserts the default rows into the main database at registry
// HanPathName and copies every value into ini_mna, all in one transaction.
// A failure shows the "Ini_MakeP ﾌﾟﾛｼｰｼﾞｬｰ" box and leaves the table as it
// was; returns false then.
bool Ini_MakeP(const SetupContext& context);

}  // namespace care
