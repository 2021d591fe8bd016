// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

namespace ock {

// A picture's data decoded within the limits (Limits.h): no more pixels than
// one picture may have, no more scans than a JPEG may have.
struct TDecodedPicture {
    QImage Image; // null when refused or not decodable
    QSize SourceSize; // the size the data declares, when it declares one
    bool TooLarge = false; // refused by a limit rather than by the decoder
    QString Why; // for a null image: the rest of a sentence that starts with the picture's name
};

// Decodes data of the given format ("png", "jpeg", or empty to tell by the
// content). A valid shown size smaller than the picture decodes it at that
// size, so a large picture shown small costs the memory of its shown size.
TDecodedPicture DecodePicture(const QByteArray& data, const QByteArray& format, QSize shown = {});

// The number of scans in JPEG data, counted no further than stopAt; 0 for
// data that is not JPEG.
int JpegScanCount(const QByteArray& data, int stopAt);

// Reads a picture file by name (relative names against the working directory).
// Throws EFOpenError naming the file when it cannot be opened, is not a regular
// file or is larger than a picture file may be, EInvalidGraphic when it opens
// but does not decode or is refused by a limit.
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
