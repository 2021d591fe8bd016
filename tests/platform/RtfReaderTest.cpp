// SPDX-License-Identifier: GPL-3.0-or-later
#include "RtfReader.h"

#include "Errors.h"
#include "HostileFiles.h"
#include "Limits.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <gtest/gtest.h>

#include <vector>

using namespace ock;

namespace {

// Text and format are copies, so a run can be kept apart from the block iterators it was read
// with.
struct TRun {
    QString Text;
    QTextCharFormat Format;
};

// Every text fragment of the document, in order.
std::vector<TRun> Runs(const QTextDocument& doc)
{
    // Qt joins neighbouring text of equal format into one fragment, so a run ends where the format
    // changes or the block ends. The break between blocks belongs to no run.
    std::vector<TRun> runs;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            runs.push_back({it.fragment().text(), it.fragment().charFormat()});
    return runs;
}

// The run that holds text; fails the test when there is none.
TRun RunWith(const QTextDocument& doc, const QString& text)
{
    // The first run containing the text wins, so a test has to search for text that does not occur
    // in an earlier run.
    for (const TRun& run : Runs(doc))
        if (run.Text.contains(text))
            return run;
    // ADD_FAILURE records the failure and goes on, whereas FAIL returns without a value and would
    // not compile in a function that returns a run. The caller then checks an empty format.
    ADD_FAILURE() << "no run holds " << text;
    return {};
}

// A line break inside a paragraph stays in its block as U+2028, so the number of entries is the
// number of paragraphs. An empty document still has one block.
QStringList Blocks(const QTextDocument& doc)
{
    QStringList blocks;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        blocks << block.text();
    return blocks;
}

// The raw text keeps U+00A0, U+2028 and U+2029 as they are. toPlainText would turn them into
// blanks and line feeds, and the tests of special characters could not tell them apart.
QString Read(const QByteArray& rtf, TRtfNotes* notes = nullptr)
{
    QTextDocument doc;
    ReadRtf(rtf, doc, notes);
    return doc.toRawText();
}

QByteArray PngBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST(RtfReader, PlainTextIsWindows1251)
{
    // CR LF counts as one break and a lone CR as one too, so two breaks make three blocks.
    QTextDocument doc;
    ReadRtf(QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2\r\n\xEC\xE8\xF0\r\xCE\xD6\xCA"), doc);
    EXPECT_EQ(Blocks(doc), (QStringList{QStringLiteral("Привет"), QStringLiteral("мир"), QStringLiteral("ОЦК")}));
    TRtfNotes notes;
    Read("no braces here", &notes);
    EXPECT_FALSE(notes.IsRtf);
}

// What some editors and archive tools write before the document: a byte order
// mark, a line break, a blank. Anything else before it makes the file plain text.
TEST(RtfReader, WhatMayComeBeforeTheDocument)
{
    struct TCase {
        const char* what;
        QByteArray before;
        bool rtf;
    };
    // The order matters: a byte order mark is accepted as the very first bytes, with blanks and
    // line breaks after it, but not behind a line break.
    const TCase cases[] = {
        {"nothing", "", true},
        {"byte order mark", "\xEF\xBB\xBF", true},
        {"CR LF", "\r\n", true},
        {"blank", " ", true},
        {"tabs and line breaks", "\t\n\n\t ", true},
        {"byte order mark and CR LF", "\xEF\xBB\xBF\r\n", true},
        {"a letter", "x", false},
        {"CR LF then a byte order mark", "\r\n\xEF\xBB\xBF", false},
        {"a byte order mark of UTF-16", "\xFF\xFE", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray data = c.before + "{\\rtf1 \\b x\\b0}";
        TRtfNotes notes;
        const QString shown = Read(data, &notes);
        EXPECT_EQ(notes.IsRtf, c.rtf);
        // The start is the offset of the opening brace, which equals the length of what was put
        // before it, for example 5 for a byte order mark and CR LF. For plain text it is -1.
        EXPECT_EQ(RtfStart(data), c.rtf ? c.before.size() : -1);
        if (c.rtf) {
            EXPECT_EQ(shown, QStringLiteral("x"));
        } else {
            // Plain text shows the RTF source unchanged. Only the end is compared, because the
            // bytes before it are shown as well.
            EXPECT_TRUE(shown.endsWith(QStringLiteral("{\\rtf1 \\b x\\b0}"))) << shown;
        }
    }
}

// Qt lays out a line with no place to break it in time that grows with the
// square of its length, so the reader allows a break in a long enough run.
TEST(RtfReader, ALongRunWithoutABreakGetsPlacesToBreak)
{
    // The lengths below are built from the limit, so the test holds when the limit is changed.
    const int most = limits::MaxUnbrokenChars;
    const QChar zwsp(0x200B);
    // Over two formatting runs, with a no-break space that is no place to break.
    const QByteArray word = QByteArray(most - 10, 'a') + "{\\b " + QByteArray(5, 'b') + "}\\~" + QByteArray(most, 'c');
    TRtfNotes notes;
    // The first word has (most - 10) + 5 + 1 = most - 4 characters before the c's, so the break
    // falls after four of them, and the most - 4 that remain need no other. The d's are exactly as
    // long as the limit, which is still allowed without a break.
    const QString shown = Read("{\\rtf1 " + word + " next " + QByteArray(most, 'd') + "}", &notes);
    EXPECT_EQ(notes.BreaksAllowed, 1);
    const qsizetype at = shown.indexOf(zwsp);
    // The position proves that the count runs on through the bold group and the no-break space.
    ASSERT_EQ(at, most);
    EXPECT_EQ(shown.count(zwsp), 1);
    // Nothing is lost or changed but the added break.
    EXPECT_EQ(QString(shown).remove(zwsp), QString(most - 10, u'a') + QString(5, u'b') + QChar(0xA0)
                                               + QString(most, u'c') + QStringLiteral(" next ") + QString(most, u'd'));

    // A paragraph starts a new run; a surrogate pair is never split.
    const QByteArray pair = "\\u-10179?\\u-8704?"; // U+1F600
    // The e's fill the limit and the paragraph ends there, so they get no break. The f's stop one
    // short of it, so the high surrogate is the character that reaches the limit. The break has to
    // wait for the low one, which puts it two places after the high surrogate.
    const QString split = Read("{\\rtf1 " + QByteArray(most, 'e') + "\\par " + QByteArray(most - 1, 'f') + pair + "g}");
    EXPECT_EQ(split.count(zwsp), 1);
    EXPECT_EQ(split.indexOf(zwsp), split.indexOf(QChar(0xD83D)) + 2);

    // Plain text the same way.
    TRtfNotes plainNotes;
    // Breaks come after the first and second stretch. Nothing follows the third, so it gets none.
    const QString plain = Read(QByteArray(3 * most, 'h'), &plainNotes);
    EXPECT_EQ(plainNotes.BreaksAllowed, 2);
    EXPECT_EQ(plain.count(zwsp), 2);
}

TEST(RtfReader, HexEscapesInTheDocumentCodePage)
{
    TRtfNotes notes;
    const QString text = Read("{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                              "\\f0 \\'cf\\'e0\\'e3\\'e8\\'ed\\'e0 1}",
                              &notes);
    EXPECT_EQ(text, QStringLiteral("Пагина 1"));
    EXPECT_TRUE(notes.IsRtf);
    EXPECT_EQ(notes.DeclaredCodePage, 1251);
    // The six are the escaped letters. The blank and the digit are ASCII and are not counted.
    EXPECT_EQ(notes.HighBytesByCodePage.value(1251), 6);
}

// Bytes above 0x7F that stand in the text without an escape go through the same code page as
// escaped ones.
TEST(RtfReader, RawHighBytesAreReadToo) { EXPECT_EQ(Read("{\\rtf1 \xCE\xD6\xCA}"), QStringLiteral("ОЦК")); }

TEST(RtfReader, CyrillicIsTheDefaultCodePage)
{
    // \ansi alone does not select a Western page: without \ansicpg the bytes are read as 1251,
    // while the notes keep 0 for "not declared".
    TRtfNotes notes;
    EXPECT_EQ(Read("{\\rtf1\\ansi \\'ce\\'d6\\'ca}", &notes), QStringLiteral("ОЦК"));
    EXPECT_EQ(notes.DeclaredCodePage, 0);
}

TEST(RtfReader, FontCharsetChoosesTheCodePage)
{
    // The same byte E0 is read three times. Charset 0 leads to 1252 and gives "à", charset 204
    // leads to 1251 and gives "а". The third font has charset 238, but its \cpg1251 takes
    // precedence, which makes two bytes for 1251.
    TRtfNotes notes;
    const QString text = Read("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\froman\\fcharset0 Times;}"
                              "{\\f1\\fswiss\\fcharset204 Arial;}{\\f2\\fnil\\fcharset238\\cpg1251 X;}}"
                              "\\f0 \\'e0\\f1 \\'e0\\f2 \\'e0}",
                              &notes);
    EXPECT_EQ(text, QStringLiteral("àаа"));
    EXPECT_EQ(notes.HighBytesByCodePage.value(1252), 1);
    EXPECT_EQ(notes.HighBytesByCodePage.value(1251), 2);
}

TEST(RtfReader, UnknownCodePageIsNotedAndReadAsCyrillic)
{
    // The text is still shown when the declared page is not supported, and the notes keep the
    // number of that page so the guess can be reported.
    TRtfNotes notes;
    EXPECT_EQ(Read("{\\rtf1\\ansi\\ansicpg932 \\'ce}", &notes), QStringLiteral("О"));
    EXPECT_EQ(notes.UnknownCodePages.value(932), 1);
}

TEST(RtfReader, UnicodeCharactersSkipTheirStandIns)
{
    EXPECT_EQ(Read("{\\rtf1 \\u1054?\\u1062?\\u1050?}"), QStringLiteral("ОЦК"));
    EXPECT_EQ(Read("{\\rtf1\\uc2 \\u1054\\'3f\\'3fx}"), QStringLiteral("Оx"));
    EXPECT_EQ(Read("{\\rtf1\\uc0 \\u1054 x}"), QStringLiteral("Оx"));
    EXPECT_EQ(Read("{\\rtf1 \\u-3913?}"), QString(QChar(char16_t(0xF0B7))));
    // The stand-in count belongs to the group.
    EXPECT_EQ(Read("{\\rtf1 {\\uc0 \\u1054}\\u1062?}"), QStringLiteral("ОЦ"));
}

TEST(RtfReader, SurrogatePairs)
{
    EXPECT_EQ(Read("{\\rtf1 \\u-10179?\\u-8704?}"), QString::fromUtf8("\xF0\x9F\x98\x80"));
    // A lone half becomes the replacement character.
    EXPECT_EQ(Read("{\\rtf1 \\u-10179?x}"), QStringLiteral("\uFFFDx"));
    // A low half with no high half before it is replaced as well, and the letter after it is kept.
    EXPECT_EQ(Read("{\\rtf1 \\u-8704?x}"), QStringLiteral("\uFFFDx"));
}

TEST(RtfReader, Escapes)
{
    // The no-break space can be checked here because Read returns the raw text.
    EXPECT_EQ(Read("{\\rtf1 a\\\\b\\{c\\}d\\~e\\-f\\_g}"), QStringLiteral("a\\b{c}d\u00A0e\u00ADf\u2011g"));
    EXPECT_EQ(Read("{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}"),
              QStringLiteral("\u2014\u2013\u2022\u2018\u2019\u201C\u201D"));
}

TEST(RtfReader, ControlWordDelimiters)
{
    // One blank after a control word is part of it; a second one is text; a digit run ends the word.
    EXPECT_EQ(Read("{\\rtf1 \\b  x\\b0\\i1y\\i-0z}"), QStringLiteral(" xyz"));
    // Line ends in the source are layout of the file, not text, in either order of CR and LF.
    // Paragraphs come from \par.
    EXPECT_EQ(Read("{\\rtf1 a\r\nb\n\rc}"), QStringLiteral("abc"));
}

TEST(RtfReader, ParagraphsLinesTabs)
{
    // \line stays inside the block as U+2028, while \par starts a new one. The CR LF after \par
    // adds nothing.
    QTextDocument doc;
    ReadRtf("{\\rtf1 one\\par two\\line three\\tab four\\par\r\nfive}", doc);
    EXPECT_EQ(Blocks(doc),
              (QStringList{QStringLiteral("one"), QStringLiteral("two\u2028three\tfour"), QStringLiteral("five")}));
    // A backslash directly before a line end acts as \par, unlike a bare line end.
    ReadRtf("{\\rtf1 a\\\nb}", doc);
    EXPECT_EQ(Blocks(doc), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST(RtfReader, TableRowsBecomeTabbedParagraphs)
{
    // Each \cell becomes a tab and \row ends the paragraph, so the last cell of a row leaves a tab
    // at the end. The cell positions from \cellx do not show in the text.
    QTextDocument doc;
    ReadRtf("{\\rtf1 \\trowd\\cellx1000\\cellx2000 \\intbl 1\\cell \\intbl 2\\cell \\row"
            "\\trowd\\cellx1000\\cellx2000 \\intbl 3\\cell \\intbl 4\\cell \\row after}",
            doc);
    EXPECT_EQ(Blocks(doc), (QStringList{QStringLiteral("1\t2\t"), QStringLiteral("3\t4\t"), QStringLiteral("after")}));
}

TEST(RtfReader, CharacterFormatting)
{
    QTextDocument doc;
    // Font sizes are in half points, so \fs24 is 12 points and \fs32 is 16. The colour table opens
    // with an empty entry, which is index 0. Red is therefore 1 and blue is 2.
    ReadRtf("{\\rtf1{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}"
            "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
            "\\f0\\fs24 plain {\\b bold}{\\i italic}{\\ul under}{\\strike struck}{\\f1\\fs32 big}"
            "{\\cf1 red}{\\highlight2 marked}{\\super up}{\\sub down}{\\caps caps}{\\uld dots}{\\ulwave wave}}",
            doc);
    const TRun plain = RunWith(doc, QStringLiteral("plain"));
    EXPECT_EQ(plain.Format.fontFamilies().toStringList(), QStringList{QStringLiteral("Times New Roman")});
    EXPECT_EQ(plain.Format.fontStyleHint(), QFont::Serif);
    EXPECT_DOUBLE_EQ(plain.Format.fontPointSize(), 12.0);
    EXPECT_EQ(plain.Format.fontWeight(), QFont::Normal);
    EXPECT_FALSE(plain.Format.fontItalic());
    // Without \cf no colour is set at all, which differs from setting black: the text can then
    // follow the palette of the view.
    EXPECT_FALSE(plain.Format.hasProperty(QTextFormat::ForegroundBrush));

    EXPECT_EQ(RunWith(doc, QStringLiteral("bold")).Format.fontWeight(), QFont::Bold);
    EXPECT_TRUE(RunWith(doc, QStringLiteral("italic")).Format.fontItalic());
    EXPECT_EQ(RunWith(doc, QStringLiteral("under")).Format.underlineStyle(), QTextCharFormat::SingleUnderline);
    EXPECT_TRUE(RunWith(doc, QStringLiteral("struck")).Format.fontStrikeOut());
    const TRun big = RunWith(doc, QStringLiteral("big"));
    EXPECT_EQ(big.Format.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
    EXPECT_DOUBLE_EQ(big.Format.fontPointSize(), 16.0);
    EXPECT_EQ(RunWith(doc, QStringLiteral("red")).Format.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(RunWith(doc, QStringLiteral("marked")).Format.background().color(), QColor(0, 0, 255));
    EXPECT_EQ(RunWith(doc, QStringLiteral("up")).Format.verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(RunWith(doc, QStringLiteral("down")).Format.verticalAlignment(), QTextCharFormat::AlignSubScript);
    EXPECT_EQ(RunWith(doc, QStringLiteral("caps")).Format.fontCapitalization(), QFont::AllUppercase);
    EXPECT_EQ(RunWith(doc, QStringLiteral("dots")).Format.underlineStyle(), QTextCharFormat::DotLine);
    EXPECT_EQ(RunWith(doc, QStringLiteral("wave")).Format.underlineStyle(), QTextCharFormat::WaveUnderline);
    // The whole text shows that no control word leaked into it and that the blank after each word
    // was taken as its delimiter.
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("plain bolditalicunderstruckbigredmarkedupdowncapsdotswave"));
}

TEST(RtfReader, FormattingEndsWithItsGroupAndWithPlain)
{
    QTextDocument doc;
    // Closing the group restores what held before it opened, so "b" is normal. \plain clears bold
    // and italic together, whereas \b0 clears bold alone.
    ReadRtf("{\\rtf1 {\\b\\i a}b\\b\\i c\\plain d\\b e\\b0 f}", doc);
    EXPECT_EQ(RunWith(doc, QStringLiteral("a")).Format.fontWeight(), QFont::Bold);
    EXPECT_EQ(RunWith(doc, QStringLiteral("b")).Format.fontWeight(), QFont::Normal);
    EXPECT_TRUE(RunWith(doc, QStringLiteral("c")).Format.fontItalic());
    EXPECT_FALSE(RunWith(doc, QStringLiteral("d")).Format.fontItalic());
    EXPECT_EQ(RunWith(doc, QStringLiteral("d")).Format.fontWeight(), QFont::Normal);
    EXPECT_EQ(RunWith(doc, QStringLiteral("e")).Format.fontWeight(), QFont::Bold);
    EXPECT_EQ(RunWith(doc, QStringLiteral("f")).Format.fontWeight(), QFont::Normal);
}

TEST(RtfReader, DefaultFontAndAutomaticColour)
{
    QTextDocument doc;
    // \deff1 comes before the font table, so the number has to be kept until the fonts are known.
    // \plain returns to that default font rather than to font 0, and \cf0 removes the colour
    // instead of setting one.
    ReadRtf("{\\rtf1\\deff1{\\fonttbl{\\f0 Courier;}{\\f1 MS Sans Serif;}}{\\colortbl;\\red9\\green9\\blue9;}"
            "x\\f0 y\\plain z\\cf1 w\\cf0 v}",
            doc);
    EXPECT_EQ(RunWith(doc, QStringLiteral("x")).Format.fontFamilies().toStringList(),
              QStringList{QStringLiteral("MS Sans Serif")});
    EXPECT_EQ(RunWith(doc, QStringLiteral("y")).Format.fontFamilies().toStringList(),
              QStringList{QStringLiteral("Courier")});
    EXPECT_EQ(RunWith(doc, QStringLiteral("z")).Format.fontFamilies().toStringList(),
              QStringList{QStringLiteral("MS Sans Serif")});
    EXPECT_EQ(RunWith(doc, QStringLiteral("w")).Format.foreground().color(), QColor(9, 9, 9));
    EXPECT_FALSE(RunWith(doc, QStringLiteral("v")).Format.hasProperty(QTextFormat::ForegroundBrush));
}

TEST(RtfReader, FontTableWithoutGroupsAndWithCyrillicNames)
{
    QTextDocument doc;
    // With no group around each font, the semicolon ends one entry and the next \f starts another.
    // The escaped name is decoded by the charset of its own font, 204, although the document
    // declares no code page.
    ReadRtf("{\\rtf1{\\fonttbl\\f0\\fswiss Arial;\\f1\\fcharset204 \\'d2\\'e0\\'e9\\'ec\\'f1;}\\f1 x\\f0 y}", doc);
    EXPECT_EQ(RunWith(doc, QStringLiteral("x")).Format.fontFamilies().toStringList(),
              QStringList{QStringLiteral("Таймс")});
    EXPECT_EQ(RunWith(doc, QStringLiteral("y")).Format.fontFamilies().toStringList(),
              QStringList{QStringLiteral("Arial")});
}

TEST(RtfReader, ParagraphFormatting)
{
    QTextDocument doc;
    // Distances are in twips, 1440 to the inch, and come out at 96 pixels to the inch, so they are
    // divided by 15: 720 gives 48 and -360 gives -24. \tqr applies to the next \tx only, which
    // leaves the first tab a left one.
    ReadRtf("{\\rtf1\\pard\\qc Title\\par\\pard\\qj\\li720\\ri360\\fi-360\\sb120\\sa240 Body\\par"
            "\\pard\\tx1440\\tqr\\tx2880 Left\\par\\qr Right}",
            doc);
    ASSERT_EQ(doc.blockCount(), 4);
    const QTextBlockFormat title = doc.findBlockByNumber(0).blockFormat();
    EXPECT_EQ(title.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextBlockFormat body = doc.findBlockByNumber(1).blockFormat();
    EXPECT_EQ(body.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    EXPECT_DOUBLE_EQ(body.leftMargin(), 48.0);
    EXPECT_DOUBLE_EQ(body.rightMargin(), 24.0);
    EXPECT_DOUBLE_EQ(body.textIndent(), -24.0);
    EXPECT_DOUBLE_EQ(body.topMargin(), 8.0);
    EXPECT_DOUBLE_EQ(body.bottomMargin(), 16.0);
    const QTextBlockFormat tabs = doc.findBlockByNumber(2).blockFormat();
    // \pard must clear the alignment and indents of the paragraph before it, or this one would
    // still be justified.
    EXPECT_EQ(tabs.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_DOUBLE_EQ(tabs.leftMargin(), 0.0);
    // An assertion that stops the test, since the lines below index both tabs.
    ASSERT_EQ(tabs.tabPositions().size(), 2);
    EXPECT_DOUBLE_EQ(tabs.tabPositions()[0].position, 96.0);
    EXPECT_EQ(tabs.tabPositions()[0].type, QTextOption::LeftTab);
    EXPECT_DOUBLE_EQ(tabs.tabPositions()[1].position, 192.0);
    EXPECT_EQ(tabs.tabPositions()[1].type, QTextOption::RightTab);
    // The last paragraph, closed by the end of the document rather than \par.
    EXPECT_EQ(doc.findBlockByNumber(3).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

TEST(RtfReader, LastParagraphKeepsFormattingOfAGroupThatClosed)
{
    QTextDocument doc;
    // The group closes, and its \qc with it, before the end of the document closes the paragraph.
    // The paragraph still has to take the format that its text was written with.
    ReadRtf("{\\rtf1{\\qc centred}}", doc);
    EXPECT_EQ(doc.firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST(RtfReader, DestinationsThatAreNotShown)
{
    // A group marked \* is dropped when its word is not a destination that is shown, even if the
    // word is known elsewhere, as \b is. Of a field the result is shown and the instruction is
    // not. Likewise \pntext is shown, with its tab, while \pn is not.
    const QString text = Read("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}"
                              "{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author A}}{\\*\\generator G;}"
                              "{\\header H}{\\footer F}{\\*\\unknownthing U}{\\*\\b B}"
                              "a{\\footnote N}b{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}"
                              "{\\field{\\fldinst PAGE}{\\fldrslt 7}}{\\pn\\pnlvlblt{\\pntxtb X}}{\\pntext 1.\\tab}c"
                              "{\\*\\bkmkstart mark}{\\*\\bkmkend mark}{\\shp{\\*\\shpinst{\\sp{\\sn a}{\\sv b}}}}"
                              "{\\*\\shppict{\\pict\\wmetafile8 00}}{\\nonshppict{\\pict\\wmetafile8 00}}d}");
    EXPECT_EQ(text, QStringLiteral("ablink71.\tcd"));
}

TEST(RtfReader, UnicodeAlternativesShowTheUnicodeOne)
{
    EXPECT_EQ(Read("{\\rtf1 {\\upr{ansi text}{\\*\\ud{\\u1054?\\u1062?\\u1050?}}}!}"), QStringLiteral("ОЦК!"));
    EXPECT_EQ(Read("{\\rtf1 {\\object\\objemb{\\*\\objdata 0102}{\\result shown}}}"), QStringLiteral("shown"));
}

TEST(RtfReader, HiddenTextIsLeftOut)
{
    // Two blanks follow \v0: the first ends the control word and the second is the text between
    // the words.
    EXPECT_EQ(Read("{\\rtf1 seen{\\v hidden}\\v gone\\v0  back}"), QStringLiteral("seen back"));
}

TEST(RtfReader, PngPictureIsShownAtItsGoalSize)
{
    const QByteArray png = PngBytes(20, 10);
    QTextDocument doc;
    TRtfNotes notes;
    // The goal size is in twips: 600 / 15 = 40, halved by \picscalex50 to 20, and 300 / 15 = 20
    // with no vertical scale. The metafile is a picture kind that is not shown, so it counts as
    // left out and leaves no character in the text.
    ReadRtf("{\\rtf1 before{\\pict\\pngblip\\picw20\\pich10\\picwgoal600\\pichgoal300\\picscalex50 " + png.toHex()
                + "}after{\\pict\\wmetafile8\\picw10\\pich10 0102}}",
            doc, &notes);
    EXPECT_EQ(notes.PicturesShown, 1);
    EXPECT_EQ(notes.PicturesLeftOut, 1);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("before\uFFFCafter"));
    // Without this flag the test would pass when no image run exists, since the loop would check
    // nothing.
    bool found = false;
    for (const TRun& run : Runs(doc)) {
        if (!run.Format.isImageFormat())
            continue;
        found = true;
        const QTextImageFormat image = run.Format.toImageFormat();
        EXPECT_DOUBLE_EQ(image.width(), 20.0);
        EXPECT_DOUBLE_EQ(image.height(), 20.0);
        const QVariant resource = doc.resource(QTextDocument::ImageResource, QUrl(image.name()));
        ASSERT_TRUE(resource.canConvert<QImage>());
        // The stored image keeps its 20 x 10 pixels. It is the format that stretches it to 20 x
        // 20, so a small picture is not enlarged in memory.
        EXPECT_EQ(resource.value<QImage>().size(), QSize(20, 10));
    }
    EXPECT_TRUE(found);
}

// A large picture shown small costs the memory of its shown size; past the
// limits of one picture or of the page, pictures are left out and counted.
TEST(RtfReader, PicturesAreDecodedAtTheirShownSizeWithinTheLimits)
{
    const QByteArray png = PngBytes(400, 200);
    QTextDocument doc;
    TRtfNotes notes;
    // 1500 x 750 twips are 100 x 50 pixels, a quarter of the source on each side, and the image is
    // stored at that size. The JPEG has one scan more than the limit, and it is counted both as
    // left out and as too large.
    ReadRtf("{\\rtf1 {\\pict\\pngblip\\picwgoal1500\\pichgoal750 " + png.toHex()
                + "}"
                  "{\\pict\\jpegblip "
                + ocktest::JpegWithScans(limits::MaxJpegScans + 1).toHex() + "}}",
            doc, &notes);
    EXPECT_EQ(notes.PicturesShown, 1);
    EXPECT_EQ(notes.PicturesLeftOut, 1);
    EXPECT_EQ(notes.PicturesTooLarge, 1);
    const QVariant shown = doc.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("rtf-picture:1")));
    ASSERT_TRUE(shown.canConvert<QImage>());
    EXPECT_EQ(shown.value<QImage>().size(), QSize(100, 50));
}

TEST(RtfReader, BinaryPictureData)
{
    const QByteArray png = PngBytes(4, 3);
    QTextDocument doc;
    TRtfNotes notes;
    // The count tells how many raw bytes follow the one blank after \bin. They must be taken by
    // number, since PNG data may hold bytes that look like braces or backslashes. In the last case
    // of this test the three bytes are "{}\", so the "b" after them is plain text and not a
    // control word.
    ReadRtf("{\\rtf1 {\\pict\\pngblip\\bin" + QByteArray::number(png.size()) + " " + png + "}x}", doc, &notes);
    EXPECT_EQ(notes.PicturesShown, 1);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("\uFFFCx"));
    // Outside a picture the bytes are passed over, braces and all.
    EXPECT_EQ(Read("{\\rtf1 a\\bin3 {}\\b}"), QStringLiteral("ab"));
}

TEST(RtfReader, BrokenPicturesAreLeftOut)
{
    TRtfNotes notes;
    // Three ways to fail: a PNG cut off after four bytes, a JPEG with no data, and a picture with
    // no kind and no hex digits. Each is counted, and the text after it is still read.
    EXPECT_EQ(Read("{\\rtf1 {\\pict\\pngblip 89504e47}{\\pict\\jpegblip}{\\pict zz}x}", &notes), QStringLiteral("x"));
    EXPECT_EQ(notes.PicturesShown, 0);
    EXPECT_EQ(notes.PicturesLeftOut, 3);
}

TEST(RtfReader, UnclosedGroupsShowWhatWasRead)
{
    TRtfNotes notes;
    EXPECT_EQ(Read("{\\rtf1 {\\b half", &notes), QStringLiteral("half"));
    // Both the document group and the bold one are open at the end.
    EXPECT_EQ(notes.UnclosedGroups, 2);
    EXPECT_FALSE(notes.TrailingData);
}

TEST(RtfReader, DataAfterTheDocumentIsIgnoredAndNoted)
{
    TRtfNotes notes;
    // The first closing brace ends the document, so the unbalanced braces after it do not change
    // the text or the count of open groups.
    EXPECT_EQ(Read("{\\rtf1 in} out}{", &notes), QStringLiteral("in"));
    EXPECT_TRUE(notes.TrailingData);
    // The length is given because a plain C string would end at the NUL. Line ends and NULs after
    // the document do not count as trailing data. The notes still held true from the read before,
    // so this also shows that each read starts them afresh.
    Read(QByteArray("{\\rtf1 in}\r\n\0", 14), &notes);
    EXPECT_FALSE(notes.TrailingData);
    EXPECT_EQ(notes.UnclosedGroups, 0);
}

TEST(RtfReader, TruncatedControlsAtTheEnd)
{
    // An escape cut short gives no character, and its single digit is dropped with it, so "\'4x"
    // leaves just "x". A minus with no digit after it is text. A number too large to hold is still
    // consumed whole, and a \bin count beyond the data stops at the end.
    EXPECT_EQ(Read("{\\rtf1 a\\"), QStringLiteral("a"));
    EXPECT_EQ(Read("{\\rtf1 a\\'"), QStringLiteral("a"));
    EXPECT_EQ(Read("{\\rtf1 a\\'c"), QStringLiteral("a"));
    EXPECT_EQ(Read("{\\rtf1 a\\'4"), QStringLiteral("a"));
    EXPECT_EQ(Read("{\\rtf1 a\\'4x"), QStringLiteral("ax"));
    EXPECT_EQ(Read("{\\rtf1 a\\b-"), QStringLiteral("a-"));
    EXPECT_EQ(Read("{\\rtf1 a\\fs99999999999999999999 b}"), QStringLiteral("ab"));
    EXPECT_EQ(Read("{\\rtf1 a\\bin99999"), QStringLiteral("a"));
}

TEST(RtfReader, DeepNestingIsBounded)
{
    TRtfNotes notes;
    // Groups past the depth limit are still counted, though their text is shown. Otherwise the
    // 100000 closing braces would end the document early, and " shallow" would be taken for
    // trailing data.
    const QByteArray rtf = "{\\rtf1 " + QByteArray(100000, '{') + "\\b deep" + QByteArray(100000, '}') + " shallow}";
    QTextDocument doc;
    ReadRtf(rtf, doc, &notes);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("deep shallow"));
    EXPECT_TRUE(notes.TooDeep);
    EXPECT_EQ(notes.UnclosedGroups, 0);
    EXPECT_FALSE(notes.TrailingData);
}

TEST(RtfReader, TheLastParagraphMarkEndsTheDocument)
{
    // A final \par closes its paragraph without opening an empty one, also when a line end follows
    // it. Of two at the end, the second closes an empty paragraph, so "a\par\par" gives two
    // blocks.
    const struct {
        const char* rtf;
        QStringList blocks;
    } cases[] = {
        {"{\\rtf1 a\\par}", {"a"}},        {"{\\rtf1 a\\par\r\n}", {"a"}}, {"{\\rtf1 a\\par\\par}", {"a", ""}},
        {"{\\rtf1 a\\par b}", {"a", "b"}}, {"{\\rtf1 \\par}", {""}},       {"{\\rtf1 a}", {"a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtf);
        QTextDocument doc;
        ReadRtf(c.rtf, doc);
        QStringList blocks;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            blocks << b.text();
        EXPECT_EQ(blocks, c.blocks);
    }
    // The paragraph keeps its own look.
    QTextDocument doc;
    ReadRtf("{\\rtf1\\pard\\qc\\sa240 Title\\par}", doc);
    EXPECT_EQ(doc.firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_DOUBLE_EQ(doc.firstBlock().blockFormat().bottomMargin(), 16.0);
}

TEST(RtfReader, CharactersThatWouldBreakTheDocumentStructure)
{
    QTextDocument doc;
    // U+2029 would split the block, so it becomes the line separator U+2028. U+FFFC stands for an
    // embedded object and U+FDD0 (64976) is a frame marker inside QTextDocument, so both are
    // replaced. The control characters 7 and 0 are dropped.
    ReadRtf("{\\rtf1 a\\u8233?b\\u65532?c\\u64976?d\\u7?e\\u0?f}", doc);
    EXPECT_EQ(doc.blockCount(), 1);
    EXPECT_EQ(doc.firstBlock().text(), QStringLiteral("a\u2028b\uFFFDc\uFFFDdef"));
}

TEST(RtfReader, Utf8CodePage)
{
    // Each letter takes two bytes here, so the bytes have to be decoded together rather than one
    // by one.
    EXPECT_EQ(Read("{\\rtf1\\ansicpg65001 \xD0\x9E\xD0\xA6\xD0\x9A}"), QStringLiteral("ОЦК"));
}

TEST(RtfReader, ReplacesWhatTheDocumentHeld)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("old"));
    ReadRtf("{\\rtf1 new}", doc);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("new"));
    // Empty input clears the document. Undo stays switched on for later edits, but its history is
    // empty, so the user cannot step back into the text that was replaced.
    ReadRtf(QByteArray(), doc);
    EXPECT_TRUE(doc.toPlainText().isEmpty());
    EXPECT_TRUE(doc.isUndoRedoEnabled());
    EXPECT_FALSE(doc.isUndoAvailable());
}

TEST(RtfReader, LoadsAFileByName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The name has Cyrillic letters and a blank, so it must reach the file system without passing
    // through a narrower encoding.
    const QString name = dir.filePath(QStringLiteral("страница 1.rtf"));
    ocktest::WriteFile(name, "{\\rtf1\\ansi\\ansicpg1251 \\'d1\\'f2\\'f0\\'e0\\'ed\\'e8\\'f6\\'e0}");
    QTextDocument doc;
    LoadRichTextFile(name, doc);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Страница"));
}

TEST(RtfReader, AMissingFileRaisesAndLeavesTheDocument)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("kept"));
    const QString missing = dir.filePath(QStringLiteral("страница 2.rtf"));
    // A try block instead of EXPECT_THROW, because the message has to name the file. FAIL leaves
    // the test if nothing is thrown.
    try {
        LoadRichTextFile(missing, doc);
        FAIL() << "no error";
    } catch (const EFOpenError& e) {
        EXPECT_TRUE(e.Message().contains(missing)) << e.Message();
    }
    // A directory exists but cannot be read as a file, and it raises the same error. The check
    // after it covers both attempts: the document is changed only once the file has been opened.
    EXPECT_THROW(LoadRichTextFile(dir.path(), doc), EFOpenError);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("kept"));
}
