// SPDX-License-Identifier: GPL-3.0-or-later
#include "LessonMarkup.h"

#include "Cp1251.h"

#include <QRegularExpression>
#include <QStringList>

#include <optional>

namespace ock::gen {

namespace {

// Turns lesson markup into a list of blocks and writes such a list as RTF. ParseMarkup goes line
// by line with at most one block open; a blank line, a line that starts another block or the end
// of the source closes it. Only then does ParseInline split the joined text into runs, so emphasis
// may span source lines but not blocks. BlocksToRtf writes each block's paragraph properties and
// then its runs, escaped by AppendText. Bad markup is thrown as MarkupError.
struct PendingBlock {
    Block block;
    QString text; // raw inline markup, lines joined by one blank
    bool single = false; // takes no plain continuation lines
};

// Gathers text into the current run and flushes it at each style change, so a*b*c gives a, an
// italic b, and c. Empty stretches give no run. The line number is that of the block's first line,
// even if the unclosed marker stands further down.
QList<Run> ParseInline(const QString& text, int line)
{
    QList<Run> runs;
    Run current;
    auto flush = [&] {
        if (!current.Text.isEmpty())
            runs.append(current);
        current.Text.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // The next character is taken literally, so an escaped asterisk or tilde stays text. A
        // backslash at the very end is dropped.
        if (c == u'\\') {
            if (i + 1 < text.size())
                current.Text += text[++i];
            continue;
        }
        if (c == u'~') {
            current.Text += QChar(QChar::Nbsp);
            continue;
        }
        if (c == u'*') {
            flush();
            // The double marker is tested first, so three asterisks in a row switch bold and then
            // italic.
            if (i + 1 < text.size() && text[i + 1] == u'*') {
                current.Bold = !current.Bold;
                ++i;
            } else {
                current.Italic = !current.Italic;
            }
            continue;
        }
        current.Text += c;
    }
    if (current.Bold)
        throw MarkupError(line, QStringLiteral("unclosed ** (bold)"));
    if (current.Italic)
        throw MarkupError(line, QStringLiteral("unclosed * (italic)"));
    flush();
    return runs;
}

void AppendText(QByteArray& out, const QString& text)
{
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        switch (c) {
        case u'\\':
            out += "\\\\";
            continue;
        case u'{':
            out += "\\{";
            continue;
        case u'}':
            out += "\\}";
            continue;
        case u'\t':
            // The blank ends the control word and is not shown; without it, letters that follow
            // would be read as part of the word.
            out += "\\tab ";
            continue;
        case QChar::LineSeparator:
            out += "\\line ";
            continue;
        case 0x00A0:
            out += "\\~";
            continue;
        case 0x00AD:
            out += "\\-";
            continue;
        case 0x2011:
            out += "\\_";
            continue;
        default:
            break;
        }
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else if (const auto byte = ToCp1251(c)) {
            out += "\\'";
            // The escape takes exactly two hex digits, hence the padding. U+0416 is byte 0xC6 and
            // is written as c6.
            out += QByteArray::number(*byte, 16).rightJustified(2, '0');
        } else {
            // Readers without Unicode support show the '?' after it (\uc1).
            out += "\\u";
            // RTF takes a signed 16-bit number here, so units from 0x8000 up come out negative:
            // U+FFFD is written as -3. A surrogate pair gives two escapes.
            out += QByteArray::number(static_cast<int>(static_cast<qint16>(c)));
            out += '?';
        }
    }
}

// Paragraph properties; \plain brings the character formatting back to the
// default font, so nothing leaks from one paragraph into the next.
QByteArray ParagraphStart(const Block& block)
{
    switch (block.Kind) {
    case BlockKind::Title:
        return "\\pard\\plain\\qc\\sa120\\keepn\\f1\\fs28\\cf1 ";
    case BlockKind::Heading:
        return "\\pard\\plain\\sb120\\sa60\\keepn\\f1\\fs24\\cf1 ";
    case BlockKind::Centred:
        return "\\pard\\plain\\qc\\sa60\\f0\\fs24 ";
    case BlockKind::Paragraph:
        return "\\pard\\plain\\fi284\\sa60\\f0\\fs24 ";
    case BlockKind::Bullet:
        return "\\pard\\plain\\fi-284\\li284\\tx284\\sa40\\f0\\fs24 \\'95\\tab ";
    case BlockKind::Numbered: {
        QByteArray start = "\\pard\\plain\\fi-340\\li340\\tx340\\sa40\\f0\\fs24 ";
        AppendText(start, block.Label);
        return start + "\\tab ";
    }
    }
    return {};
}

bool BoldByDefault(BlockKind kind) { return kind == BlockKind::Title || kind == BlockKind::Heading; }

} // namespace

QList<Block> ParseMarkup(const QString& source)
{
    static const QRegularExpression numbered(QStringLiteral("^(\\d+\\.)\\s+(.*)$"));
    static const QRegularExpression marked(QStringLiteral("^(#|##|=|-)\\s+(.*)$"));
    static const QRegularExpression bareMarker(QStringLiteral("^(#|##|=|-|\\d+\\.)$"));

    QList<Block> blocks;
    std::optional<PendingBlock> open;
    auto close = [&] {
        if (open) {
            open->block.Runs = ParseInline(open->text, open->block.Line);
            blocks.append(open->block);
            open.reset();
        }
    };
    auto start = [&](BlockKind kind, int line, const QString& text, const QString& label = {}) {
        close();
        open = PendingBlock{Block{kind, label, {}, line}, text};
    };

    QString text = source;
    // Left in place, the byte order mark would stand before a marker on the first line and keep it
    // from matching.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNo = static_cast<int>(i + 1);
        QString line = lines[i];
        // This must come before the control character check, which would otherwise reject every
        // line of a CRLF source.
        if (line.endsWith(u'\r'))
            line.chop(1);
        for (const QChar c : line) {
            if (c.unicode() < 0x20 && c != u'\t')
                throw MarkupError(lineNo,
                                  QStringLiteral("control character U+%1").arg(c.unicode(), 4, 16, QChar(u'0')));
        }
        line = line.trimmed();
        if (line.isEmpty()) {
            close();
            continue;
        }
        // The patterns below need whitespace and text after the marker, so a bare one would
        // otherwise pass as plain text.
        if (bareMarker.match(line).hasMatch())
            throw MarkupError(lineNo, QStringLiteral("marked line without text"));
        if (const auto m = marked.match(line); m.hasMatch()) {
            const QString marker = m.captured(1);
            const BlockKind kind = marker == u"#"    ? BlockKind::Title
                                   : marker == u"##" ? BlockKind::Heading
                                   : marker == u"="  ? BlockKind::Centred
                                                     : BlockKind::Bullet;
            if (kind != BlockKind::Bullet && open && open->block.Kind == kind && open->single) {
                // Consecutive lines of a title, heading or centred text stay one
                // paragraph, broken where the source breaks them.
                open->text += QChar(QChar::LineSeparator) + m.captured(2);
                continue;
            }
            start(kind, lineNo, m.captured(2));
            // Set after start, which puts a fresh block in place with the flag off. A plain line
            // after a title therefore begins a paragraph, while one after a bullet joins the item.
            open->single = kind != BlockKind::Bullet;
            continue;
        }
        if (const auto m = numbered.match(line); m.hasMatch()) {
            // The label keeps its full stop and the number as typed: "3. Text" gives "3." and
            // "Text", and the sequence is not checked.
            start(BlockKind::Numbered, lineNo, m.captured(2), m.captured(1));
            continue;
        }
        if (open && !open->single)
            open->text += u' ' + line;
        else
            start(BlockKind::Paragraph, lineNo, line);
    }
    // The last block may have no blank line after it to close it.
    close();
    return blocks;
}

QByteArray BlocksToRtf(const QList<Block>& blocks)
{
    QByteArray out;
    out += "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049\r\n";
    out += "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset204 Times New Roman;}"
           "{\\f1\\fswiss\\fprq2\\fcharset204 Arial;}}\r\n";
    out += "{\\colortbl;\\red0\\green0\\blue128;}\r\n";
    out += "\\viewkind4\\uc1\r\n";
    for (const Block& block : blocks) {
        out += ParagraphStart(block);
        const bool base = BoldByDefault(block.Kind);
        // Both flags mirror the reader's state, which \plain in ParagraphStart has just reset.
        // Carried over from the block before, they could hold back a control word that is needed.
        bool bold = false;
        bool italic = false;
        auto setBold = [&](bool on) {
            if (on != bold)
                out += on ? "\\b " : "\\b0 ";
            bold = on;
        };
        auto setItalic = [&](bool on) {
            if (on != italic)
                out += on ? "\\i " : "\\i0 ";
            italic = on;
        };
        setBold(base);
        for (const Run& run : block.Runs) {
            // In titles and headings the base wins, so bold markers in their text change nothing.
            setBold(base || run.Bold);
            setItalic(run.Italic);
            AppendText(out, run.Text);
        }
        out += "\\par\r\n";
    }
    out += "}\r\n";
    return out;
}

} // namespace ock::gen
