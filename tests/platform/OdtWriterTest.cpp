// SPDX-License-Identifier: GPL-3.0-or-later
// The OpenDocument package read back as a word processor reads it: a zip whose
// first entry names the type, a manifest that lists what is there, XML that
// parses, each paragraph's text as typed, the formats as styles, and each
// picture stored once with the pixels it was given.
#include "OdtWriter.h"
#include "Errors.h"
#include "TestSupport.h"
#include "ZipWriter.h"

#include <private/qzipreader_p.h>

#include <QBuffer>
#include <QPixmap>
#include <QProcess>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QXmlStreamReader>
#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace ock;

namespace {

// An element with its attributes and what it holds; a text node has no name.
struct TNode {
    QString Name;
    QHash<QString, QString> Attributes;
    QString Text;
    QList<TNode> Children;

    // Every element of that name below this one, in document order.
    QList<const TNode*> All(const QString& name) const
    {
        // Pre-order walk: a match is listed before the matches inside it, and the search goes on
        // below a match, so the rows of a header group are found from the table too. The node
        // itself is not tested. The pointers lead into this tree, which must outlive the list.
        QList<const TNode*> found;
        for (const TNode& child : Children) {
            if (child.Name == name)
                found << &child;
            found << child.All(name);
        }
        return found;
    }
    // An attribute that is absent gives an empty string, the same as one written empty.
    QString Attr(const QString& name) const { return Attributes.value(name); }
};

// Parses the whole file; XML that is not well-formed fails the test.
TNode Parsed(const QByteArray& xml, const QString& what)
{
    QXmlStreamReader reader(xml);
    // Names keep their prefix as written, such as text:p, and the tests look elements and
    // attributes up by that literal prefix.
    reader.setNamespaceProcessing(false);
    // A nameless holder above the document element, so a well-formed file gives it exactly one
    // element.
    TNode root;
    // The path from the holder to the innermost open element. Appending to a Children list may
    // move its nodes, but by then the earlier siblings are closed and off this path, so no pointer
    // here is left dangling.
    QList<TNode*> open{&root};
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            TNode node{reader.qualifiedName().toString(), {}, {}, {}};
            for (const QXmlStreamAttribute& a : reader.attributes())
                node.Attributes.insert(a.qualifiedName().toString(), a.value().toString());
            open.last()->Children.append(node);
            // The pointer must be to the copy inside the tree, not to the local node, which dies
            // at the end of this branch.
            open.append(&open.last()->Children.last());
        } else if (reader.isEndElement()) {
            open.removeLast();
        } else if (reader.isCharacters()) {
            // Character data becomes a nameless child in its place among the elements, which lets
            // Shown follow mixed content in order. Entities arrive here already resolved, so &amp;
            // is a plain ampersand.
            open.last()->Children.append({{}, {}, reader.text().toString(), {}});
        }
    }
    // An error also ends the loop, since atEnd() is then true. The check is not fatal, as this
    // function returns a value, and the caller gets the tree read up to the error.
    EXPECT_FALSE(reader.hasError()) << what << ": " << reader.errorString() << " at line " << reader.lineNumber();
    return root;
}

// What a reader shows of a paragraph under OpenDocument's white-space rules:
// a run of spaces in the text is one space, none at the paragraph's start or
// end or after another space; text:s, text:tab and text:line-break stand for
// themselves, a picture for the object replacement character.
QString Shown(const TNode& paragraph)
{
    // One string for the whole paragraph, shared by every level of the walk, so that a run of
    // spaces is collapsed across the borders of spans as well.
    QString shown;
    // True while the last character of shown is a space from character data. Such a space is
    // dropped at the paragraph's end, while one written as text:s has to stay.
    bool spaceFromText = false;
    std::function<void(const TNode&)> walk = [&](const TNode& node) {
        for (const TNode& child : node.Children) {
            if (child.Name.isEmpty()) {
                for (QChar c : child.Text) {
                    // Raw tabs and line ends in the text count as spaces; a real tab arrives as
                    // text:tab.
                    if (c == u'\t' || c == u'\n' || c == u'\r')
                        c = u' ';
                    // Skipping leaves spaceFromText as it was. So for "a", a text:s and then a raw
                    // space, the raw one is dropped and the one from text:s still survives the end
                    // of the paragraph.
                    if (c == u' ' && (shown.isEmpty() || shown.endsWith(u' ')))
                        continue;
                    shown += c;
                    spaceFromText = c == u' ';
                }
                continue;
            }
            spaceFromText = false;
            if (child.Name == QLatin1String("text:s")) {
                // The count defaults to one: a bare text:s is one space, and text:c="3" is three.
                shown += QString(child.Attributes.value(QStringLiteral("text:c"), QStringLiteral("1")).toInt(), u' ');
            } else if (child.Name == QLatin1String("text:tab")) {
                shown += u'\t';
            } else if (child.Name == QLatin1String("text:line-break")) {
                // The same character QTextBlock::text() holds for a line break inside a block, so
                // the two can be compared directly.
                shown += QChar(QChar::LineSeparator);
            } else if (child.Name == QLatin1String("draw:frame")) {
                // QTextDocument keeps this character where an image was inserted. The frame is not
                // walked, so nothing inside it adds text.
                shown += QChar(QChar::ObjectReplacementCharacter);
            } else {
                // Spans and other wrappers show nothing themselves, only what they hold.
                walk(child);
            }
        }
    };
    walk(paragraph);
    // At most one space can be left over here, since runs were collapsed on the way.
    if (spaceFromText)
        shown.chop(1);
    return shown;
}

// The properties an automatic style or a named one gives, from every
// properties element it has.
QHash<QString, QString> StyleProperties(const TNode& root, const QString& name)
{
    // Attributes of all the properties elements are merged into one table, a later one replacing
    // an earlier one of the same name. Parent styles are not followed, and an unknown style name
    // gives an empty table.
    QHash<QString, QString> properties;
    for (const TNode* style : root.All(QStringLiteral("style:style")))
        if (style->Attr(QStringLiteral("style:name")) == name)
            for (const TNode& element : style->Children)
                properties.insert(element.Attributes);
    return properties;
}

// Diagonal stripes of two colours: a pixel where x + y divides by 3 gets the second, the other two
// of three get the first. The 13 x 7 pattern grows to 39 x 21 without blending, and the conversion
// does not dither, so the result holds just these two colours.
QImage Picture(QImage::Format format, QRgb first, QRgb second)
{
    QImage small(13, 7, QImage::Format_RGB32);
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            small.setPixel(x, y, (x + y) % 3 ? first : second);
    // As the report scales its plots: whole pixels, three times.
    return small.scaled(small.size() * 3).convertToFormat(format, Qt::ThresholdDither | Qt::AvoidDither);
}

// Text that a careless writer would damage: leading, repeated and trailing spaces, a tab,
// characters that XML reserves, and a control character it forbids. The report follows it with an
// italic run that starts with a space, so one run of spaces also crosses a change of format.
const QString Spaced = QStringLiteral("  two  spaces,   three, <&> \"quoted\" 'a'\x01 tab\there, end ");

struct TFixture {
    // A QTextDocument can be neither copied nor moved; held by pointer, it lets the fixture be
    // returned by value.
    std::unique_ptr<QTextDocument> Doc = std::make_unique<QTextDocument>();
    // One plot with a palette and one in full colour, so that both ways of storing pixels are
    // covered.
    QImage Plot = Picture(QImage::Format_Indexed8, qRgb(255, 255, 255), qRgb(0, 0, 160));
    QImage Other = Picture(QImage::Format_RGB32, qRgb(10, 200, 30), qRgb(250, 0, 0));
};

// A report in small: a centred title, a heading held to what follows, a
// paragraph never split, one plot shown twice and another once, a caption
// after a line break, and a table with a header row.
TFixture ReportLike()
{
    TFixture f;
    QTextDocument& doc = *f.Doc;
    QFont body = doc.defaultFont();
    body.setPointSizeF(11);
    doc.setDefaultFont(body);
    // The names are what the image formats below refer to. The first and third names hold the same
    // picture, so storing it once takes a comparison of content, not of names.
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("plot-1.png")), f.Plot);
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("plot-2.png")), f.Other);
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("plot-1-again.png")), f.Plot);
    QTextCursor c(&doc);

    // A new document already has one empty block, so the title formats that one, while each later
    // paragraph begins with insertBlock.
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    QTextCharFormat title;
    title.setFontPointSize(16);
    title.setFontWeight(QFont::Bold);
    c.setBlockFormat(centred);
    c.insertText(QStringLiteral("Отчёт"), title);

    QTextBlockFormat heading;
    // Margins are in pixels; at 96 dpi a pixel is 0.75 pt, so the style should read 9 pt above and
    // 3 pt below.
    heading.setTopMargin(12);
    heading.setBottomMargin(4);
    // QTextBlockFormat has no setter for this, so it travels as a property under its own number,
    // and the test expects it as fo:keep-with-next.
    heading.setProperty(KeepWithNextProperty, true);
    QTextCharFormat headingText;
    headingText.setFontPointSize(13);
    headingText.setFontWeight(QFont::Bold);
    c.insertBlock(heading, headingText);
    c.insertText(QStringLiteral("1. Дискретизация"));

    QTextBlockFormat whole;
    // Expected in the package as fo:keep-together, which is a different thing from being kept with
    // the next paragraph.
    whole.setNonBreakableLines(true);
    whole.setAlignment(Qt::AlignJustify);
    // The empty character format matters: without it the block would go on in the heading's bold
    // 13 pt.
    c.insertBlock(whole, QTextCharFormat());
    c.insertText(Spaced);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    c.insertText(QStringLiteral(" курсив "), italic);

    QTextBlockFormat figure = centred;
    figure.setNonBreakableLines(true);
    c.insertBlock(figure, QTextCharFormat());
    for (const char* name : {"plot-1.png", "plot-2.png", "plot-1-again.png"}) {
        QTextImageFormat image;
        image.setName(QLatin1String(name));
        // Shown at 97.5 x 52.5 px while the image has 39 x 21 pixels, so the size in the text and
        // the size of the stored picture cannot be confused.
        image.setWidth(39 * 2.5);
        image.setHeight(21 * 2.5);
        c.insertImage(image);
    }
    // A line separator, not a new block: the caption stays in the paragraph of the plots, and
    // keeping that paragraph whole holds them together.
    c.insertText(QChar(QChar::LineSeparator) + QStringLiteral("Рисунок 1 — дискретизация"));

    QTextTableFormat table;
    table.setBorder(1);
    table.setCellPadding(3);
    table.setCellSpacing(0);
    table.setHeaderRowCount(1);
    // Percentages that differ, so that columns swapped or given equal widths would show in the
    // test.
    table.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 20),
                                     QTextLength(QTextLength::PercentageLength, 30),
                                     QTextLength(QTextLength::PercentageLength, 50)});
    c.insertBlock();
    QTextTable* t = c.insertTable(3, 3, table);
    // Each cell names its place, r0c0 to r2c2, so a test can tell which row ended up in the
    // header.
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
            t->cellAt(r, col).firstCursorPosition().insertText(QStringLiteral("r%1c%2").arg(r).arg(col));
    return f;
}

// The odd 17 seconds are deliberate input: zip keeps time in steps of two seconds, so the entries
// bear 16 while meta.xml must still say 17.
const TOdtMeta Meta{QStringLiteral("Отчёт по лабораторной работе"), QStringLiteral("Иванова А. А., гр. 101"),
                    QStringLiteral("ru-RU"), QDateTime(QDate(2026, 3, 9), QTime(14, 30, 17))};

// Files keeps the order of the zip's directory and Stamps runs parallel to it; Data finds an
// entry's unpacked bytes by name.
struct TPackage {
    QByteArray Bytes;
    QStringList Files;
    QHash<QString, QByteArray> Data;
    QList<QDateTime> Stamps;
    // Parses anew at each call. Keep the result in a variable before calling All on it, since the
    // pointers All returns lead into that tree. A missing entry gives empty bytes, which fail as
    // XML.
    TNode Xml(const QString& name) const { return Parsed(Data.value(name), name); }
};

// Declared ahead because the fixture's member initialiser calls it.
TPackage Read(const QByteArray& bytes);

// The report in small, written with the author and date above.
class OdtReport : public testing::Test {
protected:
    // Must stay above p, which is written from this document: members are initialised in the order
    // they are declared. Each test gets a fresh fixture, so a test may change the document.
    TFixture f = ReportLike();
    TPackage p = Read(OdtBytes(*f.Doc, Meta));
};

TPackage Read(const QByteArray& bytes)
{
    TPackage p{bytes, {}, {}, {}};
    // The buffer reads the copy in p, which has to stay in place until the zip reader is done.
    QBuffer buffer(&p.Bytes);
    buffer.open(QIODevice::ReadOnly);
    QZipReader zip(&buffer);
    EXPECT_EQ(zip.status(), QZipReader::NoError);
    for (const QZipReader::FileInfo& entry : zip.fileInfoList()) {
        p.Files << entry.filePath;
        p.Stamps << entry.lastModified;
        p.Data.insert(entry.filePath, zip.fileData(entry.filePath));
    }
    return p;
}

// The first of the names found on the PATH, so their order is the order of preference; empty when
// there is none.
QString Found(const QStringList& names)
{
    for (const QString& name : names)
        if (const QString path = QStandardPaths::findExecutable(name); !path.isEmpty())
            return path;
    return {};
}

// Runs a program to its end; what went wrong, or nothing.
std::optional<QString> RunFailure(const QString& program, const QStringList& args, int seconds,
                                  QByteArray* out = nullptr)
{
    QProcess run;
    run.start(program, args);
    // Also false when the program could not be started, so that case ends in the same message.
    if (!run.waitForFinished(seconds * 1000)) {
        run.kill();
        // Waits for the killed program to be gone, so that the QProcess is not destroyed while it
        // still runs.
        run.waitForFinished();
        return QStringLiteral("%1 did not finish in %2 s").arg(program).arg(seconds);
    }
    // Handed over before the exit code is looked at, so the caller has the output of a failed run
    // as well.
    const QByteArray printed = run.readAllStandardOutput();
    if (out)
        *out = printed;
    // The exit code means something only after a normal exit. A program that fails silently gives
    // an empty text, not nothing, so callers must test the optional and not the string.
    if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
        return QString::fromUtf8(printed + run.readAllStandardError());
    return std::nullopt;
}

// The zip reading tools check what Qt's reader does not: each entry's CRC.
std::optional<QString> UnzipTestFailure(const QByteArray& bytes)
{
    const QString unzip = Found({QStringLiteral("unzip")});
    // No tool counts as no failure: the check is simply left out on such a machine.
    if (unzip.isEmpty())
        return std::nullopt;
    // Removed with the report in it on return, by which time RunFailure has seen the program end
    // or has killed it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.odt"));
    ocktest::WriteFile(path, bytes);
    return RunFailure(unzip, {QStringLiteral("-t"), path}, 30);
}

TEST_F(OdtReport, ThePackageReadsBackWhole)
{
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u); // the check value of CRC-32
    const QByteArray& bytes = p.Bytes;
    // The type is read from fixed offsets: the first entry, stored, no extra field.
    const auto* raw = reinterpret_cast<const uchar*>(bytes.constData());
    // A zip local header is 30 bytes, the name mimetype takes 8, so the content begins at 38, and
    // the type is 39 characters long. The check stops the test before the raw reads below could
    // pass the end.
    ASSERT_GT(bytes.size(), 38 + 39);
    // The signature of a local file header, the bytes P, K, 3, 4 read as a little-endian number.
    EXPECT_EQ(qFromLittleEndian<quint32>(raw), 0x04034b50u);
    EXPECT_EQ(qFromLittleEndian<quint16>(raw + 8), 0) << "compression method";
    EXPECT_EQ(qFromLittleEndian<quint16>(raw + 28), 0) << "extra field";
    EXPECT_EQ(bytes.mid(30, 8), QByteArray("mimetype"));
    EXPECT_EQ(bytes.mid(38, 39), QByteArray("application/vnd.oasis.opendocument.text"));

    ASSERT_FALSE(p.Files.isEmpty());
    EXPECT_EQ(p.Files.first(), QStringLiteral("mimetype"));
    const TNode manifest = p.Xml(QStringLiteral("META-INF/manifest.xml"));
    // Compared with the stored names in both directions: a file left out of the manifest fails,
    // and so does an entry for a file that is not there.
    QStringList listed;
    for (const TNode* entry : manifest.All(QStringLiteral("manifest:file-entry"))) {
        const QString path = entry->Attr(QStringLiteral("manifest:full-path"));
        EXPECT_FALSE(entry->Attr(QStringLiteral("manifest:media-type")).isEmpty()) << path;
        // The entry "/" stands for the package as a whole and has no file of its own.
        if (path != QLatin1String("/"))
            listed << path;
    }
    QStringList stored = p.Files;
    // These two are in the zip but must not be listed, so they are taken out before the
    // comparison.
    stored.removeAll(QStringLiteral("mimetype"));
    stored.removeAll(QStringLiteral("META-INF/manifest.xml"));
    // The manifest need not follow the order of the zip, so both lists are sorted.
    listed.sort();
    stored.sort();
    EXPECT_EQ(listed, stored);
    for (const QString& name : {QStringLiteral("content.xml"), QStringLiteral("styles.xml"), QStringLiteral("meta.xml"),
                                QStringLiteral("META-INF/manifest.xml")}) {
        ASSERT_TRUE(p.Files.contains(name)) << name;
        const TNode root = p.Xml(name);
        // Fatal, because the next lines take the first child, the document element.
        ASSERT_EQ(root.Children.size(), 1) << name;
        // The manifest has its version under its own prefix, the other three files under office.
        const QString version = name.startsWith(QLatin1String("META-INF")) ? QStringLiteral("manifest:version")
                                                                           : QStringLiteral("office:version");
        EXPECT_EQ(root.Children[0].Attr(version), QStringLiteral("1.3")) << name;
    }
    // Every entry bears the document's time, in the two-second steps zip keeps.
    for (const QDateTime& stamp : p.Stamps)
        EXPECT_EQ(stamp, Meta.Created.addSecs(-1));
    if (const auto failure = UnzipTestFailure(bytes))
        ADD_FAILURE() << "unzip -t: " << *failure;
    // The same document gives the same bytes, so that a saved report can be
    // told unchanged by its checksum.
    EXPECT_EQ(OdtBytes(*f.Doc, Meta), bytes);
}

TEST_F(OdtReport, EveryParagraphReadsAsTyped)
{
    const TNode content = p.Xml(QStringLiteral("content.xml"));
    QStringList expected;
    // Goes through the blocks inside table cells and the empty ones too, in document order, so
    // each of them needs its own text:p.
    for (QTextBlock b = f.Doc->begin(); b.isValid(); b = b.next())
        expected << b.text().remove(QChar(1)); // XML 1.0 has no place for it
    QStringList shown;
    // Only the body counts. All also descends into the table, which puts the cells' paragraphs in
    // the same order as the blocks.
    for (const TNode* text : content.All(QStringLiteral("office:text")))
        for (const TNode* paragraph : text->All(QStringLiteral("text:p")))
            shown << Shown(*paragraph);
    // Compares the number and order of paragraphs as well as their text.
    EXPECT_EQ(shown, expected);
    // Not a character reference for the control character either.
    EXPECT_FALSE(p.Data.value(QStringLiteral("content.xml")).contains("&#1;"));
}

TEST_F(OdtReport, FormatsBecomeStyles)
{
    const TNode content = p.Xml(QStringLiteral("content.xml"));
    const QList<const TNode*> paragraphs = content.All(QStringLiteral("text:p"));
    // The cases below take paragraphs by number: 0 the title, 1 the heading, 2 the one never
    // split, 3 the figure.
    ASSERT_GE(paragraphs.size(), 4);
    auto paragraphStyle
        = [&](int i) { return StyleProperties(content, paragraphs[i]->Attr(QStringLiteral("text:style-name"))); };
    // A span that is not there gives an empty table, so the case fails on its value and the list
    // is not read past its end.
    auto spanStyle = [&](int i, int span) {
        const QList<const TNode*> spans = paragraphs[i]->All(QStringLiteral("text:span"));
        return span < spans.size() ? StyleProperties(content, spans[span]->Attr(QStringLiteral("text:style-name")))
                                   : QHash<QString, QString>();
    };
    // The italic run is looked for in the first span of paragraph 2, so the plain text before it
    // has to stand without a span.
    const struct {
        const char* what;
        QHash<QString, QString> properties;
        const char* name;
        const char* value;
    } cases[] = {
        {"title centred", paragraphStyle(0), "fo:text-align", "center"},
        {"title size", spanStyle(0, 0), "fo:font-size", "16pt"},
        {"title bold", spanStyle(0, 0), "fo:font-weight", "bold"},
        {"heading kept with the next", paragraphStyle(1), "fo:keep-with-next", "always"},
        {"heading's space above, 12 px", paragraphStyle(1), "fo:margin-top", "9pt"},
        {"heading's space below, 4 px", paragraphStyle(1), "fo:margin-bottom", "3pt"},
        {"heading size", spanStyle(1, 0), "fo:font-size", "13pt"},
        {"paragraph kept whole", paragraphStyle(2), "fo:keep-together", "always"},
        {"paragraph justified", paragraphStyle(2), "fo:text-align", "justify"},
        {"italic run", spanStyle(2, 0), "fo:font-style", "italic"},
        {"figure kept whole", paragraphStyle(3), "fo:keep-together", "always"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.properties.value(QLatin1String(c.name)), QLatin1String(c.value)) << c.what;
    // Kept whole must not turn into kept with the next; only the heading asked for that.
    EXPECT_TRUE(paragraphStyle(2).value(QStringLiteral("fo:keep-with-next")).isEmpty());

    const QList<const TNode*> tables = content.All(QStringLiteral("table:table"));
    ASSERT_EQ(tables.size(), 1);
    const QList<const TNode*> header = tables[0]->All(QStringLiteral("table:table-header-rows"));
    ASSERT_EQ(header.size(), 1);
    // Exactly one, as setHeaderRowCount(1) asks.
    ASSERT_EQ(header[0]->All(QStringLiteral("table:table-row")).size(), 1);
    EXPECT_EQ(Shown(*header[0]->All(QStringLiteral("text:p"))[0]), QStringLiteral("r0c0"));
    // All looks inside the header group too, so three is the header row and the two rows after it.
    EXPECT_EQ(tables[0]->All(QStringLiteral("table:table-row")).size(), 3);
    // The relative widths are the percentages times 100: 20, 30 and 50 give 2000, 3000 and 5000.
    QStringList widths;
    for (const TNode* column : tables[0]->All(QStringLiteral("table:table-column")))
        widths << StyleProperties(content, column->Attr(QStringLiteral("table:style-name")))
                      .value(QStringLiteral("style:rel-column-width"));
    EXPECT_EQ(widths, (QStringList{QStringLiteral("2000*"), QStringLiteral("3000*"), QStringLiteral("5000*")}));
    // The width left on a page of 21 cm between two margins of 2 cm.
    EXPECT_EQ(StyleProperties(content, tables[0]->Attr(QStringLiteral("table:style-name")))
                  .value(QStringLiteral("style:width")),
              QStringLiteral("17cm"));
    const auto cell = StyleProperties(
        content, tables[0]->All(QStringLiteral("table:table-cell"))[0]->Attr(QStringLiteral("table:style-name")));
    EXPECT_EQ(cell.value(QStringLiteral("fo:border")), QStringLiteral("0.5pt solid #000000"));
    // 3 px of padding at 0.75 pt each.
    EXPECT_EQ(cell.value(QStringLiteral("fo:padding")), QStringLiteral("2.25pt"));
}

TEST_F(OdtReport, EachPictureIsStoredOnceWithItsPixels)
{
    const TNode content = p.Xml(QStringLiteral("content.xml"));
    const QList<const TNode*> frames = content.All(QStringLiteral("draw:frame"));
    ASSERT_EQ(frames.size(), 3);
    // Kept in the order of the package: further down pictures[0] is taken to be the plot with the
    // palette, which the document shows first.
    QStringList pictures;
    for (const QString& name : p.Files)
        if (name.startsWith(QLatin1String("Pictures/")))
            pictures << name;
    // Three frames but two files, as plot-1.png and plot-1-again.png hold the same picture.
    EXPECT_EQ(pictures.size(), 2) << pictures.join(u' ');
    // What each frame should show, in document order; the third is the first plot again.
    const QImage expected[] = {f.Plot, f.Other, f.Plot};
    for (int i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frames[i]->Attr(QStringLiteral("text:anchor-type")), QStringLiteral("as-char"));
        // 97.5 by 52.5 px at 96 dpi.
        EXPECT_EQ(frames[i]->Attr(QStringLiteral("svg:width")), QStringLiteral("2.5797cm"));
        // 52.5 / 96 x 2.54 = 1.3890625, and for the width 97.5 / 96 x 2.54 = 2.5796875, both
        // rounded to four decimals.
        EXPECT_EQ(frames[i]->Attr(QStringLiteral("svg:height")), QStringLiteral("1.3891cm"));
        const QString href = frames[i]->All(QStringLiteral("draw:image"))[0]->Attr(QStringLiteral("xlink:href"));
        // Fatal, since without the file there are no pixels to compare.
        ASSERT_TRUE(pictures.contains(href)) << href;
        const QImage stored = QImage::fromData(p.Data.value(href), "PNG");
        EXPECT_EQ(stored.size(), expected[i].size());
        // Both sides are brought to one format, so only colours are compared here; the format
        // itself is checked after the loop.
        EXPECT_EQ(stored.convertToFormat(QImage::Format_RGB32), expected[i].convertToFormat(QImage::Format_RGB32));
    }
    // The palette stays a palette: nothing a word processor could smooth.
    EXPECT_EQ(QImage::fromData(p.Data.value(pictures[0]), "PNG").format(), QImage::Format_Indexed8);

    // A picture given as a pixmap or as PNG bytes is the same picture; the
    // bytes are stored as they came.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    f.Other.save(&buffer, "PNG");
    for (const QVariant& resource : {QVariant(QPixmap::fromImage(f.Other)), QVariant(png)}) {
        // Replaces the resource under the same name, so the document's second image, index 1
        // below, now comes from a pixmap or from bytes.
        f.Doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("plot-2.png")), resource);
        const TPackage again = Read(OdtBytes(*f.Doc, Meta));
        const TNode content = again.Xml(QStringLiteral("content.xml"));
        const QString href = content.All(QStringLiteral("draw:image"))[1]->Attr(QStringLiteral("xlink:href"));
        EXPECT_EQ(QImage::fromData(again.Data.value(href)).convertToFormat(QImage::Format_RGB32),
                  f.Other.convertToFormat(QImage::Format_RGB32))
            << resource.typeName();
        // A pixmap has to be encoded by the writer, so only its pixels can be compared; PNG bytes
        // must come out unchanged.
        if (resource.typeId() == QMetaType::QByteArray) {
            EXPECT_EQ(again.Data.value(href), png);
        }
    }

    // A picture whose name leads to no resource has to stop the writing with an error, not leave a
    // gap in the report.
    QTextDocument missing;
    QTextImageFormat image;
    image.setName(QStringLiteral("nowhere.png"));
    QTextCursor(&missing).insertImage(image);
    EXPECT_THROW(OdtBytes(missing, Meta), EError);
}

TEST_F(OdtReport, ThePageFontLanguageAndAuthorAreWritten)
{
    const TNode styles = p.Xml(QStringLiteral("styles.xml"));
    const QList<const TNode*> faces = styles.All(QStringLiteral("style:font-face"));
    ASSERT_EQ(faces.size(), 1);
    EXPECT_EQ(faces[0]->Attr(QStringLiteral("svg:font-family")), QStringLiteral("Arial"));
    EXPECT_EQ(faces[0]->Attr(QStringLiteral("style:font-family-generic")), QStringLiteral("swiss"));
    const QHash<QString, QString> body = StyleProperties(styles, QStringLiteral("Standard"));
    // The language tag ru-RU is split into language and country. The asian and complex variants
    // carry it too, one attribute of each being checked. Only the listed properties are compared;
    // others may be present.
    const QHash<QString, QString> expected{
        {QStringLiteral("style:font-name"), QStringLiteral("Arial")},
        {QStringLiteral("fo:font-size"), QStringLiteral("11pt")},
        {QStringLiteral("fo:language"), QStringLiteral("ru")},
        {QStringLiteral("fo:country"), QStringLiteral("RU")},
        {QStringLiteral("style:language-asian"), QStringLiteral("ru")},
        {QStringLiteral("style:country-complex"), QStringLiteral("RU")},
    };
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(body.value(it.key()), it.value()) << it.key();
    const QList<const TNode*> defaults = styles.All(QStringLiteral("style:default-style"));
    ASSERT_EQ(defaults.size(), 1);
    EXPECT_EQ(defaults[0]->All(QStringLiteral("style:text-properties"))[0]->Attr(QStringLiteral("fo:font-size")),
              QStringLiteral("11pt"));

    const QList<const TNode*> layouts = styles.All(QStringLiteral("style:page-layout-properties"));
    ASSERT_EQ(layouts.size(), 1);
    EXPECT_EQ(layouts[0]->Attr(QStringLiteral("fo:page-width")), QStringLiteral("21cm"));
    EXPECT_EQ(layouts[0]->Attr(QStringLiteral("fo:page-height")), QStringLiteral("29.7cm"));
    EXPECT_EQ(layouts[0]->Attr(QStringLiteral("fo:margin-left")), QStringLiteral("2cm"));
    const QList<const TNode*> masters = styles.All(QStringLiteral("style:master-page"));
    ASSERT_EQ(masters.size(), 1);
    EXPECT_EQ(masters[0]->Attr(QStringLiteral("style:name")), QStringLiteral("Standard"));
    // One page number in the whole master page and, by the last check of this group, one in its
    // footer, so it must be the same one.
    const QList<const TNode*> numbers = masters[0]->All(QStringLiteral("text:page-number"));
    ASSERT_EQ(masters[0]->All(QStringLiteral("style:footer")).size(), 1);
    ASSERT_EQ(numbers.size(), 1);
    EXPECT_EQ(numbers[0]->Attr(QStringLiteral("text:select-page")), QStringLiteral("current"));
    EXPECT_EQ(masters[0]->All(QStringLiteral("style:footer"))[0]->All(QStringLiteral("text:page-number")).size(), 1);

    // Returns a text for each element of that name, so comparing with a list of one also proves
    // that the element is not written twice.
    auto metaText = [](const TPackage& package, const char* name) {
        QStringList texts;
        const TNode meta = package.Xml(QStringLiteral("meta.xml"));
        for (const TNode* e : meta.All(QLatin1String(name)))
            texts << (e->Children.isEmpty() ? QString() : e->Children[0].Text);
        return texts;
    };
    EXPECT_EQ(metaText(p, "dc:creator"), QStringList{Meta.Author});
    EXPECT_EQ(metaText(p, "meta:initial-creator"), QStringList{Meta.Author});
    EXPECT_EQ(metaText(p, "dc:title"), QStringList{Meta.Title});
    EXPECT_EQ(metaText(p, "dc:language"), QStringList{QStringLiteral("ru-RU")});
    // To the second, unlike the time stamps of the zip entries.
    EXPECT_EQ(metaText(p, "meta:creation-date"), QStringList{QStringLiteral("2026-03-09T14:30:17")});
    EXPECT_EQ(metaText(p, "meta:generator"), QStringList{QStringLiteral("ocklab")});
    // Without an author both elements must be absent, not present and empty.
    TOdtMeta anonymous = Meta;
    anonymous.Author.clear();
    const TPackage nobody = Read(OdtBytes(*f.Doc, anonymous));
    EXPECT_TRUE(metaText(nobody, "dc:creator").isEmpty());
    EXPECT_TRUE(metaText(nobody, "meta:initial-creator").isEmpty());
}

// LibreOffice, where it is installed, opens the package and keeps what matters
// when it passes the report on: Word's repeated header row and Russian
// language, the body's font and size, and in a PDF the header row and the
// page number on every page.
TEST(OdtWriter, LibreOfficeKeepsHeaderRowsLanguageAndPageNumbers)
{
    const QString office = Found({QStringLiteral("soffice"), QStringLiteral("libreoffice")});
    // GTEST_SKIP leaves the test at once, so nothing below runs without both tools.
    if (office.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    const QString pdftotext = Found({QStringLiteral("pdftotext")});
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";

    QTextDocument doc;
    QFont body = doc.defaultFont();
    body.setPointSizeF(11);
    doc.setDefaultFont(body);
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Таблица квантования"));
    QTextTableFormat format;
    format.setBorder(1);
    format.setHeaderRowCount(1);
    format.setColumnWidthConstraints(
        {QTextLength(QTextLength::PercentageLength, 30), QTextLength(QTextLength::PercentageLength, 70)});
    // Long enough to run onto a second page.
    constexpr int Rows = 90;
    QTextTable* table = c.insertTable(Rows, 2, format);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("Отсчёт"));
    table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("Уровень"));
    // Row 0 is the header, so the numbers run from 1 to 89, and finding the text with 89 later
    // shows that the last row came through.
    for (int r = 1; r < Rows; ++r) {
        table->cellAt(r, 0).firstCursorPosition().insertText(QString::number(r));
        table->cellAt(r, 1).firstCursorPosition().insertText(QStringLiteral("значение %1").arg(r));
    }

    QTemporaryDir dir;
    const QString odt = dir.filePath(QStringLiteral("report.odt"));
    ocktest::WriteFile(odt, OdtBytes(doc, Meta));
    // A profile of its own, so that runs side by side do not share one; the
    // first start of LibreOffice with a new profile takes half a minute.
    const QString profile = QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString();
    // One after the other with the same profile, so only the first conversion has to create it.
    // The limit of 180 s leaves room for that.
    for (const char* to : {"docx", "pdf"}) {
        if (const auto failure = RunFailure(office,
                                            {QStringLiteral("-env:UserInstallation=") + profile,
                                             QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                             QLatin1String(to), QStringLiteral("--outdir"), dir.path(), odt},
                                            180))
            FAIL() << to << ": " << *failure;
    }

    // LibreOffice names its output after the input, report.odt giving report.docx and report.pdf
    // in the same directory.
    QZipReader docx(dir.filePath(QStringLiteral("report.docx")));
    ASSERT_EQ(docx.status(), QZipReader::NoError);
    const QString document = QString::fromUtf8(docx.fileData(QStringLiteral("word/document.xml")));
    const QString wordStyles = QString::fromUtf8(docx.fileData(QStringLiteral("word/styles.xml")));
    EXPECT_TRUE(document.contains(QStringLiteral("<w:tblHeader")));
    EXPECT_TRUE(document.contains(QStringLiteral("значение 89")));
    // The language may stand on the runs or in the styles, so both files are searched as one text.
    EXPECT_TRUE((document + wordStyles).contains(QStringLiteral("w:lang w:val=\"ru-RU\"")));
    EXPECT_FALSE((document + wordStyles).contains(QStringLiteral("w:val=\"en-US\"")));
    // The body's font and size, 11 points being 22 half-points.
    EXPECT_TRUE(wordStyles.contains(QStringLiteral("<w:rFonts w:ascii=\"Arial\"")));
    EXPECT_TRUE(wordStyles.contains(QStringLiteral("<w:sz w:val=\"22\"/>")));

    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    // The lines of a single page, empty ones dropped: -f and -l set the first and last page to the
    // same number, and the final dash sends the text to standard output.
    auto pageText = [&](int page) {
        QByteArray text;
        const QString n = QString::number(page);
        if (const auto failure = RunFailure(
                pdftotext, {QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf, QStringLiteral("-")}, 60, &text))
            ADD_FAILURE() << "pdftotext: " << *failure;
        return QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts);
    };
    const QStringList first = pageText(1);
    const QStringList second = pageText(2);
    // Without a second page a repeated header row cannot be seen, so the test stops here; more
    // rows would then be needed.
    ASSERT_FALSE(second.isEmpty()) << "the table fits one page: " << first.join(u'|');
    EXPECT_TRUE(first.contains(QStringLiteral("Таблица квантования"))) << first.join(u'|');
    EXPECT_TRUE(first.contains(QStringLiteral("1")));
    // A list's contains() compares whole lines, so the header cell has to come out as a line of
    // its own.
    EXPECT_TRUE(second.contains(QStringLiteral("Уровень"))) << "header row not repeated: " << second.join(u'|');
    EXPECT_TRUE(second.contains(QStringLiteral("2"))) << "no page number: " << second.join(u'|');
    // Joined first, so here a part of a line is enough.
    EXPECT_TRUE(first.join(u'\n').contains(QStringLiteral("значение 1")));
}

} // namespace
