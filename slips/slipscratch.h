#pragma once
// A slip screen's staging folder, where its chosen pictures wait until the
// slip is saved (slippicturefiles.h). The screen empties it when it starts.
#include <QString>

namespace slips {

// Whether a file name is that of a staged picture: the slip number, "_",
// the twelve-digit time stamp and the chosen file's extension.
bool isStagedPicture(const QString& fileName);

// Deletes the staged pictures in `folder` and nothing else: only plain files
// (no folders, no links) whose names are staged-picture names, and only when
// the folder is absolute, exists, and is neither the root nor a home folder.
// Returns the number of files deleted.
int clearStagedPictures(const QString& folder);

}  // namespace slips
