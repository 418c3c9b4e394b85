#pragma once
// Where a slip's vehicle pictures lie and how they are moved: the picture
// folder (PicPath, from registry PicturePath) and the staging folder
// (registry BackupTmpPath) where a picture waits until its slip is saved.
// The file steps are the system's picture-file routine (common/picturefile.h).
#include <QString>

#include "common/picturefile.h"

namespace slips {

using SlipPictureError = common::PictureFileError;
using common::copyToNewFile;
using common::pathTaken;
using common::fileInFolder;
using common::isInSystemFolder;
using common::pictureFolder;
using common::sameContent;

// The staging folder without a trailing "/"; empty when not set.
QString stagingFolder();

// The file a picture name stands for: the picture folder's file, else the
// staged one; empty when neither exists.
QString locatePictureFile(const QString& name);

}  // namespace slips
