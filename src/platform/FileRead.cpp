// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileRead.h"

#include "Errors.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ock {

namespace {

[[noreturn]] void Refuse(const QString& fileName, const QString& reason)
{
    throw EFOpenError(CannotOpenText(fileName, reason));
}

QString TooLargeReason(qint64 maxBytes, const QString& what)
{
    const QString most = maxBytes % (1024 * 1024) == 0 ? QStringLiteral("%1 MB").arg(maxBytes / (1024 * 1024))
                                                       : QStringLiteral("%1 KB").arg(maxBytes / 1024);
    return QStringLiteral("It is larger than %1, the most %2 may be").arg(most, what);
}

#ifdef Q_OS_UNIX

QString ErrnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Closes the descriptor however the read ends.
struct TDescriptor {
    int fd;
    ~TDescriptor() { ::close(fd); }
};

#endif

} // namespace

QByteArray ReadRegularFile(const QString& fileName, qint64 maxBytes, const QString& what)
{
#ifdef Q_OS_UNIX
    // Opened without waiting, so that a pipe with no writer cannot hold the
    // program here; what the name turns out to be is asked of the open file,
    // so it cannot be swapped between the look and the read.
    const QByteArray path = QFile::encodeName(fileName);
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        Refuse(fileName, ErrnoText(errno));
    const TDescriptor closer{fd};
    struct stat info { };
    if (::fstat(fd, &info) != 0)
        Refuse(fileName, ErrnoText(errno));
    if (S_ISDIR(info.st_mode))
        Refuse(fileName, QStringLiteral("It is a folder, not a file"));
    if (!S_ISREG(info.st_mode))
        Refuse(fileName, QStringLiteral("It is not a regular file but a pipe, a device or a socket"));
    if (info.st_size > maxBytes)
        Refuse(fileName, TooLargeReason(maxBytes, what));
    QByteArray data;
    data.reserve(qsizetype(info.st_size));
    // A file that grows while it is read is still read no further than the limit.
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            Refuse(fileName, ErrnoText(errno));
        }
        if (got == 0)
            break;
        if (data.size() + got > maxBytes)
            Refuse(fileName, TooLargeReason(maxBytes, what));
        data.append(chunk, qsizetype(got));
    }
    return data;
#else
    const QFileInfo info(fileName);
    if (info.isDir())
        Refuse(fileName, QStringLiteral("It is a folder, not a file"));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        Refuse(fileName, file.errorString());
    if (file.isSequential())
        Refuse(fileName, QStringLiteral("It is not a regular file but a pipe, a device or a socket"));
    if (file.size() > maxBytes)
        Refuse(fileName, TooLargeReason(maxBytes, what));
    QByteArray data = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        Refuse(fileName, file.errorString());
    if (data.size() > maxBytes)
        Refuse(fileName, TooLargeReason(maxBytes, what));
    return data;
#endif
}

} // namespace ock
