// SPDX-License-Identifier: GPL-3.0-or-later
#include "OdtWriter.h"

#include "Errors.h"
#include "ZipWriter.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace ock {

namespace {

// Goes out as office:version on the content, styles and meta roots and as manifest:version in the
// manifest, so one change here keeps the whole package at one version.
const QString OdfVersion = QStringLiteral("1.3");
// Written twice, as the bytes of the mimetype entry and as the media type of the manifest's "/"
// entry; both take it from here so that they cannot differ.
const QString TextMimeType = QStringLiteral("application/vnd.oasis.opendocument.text");
// Arial is on every Windows; Linux gives its metric twin, Liberation Sans,
// the font the program itself draws with.
const QString FontName = QStringLiteral("Arial");

// A4 with 2 cm margins, in centimetres.
constexpr double PageWidthCm = 21.0;
// StylesXml writes the page height as it stands; no table or picture size is reckoned from it,
// unlike the width.
constexpr double PageHeightCm = 29.7;
// Used for all four page margins in StylesXml and for TextWidthPx, so a change moves the page
// layout and the table widths together.
constexpr double MarginCm = 2.0;
// A document's lengths are pixels at 96 to the inch.
constexpr double PixelsPerCm = 96.0 / 2.54;
// 21 - 2 * 2 = 17 cm, which at 96 / 2.54 pixels to the centimetre is about 642.5 pixels. Tables
// are made this wide, and fixed column widths are measured against it.
constexpr double TextWidthPx = (PageWidthCm - 2 * MarginCm) * PixelsPerCm;

// StartDocument declares all of these on the root it opens. An element or attribute with a prefix
// missing here would make that XML unreadable to a namespace-aware parser. The manifest does not
// use this table: it declares its own prefix.
const std::pair<const char*, const char*> Namespaces[] = {
    {"office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
    {"style", "urn:oasis:names:tc:opendocument:xmlns:style:1.0"},
    {"text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0"},
    {"table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0"},
    {"draw", "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"},
    {"fo", "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"},
    {"xlink", "http://www.w3.org/1999/xlink"},
    {"dc", "http://purl.org/dc/elements/1.1/"},
    {"meta", "urn:oasis:names:tc:opendocument:xmlns:meta:1.0"},
    {"svg", "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"},
};

// Characters XML 1.0 has no place for, even escaped: a report holds what a
// student typed, and one stray control character would make the file unreadable.
bool XmlAllows(char32_t c)
{
    // The gaps are the control characters other than tab, line feed and carriage return, the
    // surrogates D800 to DFFF, and FFFE and FFFF. A surrogate pair has to be recognised before
    // this test, since each half alone fails it.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

// Gives text ready to stand between tags or, with attribute set, between double quotes. Characters
// XML cannot hold are dropped without a trace, not replaced. In an attribute a"b<c becomes
// a&quot;b&lt;c; in running text the quote stays as it is.
QString Escaped(QStringView text, bool attribute)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A character beyond U+FFFF is two QChars. Both are copied here and the index steps over
        // the second; without this the next check would drop each half, and an emoji would vanish
        // from the report.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
            continue;
        }
        // A surrogate that gets here has no partner and stands for no character, so it is left out
        // like the forbidden control characters.
        if (c.isSurrogate() || !XmlAllows(c.unicode()))
            continue;
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += attribute ? QLatin1String("&quot;") : QLatin1String("\"");
            break;
        // A reader normalizes white space in attribute values unless it is a reference.
        case '\t':
            out += attribute ? QLatin1String("&#9;") : QLatin1String("\t");
            break;
        case '\n':
            out += attribute ? QLatin1String("&#10;") : QLatin1String("\n");
            break;
        // Escaped in running text too, because an XML parser turns a bare carriage return into a
        // line feed while reading.
        case '\r':
            out += QLatin1String("&#13;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A small XML writer: elements are closed in order, and an element with
// nothing in it is written empty.
class TXml {
public:
    // Leaves the tag without its closing bracket so that Attr can still add to it. The bracket
    // comes with the next Start, non-empty Text or Raw; if End comes first, the element is written
    // as empty.
    TXml& Start(const QString& name)
    {
        CloseTag();
        out_ += u'<' + name;
        open_.append(name);
        tagOpen_ = true;
        return *this;
    }
    // Has to follow Start before any content is written: it simply appends to the output, so after
    // a child or text the attribute would land in the content. The value is escaped here, the name
    // is written as given.
    TXml& Attr(const QString& name, const QString& value)
    {
        out_ += u' ' + name + QLatin1String("=\"") + Escaped(value, true) + u'"';
        return *this;
    }
    // Keeps the order of the list, which is also the order TStyleSet compares by.
    TXml& Attrs(const QList<std::pair<QString, QString>>& attributes)
    {
        for (const auto& [name, value] : attributes)
            Attr(name, value);
        return *this;
    }
    // Empty text returns before the tag is closed, so an element given an empty string still comes
    // out in the short empty form.
    void Text(QStringView text)
    {
        if (text.isEmpty())
            return;
        CloseTag();
        out_ += Escaped(text, false);
    }
    // Nothing is escaped, so the argument must be well-formed XML already. It carries the finished
    // body into content.xml and the XML declaration into the manifest, where no tag is open yet
    // and CloseTag adds nothing.
    void Raw(const QString& xml)
    {
        CloseTag();
        out_ += xml;
    }
    // Closes the innermost open element, so each call needs a Start still waiting for it; takeLast
    // must not meet an empty list.
    void End()
    {
        const QString name = open_.takeLast();
        if (tagOpen_)
            out_ += QLatin1String("/>");
        else
            out_ += QLatin1String("</") + name + u'>';
        // Right for the parent as well: its own tag was finished when this element started inside
        // it.
        tagOpen_ = false;
    }
    // For an element with text and no attributes; the caller gets no chance to add any, since the
    // element is closed on return.
    void Element(const QString& name, const QString& text)
    {
        Start(name);
        Text(text);
        End();
    }
    // The root element with every namespace the package uses.
    void StartDocument(const QString& root)
    {
        // Must be the first thing in the output, as an XML declaration may stand nowhere else. The
        // root is left open for the caller to fill, with its tag still able to take attributes.
        out_ += QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
        Start(root);
        for (const auto& [prefix, uri] : Namespaces)
            Attr(QLatin1String("xmlns:") + QLatin1String(prefix), QLatin1String(uri));
        Attr(QStringLiteral("office:version"), OdfVersion);
    }
    // Ends whatever is still open, innermost first, which is why the callers stop after their last
    // content without closing the elements around it. The encoding matches the UTF-8 named in the
    // declaration.
    QByteArray Bytes()
    {
        while (!open_.isEmpty())
            End();
        return out_.toUtf8();
    }
    // The output so far, with nothing closed for the caller. The body writer is read this way, so
    // its elements must each have had their End by then.
    const QString& Text() const { return out_; }

private:
    // Called before content goes in; does nothing when the last tag is already finished.
    void CloseTag()
    {
        if (tagOpen_)
            out_ += u'>';
        tagOpen_ = false;
    }

    QString out_;
    // Names of the elements begun and not ended, the innermost last.
    QStringList open_;
    // True from Start until the tag's bracket is written; tells End which closing form to use.
    bool tagOpen_ = false;
};

using TAttributes = QList<std::pair<QString, QString>>;

// At most four decimals, with trailing zeros and a bare point removed: 12.5 gives "12.5" and 3
// gives "3". There are always four decimals to trim, so the zeros of 100 itself are not reached. A
// tiny negative such as -0.00001 rounds to "-0.0000", is trimmed to "-0" and comes out as "0". The
// decimal separator is a point whatever the system's locale.
QString Number(double value)
{
    QString s = QString::number(value, 'f', 4);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

// 96 pixels and 72 points both make an inch, hence 0.75: 16 pixels are 12pt.
QString Pt(double px) { return Number(px * 0.75) + QLatin1String("pt"); }
// 96 pixels come out as 2.54cm.
QString Cm(double px) { return Number(px / PixelsPerCm) + QLatin1String("cm"); }

// A text property set for each of the three script classes a word processor
// keeps apart (Western, Asian, complex), so that no script falls back to another size or font.
void AddForEveryScript(TAttributes& a, const QString& western, const QString& base, const QString& value)
{
    // The Western name is given whole because its prefix varies, while the other two are built
    // from base: "font-size" gives style:font-size-asian and style:font-size-complex.
    a << std::pair(western, value) << std::pair(QLatin1String("style:") + base + QLatin1String("-asian"), value)
      << std::pair(QLatin1String("style:") + base + QLatin1String("-complex"), value);
}

// Lists only what the format itself sets, so that everything else is inherited from the paragraph
// style. An empty list tells Block that no span or text properties are needed.
TAttributes TextProperties(const QTextCharFormat& f)
{
    TAttributes a;
    if (f.hasProperty(QTextFormat::FontWeight)) {
        const int weight = f.fontWeight();
        // Weights other than normal and bold are rounded to the nearest hundred and kept within
        // 100 to 900: 540 gives (590 / 100) * 100 = 500, 550 gives 600, and 30 would give 0 but is
        // raised to 100.
        const QString value = weight == QFont::Normal ? QStringLiteral("normal")
                              : weight == QFont::Bold
                                  ? QStringLiteral("bold")
                                  : QString::number(std::clamp((weight + 50) / 100 * 100, 100, 900));
        AddForEveryScript(a, QStringLiteral("fo:font-weight"), QStringLiteral("font-weight"), value);
    }
    if (f.hasProperty(QTextFormat::FontItalic))
        AddForEveryScript(a, QStringLiteral("fo:font-style"), QStringLiteral("font-style"),
                          f.fontItalic() ? QStringLiteral("italic") : QStringLiteral("normal"));
    // A format without a point size reports 0 and is skipped, leaving the size to the style above
    // it.
    if (f.fontPointSize() > 0)
        AddForEveryScript(a, QStringLiteral("fo:font-size"), QStringLiteral("font-size"),
                          Number(f.fontPointSize()) + QLatin1String("pt"));
    // An underline explicitly switched off is written as "none", not passed over, so the setting
    // survives as one.
    if (f.hasProperty(QTextFormat::TextUnderlineStyle) || f.hasProperty(QTextFormat::FontUnderline)) {
        a << std::pair(QStringLiteral("style:text-underline-style"),
                       f.fontUnderline() ? QStringLiteral("solid") : QStringLiteral("none"));
        if (f.fontUnderline())
            a << std::pair(QStringLiteral("style:text-underline-width"), QStringLiteral("auto"))
              << std::pair(QStringLiteral("style:text-underline-color"), QStringLiteral("font-color"));
    }
    // Only a solid brush has one colour to give; gradients and patterns are left out. name()
    // yields the #rrggbb form, without transparency.
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() == Qt::SolidPattern)
        a << std::pair(QStringLiteral("fo:color"), f.foreground().color().name());
    return a;
}

// Like TextProperties, writes only what the block sets; an empty list lets a plain paragraph use
// Standard directly instead of a style of its own.
TAttributes ParagraphProperties(const QTextBlockFormat& f)
{
    TAttributes a;
    if (f.hasProperty(QTextFormat::BlockAlignment)) {
        // The mask keeps the AlignAbsolute flag along with the directions. Without that flag Qt's
        // left and right mean leading and trailing and swap in right-to-left text, which is what
        // "start" and "end" say; with it they are the physical sides.
        const Qt::Alignment h = f.alignment() & Qt::AlignHorizontal_Mask;
        const bool absolute = h & Qt::AlignAbsolute;
        QString value;
        if (h & Qt::AlignHCenter)
            value = QStringLiteral("center");
        else if (h & Qt::AlignJustify)
            value = QStringLiteral("justify");
        else if (h & Qt::AlignRight)
            value = absolute ? QStringLiteral("right") : QStringLiteral("end");
        else
            value = absolute ? QStringLiteral("left") : QStringLiteral("start");
        a << std::pair(QStringLiteral("fo:text-align"), value);
    }
    // All in pixels, turned into points below. Presence is tested, not the value, so a margin set
    // to 0 is written as 0pt and still overrides an inherited one.
    const std::pair<QTextFormat::Property, const char*> lengths[] = {
        {QTextFormat::BlockTopMargin, "fo:margin-top"},   {QTextFormat::BlockBottomMargin, "fo:margin-bottom"},
        {QTextFormat::BlockLeftMargin, "fo:margin-left"}, {QTextFormat::BlockRightMargin, "fo:margin-right"},
        {QTextFormat::TextIndent, "fo:text-indent"},
    };
    for (const auto& [property, name] : lengths)
        if (f.hasProperty(property))
            a << std::pair(QLatin1String(name), Pt(f.doubleProperty(property)));
    if (f.nonBreakableLines())
        a << std::pair(QStringLiteral("fo:keep-together"), QStringLiteral("always"));
    // Not one of QTextFormat's own properties, so it is read through the generic call, which gives
    // false for a block that never set it.
    if (f.boolProperty(KeepWithNextProperty))
        a << std::pair(QStringLiteral("fo:keep-with-next"), QStringLiteral("always"));
    // The policy is a set of flags, so before and after are tested apart and a block may have
    // both.
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        a << std::pair(QStringLiteral("fo:break-before"), QStringLiteral("page"));
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
        a << std::pair(QStringLiteral("fo:break-after"), QStringLiteral("page"));
    return a;
}

// The automatic styles: one a distinct set of properties, named by family.
class TStyleSet {
public:
    // Everything that makes one style differ from another; the name is not part of it, since Name
    // assigns that. An empty Parent means no parent is written.
    struct TStyle {
        QString Family;
        QString Parent;
        QList<std::pair<QString, TAttributes>> Properties; // element, its attributes
    };

    // Returns the name of an equal style already kept, or keeps this one under a new name, so a
    // hundred paragraphs alike share a single entry. Equality includes the order of the
    // attributes. The prefix is not compared, so each family should keep to one prefix, as the
    // callers do.
    QString Name(const QString& prefix, const TStyle& style)
    {
        // The control characters between the parts keep neighbouring strings from running
        // together, so that "ab" with "c" cannot give the same key as "a" with "bc".
        QString key = style.Family + u'\x1f' + style.Parent;
        for (const auto& [element, attributes] : style.Properties) {
            key += u'\x1e' + element;
            for (const auto& [name, value] : attributes)
                key += u'\x1f' + name + u'=' + value;
        }
        auto found = names_.constFind(key);
        if (found != names_.constEnd())
            return *found;
        // Each prefix counts on its own from 1: P1, P2, then T1.
        QString name = prefix + QString::number(++counts_[prefix]);
        names_.insert(key, name);
        styles_.append({name, style});
        return name;
    }

    // Only styles named so far are written, so this belongs after the whole document has been
    // walked.
    void Write(TXml& xml) const
    {
        for (const auto& [name, style] : styles_) {
            xml.Start(QStringLiteral("style:style"))
                .Attr(QStringLiteral("style:name"), name)
                .Attr(QStringLiteral("style:family"), style.Family);
            if (!style.Parent.isEmpty())
                xml.Attr(QStringLiteral("style:parent-style-name"), style.Parent);
            for (const auto& [element, attributes] : style.Properties) {
                xml.Start(element).Attrs(attributes);
                xml.End();
            }
            xml.End();
        }
    }

private:
    QHash<QString, QString> names_;
    QHash<QString, int> counts_;
    // In order of first use. The hash above is only for finding a style; writing from it would put
    // the styles in no particular order.
    QList<std::pair<QString, TStyle>> styles_;
};

// The file's place in the package and the picture's own size, which Image falls back on when the
// format gives none.
struct TPicture {
    QString Path;
    QSizeF Pixels;
};

// Relative column widths: percentages as they are, fixed widths as the share
// of the text width they take, and what is left split among the others.
QList<double> ColumnWeights(const QList<QTextLength>& constraints, int columns)
{
    // The results are shares on a scale of 100, though their sum may exceed it. With 25%, a fixed
    // 64.25 pixels and two open columns: 25 and about 10 are given, and the remaining 65 is split
    // into 32.5 each.
    QList<double> weights(columns, 0);
    double given = 0;
    int free = 0;
    for (int c = 0; c < columns; ++c) {
        // Columns past the end of the list count as variable, the type of a default QTextLength,
        // and so are among those that share what is left.
        const QTextLength length = c < constraints.size() ? constraints[c] : QTextLength();
        if (length.type() == QTextLength::PercentageLength)
            weights[c] = length.rawValue();
        else if (length.type() == QTextLength::FixedLength)
            weights[c] = length.rawValue() / TextWidthPx * 100;
        // A column given as zero counts as free too, so it gets a share and cannot disappear.
        if (weights[c] > 0)
            given += weights[c];
        else
            ++free;
    }
    if (free == 0)
        return weights;
    // When the given widths already use up 100, a free column gets an equal part of the whole
    // instead of nothing. With 60, 50 and two free columns the share is 25 and the sum 160; Table
    // divides by that sum, so the first column ends up with 37.5% of the width.
    const double share = given < 100 ? (100 - given) / free : 100.0 / columns;
    for (double& w : weights)
        if (w <= 0)
            w = share;
    return weights;
}

// Walks a document once and gathers three things side by side: the body XML, the styles it refers
// to and the picture files it shows. Items has to run before ContentXml and before Files is read.
// The document is held by reference and must outlive the writer.
class TContentWriter {
public:
    explicit TContentWriter(const QTextDocument& doc) : doc_(doc) { }

    // Serves the root frame and, through Table, the inside of each cell, so tables may nest. A
    // frame that is not a table is flattened: its contents are written in place and its own border
    // or position is not.
    void Items(QTextFrame::iterator it)
    {
        for (; !it.atEnd(); ++it) {
            // Null when the iterator stands on a block, which the last branch then handles.
            if (QTextFrame* frame = it.currentFrame()) {
                if (auto* table = qobject_cast<QTextTable*>(frame))
                    Table(*table);
                else
                    Items(frame->begin());
            } else if (it.currentBlock().isValid()) {
                Block(it.currentBlock());
            }
        }
    }

    // The styles must stand before the text, yet their names are settled only while the text is
    // walked. That is why the body was built in a writer of its own and is put in here once the
    // styles are out.
    QByteArray ContentXml()
    {
        TXml xml;
        xml.StartDocument(QStringLiteral("office:document-content"));
        FontFaces(xml);
        xml.Start(QStringLiteral("office:automatic-styles"));
        styles_.Write(xml);
        xml.End();
        xml.Start(QStringLiteral("office:body"));
        xml.Start(QStringLiteral("office:text"));
        // Already escaped while it was built; passing it through Text would escape the tags
        // themselves.
        xml.Raw(body_.Text());
        return xml.Bytes();
    }

    // Static because styles.xml needs the same declaration: the style:font-name properties there
    // refer to this font face by name.
    static void FontFaces(TXml& xml)
    {
        xml.Start(QStringLiteral("office:font-face-decls"));
        xml.Start(QStringLiteral("style:font-face"))
            .Attr(QStringLiteral("style:name"), FontName)
            .Attr(QStringLiteral("svg:font-family"), FontName)
            .Attr(QStringLiteral("style:font-family-generic"), QStringLiteral("swiss"))
            .Attr(QStringLiteral("style:font-pitch"), QStringLiteral("variable"));
        xml.End();
        xml.End();
    }

    // Path in the package and PNG bytes of each picture file, in order.
    QList<std::pair<QString, QByteArray>> Files;

private:
    // Writes one paragraph or heading, going through its runs of equal format. A block with no
    // properties of its own refers to Standard, which StylesXml defines; otherwise it gets a P
    // style based on it.
    void Block(const QTextBlock& block)
    {
        TStyleSet::TStyle style{QStringLiteral("paragraph"), QStringLiteral("Standard"), {}};
        const TAttributes paragraph = ParagraphProperties(block.blockFormat());
        if (!paragraph.isEmpty())
            style.Properties << std::pair(QStringLiteral("style:paragraph-properties"), paragraph);
        // An empty line is as high as its own font, which only the block holds.
        if (block.length() <= 1)
            if (const TAttributes text = TextProperties(block.charFormat()); !text.isEmpty())
                style.Properties << std::pair(QStringLiteral("style:text-properties"), text);
        // 0 for an ordinary paragraph; a heading also needs its outline level as an attribute.
        const int level = block.blockFormat().headingLevel();
        body_.Start(level > 0 ? QStringLiteral("text:h") : QStringLiteral("text:p"));
        body_.Attr(QStringLiteral("text:style-name"),
                   style.Properties.isEmpty() ? QStringLiteral("Standard") : styles_.Name(QStringLiteral("P"), style));
        if (level > 0)
            body_.Attr(QStringLiteral("text:outline-level"), QString::number(level));
        // The text of the whole block, not of each fragment, goes to Characters: how a space is
        // written depends on its neighbours, which may lie in the next or previous fragment.
        const QString text = block.text();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            // A picture is one placeholder character in the text, and equal pictures side by side
            // can share a fragment, so one frame is written for each character of its length.
            if (format.isImageFormat()) {
                for (int i = 0; i < fragment.length(); ++i)
                    Image(format.toImageFormat());
                continue;
            }
            const TAttributes properties = TextProperties(format);
            if (!properties.isEmpty())
                body_.Start(QStringLiteral("text:span"))
                    .Attr(QStringLiteral("text:style-name"),
                          styles_.Name(QStringLiteral("T"),
                                       {QStringLiteral("text"),
                                        {},
                                        {std::pair(QStringLiteral("style:text-properties"), properties)}}));
            // Fragment positions count from the start of the document, while the text starts at
            // the block, hence the subtraction.
            Characters(text, fragment.position() - block.position(), fragment.length());
            if (!properties.isEmpty())
                body_.End();
        }
        body_.End();
    }

    // A character that a reader shows as itself, which a single space after it
    // may follow as a plain space; ODF collapses every other space.
    static bool Literal(QChar c)
    {
        // Surrogates count as not literal, so a space after an emoji becomes a text:s element. A
        // character that Escaped would drop is refused as well: the space would otherwise end up
        // beside whatever stood before it.
        return c != u' ' && c != u'\t' && c != u'\n' && c != u'\r' && c != QChar::LineSeparator
               && c != QChar::ObjectReplacementCharacter && !c.isSurrogate() && XmlAllows(c.unicode());
    }

    // Writes part of a block, turning tabs, line breaks and runs of spaces into elements. For "a
    // b" the text "a " goes out with its first space, then one text:s, then "b".
    void Characters(const QString& block, int from, int length)
    {
        const int end = std::min<int>(from + length, block.size());
        int plain = from;
        // Writes what has been passed over since plain but does not move plain; each caller does
        // that afterwards. An empty stretch writes nothing.
        auto flush = [&](int upTo) { body_.Text(QStringView(block).mid(plain, upTo - plain)); };
        for (int i = from; i < end;) {
            const QChar c = block[i];
            if (c == u' ') {
                int run = i;
                // This run stops at the end of the fragment, so that spaces of the next fragment
                // are written inside that fragment's own span.
                while (run < end && block[run] == u' ')
                    ++run;
                // Looks on past the fragment, to learn whether the spaces reach the end of the
                // paragraph even when a change of format splits them.
                int after = run;
                while (after < block.size() && block[after] == u' ')
                    ++after;
                const bool trailing = after == block.size();
                // The first space of a run may stay plain only after a literal character and not
                // at the paragraph's end. When a run is split between two fragments, the second
                // part follows a space, so all of it goes into text:s.
                const bool keepFirst = i > 0 && Literal(block[i - 1]) && !trailing;
                flush(keepFirst ? i + 1 : i);
                // Four spaces between words give one plain space and a text:s with a count of 3. A
                // count of one is the default and is not written.
                const int spaces = run - i - (keepFirst ? 1 : 0);
                if (spaces > 0) {
                    body_.Start(QStringLiteral("text:s"));
                    if (spaces > 1)
                        body_.Attr(QStringLiteral("text:c"), QString::number(spaces));
                    body_.End();
                }
                // Moves past the run, which has been written in full, so the next flush does not
                // repeat it.
                i = plain = run;
                continue;
            }
            const bool tab = c == u'\t';
            const bool lineBreak = c == QChar::LineSeparator || c == u'\n' || c == u'\r';
            // The placeholder character is cut out of the text and nothing is written in its
            // place.
            if (tab || lineBreak || c == QChar::ObjectReplacementCharacter) {
                flush(i);
                if (tab || lineBreak) {
                    body_.Start(tab ? QStringLiteral("text:tab") : QStringLiteral("text:line-break"));
                    body_.End();
                }
                plain = i + 1;
            }
            ++i;
        }
        flush(end);
    }

    // Writes the picture as a frame anchored like a character, so that it stays in the line of
    // text where the document has it.
    void Image(const QTextImageFormat& format)
    {
        // Refers into the hash of pictures, so it holds only until another picture is added;
        // nothing below does that.
        const TPicture& picture = Picture(format.name());
        // A missing side follows from the picture's proportions: width 300 with no height, for a
        // picture of 600 by 400, gives 300 * 400 / 600 = 200. With neither side given, the
        // picture's own pixels are used. Picture has refused null images, so the divisor is not
        // zero.
        QSizeF size(format.width(), format.height());
        if (size.width() <= 0 && size.height() <= 0)
            size = picture.Pixels;
        else if (size.width() <= 0)
            size.setWidth(size.height() * picture.Pixels.width() / picture.Pixels.height());
        else if (size.height() <= 0)
            size.setHeight(size.width() * picture.Pixels.height() / picture.Pixels.width());
        // The same for every picture, so the style set keeps it once.
        const TStyleSet::TStyle frame{
            QStringLiteral("graphic"),
            {},
            {std::pair(QStringLiteral("style:graphic-properties"),
                       TAttributes{{QStringLiteral("style:vertical-pos"), QStringLiteral("top")},
                                   {QStringLiteral("style:vertical-rel"), QStringLiteral("baseline")},
                                   {QStringLiteral("fo:padding"), QStringLiteral("0cm")},
                                   {QStringLiteral("fo:border"), QStringLiteral("none")}})}};
        body_.Start(QStringLiteral("draw:frame"))
            .Attr(QStringLiteral("draw:style-name"), styles_.Name(QStringLiteral("fr"), frame))
            .Attr(QStringLiteral("draw:name"), QStringLiteral("Image%1").arg(++frames_))
            .Attr(QStringLiteral("text:anchor-type"), QStringLiteral("as-char"))
            .Attr(QStringLiteral("svg:width"), Cm(size.width()))
            .Attr(QStringLiteral("svg:height"), Cm(size.height()))
            .Attr(QStringLiteral("draw:z-index"), QStringLiteral("0"));
        // The path is relative to the package and must match the name OdtBytes stores the file
        // under; both come from Picture.
        body_.Start(QStringLiteral("draw:image"))
            .Attr(QStringLiteral("xlink:href"), picture.Path)
            .Attr(QStringLiteral("xlink:type"), QStringLiteral("simple"))
            .Attr(QStringLiteral("xlink:show"), QStringLiteral("embed"))
            .Attr(QStringLiteral("xlink:actuate"), QStringLiteral("onLoad"))
            .Attr(QStringLiteral("draw:mime-type"), QStringLiteral("image/png"));
        body_.End();
        body_.End();
    }

    // The picture a name stands for, stored once however often it is shown;
    // PNG bytes are kept as they are, anything else is written as PNG.
    const TPicture& Picture(const QString& name)
    {
        // Keyed by name, so a picture shown again is neither fetched nor decoded a second time.
        if (auto known = pictures_.constFind(name); known != pictures_.constEnd())
            return *known;
        // The document may hold the picture as an image, a pixmap or the bytes of a file; any
        // other type leaves the image null.
        const QVariant resource = doc_.resource(QTextDocument::ImageResource, QUrl(name));
        QImage image;
        QByteArray png;
        if (resource.typeId() == QMetaType::QImage) {
            image = resource.value<QImage>();
        } else if (resource.typeId() == QMetaType::QPixmap) {
            image = resource.value<QPixmap>().toImage();
        } else if (resource.typeId() == QMetaType::QByteArray) {
            const QByteArray bytes = resource.toByteArray();
            // Decoded even when the bytes will be kept, both to learn the size and to find out
            // that they are a picture at all.
            image = QImage::fromData(bytes);
            if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
                png = bytes;
        }
        // Reached when the resource is missing or does not decode. The exception ends the whole
        // export, so no document with a silent gap is produced.
        if (image.isNull())
            throw EError(QStringLiteral("В документе нет рисунка «%1»").arg(name));
        // Empty unless the resource was PNG bytes to begin with, so JPEG data and in-memory images
        // are encoded here.
        if (png.isEmpty()) {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            if (!image.save(&buffer, "PNG"))
                throw EError(QStringLiteral("Рисунок «%1» не удалось записать в PNG").arg(name));
        }
        // A second check, by content: two names whose PNG bytes are equal share one file in the
        // package.
        QString path = byContent_.value(png);
        if (path.isEmpty()) {
            path = QStringLiteral("Pictures/image%1.png").arg(Files.size() + 1);
            byContent_.insert(png, path);
            Files.append({path, png});
        }
        return *pictures_.insert(name, {path, QSizeF(image.size())});
    }

    // Writes columns, then rows, in the order ODF wants. The table always takes the full text
    // width, and its columns divide that by weight.
    void Table(const QTextTable& table)
    {
        const QTextTableFormat format = table.format();
        const int rows = table.rows();
        const int columns = table.columns();
        const TStyleSet::TStyle tableStyle{
            QStringLiteral("table"),
            {},
            {std::pair(QStringLiteral("style:table-properties"),
                       TAttributes{{QStringLiteral("style:width"), Cm(TextWidthPx)},
                                   {QStringLiteral("table:align"), QStringLiteral("margins")}})}};
        body_.Start(QStringLiteral("table:table"))
            .Attr(QStringLiteral("table:name"), QStringLiteral("Table%1").arg(++tables_))
            .Attr(QStringLiteral("table:style-name"), styles_.Name(QStringLiteral("Table"), tableStyle));
        const QList<double> weights = ColumnWeights(format.columnWidthConstraints(), columns);
        // Need not be 100, as ColumnWeights explains by its sums; dividing by it makes the columns
        // fill exactly the table's width.
        double total = 0;
        for (double w : weights)
            total += w;
        for (double w : weights) {
            // A weight of 25 in a total of 100 gives 4.25cm of the 17 and the relative width
            // "2500*". Columns of equal weight share one style.
            const TStyleSet::TStyle column{
                QStringLiteral("table-column"),
                {},
                {std::pair(
                    QStringLiteral("style:table-column-properties"),
                    TAttributes{{QStringLiteral("style:column-width"), Cm(TextWidthPx * w / total)},
                                {QStringLiteral("style:rel-column-width"), QString::number(qRound(w * 100)) + u'*'}})}};
            body_.Start(QStringLiteral("table:table-column"))
                .Attr(QStringLiteral("table:style-name"), styles_.Name(QStringLiteral("Column"), column));
            body_.End();
        }
        // One cell style serves the whole table. Padding of 4 pixels becomes 3pt, and a border of
        // any width above zero becomes the same thin black line.
        TAttributes cellProperties{{QStringLiteral("fo:padding"), Pt(format.cellPadding())}};
        if (format.border() > 0)
            cellProperties << std::pair(QStringLiteral("fo:border"), QStringLiteral("0.5pt solid #000000"));
        const QString cellStyle = styles_.Name(
            QStringLiteral("Cell"), {QStringLiteral("table-cell"),
                                     {},
                                     {std::pair(QStringLiteral("style:table-cell-properties"), cellProperties)}});
        // Header rows repeat at the top of every page the table runs onto.
        const int header = std::clamp(format.headerRowCount(), 0, rows);
        for (int r = 0; r < rows; ++r) {
            // The group opens before the first row and is closed after row header - 1. With no
            // header rows that is -1, which no row matches, so neither end is written.
            if (r == 0 && header > 0)
                body_.Start(QStringLiteral("table:table-header-rows"));
            body_.Start(QStringLiteral("table:table-row"));
            for (int c = 0; c < columns; ++c) {
                const QTextTableCell cell = table.cellAt(r, c);
                // For a place inside a merged cell cellAt returns the merged cell, whose row and
                // column are those of its top left corner. The other places are written as covered
                // cells, because each row must still account for every column.
                if (cell.row() != r || cell.column() != c) {
                    body_.Start(QStringLiteral("table:covered-table-cell"));
                    body_.End();
                    continue;
                }
                body_.Start(QStringLiteral("table:table-cell"))
                    .Attr(QStringLiteral("table:style-name"), cellStyle)
                    .Attr(QStringLiteral("office:value-type"), QStringLiteral("string"));
                if (cell.columnSpan() > 1)
                    body_.Attr(QStringLiteral("table:number-columns-spanned"), QString::number(cell.columnSpan()));
                if (cell.rowSpan() > 1)
                    body_.Attr(QStringLiteral("table:number-rows-spanned"), QString::number(cell.rowSpan()));
                // A cell holds blocks and frames like the document itself, so the same walk writes
                // them into the open cell.
                Items(cell.begin());
                body_.End();
            }
            body_.End();
            // Closes the header group, once the row itself has been ended just above.
            if (r == header - 1)
                body_.End();
        }
        body_.End();
    }

    const QTextDocument& doc_;
    TXml body_;
    TStyleSet styles_;
    QHash<QString, TPicture> pictures_;
    // From PNG bytes to the path they were stored under.
    QHash<QByteArray, QString> byContent_;
    int frames_ = 0;
    int tables_ = 0;
};

// "ru-RU" → ("ru", "RU"); a language alone has no country.
std::pair<QString, QString> LanguageAndCountry(const QString& tag)
{
    // Only the first and last parts are used, so a script between them is ignored: "sr-Latn-RS"
    // gives "sr" and "RS". An empty tag gives two empty strings.
    const QStringList parts = tag.split(QRegularExpression(QStringLiteral("[-_]")), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    const QString& last = parts.last();
    // Two characters, or three starting with a digit, make a region: "es-419" keeps "419". The
    // last part of "zh-Hans" has four, so it gives no country.
    const bool country = parts.size() > 1 && (last.size() == 2 || (last.size() == 3 && last[0].isDigit()));
    return {parts.first().toLower(), country ? last.toUpper() : QString()};
}

// The base every paragraph builds on. The document's font gives only the size; the face is always
// FontName. Language and country are left out when the tag does not give them.
TAttributes BodyTextProperties(const QTextDocument& doc, const TOdtMeta& meta)
{
    const QFont font = doc.defaultFont();
    // A font set in pixels has no point size, so its pixels are converted: 16 become 12pt. If
    // neither is positive no size is written.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    TAttributes a;
    AddForEveryScript(a, QStringLiteral("style:font-name"), QStringLiteral("font-name"), FontName);
    if (points > 0)
        AddForEveryScript(a, QStringLiteral("fo:font-size"), QStringLiteral("font-size"),
                          Number(points) + QLatin1String("pt"));
    const auto [language, country] = LanguageAndCountry(meta.Language);
    if (!language.isEmpty())
        AddForEveryScript(a, QStringLiteral("fo:language"), QStringLiteral("language"), language);
    if (!country.isEmpty())
        AddForEveryScript(a, QStringLiteral("fo:country"), QStringLiteral("country"), country);
    return a;
}

// PropertiesElement says which kind of properties the style holds, text or paragraph; a style
// written this way has one such element.
struct TNamedStyle {
    QString Name;
    QString Parent;
    QString Class;
    QString PropertiesElement;
};

// For styles with fixed names that other parts refer to, unlike the numbered ones TStyleSet makes
// up.
void NamedParagraphStyle(TXml& xml, const TNamedStyle& style, const TAttributes& properties)
{
    xml.Start(QStringLiteral("style:style"))
        .Attr(QStringLiteral("style:name"), style.Name)
        .Attr(QStringLiteral("style:family"), QStringLiteral("paragraph"));
    if (!style.Parent.isEmpty())
        xml.Attr(QStringLiteral("style:parent-style-name"), style.Parent);
    xml.Attr(QStringLiteral("style:class"), style.Class);
    xml.Start(style.PropertiesElement).Attrs(properties);
    xml.End();
    xml.End();
}

// Defines what content.xml leans on by name, the Standard paragraph style, and the page with its
// footer. Each End below must match its Start, since the sections have to stand side by side under
// the root.
QByteArray StylesXml(const QTextDocument& doc, const TOdtMeta& meta)
{
    const TAttributes text = BodyTextProperties(doc, meta);
    TXml xml;
    xml.StartDocument(QStringLiteral("office:document-styles"));
    TContentWriter::FontFaces(xml);
    xml.Start(QStringLiteral("office:styles"));
    // Carries the same text properties as Standard, so that a paragraph style not based on
    // Standard starts from the same font and size.
    xml.Start(QStringLiteral("style:default-style")).Attr(QStringLiteral("style:family"), QStringLiteral("paragraph"));
    xml.Start(QStringLiteral("style:text-properties")).Attrs(text);
    xml.End();
    xml.End();
    NamedParagraphStyle(
        xml, {QStringLiteral("Standard"), {}, QStringLiteral("text"), QStringLiteral("style:text-properties")}, text);
    NamedParagraphStyle(xml,
                        {QStringLiteral("Footer"), QStringLiteral("Standard"), QStringLiteral("extra"),
                         QStringLiteral("style:paragraph-properties")},
                        {{QStringLiteral("fo:text-align"), QStringLiteral("center")}});
    xml.End();

    const QString margin = Number(MarginCm) + QLatin1String("cm");
    xml.Start(QStringLiteral("office:automatic-styles"));
    // The master page below finds this layout by the name pm1, so the two must change together.
    xml.Start(QStringLiteral("style:page-layout")).Attr(QStringLiteral("style:name"), QStringLiteral("pm1"));
    xml.Start(QStringLiteral("style:page-layout-properties"))
        .Attr(QStringLiteral("fo:page-width"), Number(PageWidthCm) + QLatin1String("cm"))
        .Attr(QStringLiteral("fo:page-height"), Number(PageHeightCm) + QLatin1String("cm"))
        .Attr(QStringLiteral("style:print-orientation"), QStringLiteral("portrait"))
        .Attr(QStringLiteral("fo:margin-top"), margin)
        .Attr(QStringLiteral("fo:margin-bottom"), margin)
        .Attr(QStringLiteral("fo:margin-left"), margin)
        .Attr(QStringLiteral("fo:margin-right"), margin);
    xml.End();
    xml.Start(QStringLiteral("style:footer-style"));
    xml.Start(QStringLiteral("style:header-footer-properties"))
        .Attr(QStringLiteral("fo:min-height"), QStringLiteral("0cm"))
        .Attr(QStringLiteral("fo:margin-top"), QStringLiteral("0.5cm"));
    xml.End();
    xml.End();
    // This and the next End close the page layout and the automatic styles; without them the
    // master styles would be nested inside.
    xml.End();
    xml.End();

    xml.Start(QStringLiteral("office:master-styles"));
    xml.Start(QStringLiteral("style:master-page"))
        .Attr(QStringLiteral("style:name"), QStringLiteral("Standard"))
        .Attr(QStringLiteral("style:page-layout-name"), QStringLiteral("pm1"));
    xml.Start(QStringLiteral("style:footer"));
    xml.Start(QStringLiteral("text:p")).Attr(QStringLiteral("text:style-name"), QStringLiteral("Footer"));
    xml.Start(QStringLiteral("text:page-number")).Attr(QStringLiteral("text:select-page"), QStringLiteral("current"));
    // The stored content of the page number field; a word processor puts the real number in its
    // place. Bytes then closes the five elements still open and the root.
    xml.Text(u"1");
    return xml.Bytes();
}

// Fields that are empty, or a date that is not valid, are left out altogether instead of being
// written blank.
QByteArray MetaXml(const TOdtMeta& meta)
{
    TXml xml;
    xml.StartDocument(QStringLiteral("office:document-meta"));
    xml.Start(QStringLiteral("office:meta"));
    xml.Element(QStringLiteral("meta:generator"), QStringLiteral("ocklab"));
    if (!meta.Title.isEmpty())
        xml.Element(QStringLiteral("dc:title"), meta.Title);
    if (!meta.Author.isEmpty()) {
        xml.Element(QStringLiteral("meta:initial-creator"), meta.Author);
        xml.Element(QStringLiteral("dc:creator"), meta.Author);
    }
    if (meta.Created.isValid()) {
        // One moment serves as both the creation and the last change date, as the file is made in
        // one go.
        const QString date = meta.Created.toString(Qt::ISODate);
        xml.Element(QStringLiteral("meta:creation-date"), date);
        xml.Element(QStringLiteral("dc:date"), date);
    }
    if (!meta.Language.isEmpty())
        xml.Element(QStringLiteral("dc:language"), meta.Language);
    return xml.Bytes();
}

// Lists the files it is given, with their types, after an entry "/" that stands for the package as
// a whole.
QByteArray ManifestXml(const QList<std::pair<QString, QString>>& files)
{
    TXml xml;
    // Written by hand because StartDocument would add the office namespaces and version, while the
    // manifest's root has a namespace and version attribute of its own.
    xml.Raw(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"));
    xml.Start(QStringLiteral("manifest:manifest"))
        .Attr(QStringLiteral("xmlns:manifest"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0"))
        .Attr(QStringLiteral("manifest:version"), OdfVersion);
    xml.Start(QStringLiteral("manifest:file-entry"))
        .Attr(QStringLiteral("manifest:full-path"), QStringLiteral("/"))
        .Attr(QStringLiteral("manifest:version"), OdfVersion)
        .Attr(QStringLiteral("manifest:media-type"), TextMimeType);
    xml.End();
    for (const auto& [path, type] : files) {
        xml.Start(QStringLiteral("manifest:file-entry"))
            .Attr(QStringLiteral("manifest:full-path"), path)
            .Attr(QStringLiteral("manifest:media-type"), type);
        xml.End();
    }
    return xml.Bytes();
}

} // namespace

// Builds the whole package in memory: the document is walked into body, styles and pictures, the
// XML parts are made from these, and all of it goes into the zip. An EError from a picture that
// cannot be had passes through to the caller, and no bytes are returned.
QByteArray OdtBytes(const QTextDocument& doc, const TOdtMeta& meta)
{
    TContentWriter content(doc);
    // Has to come before ContentXml and the loop over Files, which would otherwise find nothing
    // gathered.
    content.Items(doc.rootFrame()->begin());
    TZipWriter zip(meta.Created);
    // The first entry, uncompressed, so that a program can tell the file's type
    // from its first bytes.
    zip.Add(QStringLiteral("mimetype"), TextMimeType.toLatin1(), TZipWriter::TMethod::Stored);
    // Collects each entry as it is added, so that the manifest can name them. The mimetype entry,
    // already in the zip, is not listed, nor is the manifest itself.
    QList<std::pair<QString, QString>> listed;
    const std::pair<QString, QByteArray> xmlFiles[] = {
        {QStringLiteral("content.xml"), content.ContentXml()},
        {QStringLiteral("styles.xml"), StylesXml(doc, meta)},
        {QStringLiteral("meta.xml"), MetaXml(meta)},
    };
    for (const auto& [path, bytes] : xmlFiles) {
        zip.Add(path, bytes, TZipWriter::TMethod::Deflated);
        listed.append({path, QStringLiteral("text/xml")});
    }
    // PNG is compressed already.
    for (const auto& [path, png] : content.Files) {
        zip.Add(path, png, TZipWriter::TMethod::Stored);
        listed.append({path, QStringLiteral("image/png")});
    }
    // Added last because only now is the list of files complete.
    zip.Add(QStringLiteral("META-INF/manifest.xml"), ManifestXml(listed), TZipWriter::TMethod::Deflated);
    return zip.Finish();
}

} // namespace ock
