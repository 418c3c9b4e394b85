#pragma once
// Where a slip's vehicle pictures lie and how they are moved: the picture
// folder (PicPath, from registry PicturePath), the staging folder (registry
// BackupTmpPath) where a picture waits until its slip is saved, and the
// copy, comparison and folder tests the picture steps need.
#include <QString>

namespace slips {

// A failed file step, with the classic error number its box shows
// (53 file not found, 75 path/file access error, 76 path not found,
// 481 invalid picture).
struct SlipPictureError {
  int number;
  QString description;

  static SlipPictureError fileNotFound();
  static SlipPictureError accessError();
  static SlipPictureError pathNotFound();
  static SlipPictureError invalidPicture();
};

// The folders without a trailing "/"; empty when not set.
QString pictureFolder();
QString stagingFolder();

// `folder`/`name`; empty when the folder is not set or the name is not a
// plain file name.
QString fileInFolder(const QString& folder, const QString& name);

// The file a picture name stands for: the picture folder's file, else the
// staged one; empty when neither exists.
QString locatePictureFile(const QString& name);

// Copies `source` over `target` through a temporary file in the target's
// folder, so a failed copy leaves the old target. Copying a file onto itself
// does nothing. Throws SlipPictureError.
void copyReplacing(const QString& source, const QString& target);

// Both files exist and hold the same bytes.
bool sameContent(const QString& a, const QString& b);

// The file lies in the data folder, the picture folder or the program folder
// (also through a link).
bool isInSystemFolder(const QString& file);

}  // namespace slips
