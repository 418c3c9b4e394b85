#pragma once
// Inside the database layer: the pattern match behind matches_pattern().
#include <QByteArrayView>

#include <memory>

#include <sqlite3.h>

namespace platform {

class CompiledPattern;

// A pattern read once; matched against any number of values.
std::shared_ptr<const CompiledPattern> compilePattern(QByteArrayView utf8);
bool matchCompiled(const CompiledPattern& pattern, QByteArrayView utf8Value);

// Makes matches_pattern(value, pattern) known to the connection.
void registerPatternMatch(sqlite3* handle);

}  // namespace platform
