// SPDX-License-Identifier: GPL-3.0-or-later
// Saving what the student keeps: on a real full disk a write of any size
// leaves the old file as it was and says why; the name a save dialog gives
// back gets its suffix before anything is replaced.
#include "FileWrite.h"
#include "FullDisk.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace ock;

namespace {

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot be read)");
}

// Every size a student's file has: Qt's own buffer holds up to 16 KB, and a
// failure there went unnoticed; a page of 4 KB is what a full disk may still have.
TEST(FileWrite, AFullDiskLeavesTheOldFileAndSaysSo)
{
    ocktest::FullDisk disk;
    if (!disk.WhyNot().isEmpty())
        GTEST_SKIP() << disk.WhyNot().toStdString();
    const QByteArray old("the student's old report");
    const QString replaced = disk.Path(QStringLiteral("old.odt"));
    ocktest::WriteFile(replaced, old);
    disk.Fill();
    for (const qsizetype size : {qsizetype(1), qsizetype(1400), qsizetype(2500), qsizetype(16 * 1024),
                                 qsizetype(20 * 1024), qsizetype(300 * 1024)}) {
        for (const QString& name : {replaced, disk.Path(QStringLiteral("new.pdf"))}) {
            SCOPED_TRACE(QStringLiteral("%1 bytes to %2").arg(size).arg(name).toStdString());
            const auto failure = WriteFileWhole(name, QByteArray(size, 'x'));
            ASSERT_TRUE(failure.has_value());
            EXPECT_EQ(*failure, QStringLiteral("На диске недостаточно места."));
        }
    }
    EXPECT_EQ(Contents(replaced), old);
    // Nothing half-written is left beside it.
    EXPECT_EQ(QDir(disk.Path(QString())).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral(".filler"), QStringLiteral("old.odt")}));
    EXPECT_EQ(SaveFailedText(replaced, *WriteFileWhole(replaced, "x")),
              QStringLiteral("Не удалось сохранить файл «%1». На диске недостаточно места. Прежний файл остался "
                             "как был. Выберите другое место.")
                  .arg(QDir::toNativeSeparators(replaced)));
}

// With one page left, a larger file gets part-way before the disk is full:
// that too is named as a full disk, and a file that fits is written.
TEST(FileWrite, APageLeftIsNotRoomForALargerFile)
{
    ocktest::FullDisk disk;
    if (!disk.WhyNot().isEmpty())
        GTEST_SKIP() << disk.WhyNot().toStdString();
    const QString spare = disk.Path(QStringLiteral("spare"));
    ocktest::WriteFile(spare, QByteArray(4096, 's'));
    const QString big = disk.Path(QStringLiteral("big.pdf"));
    ocktest::WriteFile(big, "the old big report");
    disk.Fill();
    ASSERT_TRUE(QFile::remove(spare));
    EXPECT_EQ(WriteFileWhole(big, QByteArray(20 * 1024, 'b')), QStringLiteral("На диске недостаточно места."));
    EXPECT_EQ(Contents(big), QByteArray("the old big report"));
    const QByteArray fits(1000, 'f');
    EXPECT_EQ(WriteFileWhole(big, fits), std::nullopt);
    EXPECT_EQ(Contents(big), fits);
}

TEST(FileWrite, ReplacesWholeWhereThereIsRoom)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("отчёт.odt"));
    ocktest::WriteFile(name, QByteArray(100000, 'o'));
    const QByteArray bytes(3000, 'n');
    ASSERT_EQ(WriteFileWhole(name, bytes), std::nullopt);
    EXPECT_EQ(Contents(name), bytes);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("отчёт.odt")});
    // A folder under the name is named, not written into.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("папка.odt")));
    EXPECT_EQ(WriteFileWhole(dir.filePath(QStringLiteral("папка.odt")), bytes),
              QStringLiteral("Под этим именем уже есть папка."));
}

TEST(FileWrite, TheNameGetsItsSuffixFirst)
{
    const QList<TFileType> types{{QStringLiteral("OpenDocument (*.odt)"), QStringLiteral("odt")},
                                 {QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf")}};
    struct TCase {
        const char* typed;
        const char* chosen;
        const char* named;
    };
    const TCase cases[] = {
        {"/d/Мой отчёт", "odt", "/d/Мой отчёт.odt"},
        {"/d/Мой отчёт", "pdf", "/d/Мой отчёт.pdf"},
        {"/d/отчёт.", "odt", "/d/отчёт.odt"},
        {"/d/отчёт..", "pdf", "/d/отчёт.pdf"},
        {"/d/отчёт.pdf ", "odt", "/d/отчёт.pdf"}, // the suffix typed decides the format
        {"/d/отчёт.PDF", "odt", "/d/отчёт.PDF"},
        {"/d/отчёт. . ", "odt", "/d/отчёт.odt"},
        {"/d/Отчёт v1.2", "odt", "/d/Отчёт v1.2.odt"}, // a dot inside is not a suffix of ours
        {"/d/отчёт.png", "pdf", "/d/отчёт.png.pdf"},
        {"/d/ . ", "odt", ""},
        {"/d/", "odt", ""},
        {"/d.x/отчёт", "odt", "/d.x/отчёт.odt"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(SaveFileName(QString::fromUtf8(c.typed), types, QString::fromUtf8(c.chosen)),
                  QString::fromUtf8(c.named))
            << c.typed;
}

} // namespace
