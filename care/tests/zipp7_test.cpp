/*
 * Tests for the zip helpers. zipMakeCommandLine and zipOpenCommandLine build archiver command
 * text, and zipMakeArguments and zipOpenArguments build the matching argument lists.
 * splitCommandLine undoes QuoteP quoting, and ZipMakeP and ZipOpenP create and extract
 * password-protected archives. The compression level comes from the "7ZipNo" setting, which is
 * saved before each call because the helpers read it. The tests cover exact command text, text and
 * list forms agreeing, real round trips checked with libzip, one OK-only message box and a false
 * result on each failure, and exchange with an installed 7z tool.
 */
#include <gtest/gtest.h>

#include "care/archiver.h"
#include "care/zipp7.h"
#include "platform/settings.h"
#include "platform/tests/archive_fixture.h"

using namespace care;
using namespace archive_fixture;

namespace {

// Opens the archive read-only with libzip, looks up one entry by name and returns its compression
// method, which shows whether the level setting reached the archive.
int compressionOf(const QString& archive, const char* entry) {
  int err = 0;
  zip_t* zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &err);
  zip_stat_t st;
  zip_stat(zip, entry, 0, &st);
  zip_discard(zip);
  return st.comp_method;
}

}  // namespace

TEST(Zipp7, CommandLines) {
  struct Case {
    const char* level;
    const char* password;
    const char* archive;
    const char* make;
    const char* open;
  };
  // An empty level becomes -mx0 and an empty password drops -P entirely. A double quote inside a
  // path is doubled within the quotes, so /d/say "hi".bks is written as "/d/say ""hi"".bks".
  const Case cases[] = {
      {"", "86,3(x)1", "/d/a.bks", R"(a -tzip -mx0  -P86,3(x)1 "/d/a.bks" "/src/")",
       R"(X   -aoa -P86,3(x)1 "/d/a.bks" -o"/src/")"},
      {"5", "pw", "/d/a.bks", R"(a -tzip -mx5  -Ppw "/d/a.bks" "/src/")",
       R"(X   -aoa -Ppw "/d/a.bks" -o"/src/")"},
      {"", "", "/d/a.bks", R"(a -tzip -mx0  "/d/a.bks" "/src/")", R"(X   -aoa "/d/a.bks" -o"/src/")"},
      {"", "", R"(/d/say "hi".bks)", R"(a -tzip -mx0  "/d/say ""hi"".bks" "/src/")",
       R"(X   -aoa "/d/say ""hi"".bks" -o"/src/")"},
      {"", "", "/デス クトップ/ドルカ53_1.bks", R"(a -tzip -mx0  "/デス クトップ/ドルカ53_1.bks" "/src/")",
       R"(X   -aoa "/デス クトップ/ドルカ53_1.bks" -o"/src/")"},
  };
  for (const Case& c : cases) {
    platform::saveSetting("KTW", "Dolka53", "7ZipNo", c.level);
    EXPECT_EQ(zipMakeCommandLine("/src/", c.archive, c.password), QString(c.make));
    EXPECT_EQ(zipOpenCommandLine("/src/", c.archive, c.password), QString(c.open));
  }
}

TEST(Zipp7, QuotingIsUndoneBySplitting) {
  // The empty string and a lone double quote are included: each must come back as exactly one
  // argument, neither dropped nor merged with its neighbour.
  for (const QString text : {"plain", "with blank", "say \"hi\"", "\"", "", "ドルカ53 画像"}) {
    EXPECT_EQ(splitCommandLine("x " + QuoteP(text) + " -o" + QuoteP(text)),
              QStringList({"x", text, "-o" + text}))
        << text.toStdString();
  }
}

// The two folder forms of the callers ("dir/" and "dir/*.*") archive the
// folder's contents at the top level; paths with blanks, Japanese and a
// double quote pass through; the level follows 7ZipNo.
TEST(Zipp7, MakeThenOpenGivesTheFolderBack) {
  // The folder name holds a blank, Japanese text and double quotes, so quoting is exercised
  // through a real archiver run.
  const QString data = folder("デー タ\"1\"");
  makeTree(data, sampleTree());
  struct Case {
    QString source;
    const char* level;
    int method;
  };
  // An empty level must store entries and level 9 must deflate them. Both folder forms must
  // extract to the same tree, with the folder's contents at the top level.
  const Case cases[] = {{data + "/", "", ZIP_CM_STORE}, {data + "/*.*", "9", ZIP_CM_DEFLATE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source.toStdString());
    platform::saveSetting("KTW", "Dolka53", "7ZipNo", c.level);
    const QString archive = folder("ドルカ53 \"x\".bks");
    // The same archive and output paths are reused by every case, so leftovers are removed first.
    QFile::remove(archive);
    ASSERT_TRUE(ZipMakeP(c.source, archive, "pw"));
    EXPECT_EQ(compressionOf(archive, "dolka5.mdb"), c.method);
    const QString out = folder("tmp \"out\"");
    QDir(out).removeRecursively();
    ASSERT_TRUE(ZipOpenP(out, archive, "pw"));
    EXPECT_EQ(readTree(out), sampleTree());
  }
  EXPECT_TRUE(testsupport::msgBoxes().calls().empty());
}

TEST(Zipp7, FailureShowsTheArchiversTextOnceAndReportsNo) {
  makeTree(folder("data"), sampleTree());
  ASSERT_TRUE(ZipMakeP(folder("data/"), folder("a.bks"), "right"));
  struct Case {
    const char* name;
    std::function<bool()> call;
    const char* textPart;
  };
  // Each case gives a fragment the message text must contain. The bad-level case saves "x", so the
  // command carries -mxx and the archiver rejects it.
  const Case cases[] = {
      {"wrong password", [] { return ZipOpenP(folder("out"), folder("a.bks"), "wrong"); }, "パスワード"},
      {"missing archive", [] { return ZipOpenP(folder("out"), folder("none.bks"), "right"); }, "書庫を開けません"},
      {"missing source", [] { return ZipMakeP(folder("none/"), folder("b.bks"), "right"); }, "見つかりません"},
      {"bad level",
       [] {
         platform::saveSetting("KTW", "Dolka53", "7ZipNo", "x");
         return ZipMakeP(folder("data/"), folder("b.bks"), "right");
       },
       "-mxx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Recorded boxes are cleared for each case, so the count of one applies to that call alone.
    testsupport::msgBoxes().reset();
    EXPECT_FALSE(c.call());
    ASSERT_EQ(testsupport::msgBoxes().calls().size(), 1u);
    const platform::MsgBoxCall& box = testsupport::msgBoxes().calls().front();
    EXPECT_TRUE(box.text.contains(c.textPart)) << box.text.toStdString();
    EXPECT_EQ(box.buttons, platform::mb::OkOnly);
    EXPECT_EQ(box.icon, 0);
    EXPECT_TRUE(box.title.isEmpty() || box.title == platform::applicationTitle());
  }
  // None of the failed calls may leave an output folder or a new archive behind.
  EXPECT_FALSE(QFileInfo::exists(folder("out")));
  EXPECT_FALSE(QFileInfo::exists(folder("b.bks")));
}

TEST(Zipp7, RoundTripWithThe7zTool) {
  if (!has7z()) GTEST_SKIP() << "7z is not installed";
  makeTree(folder("data"), sampleTree());
  ASSERT_TRUE(ZipMakeP(folder("data/"), folder("ours.bks"), "86,3(x)1"));
  // Archives made here must open with 7z, and archives 7z makes from inside the data folder must
  // open here, giving the same tree both ways.
  ASSERT_EQ(run("7z", {"x", "-y", "-p86,3(x)1", "-o" + folder("by7z"), folder("ours.bks")}, folder("")), 0);
  EXPECT_EQ(readTree(folder("by7z")), sampleTree());

  ASSERT_EQ(run("7z", {"a", "-tzip", "-p86,3(x)1", folder("theirs.bks"), "."}, folder("data")), 0);
  ASSERT_TRUE(ZipOpenP(folder("ours"), folder("theirs.bks"), "86,3(x)1"));
  EXPECT_EQ(readTree(folder("ours")), sampleTree());
}

// A password is one argument however it is written: as a list it is never
// split again, and the text form quotes it when it holds a blank or a quote.
TEST(Zipp7, PasswordStaysOneArgument) {
  platform::saveSetting("KTW", "Dolka53", "7ZipNo", "");
  // The passwords include a blank, a quote, a leading blank and one that looks like an option. In
  // list form each stays whole after -P, and splitting the text form must give the same list.
  for (const QString password : {"two words", "a\"b", "-p", "パス ワード", " lead", "86,3(x)1"}) {
    SCOPED_TRACE(password.toStdString());
    EXPECT_EQ(zipMakeArguments("/src/", "/d/a b.bks", password),
              QStringList({"a", "-tzip", "-mx0", "-P" + password, "/d/a b.bks", "/src/"}));
    EXPECT_EQ(zipOpenArguments("/o u t", "/d/a b.bks", password),
              QStringList({"X", "-aoa", "-P" + password, "/d/a b.bks", "-o/o u t"}));
    EXPECT_EQ(splitCommandLine(zipMakeCommandLine("/src/", "/d/a b.bks", password)),
              zipMakeArguments("/src/", "/d/a b.bks", password));
    EXPECT_EQ(splitCommandLine(zipOpenCommandLine("/o u t", "/d/a b.bks", password)),
              zipOpenArguments("/o u t", "/d/a b.bks", password));
  }
}
