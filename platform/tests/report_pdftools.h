/*
 * Runs the poppler command-line tools on a PDF and returns their standard output as text. words()
 * parses the HTML that `pdftotext -bbox` writes into Word records, each tagged with a page number,
 * and findWord() looks one up by exact text and page.
 */
#pragma once
// Reading back a PDF the report layer wrote, with the poppler tools.
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

namespace reportpdf {

struct Word {
  int page = 0;  // 1 for the first
  QString text;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // points from the page's top left
};

inline QString run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  process.waitForFinished(60000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

inline std::vector<Word> words(const QString& pdf) {
  const QString html = run("pdftotext", {"-bbox", pdf, "-"});
  std::vector<Word> out;
  int page = 0;
  // One pattern covers both tags, so matches come in document order and each word gets the count
  // of page tags before it. Captures 1 to 4 are the box and 5 is the text exactly as it appears in
  // the HTML.
  static const QRegularExpression token(
      R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  for (auto it = token.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    if (m.captured(0).startsWith("<page")) {
      ++page;
      continue;
    }
    out.push_back({page, m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                   m.captured(3).toDouble(), m.captured(4).toDouble()});
  }
  return out;
}

// Returns the first match only. The pointer points into `words` and stays valid only while that
// vector is not changed.
inline const Word* findWord(const std::vector<Word>& words, const QString& text, int page = 1) {
  for (const auto& w : words)
    if (w.page == page && w.text == text) return &w;
  return nullptr;
}

inline QString text(const QString& pdf) { return run("pdftotext", {"-layout", pdf, "-"}); }
inline QString fonts(const QString& pdf) { return run("pdffonts", {pdf}); }
inline QString info(const QString& pdf) { return run("pdfinfo", {pdf}); }

}  // namespace reportpdf
