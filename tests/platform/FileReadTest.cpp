// SPDX-License-Identifier: GPL-3.0-or-later
// What can stand under a lesson file's name besides a file, on each system:
// devices, folders, files another program holds, names longer than Windows'
// old 260-character limit. Each is read, or refused at once with its name.
#include "FileRead.h"
#include "Errors.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

using namespace ock;

namespace {

constexpr qint64 Limit = 1024 * 1024;

// The error ReadRegularFile gives, or a failure when it reads the name.
QString Refusal(const QString& name)
{
    try {
        (void)ReadRegularFile(name, Limit, QStringLiteral("a page text"));
        ADD_FAILURE() << name << " was read";
    } catch (const EFOpenError& e) {
        return e.Message();
    }
    return {};
}

} // namespace

// A device's name is refused without waiting for input that never comes (the
// console, a serial port) or reading for ever.
TEST(ReadRegularFile, DevicesAreRefusedAtOnce)
{
#ifdef Q_OS_WIN
    // Windows knows these names in every folder, with any extension.
    const QStringList devices{QStringLiteral("CON"), QStringLiteral("NUL"), QStringLiteral("COM1"),
                              QStringLiteral("NUL.rtf"), QStringLiteral("con.jpg")};
#else
    const QStringList devices{QStringLiteral("/dev/null"), QStringLiteral("/dev/zero"), QStringLiteral("/dev/tty")};
#endif
    ocktest::WorkingDir dir;
    for (const QString& device : devices) {
        QElapsedTimer clock;
        clock.start();
        const QString message = Refusal(device);
        EXPECT_LT(clock.elapsed(), 2000) << device;
        EXPECT_TRUE(message.contains(QStringLiteral("Cannot open file \"%1\"").arg(device))) << message;
    }
}

TEST(ReadRegularFile, AFolderIsNamedSo)
{
    ocktest::WorkingDir dir;
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("страница 2.rtf")));
    const QString message = Refusal(QStringLiteral("страница 2.rtf"));
    EXPECT_TRUE(message.contains(QStringLiteral("It is a folder, not a file"))) << message;
}

// A lesson copied from a CD or a teacher's share is often read-only: it reads.
TEST(ReadRegularFile, AReadOnlyFileIsRead)
{
    ocktest::WorkingDir dir;
    ocktest::WriteFile(dir.Path(QStringLiteral("вопрос 2.rtf")), "{\\rtf1 read-only}");
    ASSERT_TRUE(QFile::setPermissions(dir.Path(QStringLiteral("вопрос 2.rtf")), QFileDevice::ReadOwner));
    EXPECT_EQ(ReadRegularFile(QStringLiteral("вопрос 2.rtf"), Limit, QStringLiteral("a question")),
              QByteArray("{\\rtf1 read-only}"));
    QFile::setPermissions(dir.Path(QStringLiteral("вопрос 2.rtf")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Students unpack the lab deep inside their documents; Windows' old limit of
// 260 characters for a path must not stop it.
TEST(ReadRegularFile, APathLongerThanWindowsOldLimitIsRead)
{
    ocktest::WorkingDir dir;
    QString folder = dir.Path(QStringLiteral("Мои документы"));
    while (folder.size() < 300)
        folder += QStringLiteral("/Лабораторная работа по ОЦК");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/страница 1.rtf");
    ocktest::WriteFile(path, "{\\rtf1 deep}");
    EXPECT_EQ(ReadRegularFile(path, Limit, QStringLiteral("a page text")), QByteArray("{\\rtf1 deep}"));
}

// A file another program holds open without sharing it (Word keeps the
// document it edits so): one error naming the file, not a crash or a wait.
TEST(ReadRegularFile, AFileHeldByAnotherProgramIsNamed)
{
#ifdef Q_OS_WIN
    ocktest::WorkingDir dir;
    const QString path = dir.Path(QStringLiteral("страница 3.rtf"));
    ocktest::WriteFile(path, "{\\rtf1 held}");
    const HANDLE held
        = CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                      GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const QString message = Refusal(QStringLiteral("страница 3.rtf"));
    CloseHandle(held);
    EXPECT_TRUE(message.contains(QStringLiteral("Cannot open file \"страница 3.rtf\""))) << message;
    EXPECT_EQ(ReadRegularFile(QStringLiteral("страница 3.rtf"), Limit, QStringLiteral("a page text")),
              QByteArray("{\\rtf1 held}"));
#else
    GTEST_SKIP() << "files here cannot be held against readers; a file without read permission stands for it "
                    "in the lesson tests";
#endif
}
