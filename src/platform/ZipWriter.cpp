// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZipWriter.h"

#include "Errors.h"

#include <QtEndian>

#include <array>
#include <limits>

namespace ock {

namespace {

constexpr std::array<quint32, 256> CrcTable()
{
    std::array<quint32, 256> table{};
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<quint32, 256> CrcValues = CrcTable();

void Put16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void Put32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// Raw DEFLATE, as zip wants it: Qt's qCompress gives a four-byte length, the
// two-byte zlib header, the deflate stream and a four-byte Adler-32 trailer.
QByteArray Deflated(const QByteArray& data)
{
    const QByteArray zlib = qCompress(data, 9);
    constexpr qsizetype Prefix = 4 + 2;
    constexpr qsizetype Trailer = 4;
    if (zlib.size() <= Prefix + Trailer)
        return {};
    return zlib.mid(Prefix, zlib.size() - Prefix - Trailer);
}

bool IsAscii(const QByteArray& bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

quint32 Crc32(const QByteArray& bytes)
{
    quint32 c = 0xFFFFFFFFu;
    for (char b : bytes)
        c = CrcValues[(c ^ static_cast<unsigned char>(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

TZipWriter::TZipWriter(const QDateTime& stamp)
{
    // A DOS date counts years from 1980 in seven bits; a time has two-second steps.
    const QDateTime earliest(QDate(1980, 1, 1), QTime(0, 0));
    QDateTime t = stamp.isValid() ? stamp : earliest;
    if (t.date().year() < 1980)
        t = earliest;
    if (t.date().year() > 2107)
        t = QDateTime(QDate(2107, 12, 31), QTime(23, 59, 58));
    const QDate d = t.date();
    const QTime h = t.time();
    dosDate_ = quint16(((d.year() - 1980) << 9) | (d.month() << 5) | d.day());
    dosTime_ = quint16((h.hour() << 11) | (h.minute() << 5) | (h.second() / 2));
}

void TZipWriter::Add(const QString& name, const QByteArray& data, TMethod method)
{
    const QByteArray utf8 = name.toUtf8();
    for (const TEntry& e : entries_)
        if (e.Name == utf8)
            throw EError(QStringLiteral("Файл «%1» уже есть в архиве").arg(name));
    QByteArray packed = data;
    quint16 code = 0;
    if (method == TMethod::Deflated) {
        const QByteArray deflated = Deflated(data);
        if (!deflated.isEmpty() && deflated.size() < data.size()) {
            packed = deflated;
            code = 8;
        }
    }
    constexpr qsizetype Limit = std::numeric_limits<quint32>::max();
    if (data.size() >= Limit || out_.size() >= Limit - packed.size() - 30 - utf8.size())
        throw EError(QStringLiteral("Файл «%1» не помещается в архив").arg(name));
    // Bit 11 says the name is UTF-8; a plain ASCII name leaves the flags clear,
    // as `mimetype` must be for the strictest readers.
    const TEntry entry{utf8,
                       quint16(IsAscii(utf8) ? 0 : 0x0800),
                       code,
                       Crc32(data),
                       quint32(packed.size()),
                       quint32(data.size()),
                       quint32(out_.size())};
    Put32(out_, 0x04034b50);
    PutSharedFields(entry);
    out_.append(utf8);
    out_.append(packed);
    entries_.append(entry);
}

// The fields a local header and its central directory record have alike, from
// the version needed to the length of the (always empty) extra field.
void TZipWriter::PutSharedFields(const TEntry& e)
{
    Put16(out_, 20);
    Put16(out_, e.Flags);
    Put16(out_, e.Method);
    Put16(out_, dosTime_);
    Put16(out_, dosDate_);
    Put32(out_, e.Crc);
    Put32(out_, e.PackedSize);
    Put32(out_, e.Size);
    Put16(out_, quint16(e.Name.size()));
    Put16(out_, 0);
}

QByteArray TZipWriter::Finish()
{
    const quint32 directory = quint32(out_.size());
    for (const TEntry& e : entries_) {
        Put32(out_, 0x02014b50);
        Put16(out_, 20); // made by: MS-DOS attributes, zip 2.0
        PutSharedFields(e);
        Put16(out_, 0); // comment
        Put16(out_, 0); // disk
        Put16(out_, 0); // internal attributes
        Put32(out_, 0); // external attributes
        Put32(out_, e.Offset);
        out_.append(e.Name);
    }
    if (entries_.size() > 0xFFFF)
        throw EError(QStringLiteral("В архиве слишком много файлов"));
    const quint32 directorySize = quint32(out_.size()) - directory;
    Put32(out_, 0x06054b50);
    Put16(out_, 0);
    Put16(out_, 0);
    Put16(out_, quint16(entries_.size()));
    Put16(out_, quint16(entries_.size()));
    Put32(out_, directorySize);
    Put32(out_, directory);
    Put16(out_, 0);
    QByteArray result;
    result.swap(out_);
    entries_.clear();
    return result;
}

} // namespace ock
