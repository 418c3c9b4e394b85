#pragma once
// Where a slip's vehicle pictures lie and how they are moved: the picture
// folder (PicPath, from registry PicturePath) and the staging folders where a
// picture waits until its slip is saved.
//
// The estimate, the sale and the new-car record are programs of their own
// and may run at once, so each stages in a folder of its own inside the
// scratch folder (registry BackupTmpPath), made there by the system: a
// screen's start empties only its own, never a picture another screen still
// has to save. Picture names stay the same; only the folder they wait in is
// the screen's.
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

// The staging folder `stagingName` inside the scratch folder, without a
// trailing "/"; empty when the scratch folder is not set or the name is no
// plain file name.
QString stagingFolder(const char* stagingName);

// Makes the staging folder inside the scratch folder when it is not there
// yet; a scratch folder that is missing is not made.
void makeStagingFolder(const char* stagingName);

// The file a picture name stands for: the picture folder's file, else the
// one staged in `staging`; empty when neither exists.
QString locatePictureFile(const QString& name, const QString& staging);

}  // namespace slips
