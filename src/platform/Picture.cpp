#include "Picture.h"

#include "Errors.h"

#include <QFile>
#include <QImageReader>

namespace ock {

QImage ReadPictureFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(CannotOpenText(fileName, file.errorString()));
    QImageReader reader(&file);
    // A picture slot never needs more than a screen; refuse absurd sizes before decoding.
    const QSize size = reader.size();
    if (size.isValid() && (qint64(size.width()) * size.height() > 64LL * 1024 * 1024))
        throw EInvalidGraphic(QStringLiteral("Picture \"%1\" is too large").arg(fileName));
    QImage image = reader.read();
    if (image.isNull())
        throw EInvalidGraphic(QStringLiteral("Picture \"%1\" cannot be read: %2").arg(fileName, reader.errorString()));
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace ock
