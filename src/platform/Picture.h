#pragma once

#include <QImage>
#include <QString>

namespace ock {

// Reads a picture file by name (relative names against the working directory).
// Throws EFOpenError naming the file when it cannot be opened, EInvalidGraphic
// when it opens but does not decode.
QImage ReadPictureFile(const QString& fileName);

} // namespace ock
