#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTimer>

#include "common/openfile.h"
#include "testsupport/testsupport.h"

using testsupport::msgBoxes;

namespace {

// What the open dialog gave when `typed` was typed into its name box and
// it was told to open it; `typedName` tells what became of the dialog.
std::optional<QString> typeAndOpen(const QString& folder, const QString& typed, testsupport::TypedFileName* typedName) {
  *typedName = {};
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    *typedName = testsupport::typeFileName(dialog, typed);
  });
  const common::FileChooser choose = common::openFileDialogChooser(nullptr);
  return choose({.filters = {{"画像", "*.jpg"}, {"すべて", "*.*"}}, .selectedFilter = 0, .folder = folder, .pattern = "*.jpg"});
}

// What a save dialog of the system, showing `folder`, gave when `typed` was
// typed into its name box and it was told to save.
std::optional<QString> typeAndSave(const QString& folder, const QString& typed, testsupport::TypedFileName* typedName) {
  *typedName = {};
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    *typedName = testsupport::typeFileName(dialog, typed);
  });
  common::FileDialog dialog(nullptr, QString(), folder);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setNameFilters({"bks(*.bks)", "すべて(*.*)"});
  dialog.setDefaultSuffix("bks");
  return common::chosenFile(dialog);
}

}  // namespace

// A save dialog saves under the name typed, whole: quotes in it are part of
// the name, never a list of names, and the default suffix is added only to
// a name without one. A name wholly in one pair of quotes is the name
// inside; a folder's name opens that folder.
TEST(SaveFileDialog, SavesTheNameTyped) {
  const QString folder = testsupport::testFolder() + "/保存 \"先\"";
  const QString elsewhere = testsupport::testFolder() + "/usb";
  const struct {
    const char* name;
    QString typed;
    QString saved;  // empty: the dialog stays open
  } cases[] = {
      {"a plain name", "new", folder + "/new.bks"},
      {"a name quoting an archive there", "ドルカ53_\"old.bks\"", folder + "/ドルカ53_\"old.bks\""},
      {"one quote, no suffix", "a\"b", folder + "/a\"b.bks"},
      {"a quote and a suffix", "a\"b.bks", folder + "/a\"b.bks"},
      {"two names in quotes", "\"x\" \"y\"", folder + "/\"x\" \"y\".bks"},
      {"a whole path holding quotes", elsewhere + "/a\"old.bks\"", elsewhere + "/a\"old.bks\""},
      {"one name wholly in quotes", "\"y.bks\"", folder + "/y.bks"},
      {"a folder whose name holds quotes", "sub\"1\"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(testsupport::testFolder()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder + "/sub\"1\""));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    QFile(folder + "/old.bks").open(QIODevice::WriteOnly);
    QFile(elsewhere + "/old.bks").open(QIODevice::WriteOnly);
    msgBoxes().reset();
    testsupport::TypedFileName dialog;
    const std::optional<QString> saved = typeAndSave(folder, c.typed, &dialog);
    EXPECT_TRUE(dialog.openUsable) << "the Save button";
    EXPECT_EQ(dialog.stayedOpen, c.saved.isEmpty());
    EXPECT_EQ(saved, c.saved.isEmpty() ? std::nullopt : std::optional<QString>(c.saved));
    EXPECT_TRUE(msgBoxes().texts().isEmpty());
  }
}

// A name holding quotes that names no file is told as not found by the
// system's own box, which repeats it: a whole path as typed, a page pasted
// into the name box by its beginning only (repeated whole, the box grew past
// the screen, its OK button out of reach).
TEST(OpenFileDialog, ANameNotFoundIsRepeatedShortenedWhenItIsAPastedPage) {
  const QString folder = testsupport::testFolder() + "/写真";
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString path = folder + "/写\"x.jpg\" " + QString(60, u'車') + ".jpg";
  const QString page = "写\"x.jpg\" " + QString(2000, u'車');
  for (const auto& [typed, repeated] : {std::pair{path, path}, std::pair{page, page.left(260) + u'…'}}) {
    msgBoxes().reset();
    testsupport::TypedFileName dialog;
    EXPECT_EQ(typeAndOpen(folder, typed, &dialog), std::nullopt);
    EXPECT_EQ(msgBoxes().texts(), QStringList{"入力された名前のファイルが見つかりません。\r\n" + repeated});
  }
}

// The dialog reads quotes in its name box as a list of names and would open
// what stands between them, in the folder it shows: another file than the
// one typed. The open dialog opens the name typed, whole, or nothing; its
// Open button can be pressed for every name it opens, also when nothing
// between the quotes names a file.
TEST(OpenFileDialog, OpensTheNameTypedOrNothing) {
  const QString folder = testsupport::testFolder() + "/写真 \"店\"";
  const QString elsewhere = testsupport::testFolder() + "/usb";
  const struct {
    const char* name;
    QStringList files;  // in `folder`
    QString typed;
    QString opened;  // in `folder`; empty: nothing, after a box
  } cases[] = {
      {"a plain name", {"x.jpg"}, "x.jpg", "x.jpg"},
      {"a name holding quotes", {"x.jpg", "写\"x.jpg\" 車.jpg"}, "写\"x.jpg\" 車.jpg", "写\"x.jpg\" 車.jpg"},
      {"a name holding quotes, nothing between them", {"写\"車\" 1.jpg"}, "写\"車\" 1.jpg", "写\"車\" 1.jpg"},
      {"no file of the whole name", {"x.jpg"}, "写\"x.jpg\" 車.jpg", ""},
      {"a quoted name after another folder", {"x.jpg"}, elsewhere + "/\"x.jpg\"", ""},
      {"the whole path of a name holding quotes", {"x.jpg", "a\"x.jpg\""}, folder + "/a\"x.jpg\"", "a\"x.jpg\""},
      {"one name wholly in quotes", {"x.jpg"}, "\"x.jpg\"", "x.jpg"},
      {"two names in quotes", {"x.jpg", "y.jpg"}, "\"x.jpg\" \"y.jpg\"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    for (const QString& name : c.files) {
      QFile file(folder + "/" + name);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("picture");
    }
    QFile(elsewhere + "/x.jpg").open(QIODevice::WriteOnly);
    msgBoxes().reset();
    testsupport::TypedFileName dialog;
    const std::optional<QString> opened = typeAndOpen(folder, c.typed, &dialog);
    if (c.opened.isEmpty()) {
      EXPECT_EQ(opened, std::nullopt);
      EXPECT_TRUE(dialog.stayedOpen) << "the name can be typed again";
      EXPECT_EQ(msgBoxes().texts(), QStringList{"入力された名前のファイルが見つかりません。\r\n" + c.typed});
    } else {
      EXPECT_EQ(opened, std::optional<QString>(folder + "/" + c.opened));
      EXPECT_TRUE(dialog.openUsable) << "the Open button";
      EXPECT_FALSE(dialog.stayedOpen);
      EXPECT_TRUE(msgBoxes().texts().isEmpty());
    }
  }
}
