// SPDX-License-Identifier: GPL-3.0-or-later
// A zip archive written to memory, for the OpenDocument package. Qt's own zip
// writer is private API; ours stores the entries in the order they are added
// (an OpenDocument reader wants `mimetype` first and uncompressed) and stamps
// every entry with one given time, so that the same content gives the same
// bytes.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace ock {

// The CRC-32 of zip and PNG (polynomial 0xEDB88320).
quint32 Crc32(const QByteArray& bytes);

class TZipWriter {
public:
    // An invalid stamp gives the earliest time a zip entry can hold, 1980-01-01.
    explicit TZipWriter(const QDateTime& stamp);

    enum class TMethod { Stored, Deflated };
    // Throws EError for a name already added or an entry past the 4 GiB a
    // zip without its 64-bit extension can describe.
    void Add(const QString& name, const QByteArray& data, TMethod method);
    QByteArray Finish();

private:
    struct TEntry {
        QByteArray Name;
        quint16 Flags;
        quint16 Method;
        quint32 Crc;
        quint32 PackedSize;
        quint32 Size;
        quint32 Offset;
    };
    void PutSharedFields(const TEntry& e);

    QByteArray out_;
    QList<TEntry> entries_;
    quint16 dosTime_ = 0;
    quint16 dosDate_ = 0;
};

} // namespace ock
