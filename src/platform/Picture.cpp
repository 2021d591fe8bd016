#include "Picture.h"

#include "Errors.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>

#include <future>
#include <map>
#include <system_error>

namespace ock {

namespace {

QImage DecodePictureFile(const QString& fileName)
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

// Only the GUI thread touches the table; a decoding thread touches nothing
// but its own future.
std::map<QString, std::future<QImage>>& Prefetched()
{
    static std::map<QString, std::future<QImage>> table;
    // A decoding still unclaimed when the program closes is waited for while
    // the toolkit it uses is still there, not among the static destructors.
    static const bool hooked = QCoreApplication::instance() != nullptr
        && QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { table.clear(); });
    Q_UNUSED(hooked);
    return table;
}

} // namespace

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
