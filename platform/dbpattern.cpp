/*
 * Gives SQL a case-insensitive wildcard match, matches_pattern(value, pattern), and gives C++ the
 * same match. A pattern is decoded from UTF-8, folded to one case and compiled into tokens.
 * matchCompiled then walks a value's folded characters against those tokens, backtracking only to
 * the last `*`. In SQL the compiled pattern is kept with the statement, so many rows against one
 * bound pattern compile it once.
 */
#include "platform/dbpattern.h"

#include <QChar>
#include <QString>

#include <utility>
#include <vector>

#include "platform/db.h"

namespace platform {
namespace {

// The next character of UTF-8 text at `i`, advancing `i`. Bytes that are not
// UTF-8 stand for themselves.
char32_t nextChar(QByteArrayView s, qsizetype& i) {
  const auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  // A lead byte from 0xC0 takes one continuation byte, from 0xE0 two and from 0xF0 three. A stray
  // continuation byte, or a sequence cut short by the end, returns the lone byte and advances by
  // one.
  int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  char32_t c = more == 3 ? (b & 0x07) : more == 2 ? (b & 0x0F) : (b & 0x1F);
  if (more == 0 || i + more > s.size()) return b;
  for (int k = 0; k < more; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += more;
  return c;
}

// Letters compare in one case.
char32_t folded(char32_t c) {
  // ASCII letters are lowered directly; all other characters go through Qt's Unicode case folding.
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  return QChar::toCaseFolded(c);
}

}  // namespace

class CompiledPattern {
 public:
  enum class Kind { Char, AnyOne, Digit, AnyRun, Set };
  struct Range {
    char32_t from, to;
  };
  struct Token {
    Kind kind;
    char32_t c = 0;                // Char
    bool negated = false;          // Set
    std::vector<Range> ranges;     // Set
    bool matches(char32_t v) const;
  };
  std::vector<Token> tokens;
};

bool CompiledPattern::Token::matches(char32_t v) const {
  switch (kind) {
    case Kind::Char: return v == c;
    case Kind::AnyOne: return true;
    case Kind::Digit: return v >= '0' && v <= '9';
    case Kind::AnyRun: return true;
    case Kind::Set: {
      bool in = false;
      for (const Range& r : ranges)
        if (v >= r.from && v <= r.to) {
          in = true;
          break;
        }
      return in != negated;
    }
  }
  return false;
}

std::shared_ptr<const CompiledPattern> compilePattern(QByteArrayView utf8) {
  using Kind = CompiledPattern::Kind;
  auto p = std::make_shared<CompiledPattern>();
  std::vector<char32_t> chars;
  for (qsizetype i = 0; i < utf8.size();) chars.push_back(nextChar(utf8, i));
  for (size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    if (c == '*') {
      // Consecutive stars collapse into one AnyRun token.
      if (p->tokens.empty() || p->tokens.back().kind != Kind::AnyRun) p->tokens.push_back({Kind::AnyRun});
    } else if (c == '?') {
      p->tokens.push_back({Kind::AnyOne});
    } else if (c == '#') {
      p->tokens.push_back({Kind::Digit});
    } else if (c == '[') {
      // The set ends at the first `]` after `[`, so `]` cannot be a member.
      size_t close = i + 1;
      while (close < chars.size() && chars[close] != ']') ++close;
      if (close == chars.size()) {  // unclosed: an ordinary character
        p->tokens.push_back({Kind::Char, c});
        continue;
      }
      CompiledPattern::Token set{Kind::Set};
      size_t k = i + 1;
      if (k < close && chars[k] == '!') {
        set.negated = true;
        ++k;
      }
      for (; k < close; ++k) {
        char32_t from = folded(chars[k]), to = from;
        // A `-` between two characters makes a range; at either end it is a member itself, so
        // "[a-]" holds `a` and `-`. A reversed "[z-a]" is stored as a..z.
        if (k + 2 < close && chars[k + 1] == '-') {
          to = folded(chars[k + 2]);
          k += 2;
        }
        if (to < from) std::swap(from, to);
        set.ranges.push_back({from, to});
      }
      // "[]" stands for no character at all; "[!]" for any one.
      if (!set.ranges.empty() || set.negated) p->tokens.push_back(std::move(set));
      i = close;
    } else {
      p->tokens.push_back({Kind::Char, folded(c)});
    }
  }
  return p;
}

bool matchCompiled(const CompiledPattern& pattern, QByteArrayView utf8Value) {
  using Kind = CompiledPattern::Kind;
  thread_local std::vector<char32_t> value;
  value.clear();
  for (qsizetype i = 0; i < utf8Value.size();) value.push_back(folded(nextChar(utf8Value, i)));
  const auto& t = pattern.tokens;
  // Every token but `*` takes one character: on a mismatch the last `*` takes
  // one character more and the match goes on from there.
  size_t ti = 0, vi = 0, starToken = SIZE_MAX, starValue = 0;
  while (vi < value.size()) {
    if (ti < t.size() && t[ti].kind == Kind::AnyRun) {
      starToken = ti++;
      starValue = vi;
    } else if (ti < t.size() && t[ti].matches(value[vi])) {
      ++ti;
      ++vi;
    } else if (starToken != SIZE_MAX) {
      ti = starToken + 1;
      vi = ++starValue;
    } else {
      return false;
    }
  }
  while (ti < t.size() && t[ti].kind == Kind::AnyRun) ++ti;
  return ti == t.size();
}

namespace {

using Held = std::shared_ptr<const CompiledPattern>;

QByteArrayView textOf(sqlite3_value* v) {
  return QByteArrayView(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

void patternFunction(sqlite3_context* ctx, int, sqlite3_value** args) {
  if (sqlite3_value_type(args[0]) == SQLITE_NULL || sqlite3_value_type(args[1]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  // The bound pattern is read once per statement run and kept beside it.
  Held pattern;
  // The engine may drop the kept pattern between calls, for instance when the pattern argument is
  // not a constant; it is then simply compiled again.
  if (auto* kept = static_cast<Held*>(sqlite3_get_auxdata(ctx, 1))) {
    pattern = *kept;
  } else {
    pattern = compilePattern(textOf(args[1]));
    sqlite3_set_auxdata(ctx, 1, new Held(pattern), [](void* held) { delete static_cast<Held*>(held); });
  }
  sqlite3_result_int(ctx, matchCompiled(*pattern, textOf(args[0])) ? 1 : 0);
}

}  // namespace

void registerPatternMatch(sqlite3* handle) {
  sqlite3_create_function_v2(handle, "matches_pattern", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                             nullptr, patternFunction, nullptr, nullptr, nullptr);
}

// Compiles on every call; to match one pattern against many values, call compilePattern once and
// matchCompiled per value.
bool matchesPattern(const QString& value, const QString& pattern) {
  const QByteArray p = pattern.toUtf8(), v = value.toUtf8();
  return matchCompiled(*compilePattern(p), v);
}

// Any `*`, `?`, `#` or `[` inside text keeps its pattern meaning.
QString patternContaining(const QString& text) { return "*" + text + "*"; }

}  // namespace platform
