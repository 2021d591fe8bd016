// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a QTextDocument as an OpenDocument text package (.odt). Qt's own
// "odf" writer leaves out the styles and the metadata a word processor needs:
// it names a font Windows does not have, writes no body size, no language, no
// page numbers, no repeated table header, and an invalid keep-together value.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTextFormat>

class QTextDocument;

namespace ock {

// A block format property: true keeps the paragraph on the page of the one
// after it, so that a heading or a caption never stands alone at a page foot.
constexpr int KeepWithNextProperty = QTextFormat::UserProperty + 1;

struct TOdtMeta {
    QString Title;
    QString Author; // left out of the package when empty
    QString Language = QStringLiteral("ru-RU"); // BCP 47: language, then country
    QDateTime Created; // also the time stamp of every file in the package
};

// The whole package. Written: the blocks and tables of the root frame (a cell
// holds blocks and tables), alignment, margins, keeping lines and paragraphs
// together, bold, italic, underline, colour and point size of each run, line
// breaks, tabs and runs of spaces, images from the document's resources (one
// PNG file an image), and the page: A4 with 2 cm margins and a page number in
// its footer, in Arial at the document's default point size. Throws EError
// for an image the document does not hold.
QByteArray OdtBytes(const QTextDocument& doc, const TOdtMeta& meta);

} // namespace ock
