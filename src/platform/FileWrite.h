// SPDX-License-Identifier: GPL-3.0-or-later
// Writing what the student keeps (the report, a plot) so that nothing already
// on disk is lost: a file is replaced only by a whole new one, and every way
// a write can fail, a full disk included, is noticed and named.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace ock {

// Writes bytes under fileName whole or not at all: the bytes go to a
// temporary file beside it, which replaces the old file only once every byte
// is on the disk; on any failure the old file stays as it was and the
// temporary one is removed. Returns nothing on success, else why it failed, as
// a Russian sentence for the student («На диске недостаточно места.»).
std::optional<QString> WriteFileWhole(const QString& fileName, const QByteArray& bytes);

// The box text for a file that could not be saved, naming it and why, and
// offering another place.
QString SaveFailedText(const QString& fileName, const QString& reason);

// A kind of file a save dialog offers: "PNG (*.png)" with the suffix "png".
struct TFileType {
    QString Filter;
    QString Suffix;
};

// The name a save dialog's answer stands for: trailing blanks and dots are
// not kept, and a name whose suffix is not one of the types' gets the chosen
// type's suffix. Empty when nothing of a name is left.
QString SaveFileName(const QString& typed, const QList<TFileType>& types, const QString& chosenSuffix);

// Asks where to save, as the types offer (the first is proposed), until the
// file is written or the student cancels. The suffix is part of the name
// before an existing file is offered for replacing; a failed write is named
// in an error box and the dialog comes again. bytes gives what to write under
// the final name (it may throw EError). Returns the name written, or an empty
// string when the student cancelled.
QString SaveFileAsked(QWidget* parent, const QString& title, const QString& proposed, const QList<TFileType>& types,
                      const std::function<QByteArray(const QString& fileName)>& bytes);

} // namespace ock
