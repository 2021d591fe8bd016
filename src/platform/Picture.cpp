// SPDX-License-Identifier: GPL-3.0-or-later
#include "Picture.h"

#include "Errors.h"
#include "FileRead.h"
#include "Limits.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>

#include <future>
#include <map>
#include <system_error>

namespace ock {

namespace {

QString Megapixels(qint64 pixels) { return QStringLiteral("%1 megapixels").arg(pixels / limits::Megapixel); }

// Qt refuses images over its allocation limit (128 MB by default) with a bare
// "Unable to read image data"; ours must be the limit a picture meets.
void RaiseReaderAllocationLimit()
{
    static const bool raised = [] {
        const qint64 bytes = limits::MaxPicturePixels * 8; // 16-bit RGBA, the widest Qt decodes to
        QImageReader::setAllocationLimit(int(bytes / limits::MiB + 1));
        return true;
    }();
    Q_UNUSED(raised);
}

QImage DecodePictureFile(const QString& fileName)
{
    const QByteArray data = ReadRegularFile(fileName, limits::MaxPictureFileBytes, QStringLiteral("a picture file"));
    TDecodedPicture decoded = DecodePicture(data, {});
    if (decoded.Image.isNull())
        throw EInvalidGraphic(QStringLiteral("Picture \"%1\" %2").arg(fileName, decoded.Why));
    return decoded.Image.convertToFormat(QImage::Format_RGB32);
}

// Only the GUI thread touches the table; a decoding thread touches nothing
// but its own future.
std::map<QString, std::future<QImage>>& Prefetched()
{
    static std::map<QString, std::future<QImage>> table;
    // A decoding still unclaimed when the program closes is waited for while
    // the toolkit it uses is still there, not among the static destructors.
    static const bool hooked
        = QCoreApplication::instance() != nullptr
          && QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { table.clear(); });
    Q_UNUSED(hooked);
    return table;
}

} // namespace

int JpegScanCount(const QByteArray& data, int stopAt)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData());
    const qsizetype n = data.size();
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8)
        return 0;
    int scans = 0;
    qsizetype i = 2;
    // Segments carry their length; the entropy-coded data after a scan's
    // header is passed byte by byte up to the next marker.
    while (i + 1 < n) {
        if (p[i] != 0xFF) {
            ++i;
            continue;
        }
        const unsigned char marker = p[i + 1];
        if (marker == 0xFF) { // fill byte
            ++i;
            continue;
        }
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // stuffed zero, TEM, restart
            i += 2;
            continue;
        }
        if (marker == 0xD9) // end of image
            break;
        if (marker == 0xDA && ++scans >= stopAt)
            return scans;
        if (i + 3 >= n)
            break;
        i += 2 + ((qsizetype(p[i + 2]) << 8) | p[i + 3]);
    }
    return scans;
}

TDecodedPicture DecodePicture(const QByteArray& data, const QByteArray& format, QSize shown)
{
    RaiseReaderAllocationLimit();
    TDecodedPicture out;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    out.SourceSize = reader.size();
    const QSize& size = out.SourceSize;
    if (size.isValid() && qint64(size.width()) * size.height() > limits::MaxPicturePixels) {
        out.TooLarge = true;
        out.Why = QStringLiteral("is too large: %1 x %2 pixels, more than the %3 a picture may have")
                      .arg(size.width())
                      .arg(size.height())
                      .arg(Megapixels(limits::MaxPicturePixels));
        return out;
    }
    // Each scan of a progressive JPEG is a pass over the whole picture.
    if (const int scans = JpegScanCount(data, limits::MaxJpegScans + 1); scans > limits::MaxJpegScans) {
        out.TooLarge = true;
        out.Why = QStringLiteral("has more than %1 scans, the most a JPEG picture may have").arg(limits::MaxJpegScans);
        return out;
    }
    if (size.isValid() && shown.isValid() && !shown.isEmpty() && shown.width() < size.width()
        && shown.height() < size.height())
        reader.setScaledSize(shown);
    out.Image = reader.read();
    if (out.Image.isNull())
        out.Why = QStringLiteral("cannot be read: %1").arg(reader.errorString());
    return out;
}

QImage ReadPictureFile(const QString& fileName)
{
    auto& table = Prefetched();
    if (auto it = table.find(fileName); it != table.end()) {
        std::future<QImage> pending = std::move(it->second);
        table.erase(it);
        return pending.get();
    }
    return DecodePictureFile(fileName);
}

void PrefetchPictures(const QStringList& fileNames)
{
    auto& table = Prefetched();
    table.clear();
    for (const QString& name : fileNames) {
        if (table.count(name) != 0)
            continue;
        try {
            table.emplace(name, std::async(std::launch::async, DecodePictureFile, name));
        } catch (const std::system_error&) {
            // No thread to be had: the picture is read when it is asked for.
        }
    }
}

QStringList UnclaimedPictures()
{
    QStringList names;
    for (const auto& entry : Prefetched())
        names << entry.first;
    return names;
}

} // namespace ock
