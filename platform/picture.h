#pragma once
// Reading a picture file of any size. A photo larger than the largest page the
// system prints is decoded at a reduced size, its proportions kept, so that a
// camera of many megapixels never exceeds what an image may take in memory;
// a photo whose file says how to turn it (a phone's, taken upright) is read
// upright. The file itself is left as it is.
#include <QImage>
#include <QSize>
#include <QString>

class QImageReader;

namespace platform {

// The largest picture decoded: a full A4 page at 300 dpi, either way round.
inline constexpr QSize kLargestPicture{3508, 3508};

// The picture `reader` reads, upright, decoded within `bound` (as seen
// upright) when it is larger; null when the file is missing, no picture or
// broken.
QImage readPicture(QImageReader& reader, QSize bound = kLargestPicture);
// The picture in the file `path`, as above.
QImage readPicture(const QString& path);

// The size, as stored, of the picture in the file `path` when it is a sound
// picture too large to be read at all: its kind (a TIFF, a BMP) can only be
// decoded whole, and whole it takes more memory than one image may. Invalid
// for any other file.
QSize pictureTooLargeToRead(const QString& path);

}  // namespace platform
