// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace ock {

// Reads a whole file by name (relative names against the working directory).
// Only a regular file is read: a pipe, a device, a socket or a folder would
// block the reader or never end. Throws EFOpenError naming the file when it is
// not a regular file, cannot be read, or holds more than maxBytes
// (what names the kind of file in that text, e.g. "a page text").
QByteArray ReadRegularFile(const QString& fileName, qint64 maxBytes, const QString& what);

} // namespace ock
