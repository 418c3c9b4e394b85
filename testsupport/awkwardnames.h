#pragma once
// File names a clerk's file may carry that break a path handled as text or
// passed through a shell.
#include <QStringList>

namespace testsupport {

// Quotes, blanks (outer ones too), separators, shell characters, Japanese.
inline const QStringList& awkwardFileNames() {
  static const QStringList names = {"a'b.jpg", "a\"b.jpg", "a b.jpg", " ab ", "car.jpg ",
                                    "日本語パス.jpg", "a;b.jpg", "$(touch x).jpg", "a\\b.jpg"};
  return names;
}

}  // namespace testsupport
