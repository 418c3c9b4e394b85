#pragma once
// The name of a slip's vehicle picture file and the checks on a chosen file:
// the system's picture-file routine (common/picturefile.h).
#include "common/picturefile.h"

namespace slips {

using common::isPlainFileName;
using common::kPictureGifRefused;
using common::kPictureTooShort;
using common::freePictureFileName;
using common::pictureFileName;
using common::pictureTimeOf;
using common::pictureRefusal;
using common::pictureSuffix;

}  // namespace slips
