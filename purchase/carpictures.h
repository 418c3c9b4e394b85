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

#include "common/picturemove.h"

namespace purchase {

// The car's pictures: the files of `folder` named by `number` followed by
// "_" (so car 500001 never lists the files of 5000010), in name order.
QStringList carPictureFiles(const QString& folder, const QString& number);

class AddedPictures {
 public:
  void added(const QString& folder, const QString& name);
  void deleted(const QString& folder, const QString& name);
  // Another car is on screen: the files stay, none is followed any more.
  void forget();

  // The added files not yet under car `to` go to free names under it, all
  // or none (common::movePicturesToNumber); the files followed afterwards
  // are named where they lie. A file gone meanwhile is no longer followed.
  common::PictureMove move(const QString& to);

 private:
  std::vector<common::FollowedPicture> files_;
};

}  // namespace purchase
