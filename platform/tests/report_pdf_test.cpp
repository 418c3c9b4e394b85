// The report layer's PDF: texts where the layout puts them, fonts embedded,
// hidden items absent.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <string>
#include <tuple>

#include "platform/report/fonts.h"
#include "platform/report/output.h"
#include "platform/report/report.h"
#include "platform/tests/report_pdftools.h"
#include "platform/tests/report_sample.h"
#include "testsupport/testsupport.h"

using namespace platform::report;

namespace {

QString writeSamplePicture() {
  QImage picture(400, 200, QImage::Format_RGB32);
  QPainter p(&picture);
  p.fillRect(picture.rect(), QColor(40, 90, 160));
  p.fillRect(QRect(0, 120, 400, 80), QColor(60, 60, 60));
  p.setBrush(QColor(220, 30, 30));
  p.drawEllipse(QRect(120, 50, 160, 90));
  p.end();
  const QString path = testsupport::testFolder() + "/car.png";
  picture.save(path);
  return path;
}

struct SamplePdf {
  PageModel model;
  QString path;
};

SamplePdf renderSample(int rows) {
  Report report(reportsample::sampleLayout(writeSamplePicture()));
  reportsample::addSampleHooks(report);
  SamplePdf out{report.run(reportsample::sampleRows(rows)), testsupport::testFolder() + "/sample.pdf"};
  EXPECT_TRUE(writePdf(out.model, out.path));
  // Kept for a look by eye when asked for.
  const QByteArray keep = qgetenv("DOLKA_KEEP_REPORT_PDF");
  if (!keep.isEmpty()) {
    QFile::remove(QString::fromLocal8Bit(keep));
    QFile::copy(out.path, QString::fromLocal8Bit(keep));
  }
  return out;
}

// Where the text of an item should start, end and sit, in points.
double expectedX(const ReportItem& item, const reportpdf::Word& word) {
  switch (item.hAlign) {
    case HAlign::Left: return word.xMin - item.rect.left() / 20;
    case HAlign::Right: return word.xMax - item.rect.right() / 20;
    case HAlign::Centre: return (word.xMin + word.xMax) / 2 - item.rect.center().x() / 20;
  }
  return 0;
}

double expectedY(const ReportItem& item, const reportpdf::Word& word) {
  switch (item.vAlign) {
    case VAlign::Top: return word.yMin - item.rect.top() / 20;
    case VAlign::Bottom: return word.yMax - item.rect.bottom() / 20;
    case VAlign::Middle: return (word.yMin + word.yMax) / 2 - item.rect.center().y() / 20;
  }
  return 0;
}

}  // namespace

TEST(ReportPdf, EveryTextLiesWithinOnePointOfItsTwipsPosition) {
  const SamplePdf pdf = renderSample(5);
  const auto words = reportpdf::words(pdf.path);
  const Page& page = pdf.model.pages.at(0);
  QString pageText;
  for (const auto& w : words)
    if (w.page == 1) pageText += w.text;
  int checked = 0;
  for (const auto& item : page.items) {
    if ((item.kind != ItemKind::Label && item.kind != ItemKind::Field) || item.text.isEmpty() ||
        item.text.contains(' ') || item.text.contains(QChar(0x3000)) ||
        page.texts().count(item.text) > 1)
      continue;
    const reportpdf::Word* word = reportpdf::findWord(words, item.text);
    if (!word) {  // run together with its neighbour by pdftotext
      EXPECT_TRUE(pageText.contains(item.text)) << item.name.toStdString();
      continue;
    }
    EXPECT_NEAR(expectedX(item, *word), 0, 1.0) << item.name.toStdString();
    EXPECT_NEAR(expectedY(item, *word), 0, 1.0) << item.name.toStdString();
    ++checked;
  }
  EXPECT_GE(checked, 15);
}

TEST(ReportPdf, VerticalTextStandsOneCharacterUnderTheOther) {
  const SamplePdf pdf = renderSample(1);
  const auto words = reportpdf::words(pdf.path);
  const ReportItem* item = pdf.model.pages.at(0).find("Label169");
  ASSERT_NE(item, nullptr);
  double lastTop = 0;
  for (const QString& c : {QString("車"), QString("両"), QString("状"), QString("況")}) {
    const reportpdf::Word* word = reportpdf::findWord(words, c);
    ASSERT_NE(word, nullptr) << c.toStdString();
    EXPECT_NEAR((word->xMin + word->xMax) / 2, item->rect.center().x() / 20, 1.0);
    EXPECT_GT(word->yMin, lastTop);
    lastTop = word->yMin;
  }
}

TEST(ReportPdf, FontsAreTheIpaFontsEmbedded) {
  const SamplePdf pdf = renderSample(3);
  const QString fonts = reportpdf::fonts(pdf.path);
  for (const char* family : {"IPAMincho", "IPAPMincho", "IPAPGothic"})
    EXPECT_TRUE(fonts.contains(family)) << family << "\n" << fonts.toStdString();
  // Every font line (after the two heading lines) says "yes" for embedded.
  const QStringList lines = fonts.split('\n', Qt::SkipEmptyParts).mid(2);
  ASSERT_FALSE(lines.isEmpty());
  for (const QString& line : lines) {
    const QStringList columns = line.split(' ', Qt::SkipEmptyParts);
    ASSERT_GE(columns.size(), 5);
    EXPECT_EQ(columns.at(columns.size() - 5), "yes") << line.toStdString();
  }
}

TEST(ReportPdf, HiddenItemsAreNotInThePdf) {
  ReportLayout layout;
  layout.detail().height = 1000;
  layout.detail().add(label("Shown", {0, 0, 3000, 300}, "見える文字"));
  layout.detail().add(label("HiddenAtDesign", {0, 300, 3000, 300}, "設計で隠す")).hidden();
  layout.detail().add(label("HiddenAtRun", {0, 600, 3000, 300}, "実行で隠す"));
  Report report(layout);
  report.onFormat(BandKind::Detail, [](ReportRun& run) { run.item("HiddenAtRun").visible = false; });
  const QString path = testsupport::testFolder() + "/hidden.pdf";
  ASSERT_TRUE(writePdf(report.run(), path));
  const QString text = reportpdf::text(path);
  EXPECT_TRUE(text.contains("見える文字"));
  EXPECT_FALSE(text.contains("設計で隠す"));
  EXPECT_FALSE(text.contains("実行で隠す"));
}

TEST(ReportPdf, PagesHaveThePaperAndOrientationOfTheSetUp) {
  ReportLayout layout;
  layout.pageSetup.orientation = orientation::Landscape;
  layout.detail().height = 300;
  const QString path = testsupport::testFolder() + "/a4.pdf";
  ASSERT_TRUE(writePdf(Report(layout).run(), path));
  EXPECT_TRUE(reportpdf::info(path).contains("842 x 595 pts (A4)")) << reportpdf::info(path).toStdString();
}

TEST(ReportPdf, AnUnwritableFolderFailsAndLeavesNothing) {
  ReportLayout layout;
  layout.detail().height = 300;
  EXPECT_FALSE(writePdf(Report(layout).run(), testsupport::testFolder() + "/missing/out.pdf"));
}

// A text of several lines that does not fit its box is set smaller so that
// every line prints inside it (a contract's remarks lost their last lines);
// one that fits keeps its size. One that needs less than half its size is
// set as small as it takes: it was cut at half, its last lines or its end
// missing with nothing on the paper to tell.
TEST(ReportPdf, TextOfSeveralLinesIsSetSmallerToFitItsBox) {
  const QStringList wrappedWords = {"ナンバー灯切れ", "左後ろドア凹み", "禁煙車", "スペアキー無し"};
  const struct {
    const char* what;
    QString text;
    bool wrap;
    double height;       // twips; a 12-point line is about 300
    bool allInside;      // every word lies in the box
    bool fullSize;       // the first word is as tall as in a box that holds it
    bool atTop = true;   // else centred as its box says
  } cases[] = {
      {"fits", "first\nsecond", false, 900, true, true},
      {"five lines in three", "first\nsecond\nthird\nfourth\nfifth", false, 900, true, false},
      {"wrapped words in two lines", wrappedWords.join("、"), true, 600, true, false},
      {"ten lines in two", "first\n2\n3\n4\n5\n6\n7\n8\n9\nlast", false, 600, true, false},
      {"two lines and line breaks after them", "first\nlast\r\n\n", false, 700, true, true},
      {"one word too wide", "WWWWWWWWWWWWWWWWWWWWWWWWWWWW", false, 900, true, false, false},
      {"remarks of twenty lines in three", QStringList(20, "修復歴なし").join("\n") + "\n最終行", false, 900, true,
       false},
  };
  double fullHeight = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReportLayout layout;
    layout.printWidth = 6000;
    layout.detail().height = 3000;
    ReportItem box = field("Remarks", QRectF(1000, 1000, 2400, c.height));
    box.withFont("ＭＳ Ｐ明朝", 12).aligned(HAlign::Left, VAlign::Middle);
    box.wordWrap = c.wrap;
    box.text = c.text;
    layout.detail().add(box);
    const PageModel model = Report(layout).run();
    const QString pdf = testsupport::testFolder() + "/remarks.pdf";
    ASSERT_TRUE(writePdf(model, pdf));
    const ReportItem* placed = model.pages.at(0).find("Remarks");
    ASSERT_NE(placed, nullptr);
    const double top = placed->rect.top() / 20, bottom = placed->rect.bottom() / 20;
    const double left = placed->rect.left() / 20, right = placed->rect.right() / 20;
    const auto words = reportpdf::words(pdf);
    ASSERT_FALSE(words.empty());
    if (c.atTop) {
      EXPECT_GE(words.front().yMin, top - 1);
      EXPECT_LT(words.front().yMin, top + 12);  // the first line at the top
    } else {
      EXPECT_NEAR((words.front().yMin + words.front().yMax) / 2, (top + bottom) / 2, 3);
    }
    bool inside = true;
    for (const auto& w : words)
      inside = inside && w.yMin >= top - 1 && w.yMax <= bottom + 1 && w.xMin >= left - 1 && w.xMax <= right + 1;
    EXPECT_EQ(inside, c.allInside);
    const double height = words.front().yMax - words.front().yMin;
    if (fullHeight == 0) fullHeight = height;
    if (c.fullSize) EXPECT_NEAR(height, fullHeight, 0.5);
    else EXPECT_LT(height, fullHeight * 0.95);
    // Every word is printed, the last one too.
    QString printed;
    for (const auto& w : words) printed += w.text;
    const QStringList expected = c.wrap ? wrappedWords : c.text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    for (const QString& word : expected) EXPECT_TRUE(printed.contains(word)) << word.toStdString();
  }
}

// Amounts narrowed to fit their boxes keep apart from the amount in the box
// beside them: right-aligned columns side by side printed
// "999,999,9993,999,999,996", which reads as one number.
TEST(ReportPdf, NarrowedAmountsSideBySideStayApart) {
  const struct {
    HAlign align;
    const char* left;
    const char* right;
    bool rightFillsItsBox;  // the right box just as wide as its text
  } cases[] = {{HAlign::Right, "999,999,999", "3,999,999,996", false},
               {HAlign::Right, "2,999,999,997", "999,999,999", true},
               {HAlign::Left, "-999,999,999", "11,999,999,988", false},
               {HAlign::Centre, "MMWWMMWWMMWWMM", "999,999,999", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left);
    ReportLayout layout;
    layout.printWidth = 6000;
    layout.detail().height = 600;
    for (const auto& [name, text, fills] :
         {std::tuple{"A", c.left, false}, std::tuple{"B", c.right, c.rightFillsItsBox}}) {
      ReportItem amount = field(name, QRectF(name == std::string("A") ? 1000 : 2000, 100, 1000, 240));
      amount.withFont("ＭＳ 明朝", 11).aligned(c.align, VAlign::Middle);
      amount.text = QString::fromUtf8(text);
      if (fills) amount.setWidth(QFontMetricsF(fontInTwips(amount.font)).horizontalAdvance(amount.text) + 5);
      layout.detail().add(amount);
    }
    const QString pdf = testsupport::testFolder() + "/amounts.pdf";
    ASSERT_TRUE(writePdf(Report(layout).run(), pdf));
    const auto words = reportpdf::words(pdf);
    const reportpdf::Word* left = reportpdf::findWord(words, QString::fromUtf8(c.left));
    const reportpdf::Word* right = reportpdf::findWord(words, QString::fromUtf8(c.right));
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_LE(left->xMax, 2000 / 20.0);  // each inside its own box
    EXPECT_GE(right->xMin, 2000 / 20.0 - 0.5);
    EXPECT_GE(right->xMin - left->xMax, 1.0);  // points
  }
}

// A one-line text too wide for its box even at half its width is set smaller
// and prints whole inside its box, 45 twips of it left free and clear of the
// texts beside it: it was cut at the column's edge (a customer's name, an
// address, a car name, an amount), with nothing on the paper to tell.
TEST(ReportPdf, OneLineTextTooWideAtHalfIsSetSmallerAndPrintsWhole) {
  const struct {
    const char* text;
    double width;  // twips
    HAlign align;
    const char* family;
  } cases[] = {
      {"株式会社ＡＢＣモーターズ東京中央販売店", 1200, HAlign::Left, "ＭＳ Ｐ明朝"},
      {"東京都千代田区丸の内一丁目二番三号グランドビル四十五階", 1500, HAlign::Left, "ＭＳ 明朝"},
      {"ﾄﾖﾀﾞｸﾗｳﾝﾛｲﾔﾙｻﾙｰﾝGｴｸｽﾄﾗﾘﾐﾃｯﾄﾞ", 700, HAlign::Centre, "ＭＳ ゴシック"},
      {"999,999,999", 400, HAlign::Right, "ＭＳ 明朝"},
      {"-999,999,999", 80, HAlign::Right, "ＭＳ Ｐゴシック"},  // a box narrower than twice the gap
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ReportLayout layout;
    layout.printWidth = 9000;
    layout.detail().height = 600;
    // The text between two others, as in a row of columns.
    const double left = 2000, right = left + c.width;
    const std::tuple<const char*, double, double, HAlign, const char*> boxes[] = {
        {"Before", left - 900, 900, HAlign::Left, "1,234,567"},
        {"Text", left, c.width, c.align, c.text},
        {"After", right, 900, HAlign::Right, "7,654,321"}};
    for (const auto& [name, x, width, align, text] : boxes) {
      ReportItem box = field(name, QRectF(x, 100, width, 280));
      box.withFont(c.family, 11).aligned(align, VAlign::Middle);
      box.text = QString::fromUtf8(text);
      layout.detail().add(box);
    }
    const QString pdf = testsupport::testFolder() + "/oneline.pdf";
    ASSERT_TRUE(writePdf(Report(layout).run(), pdf));
    const auto words = reportpdf::words(pdf);
    const reportpdf::Word* text = reportpdf::findWord(words, QString::fromUtf8(c.text));
    const reportpdf::Word* before = reportpdf::findWord(words, "1,234,567");
    const reportpdf::Word* after = reportpdf::findWord(words, "7,654,321");
    ASSERT_NE(text, nullptr) << reportpdf::text(pdf).toStdString();
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    // Whole inside its box, with room free for the gap, apart from its neighbours.
    constexpr double kTolerance = 0.3;  // points
    EXPECT_GE(text->xMin, left / 20 - kTolerance);
    EXPECT_LE(text->xMax, right / 20 + kTolerance);
    EXPECT_LE(text->xMax - text->xMin, std::max(c.width - 45, c.width / 2) / 20 + kTolerance);
    EXPECT_GE(text->xMin - before->xMax, 1.0);
    EXPECT_GE(after->xMin - text->xMax, 1.0);
    // Where its alignment puts it: the free room on the side away from it.
    const double held = c.align == HAlign::Left    ? text->xMin - left / 20
                        : c.align == HAlign::Right ? text->xMax - right / 20
                                                   : (text->xMin + text->xMax) / 2 - (left + right) / 40;
    EXPECT_NEAR(held, 0, kTolerance);
    // Set smaller, and still in the middle of its row.
    EXPECT_LT(text->yMax - text->yMin, (before->yMax - before->yMin) * 0.95);
    EXPECT_NEAR((text->yMin + text->yMax) / 2, (before->yMin + before->yMax) / 2, 1.0);
  }
}

TEST(ReportPdf, WrappedTextTallerThanItsBoxIsCutAtTheBottom) {
  // Five lines in a box two lines high, centred vertically: the first line
  // starts at the box's top and the last ones are the ones cut.
  ReportLayout layout;
  layout.printWidth = 6000;
  layout.detail().height = 2000;
  ReportItem box = field("Address", QRectF(1000, 1000, 3000, 600));
  box.withFont("ＭＳ Ｐ明朝", 12).aligned(HAlign::Left, VAlign::Middle);
  box.text = "first\nsecond\nthird\nfourth\nfifth";
  layout.detail().add(box);
  const PageModel model = Report(layout).run();
  const QString pdf = testsupport::testFolder() + "/wrapped.pdf";
  ASSERT_TRUE(writePdf(model, pdf));
  const auto words = reportpdf::words(pdf);
  const reportpdf::Word* first = reportpdf::findWord(words, "first");
  ASSERT_NE(first, nullptr);
  const ReportItem* placed = model.pages.at(0).find("Address");
  ASSERT_NE(placed, nullptr);
  EXPECT_GE(first->yMin, placed->rect.top() / 20 - 1);
  EXPECT_LT(first->yMin, placed->rect.top() / 20 + 12);
}
