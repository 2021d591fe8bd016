// SPDX-License-Identifier: GPL-3.0-or-later
// Our RTF reader: turns the bytes of an RTF file into a QTextDocument, as the
// read-only rich-text view shows it. Input that does not start with "{\rtf"
// (after a UTF-8 byte order mark and blanks, which some editors and archive
// tools write) is shown as plain Windows-1251 text. Malformed input never fails: the reader shows
// what it could read.
//
// What it shows: text in the document's code page (\ansicpg, else 1251) or the
// font's (\fcharset, \cpg), \u characters; fonts, sizes, bold, italic, underline,
// strike-out, hidden text, capitals, super- and subscript, text and highlight
// colours; paragraph alignment, indents, spacing and tab stops; line breaks and
// tabs; list and field results; PNG and JPEG pictures. Table cells come out
// separated by tabs, one row to a paragraph. Headers, footers, footnotes, style
// sheets, document info, objects, shapes and ignorable destinations (\*) are
// left out.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

class QTextDocument;

namespace ock {

// What a read came across, for the lesson-folder checker.
struct TRtfNotes {
    bool IsRtf = false; // the data started with "{\rtf" (see RtfStart)
    int DeclaredCodePage = 0; // \ansicpg N, 0 when the document names none
    int UnclosedGroups = 0; // groups still open at the end of the data
    bool TrailingData = false; // something other than blanks after the closing brace
    bool TooDeep = false; // groups nested deeper than the reader keeps formatting for
    int PicturesShown = 0;
    int PicturesLeftOut = 0; // pictures in a format it cannot show, or that did not decode, or over a limit
    int PicturesTooLarge = 0; // of those, pictures over the limits of one picture (Limits.h)
    int PicturesOverPageLimit = 0; // of those, pictures past the page's count or pixels
    // Places where a line may break that the reader added to runs of text
    // longer than MaxUnbrokenChars without one.
    int BreaksAllowed = 0;
    // The page text went past MaxPageParagraphs or MaxPageLineBreaks: the
    // rest of it is left out.
    bool TooManyParagraphs = false;
    bool TooManyLineBreaks = false;
    // A colour or font table longer than its limit: the rest of it is passed over.
    bool ColourTableCut = false;
    bool FontTableCut = false;
    // Bytes 0x80..0xFF of shown text, counted by the code page they were read in.
    QMap<int, int> HighBytesByCodePage;
    // Code pages named by the document or its fonts that the reader does not know;
    // their text is read as 1251.
    QMap<int, int> UnknownCodePages;
};

// Where the RTF starts: after a UTF-8 byte order mark and blanks; -1 when the
// data is not RTF.
qsizetype RtfStart(const QByteArray& data);

// Replaces the whole content of doc with what data holds.
void ReadRtf(const QByteArray& data, QTextDocument& doc);
// The same, and fills notes (when not null) with what it came across.
void ReadRtf(const QByteArray& data, QTextDocument& doc, TRtfNotes* notes);

// Reads the file by name (relative names against the working directory) and
// replaces doc's content. Throws EFOpenError naming the file when it cannot be
// opened, is not a regular file, or is larger than the limits allow (a page
// text; a file that is not RTF, shown as plain text); doc is then left as it was.
void LoadRichTextFile(const QString& fileName, QTextDocument& doc);
void LoadRichTextFile(const QString& fileName, QTextDocument& doc, TRtfNotes* notes);

} // namespace ock
