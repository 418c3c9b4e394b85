#pragma once
// A stock car's picture files, and those the purchase window added for the
// car on screen.
//
// A new car's number is only settled by its save: when another program has
// taken the number meanwhile, the save gives the car the next one. The files
// this window added under the number it showed then go with the car, so that
// they neither stay with the other program's car nor leave this one without
// its pictures. Files the window did not add (another program's, or those of
// a window left without a save) are never touched.
#include <QString>
#include <QStringList>

#include <vector>

namespace purchase {

// The car's pictures: the files of `folder` named by `number` followed by
// "_" (so car 500001 never lists the files of 5000010), in name order.
QStringList carPictureFiles(const QString& folder, const QString& number);

// A picture file that could not go to the car's new number; every file is
// where it was.
struct PictureMoveError {
  QString path;  // the file that could not be moved
  int number;
  QString description;
};

class AddedPictures {
 public:
  void added(const QString& folder, const QString& name);
  void deleted(const QString& folder, const QString& name);
  // Another car is on screen: the files stay, none is followed any more.
  void forget();

  // Renames the added files of car `from` to car `to` (the part after the
  // number stays), all or none: a file that cannot be renamed, or whose new
  // name is taken, puts back those renamed before it and throws
  // PictureMoveError. A file gone meanwhile is passed over and no longer
  // followed. Returns the files moved.
  struct Moved {
    QString folder;
    QString from;  // the old name
    QString to;    // the new name
  };
  std::vector<Moved> move(const QString& from, const QString& to);

 private:
  struct File {
    QString folder;
    QString name;
  };
  std::vector<File> files_;
};

}  // namespace purchase
