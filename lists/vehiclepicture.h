#pragma once
// The vehicle picture a list shows for a row: the file of the PicturePath
// folder (read at that moment) named by the row.
#include <QImage>
#include <QString>

namespace lists {

// Pic_Mend_p: a null image hides the picture box. No name: nothing else.
// A name that is no plain file name, a missing file or one that is no
// picture: the "Pic_Mend_p ﾌﾟﾛｼｰｼﾞｬｰ" box.
QImage vehiclePicture(const QString& name);

}  // namespace lists
