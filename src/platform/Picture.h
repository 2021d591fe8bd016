#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace ock {

// Reads a picture file by name (relative names against the working directory).
// Throws EFOpenError naming the file when it cannot be opened, EInvalidGraphic
// when it opens but does not decode.
// A picture started by PrefetchPictures is taken from there, with its error if
// it had one.
QImage ReadPictureFile(const QString& fileName);

// Starts decoding the named picture files on other threads, so that they decode
// while the caller does other work (a page reads its text first, its pictures
// after). Pictures of an earlier call that no ReadPictureFile took are dropped.
void PrefetchPictures(const QStringList& fileNames);

// The pictures prefetched and not yet read, by name.
QStringList UnclaimedPictures();

} // namespace ock
