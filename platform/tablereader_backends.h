#pragma once
// The two kinds of file the table reader opens (tablereader.h).
#include <memory>

#include "platform/tablereader.h"

namespace platform {

std::unique_ptr<TableReader> openJetTables(const QString& path);
std::unique_ptr<TableReader> openSqliteTables(const QString& path);

// "<file> にテーブル <table> がありません。"
QString unknownTableMessage(const QString& path, const QString& table);

}  // namespace platform
