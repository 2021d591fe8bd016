// SPDX-License-Identifier: GPL-3.0-or-later
// The page-text markup and its conversion to RTF.
//
// A page source is UTF-8 text, one block per line or run of lines:
//   # text       title line: centred, bold, large
//   ## text      heading: bold, left
//   = text       centred line in the body font
//   - text       bulleted item
//   12. text     numbered item; the number is kept as typed
//   text         paragraph; following plain lines continue the paragraph or item
//                before them, and a blank line ends it
// Titles, headings and centred lines take no plain continuation lines; a run of
// lines with the same one of these markers is one paragraph, broken where the
// source breaks it. Inside any block
// **bold** and *italic* mark spans, ~ is a non-breaking space (64~кбит/с), and
// a backslash takes the next character literally (\* \~ \\ and a leading \- or
// \# that should not start a block).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <stdexcept>

namespace ock::gen {

class MarkupError : public std::runtime_error {
public:
    MarkupError(int line, const QString& message) : std::runtime_error(message.toStdString()), line_(line) { }
    int Line() const { return line_; } // 1-based line of the source
private:
    int line_;
};

enum class BlockKind { Title, Heading, Centred, Paragraph, Bullet, Numbered };

struct Run {
    QString Text;
    bool Bold = false;
    bool Italic = false;
    bool operator==(const Run&) const = default;
};

struct Block {
    BlockKind Kind = BlockKind::Paragraph;
    QString Label; // "3." for a numbered item
    QList<Run> Runs;
    int Line = 0;
};

// Throws MarkupError for an unclosed span, an empty marked line or a control character.
QList<Block> ParseMarkup(const QString& source);

// Windows-1251 RTF of the blocks, ASCII only, CRLF line ends, one line per paragraph.
QByteArray BlocksToRtf(const QList<Block>& blocks);

inline QByteArray MarkupToRtf(const QString& source) { return BlocksToRtf(ParseMarkup(source)); }

} // namespace ock::gen
