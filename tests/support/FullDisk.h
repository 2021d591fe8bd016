// SPDX-License-Identifier: GPL-3.0-or-later
// A small file system of its own, mounted for the lifetime of the object and
// filled to its last byte on request: what a student's full disk does to a
// save cannot be imitated by a read-only folder or a fake device, since the
// full disk fails only part-way through a write.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace ocktest {

class FullDisk {
public:
    // kilobytes: the size of the file system (tmpfs takes it in whole pages).
    explicit FullDisk(int kilobytes = 512)
    {
#ifdef Q_OS_LINUX
        if (!dir_.isValid()) {
            why_ = QStringLiteral("no temporary folder to mount on");
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0700";
        if (::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    options.constData())
            != 0) {
            why_ = QStringLiteral("a small file system could not be mounted (%1); it takes root or CAP_SYS_ADMIN")
                       .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        mounted_ = true;
#else
        (void)kilobytes;
        why_ = QStringLiteral("mounting a small file system is done on Linux only");
#endif
    }

    ~FullDisk()
    {
#ifdef Q_OS_LINUX
        if (mounted_)
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
#endif
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // Empty when mounted, else why not: the reason a test skips.
    QString WhyNot() const { return why_; }
    QString Path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

    // Fills the file system up to its last byte with a file of its own.
    void Fill()
    {
#ifdef Q_OS_LINUX
        const int fd = ::open(QFile::encodeName(Path(QStringLiteral(".filler"))).constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        static const char block[64 * 1024] = {};
        // Large writes while they go whole, then byte by byte to the last one.
        for (size_t size = sizeof block; size > 0; size /= 2)
            while (::write(fd, block, size) == ssize_t(size)) { }
        const int error = errno;
        ::close(fd);
        ASSERT_EQ(error, ENOSPC) << std::strerror(error);
#endif
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    QString why_;
};

} // namespace ocktest
