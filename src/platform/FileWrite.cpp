// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileWrite.h"

#include "Dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

namespace ock {

namespace {

const QString DiskFull = QStringLiteral("На диске недостаточно места.");
const QString WriteError = QStringLiteral("Ошибка записи на диск.");

// Most file systems take names of up to 255 bytes.
constexpr qsizetype MaxNameBytes = 255;

bool FolderHasRoomFor(const QString& folder, qint64 bytes)
{
    const QStorageInfo storage(folder);
    // A file system of no size (/proc, /sys) is no disk that could be full.
    return !storage.isValid() || storage.bytesTotal() <= 0 || storage.bytesAvailable() >= bytes;
}

QString OpenFailure(const QSaveFile& file, const QFileInfo& target)
{
    const QFileInfo folder(target.absolutePath());
    if (QFile::encodeName(target.fileName()).size() > MaxNameBytes)
        return QStringLiteral("Имя файла слишком длинное.");
    if (target.exists() && !target.isWritable())
        return QStringLiteral("Нет прав на запись: файл только для чтения.");
    if (!folder.isWritable() || file.error() == QFileDevice::PermissionsError)
        return QStringLiteral("Нет прав на запись в эту папку.");
    if (!FolderHasRoomFor(folder.absoluteFilePath(), 1))
        return DiskFull;
    // Qt's own reasons are in English, and mixed into a Russian box they read
    // as a fault; the cases a student can act on are named above.
    return QStringLiteral("Файл не удалось создать в этом месте.");
}

// A write that stopped short: a full disk is told apart, since it is the one
// the student can mend by choosing another place.
QString WriteFailure(const QSaveFile& file, const QFileInfo& target, qint64 remaining)
{
    if (file.error() == QFileDevice::ResourceError || !FolderHasRoomFor(target.absolutePath(), remaining))
        return DiskFull;
    return WriteError;
}

// Some file systems (ext4, network ones) take a write into memory and find
// out only when it goes to the disk that there is no room; Qt does the same
// sync at commit but does not look at its result.
std::optional<QString> SyncFailure([[maybe_unused]] QSaveFile& file)
{
#ifdef Q_OS_UNIX
    const int fd = file.handle();
    if (fd >= 0 && ::fsync(fd) != 0) {
        const int error = errno;
        if (error == ENOSPC || error == EDQUOT)
            return DiskFull;
        if (error != EINVAL && error != EROFS && error != ENOTSUP)
            return WriteError;
    }
#endif
    return std::nullopt;
}

QString FilterOf(const QList<TFileType>& types, const QString& suffix)
{
    for (const TFileType& type : types)
        if (type.Suffix.compare(suffix, Qt::CaseInsensitive) == 0)
            return type.Filter;
    return types.value(0).Filter;
}

QString SuffixOf(const QList<TFileType>& types, const QString& filter)
{
    for (const TFileType& type : types)
        if (type.Filter == filter)
            return type.Suffix;
    return types.value(0).Suffix;
}

} // namespace

std::optional<QString> WriteFileWhole(const QString& fileName, const QByteArray& bytes)
{
    const QFileInfo target(fileName);
    if (target.isDir())
        return QStringLiteral("Под этим именем уже есть папка.");
    if (!QFileInfo(target.absolutePath()).isDir())
        return QStringLiteral("Такой папки нет.");
    QSaveFile file(fileName);
    // Unbuffered, since Qt keeps a small file's bytes in its buffer until
    // commit(), and a failure to write them there goes unnoticed: the empty
    // temporary file would replace the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return OpenFailure(file, target);
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 wrote = file.write(bytes.constData() + done, bytes.size() - done);
        if (wrote <= 0) {
            const QString reason = WriteFailure(file, target, bytes.size() - done);
            file.cancelWriting();
            return reason;
        }
        done += wrote;
    }
    if (auto failure = SyncFailure(file)) {
        file.cancelWriting();
        return failure;
    }
    if (file.size() != bytes.size()) {
        const QString reason = WriteFailure(file, target, bytes.size() - file.size());
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return QStringLiteral("Прежний файл не удалось заменить новым.");
    return std::nullopt;
}

QString SaveFailedText(const QString& fileName, const QString& reason)
{
    QString text = QStringLiteral("Не удалось сохранить файл «%1». %2").arg(QDir::toNativeSeparators(fileName), reason);
    if (QFileInfo(fileName).isFile())
        text += QStringLiteral(" Прежний файл остался как был.");
    return text + QStringLiteral(" Выберите другое место.");
}

QString SaveFileName(const QString& typed, const QList<TFileType>& types, const QString& chosenSuffix)
{
    const QString path = QDir::fromNativeSeparators(typed);
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder = path.left(slash + 1);
    QString name = path.mid(slash + 1);
    // What ends in a blank or a dot looks the same to the student without
    // them, and Windows drops them anyway.
    while (!name.isEmpty() && (name.back().isSpace() || name.back() == u'.'))
        name.chop(1);
    if (name.isEmpty())
        return {};
    const QString suffix = QFileInfo(name).suffix();
    bool known = false;
    for (const TFileType& type : types)
        known = known || (!suffix.isEmpty() && type.Suffix.compare(suffix, Qt::CaseInsensitive) == 0);
    if (!known)
        name += u'.' + chosenSuffix;
    return folder + name;
}

QString SaveFileAsked(QWidget* parent, const QString& title, const QString& proposed, const QList<TFileType>& types,
                      const std::function<QByteArray(const QString& fileName)>& bytes)
{
    QStringList filters;
    for (const TFileType& type : types)
        filters << type.Filter;
    QString fileName = proposed;
    for (;;) {
        QFileDialog dialog(parent, title);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Asked below, once the name has its suffix: the dialog would ask
        // about the name as typed, before the suffix is added.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setNameFilters(filters);
        const QString proposedFilter = FilterOf(types, QFileInfo(fileName).suffix());
        dialog.selectNameFilter(proposedFilter);
        dialog.setDefaultSuffix(SuffixOf(types, proposedFilter));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&](const QString& filter) { dialog.setDefaultSuffix(SuffixOf(types, filter)); });
        dialog.setDirectory(QFileInfo(fileName).absolutePath());
        dialog.selectFile(QFileInfo(fileName).fileName());
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        const QString named
            = SaveFileName(dialog.selectedFiles().constFirst(), types, SuffixOf(types, dialog.selectedNameFilter()));
        if (named.isEmpty())
            continue;
        fileName = named;
        const QFileInfo info(fileName);
        if (info.exists() && !info.isDir()
            && !AskYesNo(QStringLiteral("Файл «%1» уже есть. Заменить его?").arg(info.fileName())))
            continue;
        const auto failure = WriteFileWhole(fileName, bytes(fileName));
        if (!failure)
            return fileName;
        ShowErrorBox(SaveFailedText(fileName, *failure));
    }
}

} // namespace ock
