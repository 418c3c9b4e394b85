// Copying a picture into a folder on a file system that can neither rename
// without replacing nor make hard links (a share mounted through FUSE): the
// file system calls of this test program answer as such a one does.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <dlfcn.h>
#include <fcntl.h>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

#include "common/picturefile.h"
#include "testsupport/testsupport.h"

namespace {
bool plainFileSystem = false;  // set by the test: no rename without replace, no links

template <class F>
F realCall(const char* name) {
  static F real = reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
  return real;
}
}  // namespace

extern "C" int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, unsigned int flags) {
  if (plainFileSystem && flags != 0) {
    errno = EINVAL;
    return -1;
  }
  return realCall<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2")(olddirfd, oldpath, newdirfd,
                                                                                          newpath, flags);
}

// Nor can it name a file written without a name.
extern "C" int linkat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, int flags) {
  if (plainFileSystem) {
    errno = EPERM;
    return -1;
  }
  return realCall<int (*)(int, const char*, int, const char*, int)>("linkat")(olddirfd, oldpath, newdirfd, newpath,
                                                                              flags);
}

extern "C" int link(const char* oldpath, const char* newpath) {
  if (plainFileSystem) {
    errno = EPERM;
    return -1;
  }
  return realCall<int (*)(const char*, const char*)>("link")(oldpath, newpath);
}

namespace {

QByteArray contentOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

TEST(PictureFile, ACopyLandsWholeWhereTheFileSystemHasNoLinks) {
  const QString folder = testsupport::testFolder();
  const QByteArray picture(300000, 'p');
  write(folder + "/chosen.jpg", picture);
  write(folder + "/500001_261215101010.jpg", "older");
  plainFileSystem = true;
  common::copyToNewFile(folder + "/chosen.jpg", folder + "/500002_261215101011.jpg");
  // A picture lying at the name stays as it is.
  int refused = 0;
  try {
    common::copyToNewFile(folder + "/chosen.jpg", folder + "/500001_261215101010.jpg");
  } catch (const common::PictureFileError& e) {
    refused = e.number;
  }
  plainFileSystem = false;
  EXPECT_EQ(contentOf(folder + "/500002_261215101011.jpg"), picture);
  EXPECT_EQ(refused, common::PictureFileError::fileExists().number);
  EXPECT_EQ(contentOf(folder + "/500001_261215101010.jpg"), "older");
  // No hidden copy is left behind.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            (QStringList{"500001_261215101010.jpg", "500002_261215101011.jpg", "chosen.jpg"}));
}

}  // namespace
