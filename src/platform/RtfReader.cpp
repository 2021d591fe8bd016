// SPDX-License-Identifier: GPL-3.0-or-later
#include "RtfReader.h"

#include "CodePages.h"
#include "Errors.h"
#include "FileRead.h"
#include "Limits.h"
#include "Picture.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextOption>
#include <QUrl>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ock {

namespace {

// Formatting is kept for this many nested groups; deeper groups share the
// state of the deepest kept one, so hostile nesting costs no memory.
constexpr int MaxKeptDepth = 256;
using limits::MaxPictureFileBytes;
// Further tab stops of a paragraph are ignored once it holds this many; \pard starts the list
// afresh.
constexpr int MaxTabStops = 64;
// 1440 twips an inch, 96 pixels an inch.
constexpr double TwipsPerPixel = 15.0;
// A control word's parameter is clamped to this magnitude.
constexpr std::int64_t MaxParam = 1'000'000'000;

// Where a group's text goes: onto the page, nowhere, or into the table or picture being read. A
// nested group starts with the value of the group around it.
enum class TDest { Text, Skip, FontTable, ColorTable, Picture };
enum class TUnderline { None, Single, Dotted, Dashed, Wave };
enum class TScript { Normal, Super, Sub };

// Character formatting in force in a group. StartRun compares whole states to decide whether new
// text can join the pending run, so a field added here takes part in that test by itself, but
// shows on the page only once CharFormatOf uses it.
struct TCharState {
    int Font = -1; // font number; -1 is the document's default font
    // 24 half points are 12 points, also the size taken when \fs has no number.
    int HalfPoints = 24;
    bool Bold = false;
    bool Italic = false;
    bool Strike = false;
    bool Hidden = false;
    bool Caps = false;
    bool SmallCaps = false;
    TUnderline Underline = TUnderline::None;
    TScript Script = TScript::Normal;
    int Foreground = -1; // colour table index; -1 is automatic
    int Background = -1;
    bool operator==(const TCharState&) const = default;
};

// Paragraph formatting in force in a group, with distances in twips as read. BlockFormatOf turns
// them into pixels when a block gets its format.
struct TParaState {
    Qt::Alignment Align = Qt::AlignLeft;
    int LeftTw = 0;
    int RightTw = 0;
    int FirstTw = 0;
    int BeforeTw = 0;
    int AfterTw = 0;
    QList<QTextOption::Tab> Tabs;
    // The kind of the next tab stop, announced by \tqr, \tqc or \tqdec. One \tx uses it up and
    // sets it back to left.
    QTextOption::TabType NextTabType = QTextOption::LeftTab;
};

// What a brace saves and restores: OpenGroup copies the whole entry and CloseGroup drops the copy,
// so a change made in a group ends with it. What must outlive a group, such as the font table or
// the pending run, is kept in the parser instead.
struct TGroup {
    TDest Dest = TDest::Text;
    // Where \ud or \result inside a left-out \upr or \object take the reading back to.
    TDest Resume = TDest::Skip;
    TCharState Char;
    TParaState Para;
    int Uc = 1; // characters that stand in for each \u character
};

// One entry of the font table. Its name stays in raw bytes until the entry is finished, because
// the code page that decodes it comes from words of the same entry. A code page of 0 counts as not
// given.
struct TFontEntry {
    QByteArray NameBytes;
    QString Name;
    bool Named = false; // the name's closing ';' was read
    int CharsetCodePage = 0;
    int Cpg = 0;
    QFont::StyleHint Hint = QFont::AnyStyle;
};

// The picture being read. The parser holds one at a time, and FinishPicture takes it out and
// leaves an empty one behind.
struct TPicture {
    enum TKind { Other, Png, Jpeg } Kind = Other;
    int Depth = 0; // nesting depth of the group that holds the picture
    int GoalWidthTw = 0;
    int GoalHeightTw = 0;
    int ScaleX = 100;
    int ScaleY = 100;
    QByteArray Data;
    // The first hex digit of a byte whose second is still to come, or -1 between bytes. It is kept
    // here because a line break may part the two digits.
    int HighNibble = -1;
    bool TooLarge = false;
};

// What a control word does. Words that act alike share a kind, as ul and uldb do. A new kind of
// destination must also be listed in IsDestination, or a group that starts with \* and such a word
// is left out whole.
enum class TKw {
    // destinations
    Rtf,
    FontTable,
    ColorTable,
    Pict,
    SkipDest,
    Transparent,
    Upr,
    Object,
    Resume,
    // document
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCpg,
    Deff,
    // font table
    Fcharset,
    Cpg,
    Froman,
    Fswiss,
    Fmodern,
    Fscript,
    Fdecor,
    Fother,
    // colour table
    Red,
    Green,
    Blue,
    // character
    Plain,
    F,
    Fs,
    B,
    I,
    Strike,
    V,
    Caps,
    Scaps,
    Ul,
    UlDotted,
    UlDashed,
    UlWave,
    UlNone,
    Super,
    Sub,
    NoSuperSub,
    Up,
    Dn,
    Cf,
    Cb,
    // paragraph
    Pard,
    Ql,
    Qc,
    Qr,
    Qj,
    Li,
    Ri,
    Fi,
    Sb,
    Sa,
    Tx,
    Tqr,
    Tqc,
    Tqdec,
    // breaks and characters
    Par,
    Line,
    Tab,
    Cell,
    Row,
    U,
    Uc,
    Bin,
    Char,
    // picture
    PngBlip,
    JpegBlip,
    OtherBlip,
    Picwgoal,
    Pichgoal,
    Picscalex,
    Picscaley,
};

struct TKeyword {
    TKw Kind;
    char16_t Char = 0; // for TKw::Char
};

// The table is built on the first call and shared by later ones. Its keys are views of string
// literals, which last as long as the program. Matching heeds upper and lower case, and a name
// added twice keeps its first meaning, as emplace does not overwrite.
const std::unordered_map<std::string_view, TKeyword>& Keywords()
{
    static const std::unordered_map<std::string_view, TKeyword> table = [] {
        std::unordered_map<std::string_view, TKeyword> t;
        auto add = [&t](std::string_view name, TKw kind, char16_t ch = 0) { t.emplace(name, TKeyword{kind, ch}); };
        add("rtf", TKw::Rtf);
        add("fonttbl", TKw::FontTable);
        add("colortbl", TKw::ColorTable);
        add("pict", TKw::Pict);
        // Destinations whose text is never shown.
        for (std::string_view name : {"stylesheet",
                                      "info",
                                      "header",
                                      "headerl",
                                      "headerr",
                                      "headerf",
                                      "footer",
                                      "footerl",
                                      "footerr",
                                      "footerf",
                                      "footnote",
                                      "annotation",
                                      "atnid",
                                      "atnauthor",
                                      "atndate",
                                      "atnicn",
                                      "atnref",
                                      "atntime",
                                      "atrfstart",
                                      "atrfend",
                                      "fldinst",
                                      "bkmkstart",
                                      "bkmkend",
                                      "xe",
                                      "tc",
                                      "tcn",
                                      "txe",
                                      "rxe",
                                      "pn",
                                      "pnseclvl",
                                      "pntxta",
                                      "pntxtb",
                                      "nonshppict",
                                      "shp",
                                      "shpinst",
                                      "shptxt",
                                      "shprslt",
                                      "do",
                                      "template",
                                      "revtbl",
                                      "listtable",
                                      "listoverridetable",
                                      "rsidtbl",
                                      "generator",
                                      "xmlnstbl",
                                      "themedata",
                                      "colorschememapping",
                                      "latentstyles",
                                      "datastore",
                                      "docvar",
                                      "filetbl",
                                      "fchars",
                                      "lchars",
                                      "pgdsctbl",
                                      "mmathPr",
                                      "userprops",
                                      "ftnsep",
                                      "ftnsepc",
                                      "aftnsep",
                                      "aftnsepc",
                                      "ftncn",
                                      "aftncn",
                                      "panose",
                                      "falt",
                                      "fname",
                                      "fontemb",
                                      "fontfile",
                                      "objdata",
                                      "objclass",
                                      "objname",
                                      "blipuid",
                                      "picprop",
                                      "comment",
                                      "title",
                                      "subject",
                                      "author",
                                      "operator",
                                      "keywords",
                                      "doccomm",
                                      "company",
                                      "category",
                                      "manager",
                                      "hlinkbase",
                                      "password",
                                      "passwordhash",
                                      "protusertbl",
                                      "wgrffmtfilter",
                                      "pgptbl",
                                      "listpicture",
                                      "background",
                                      "formfield",
                                      "datafield",
                                      "ffname",
                                      "ffdeftext",
                                      "ffformat",
                                      "ffhelptext",
                                      "ffstattext",
                                      "ffentrymcr",
                                      "ffexitmcr",
                                      "ffl"})
            add(name, TKw::SkipDest);
        // Destinations read like the text around them.
        for (std::string_view name : {"field", "fldrslt", "shppict", "pntext", "listtext"})
            add(name, TKw::Transparent);
        add("upr", TKw::Upr);
        add("object", TKw::Object);
        add("ud", TKw::Resume);
        add("result", TKw::Resume);

        add("ansi", TKw::Ansi);
        add("mac", TKw::Mac);
        add("pc", TKw::Pc);
        add("pca", TKw::Pca);
        add("ansicpg", TKw::AnsiCpg);
        add("deff", TKw::Deff);

        add("fcharset", TKw::Fcharset);
        add("cpg", TKw::Cpg);
        add("froman", TKw::Froman);
        add("fswiss", TKw::Fswiss);
        add("fmodern", TKw::Fmodern);
        add("fscript", TKw::Fscript);
        add("fdecor", TKw::Fdecor);
        add("fnil", TKw::Fother);
        add("ftech", TKw::Fother);
        add("fbidi", TKw::Fother);

        add("red", TKw::Red);
        add("green", TKw::Green);
        add("blue", TKw::Blue);

        add("plain", TKw::Plain);
        add("f", TKw::F);
        add("fs", TKw::Fs);
        add("b", TKw::B);
        add("i", TKw::I);
        add("strike", TKw::Strike);
        add("striked", TKw::Strike);
        add("v", TKw::V);
        add("caps", TKw::Caps);
        add("scaps", TKw::Scaps);
        for (std::string_view name : {"ul", "uldb", "ulth", "ulw"})
            add(name, TKw::Ul);
        for (std::string_view name : {"uld", "ulthd"})
            add(name, TKw::UlDotted);
        for (std::string_view name :
             {"uldash", "uldashd", "uldashdd", "ulldash", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash"})
            add(name, TKw::UlDashed);
        for (std::string_view name : {"ulwave", "ulhwave", "ululdbwave"})
            add(name, TKw::UlWave);
        add("ulnone", TKw::UlNone);
        add("super", TKw::Super);
        add("sub", TKw::Sub);
        add("nosupersub", TKw::NoSuperSub);
        add("up", TKw::Up);
        add("dn", TKw::Dn);
        add("cf", TKw::Cf);
        add("cb", TKw::Cb);
        add("highlight", TKw::Cb);
        add("chcbpat", TKw::Cb);

        add("pard", TKw::Pard);
        add("ql", TKw::Ql);
        add("qc", TKw::Qc);
        add("qr", TKw::Qr);
        add("qj", TKw::Qj);
        add("qd", TKw::Qj);
        add("li", TKw::Li);
        add("lin", TKw::Li);
        add("ri", TKw::Ri);
        add("rin", TKw::Ri);
        add("fi", TKw::Fi);
        add("sb", TKw::Sb);
        add("sa", TKw::Sa);
        add("tx", TKw::Tx);
        add("tb", TKw::Tx);
        add("tqr", TKw::Tqr);
        add("tqc", TKw::Tqc);
        add("tqdec", TKw::Tqdec);

        add("par", TKw::Par);
        // The text is one continuous flow here, so a page or section break just ends the
        // paragraph.
        add("page", TKw::Par);
        add("sect", TKw::Par);
        // Tables are not rebuilt: the end of a cell becomes a tab and the end of a row ends the
        // paragraph. A row of cells a and b reads as a, tab, b, tab on a line of its own.
        add("row", TKw::Row);
        add("nestrow", TKw::Row);
        add("line", TKw::Line);
        add("tab", TKw::Tab);
        add("cell", TKw::Cell);
        add("nestcell", TKw::Cell);
        add("u", TKw::U);
        add("uc", TKw::Uc);
        add("bin", TKw::Bin);
        // Each of these words stands for one character, carried in the table so that ControlWord
        // needs a single case for them.
        add("emdash", TKw::Char, u'\u2014');
        add("endash", TKw::Char, u'\u2013');
        add("bullet", TKw::Char, u'\u2022');
        add("lquote", TKw::Char, u'\u2018');
        add("rquote", TKw::Char, u'\u2019');
        add("ldblquote", TKw::Char, u'\u201C');
        add("rdblquote", TKw::Char, u'\u201D');
        add("emspace", TKw::Char, u'\u2003');
        add("enspace", TKw::Char, u'\u2002');
        add("qmspace", TKw::Char, u'\u2005');
        add("zwj", TKw::Char, u'\u200D');
        add("zwnj", TKw::Char, u'\u200C');
        add("zwbo", TKw::Char, u'\u200B');
        add("ltrmark", TKw::Char, u'\u200E');
        add("rtlmark", TKw::Char, u'\u200F');

        add("pngblip", TKw::PngBlip);
        add("jpegblip", TKw::JpegBlip);
        for (std::string_view name : {"emfblip", "wmetafile", "macpict", "dibitmap", "wbitmap", "pmmetafile"})
            add(name, TKw::OtherBlip);
        add("picwgoal", TKw::Picwgoal);
        add("pichgoal", TKw::Pichgoal);
        add("picscalex", TKw::Picscalex);
        add("picscaley", TKw::Picscaley);
        return t;
    }();
    return table;
}

// Says which words may follow \* without having their group left out. A known formatting word is
// not enough: after \* it still causes the group to be skipped.
bool IsDestination(TKw kind)
{
    switch (kind) {
    case TKw::Rtf:
    case TKw::FontTable:
    case TKw::ColorTable:
    case TKw::Pict:
    case TKw::SkipDest:
    case TKw::Transparent:
    case TKw::Upr:
    case TKw::Object:
    case TKw::Resume:
        return true;
    default:
        return false;
    }
}

// The -1 for anything but a hex digit ends the digits of \' early and lets picture data contain
// other characters, which are passed over.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Clamps while the value still has 64 bits, so that narrowing it to int cannot overflow.
int ClampInt(std::int64_t v, int lo, int hi) { return int(std::clamp<std::int64_t>(v, lo, hi)); }

// Characters that QTextDocument would take for structure rather than text.
// Lets a line break inside a run of characters that offers no place to break
// it, once the run is MaxUnbrokenChars long: Qt lays out one unbroken line in
// time that grows with the square of its length. unbroken carries the length
// of the run over from the text before. Returns the breaks allowed.
int AllowBreaks(QString& text, int& unbroken)
{
    int breaks = 0;
    qsizetype from = 0;
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // A line can already be broken at these characters, so they end the run. The no-break
        // space is not among them.
        if (u == u' ' || u == u'\t' || u == u'\n' || u == 0x2028 || u == 0x2029 || u == 0x200B || u == 0x3000) {
            unbroken = 0;
            continue;
        }
        // A surrogate pair stays whole.
        if (++unbroken <= limits::MaxUnbrokenChars || QChar::isLowSurrogate(u))
            continue;
        // With a limit of 3, abcdefg gets a zero-width space before d and before g, which makes
        // two breaks. The character at i opens the next run, hence a count of 1 and not 0 below.
        out += QStringView(text).mid(from, i - from);
        out += QChar(0x200B);
        from = i;
        unbroken = 1;
        ++breaks;
    }
    // The text is replaced only when a break was put in; what follows the last break still has to
    // be added.
    if (breaks > 0) {
        out += QStringView(text).mid(from);
        text = std::move(out);
    }
    return breaks;
}

// Makes text fit to insert as one piece. insertText would start a new block at a paragraph
// separator, past the paragraph limit, so it becomes a line separator, which FlushRun counts. The
// characters Qt uses inside a document for frames and embedded objects become the replacement
// character, and control characters other than the tab are removed.
void Sanitize(QString& text)
{
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u == QChar::ParagraphSeparator)
            c = QChar::LineSeparator;
        else if (u == 0xFDD0 || u == 0xFDD1 || u == QChar::ObjectReplacementCharacter)
            c = QChar::ReplacementCharacter;
    }
    text.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\t'; });
}

// Reads RTF once from front to back and writes it to the document through one cursor. Formatting
// words change only the top group; text gathers in run_ until its format changes, a paragraph ends
// or a picture comes. Whatever writes through cursor_ must call FlushRun first, or the page comes
// out in the wrong order. An object serves one Run, and the data, document and notes it refers to
// must outlive it.
class TRtfParser {
public:
    TRtfParser(const QByteArray& data, QTextDocument& doc, TRtfNotes& notes)
        : data_(data), doc_(doc), cursor_(&doc), notes_(notes)
    {
        groups_.emplace_back(); // outside the document's own group
    }

    void Run();

private:
    // There is always an entry, as CloseGroup keeps the outermost one. The reference does not
    // survive OpenGroup, which may move the vector's contents.
    TGroup& Top() { return groups_.back(); }
    // 0 outside the document's own group and 1 directly in it. Groups past the kept depth count
    // too, so that a picture's closing brace is told from that of a group inside it.
    int Depth() const { return int(groups_.size()) - 1 + overflow_; }

    void OpenGroup();
    bool CloseGroup(); // false once the document's own group has closed
    void ControlWord(std::string_view name, bool hasParam, std::int64_t param);
    void ControlSymbol(char c);
    void TextByte(char c);
    void TextChar(char16_t c);
    void AppendChar(char16_t c);
    void DropHighSurrogate();
    void Unicode(std::int64_t param);
    bool ConsumeSkipped();

    void StartRun();
    void DecodeRunBytes();
    void FlushRun();
    void EndParagraph();
    // Remembers the paragraph formatting of the latest text or picture. Run needs it for a last
    // paragraph without \par, whose group has usually closed by then.
    void NoteContent() { blockPara_ = Top().Para; }

    int CodePageOf(const TCharState& state) const;
    const TFontEntry* FontOf(int font) const;
    QTextCharFormat CharFormatOf(const TCharState& state) const;
    static QTextBlockFormat BlockFormatOf(const TParaState& para);
    QColor ColourOf(int index) const;
    void FinishFontName();
    void FinishPicture();

    const QByteArray& data_;
    QTextDocument& doc_;
    QTextCursor cursor_;
    TRtfNotes& notes_;

    std::vector<TGroup> groups_;
    int overflow_ = 0; // groups open beyond MaxKeptDepth
    int skip_ = 0; // characters still to skip after a \u character
    bool star_ = false; // \* seen: an unknown destination that follows is left out
    char16_t highSurrogate_ = 0;
    qsizetype pos_ = 0;

    // The code page for text whose font names none.
    int docCodePage_ = LessonCodePage;
    int defaultFont_ = -1;
    std::map<int, TFontEntry> fonts_;
    int currentFont_ = -1; // the font table entry being read
    std::vector<QColor> colours_;
    int red_ = 0, green_ = 0, blue_ = 0;
    // Whether a component was given since the last semicolon. An entry without one means the
    // automatic colour, not black.
    bool colourSet_ = false;

    // Text read but not yet put into the document, all in one character format.
    struct {
        TCharState State;
        int CodePage = 0;
        // Bytes read after everything in Text and not yet decoded. They gather here so that a
        // character of several bytes reaches the decoder whole.
        QByteArray Bytes;
        QString Text;
        bool Empty() const { return Bytes.isEmpty() && Text.isEmpty(); }
    } run_;
    TParaState blockPara_; // paragraph formatting in force when the block last got content
    bool picturing_ = false;
    TPicture picture_;
    // Counts pictures begun, shown or not, so that unusable ones also use up the page's limit.
    int picturesTried_ = 0;
    qint64 picturePixels_ = 0; // in the files of the pictures decoded so far
    int unbroken_ = 0; // characters since the last place to break the line
    int paragraphs_ = 0;
    int lineBreaks_ = 0;
    // Past a limit of the page's paragraphs or line breaks: nothing more is shown.
    bool cut_ = false;
    int fontEntries_ = 0;
};

// Splits the data into braces, control words, control symbols and plain bytes, and passes each on.
// Reading stops when the document's own group closes or the data runs out; what is still pending
// is written after that, and the last paragraph gets its format.
void TRtfParser::Run()
{
    const qsizetype n = data_.size();
    const char* p = data_.constData();
    bool open = true;
    while (pos_ < n && open) {
        const char c = p[pos_];
        if (c == '{') {
            ++pos_;
            OpenGroup();
        } else if (c == '}') {
            ++pos_;
            open = CloseGroup();
        } else if (c == '\\') {
            ++pos_;
            if (pos_ >= n)
                break;
            if (IsLetter(p[pos_])) {
                const qsizetype start = pos_;
                while (pos_ < n && IsLetter(p[pos_]))
                    ++pos_;
                // Only the name is cut to 32 letters, while the position moves past the whole
                // word. The names in the table are shorter, so a cut one is simply unknown.
                const std::string_view name(p + start, size_t(std::min<qsizetype>(pos_ - start, 32)));
                bool negative = false;
                bool hasParam = false;
                std::int64_t param = 0;
                // A minus sign belongs to the word only when a digit follows; otherwise it is
                // text.
                if (pos_ + 1 < n && p[pos_] == '-' && IsDigit(p[pos_ + 1])) {
                    negative = true;
                    ++pos_;
                }
                while (pos_ < n && IsDigit(p[pos_])) {
                    hasParam = true;
                    // Clamping at each digit keeps the next multiplication by ten well inside 64
                    // bits, however many digits follow.
                    param = std::min(param * 10 + (p[pos_] - '0'), MaxParam);
                    ++pos_;
                }
                if (negative)
                    param = -param;
                // One space ends the word and belongs to it. A second one is text.
                if (pos_ < n && p[pos_] == ' ')
                    ++pos_;
                ControlWord(name, hasParam, param);
            } else {
                const char symbol = p[pos_++];
                ControlSymbol(symbol);
            }
        } else {
            ++pos_;
            // Line ends in the file only fold its lines; a paragraph ends by a control word or an
            // escaped line end.
            if (c != '\r' && c != '\n')
                TextByte(c);
        }
    }
    // The data ended before the closing brace. The text so far is kept, and a picture cut short is
    // still tried with the data it has.
    if (open) {
        notes_.UnclosedGroups = Depth();
        if (picturing_)
            FinishPicture();
    } else {
        // What follows the closing brace is not read, only noted, unless it is blank space or zero
        // bytes.
        for (qsizetype i = pos_; i < n; ++i) {
            const char c = p[i];
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\0') {
                notes_.TrailingData = true;
                break;
            }
        }
    }
    // This comes before FlushRun because it may add a replacement character to the run.
    DropHighSurrogate();
    FlushRun();
    // With the document's group closed, Top() holds just the defaults, so the format comes from
    // the last content instead.
    cursor_.setBlockFormat(BlockFormatOf(blockPara_));
    // The mark that ends the last paragraph ends the document as well, as in
    // the word processors that write these files: it opens no empty line of
    // its own, which would add a blank line at the foot of every page and a
    // scroll bar to a page that fits.
    if (cursor_.block().length() == 1 && cursor_.block().previous().isValid())
        cursor_.deletePreviousChar();
}

void TRtfParser::OpenGroup()
{
    skip_ = 0;
    star_ = false;
    // Past the kept depth groups are only counted, so that their closing braces can be matched
    // without touching the saved states.
    if (int(groups_.size()) > MaxKeptDepth) {
        ++overflow_;
        notes_.TooDeep = true;
        return;
    }
    groups_.push_back(groups_.back());
}

// Finishes what the group was collecting, then goes back to the state before its opening brace.
// Both finishing steps come before the pop, since they work with the group's own state.
bool TRtfParser::CloseGroup()
{
    skip_ = 0;
    star_ = false;
    // Only the brace of the group that holds \pict ends the picture; groups nested in it close at
    // a greater depth.
    if (picturing_ && Depth() == picture_.Depth)
        FinishPicture();
    if (overflow_ > 0) {
        --overflow_;
        return true;
    }
    // Completes a font whose name has no closing semicolon. If the name was already finished, this
    // does nothing.
    if (Top().Dest == TDest::FontTable)
        FinishFontName();
    if (groups_.size() > 1)
        groups_.pop_back();
    // Only the entry outside the document is left once the document's own group has closed.
    return groups_.size() > 1;
}

bool TRtfParser::ConsumeSkipped()
{
    if (skip_ <= 0)
        return false;
    --skip_;
    return true;
}

void TRtfParser::ControlSymbol(char c)
{
    // The star says nothing by itself; it holds until the next control word, symbol or brace.
    if (c == '*') {
        star_ = true;
        return;
    }
    star_ = false;
    if (c == '\'') {
        // Two hex digits; whatever of them is there.
        int value = 0;
        int digits = 0;
        // \'e0 gives 14 * 16 + 0 = 224. The digits are read before the skip test below, or those
        // of a skipped code would be left behind as text.
        while (digits < 2 && pos_ < data_.size()) {
            const int h = HexValue(data_[pos_]);
            if (h < 0)
                break;
            value = value * 16 + h;
            ++digits;
            ++pos_;
        }
        // Once this has returned false nothing is left to skip, so the test in TextByte lets the
        // byte through.
        if (ConsumeSkipped() || digits == 0)
            return;
        TextByte(char(value));
        return;
    }
    if (ConsumeSkipped())
        return;
    switch (c) {
    case '\\':
    case '{':
    case '}':
        TextByte(c);
        break;
    case '~':
        TextChar(u'\u00A0');
        break;
    case '_':
        TextChar(u'\u2011');
        break;
    case '-':
        TextChar(u'\u00AD');
        break;
    case '\t':
        TextChar(u'\t');
        break;
    case '\r':
    // A backslash before a line end means \par. For a CR LF pair the CR ends the paragraph and Run
    // drops the LF, so only one paragraph ends.
    case '\n':
        if (Top().Dest == TDest::Text)
            EndParagraph();
        break;
    default:
        break; // \: \| and the like
    }
}

// Looks the word up and changes the top group, the tables or the text. The order matters: first an
// unknown or starred word, then \bin, whose bytes must be passed over in any case, then the skip
// count, and only then the word's own effect.
void TRtfParser::ControlWord(std::string_view name, bool hasParam, std::int64_t param)
{
    const bool starred = star_;
    star_ = false;
    const auto& table = Keywords();
    const auto found = table.find(name);
    TGroup& g = Top();
    // After \* a word that is no known destination hides its group. Without the star an unknown
    // word is ignored and the text of its group is still shown.
    if (found == table.end() || (starred && !IsDestination(found->second.Kind))) {
        if (starred) {
            g.Dest = TDest::Skip;
            g.Resume = TDest::Skip;
        } else {
            ConsumeSkipped();
        }
        return;
    }
    const TKeyword kw = found->second;
    if (kw.Kind == TKw::Bin) {
        // Raw bytes follow; in a picture they are its data, elsewhere they are passed over.
        const qsizetype count = std::clamp<qsizetype>(qsizetype(param), 0, data_.size() - pos_);
        if (g.Dest == TDest::Picture && picturing_ && !picture_.TooLarge) {
            if (picture_.Data.size() + count > MaxPictureFileBytes)
                picture_.TooLarge = true;
            else
                picture_.Data.append(data_.constData() + pos_, count);
        }
        // Skipped even where the bytes are not wanted, or braces and backslashes among them would
        // be read as RTF. A negative count was clamped to 0 and a too large one to the end of the
        // data.
        pos_ += count;
        ConsumeSkipped();
        return;
    }
    if (ConsumeSkipped())
        return;

    // A switch without a number turns its property on and 0 turns it off: \b and \b1 are bold, \b0
    // is not.
    const bool on = !hasParam || param != 0;
    TCharState& ch = g.Char;
    TParaState& para = g.Para;
    switch (kw.Kind) {
    case TKw::Rtf:
    case TKw::Transparent:
        break;
    case TKw::FontTable:
        g.Dest = TDest::FontTable;
        g.Resume = TDest::Skip;
        currentFont_ = -1;
        break;
    case TKw::ColorTable:
        g.Dest = TDest::ColorTable;
        g.Resume = TDest::Skip;
        // A later colour table replaces the earlier one instead of adding to it.
        colours_.clear();
        red_ = green_ = blue_ = 0;
        colourSet_ = false;
        break;
    case TKw::Pict:
        // A picture is read only where text would show and while no other is being read. Its depth
        // is noted so that CloseGroup knows which brace ends it.
        if (g.Dest == TDest::Text && !ch.Hidden && !cut_ && !picturing_ && picturesTried_ < limits::MaxPagePictures) {
            ++picturesTried_;
            picturing_ = true;
            picture_ = TPicture{};
            picture_.Depth = Depth();
            g.Dest = TDest::Picture;
        } else {
            if (g.Dest == TDest::Text && !ch.Hidden) {
                ++notes_.PicturesLeftOut;
                if (picturesTried_ >= limits::MaxPagePictures)
                    ++notes_.PicturesOverPageLimit;
            }
            // The data of a picture that is not read must be skipped, or its hex digits would
            // appear as text.
            g.Dest = TDest::Skip;
        }
        g.Resume = TDest::Skip;
        break;
    case TKw::SkipDest:
        g.Dest = TDest::Skip;
        g.Resume = TDest::Skip;
        break;
    case TKw::Upr:
    case TKw::Object:
        g.Resume = g.Dest;
        g.Dest = TDest::Skip;
        break;
    case TKw::Resume:
        g.Dest = g.Resume;
        break;

    case TKw::Ansi:
        break; // the lesson's machines run Cyrillic Windows: 1251 stays unless \ansicpg says otherwise
    case TKw::Mac:
        docCodePage_ = 10000;
        break;
    case TKw::Pc:
        docCodePage_ = 437;
        break;
    case TKw::Pca:
        docCodePage_ = 850;
        break;
    case TKw::AnsiCpg:
        if (param > 0) {
            docCodePage_ = int(param);
            notes_.DeclaredCodePage = int(param);
            // Puts the code page on the list even if no byte ever needs it, and keeps a count it
            // may already have there.
            if (!IsKnownCodePage(docCodePage_))
                notes_.UnknownCodePages.insert(docCodePage_, notes_.UnknownCodePages.value(docCodePage_));
        }
        break;
    case TKw::Deff:
        // Only the number is kept. The font is looked up when text needs it, so \deff may come
        // before the font table.
        defaultFont_ = ClampInt(param, 0, 32767);
        break;

    case TKw::F:
        if (g.Dest == TDest::FontTable) {
            // In the font table \f starts an entry, so the one before it is finished first. A
            // number used again replaces its earlier entry.
            FinishFontName();
            // Counts entries rather than distinct numbers, so repeating one number does not get
            // round the limit.
            if (++fontEntries_ > limits::MaxFontTableEntries) {
                notes_.FontTableCut = true;
                currentFont_ = -1;
                g.Dest = TDest::Skip;
                break;
            }
            currentFont_ = ClampInt(param, 0, 32767);
            fonts_[currentFont_] = TFontEntry{};
        } else {
            ch.Font = ClampInt(param, 0, 32767);
        }
        break;
    case TKw::Fcharset:
    case TKw::Cpg:
    case TKw::Froman:
    case TKw::Fswiss:
    case TKw::Fmodern:
    case TKw::Fscript:
    case TKw::Fdecor:
    case TKw::Fother:
        // Outside the font table, or before the first \f in it, there is no entry for these words
        // to describe.
        if (g.Dest == TDest::FontTable && currentFont_ >= 0) {
            TFontEntry& font = fonts_[currentFont_];
            switch (kw.Kind) {
            case TKw::Fcharset:
                font.CharsetCodePage = CodePageOfCharset(ClampInt(param, 0, 255));
                break;
            case TKw::Cpg:
                font.Cpg = ClampInt(param, 0, 65535);
                break;
            case TKw::Froman:
                font.Hint = QFont::Serif;
                break;
            case TKw::Fswiss:
                font.Hint = QFont::SansSerif;
                break;
            case TKw::Fmodern:
                font.Hint = QFont::TypeWriter;
                break;
            case TKw::Fscript:
                font.Hint = QFont::Cursive;
                break;
            case TKw::Fdecor:
                font.Hint = QFont::Decorative;
                break;
            default:
                break;
            }
        }
        break;

    case TKw::Red:
        red_ = ClampInt(param, 0, 255);
        colourSet_ = true;
        break;
    case TKw::Green:
        green_ = ClampInt(param, 0, 255);
        colourSet_ = true;
        break;
    case TKw::Blue:
        blue_ = ClampInt(param, 0, 255);
        colourSet_ = true;
        break;

    case TKw::Plain:
        ch = TCharState{};
        break;
    case TKw::Fs:
        // The range is 1 to 1638 points.
        ch.HalfPoints = hasParam ? ClampInt(param, 2, 3276) : 24;
        break;
    case TKw::B:
        ch.Bold = on;
        break;
    case TKw::I:
        ch.Italic = on;
        break;
    case TKw::Strike:
        ch.Strike = on;
        break;
    case TKw::V:
        ch.Hidden = on;
        break;
    case TKw::Caps:
        ch.Caps = on;
        break;
    case TKw::Scaps:
        ch.SmallCaps = on;
        break;
    case TKw::Ul:
        ch.Underline = on ? TUnderline::Single : TUnderline::None;
        break;
    case TKw::UlDotted:
        ch.Underline = on ? TUnderline::Dotted : TUnderline::None;
        break;
    case TKw::UlDashed:
        ch.Underline = on ? TUnderline::Dashed : TUnderline::None;
        break;
    case TKw::UlWave:
        ch.Underline = on ? TUnderline::Wave : TUnderline::None;
        break;
    case TKw::UlNone:
        ch.Underline = TUnderline::None;
        break;
    case TKw::Super:
        ch.Script = on ? TScript::Super : TScript::Normal;
        break;
    case TKw::Sub:
        ch.Script = on ? TScript::Sub : TScript::Normal;
        break;
    case TKw::NoSuperSub:
        ch.Script = TScript::Normal;
        break;
    case TKw::Up:
        // How far the text is raised does not matter: any positive distance is shown as
        // superscript, and 0 goes back to normal.
        ch.Script = (!hasParam || param > 0) ? TScript::Super : TScript::Normal;
        break;
    case TKw::Dn:
        ch.Script = (!hasParam || param > 0) ? TScript::Sub : TScript::Normal;
        break;
    case TKw::Cf:
        ch.Foreground = ClampInt(param, 0, 32767);
        break;
    case TKw::Cb:
        ch.Background = ClampInt(param, 0, 32767);
        break;

    case TKw::Pard:
        para = TParaState{};
        break;
    case TKw::Ql:
        para.Align = Qt::AlignLeft;
        break;
    case TKw::Qc:
        para.Align = Qt::AlignHCenter;
        break;
    case TKw::Qr:
        para.Align = Qt::AlignRight;
        break;
    case TKw::Qj:
        para.Align = Qt::AlignJustify;
        break;
    case TKw::Li:
        para.LeftTw = ClampInt(param, -31680, 31680);
        break;
    case TKw::Ri:
        para.RightTw = ClampInt(param, -31680, 31680);
        break;
    case TKw::Fi:
        para.FirstTw = ClampInt(param, -31680, 31680);
        break;
    case TKw::Sb:
        para.BeforeTw = ClampInt(param, 0, 31680);
        break;
    case TKw::Sa:
        para.AfterTw = ClampInt(param, 0, 31680);
        break;
    case TKw::Tx:
        if (para.Tabs.size() < MaxTabStops) {
            // \tqr\tx2880 gives a right tab at 2880 / 15 = 192 pixels. A decimal tab lines up at
            // the comma.
            QTextOption::Tab tab(ClampInt(param, 0, 31680) / TwipsPerPixel, para.NextTabType);
            if (para.NextTabType == QTextOption::DelimiterTab)
                tab.delimiter = QLatin1Char(',');
            para.Tabs.append(tab);
        }
        // Reset even when the stop was dropped for being one too many, so its kind does not pass
        // to a later one.
        para.NextTabType = QTextOption::LeftTab;
        break;
    case TKw::Tqr:
        para.NextTabType = QTextOption::RightTab;
        break;
    case TKw::Tqc:
        para.NextTabType = QTextOption::CenterTab;
        break;
    case TKw::Tqdec:
        para.NextTabType = QTextOption::DelimiterTab;
        break;

    case TKw::Par:
    case TKw::Row:
        // Hidden formatting is not looked at here: \par ends the paragraph in hidden text too.
        if (g.Dest == TDest::Text)
            EndParagraph();
        break;
    case TKw::Line:
        // A line break stays within the paragraph; FlushRun counts it against the page's limit.
        TextChar(QChar::LineSeparator);
        break;
    case TKw::Tab:
    case TKw::Cell:
        TextChar(u'\t');
        break;
    case TKw::Char:
        TextChar(kw.Char);
        break;
    case TKw::U:
        Unicode(param);
        skip_ = g.Uc;
        break;
    case TKw::Uc:
        g.Uc = ClampInt(param, 0, 16);
        break;
    case TKw::Bin:
        break; // handled above

    case TKw::PngBlip:
    case TKw::JpegBlip:
    case TKw::OtherBlip:
        if (g.Dest == TDest::Picture)
            picture_.Kind = kw.Kind == TKw::PngBlip    ? TPicture::Png
                            : kw.Kind == TKw::JpegBlip ? TPicture::Jpeg
                                                       : TPicture::Other;
        break;
    case TKw::Picwgoal:
        if (g.Dest == TDest::Picture)
            picture_.GoalWidthTw = ClampInt(param, 0, 31680);
        break;
    case TKw::Pichgoal:
        if (g.Dest == TDest::Picture)
            picture_.GoalHeightTw = ClampInt(param, 0, 31680);
        break;
    case TKw::Picscalex:
        if (g.Dest == TDest::Picture)
            picture_.ScaleX = ClampInt(param, 1, 1000);
        break;
    case TKw::Picscaley:
        if (g.Dest == TDest::Picture)
            picture_.ScaleY = ClampInt(param, 1, 1000);
        break;
    }
}

void TRtfParser::Unicode(std::int64_t param)
{
    if (Top().Dest != TDest::Text || Top().Char.Hidden)
        return;
    // A signed 16-bit value; negative numbers stand for the upper half.
    std::int64_t code = param < 0 ? param + 65536 : param;
    // A number that does not fit 16 bits shows as the replacement character instead of being cut
    // to some other one.
    if (code < 0 || code > 0xFFFF)
        code = QChar::ReplacementCharacter;
    const auto u = char16_t(code);
    if (QChar::isHighSurrogate(u)) {
        // A second high surrogate in a row means that the first one has lost its partner.
        DropHighSurrogate();
        highSurrogate_ = u;
    } else if (QChar::isLowSurrogate(u)) {
        if (highSurrogate_ == 0) {
            AppendChar(QChar::ReplacementCharacter);
            return;
        }
        // AppendChar is used for both halves, as TextChar would take the waiting one for a stray.
        AppendChar(highSurrogate_);
        highSurrogate_ = 0;
        AppendChar(u);
    } else {
        TextChar(u);
    }
}

// Sends one byte where the group's text goes: the pending run, a font name, the colour table or
// the picture data.
void TRtfParser::TextByte(char c)
{
    if (ConsumeSkipped())
        return;
    TGroup& g = Top();
    switch (g.Dest) {
    case TDest::Text:
        if (g.Char.Hidden || cut_)
            return;
        // The cast is needed where char is signed: bytes from 0x80 up would be negative there and
        // be dropped as control characters.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
            return;
        DropHighSurrogate();
        StartRun();
        run_.Bytes.append(c);
        NoteContent();
        break;
    case TDest::FontTable:
        if (currentFont_ < 0)
            return;
        // The semicolon ends the name; later bytes of the entry are ignored, as are those beyond
        // 256.
        if (c == ';')
            FinishFontName();
        else if (!fonts_[currentFont_].Named && fonts_[currentFont_].NameBytes.size() < 256)
            fonts_[currentFont_].NameBytes.append(c);
        break;
    case TDest::ColorTable:
        if (c == ';') {
            // The entries read so far stay in use; the rest of the group is skipped.
            if (colours_.size() >= size_t(limits::MaxColourTableEntries)) {
                notes_.ColourTableCut = true;
                g.Dest = TDest::Skip;
                return;
            }
            // In {\colortbl;\red255\green0\blue0;} the first semicolon adds an invalid colour as
            // entry 0, the automatic one, and the second adds red as entry 1, so \cf1 is red.
            colours_.push_back(colourSet_ ? QColor(red_, green_, blue_) : QColor());
            red_ = green_ = blue_ = 0;
            colourSet_ = false;
        }
        break;
    case TDest::Picture: {
        const int h = HexValue(c);
        if (h < 0 || !picturing_ || picture_.TooLarge)
            return;
        if (picture_.HighNibble < 0) {
            picture_.HighNibble = h;
        } else {
            if (picture_.Data.size() >= MaxPictureFileBytes) {
                picture_.TooLarge = true;
                return;
            }
            // The digits 4 and d give 4 * 16 + 13 = 77, one byte of the picture.
            picture_.Data.append(char(picture_.HighNibble * 16 + h));
            picture_.HighNibble = -1;
        }
        break;
    }
    case TDest::Skip:
        break;
    }
}

// Adds a complete character. A high surrogate still waiting can no longer be paired, so it is
// settled first.
void TRtfParser::TextChar(char16_t c)
{
    DropHighSurrogate();
    AppendChar(c);
}

// Puts a replacement character where a high surrogate found no partner. This has to happen before
// later text is added, to stay in its place.
void TRtfParser::DropHighSurrogate()
{
    if (highSurrogate_ == 0)
        return;
    highSurrogate_ = 0;
    AppendChar(QChar::ReplacementCharacter);
}

// Adds one UTF-16 unit to the run if text shows here. It does not look at a waiting surrogate;
// that is left to the callers.
void TRtfParser::AppendChar(char16_t c)
{
    const TGroup& g = Top();
    if (g.Dest != TDest::Text || g.Char.Hidden || cut_)
        return;
    StartRun();
    // Earlier bytes have to be decoded first, or they would end up behind this character.
    DecodeRunBytes();
    run_.Text += QChar(c);
    NoteContent();
}

// Makes sure that the pending run has the formatting now in force. Formatting words need not flush
// anything themselves: the change is noticed when the next text arrives, and one undone before
// that splits nothing.
void TRtfParser::StartRun()
{
    const TCharState& state = Top().Char;
    if (!run_.Empty() && run_.State == state)
        return;
    FlushRun();
    run_.State = state;
    // Settled once for the run, from the fonts and the document code page known at this point.
    run_.CodePage = CodePageOf(state);
}

// Moves the gathered bytes to the end of the run's text. Only bytes from 0x80 up are noted by code
// page, as their meaning depends on it.
void TRtfParser::DecodeRunBytes()
{
    if (run_.Bytes.isEmpty())
        return;
    const auto high = int(std::count_if(run_.Bytes.cbegin(), run_.Bytes.cend(),
                                        [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
    if (high > 0) {
        notes_.HighBytesByCodePage[run_.CodePage] += high;
        if (!IsKnownCodePage(run_.CodePage))
            notes_.UnknownCodePages[run_.CodePage] += high;
    }
    run_.Text += DecodeCodePage(run_.Bytes, run_.CodePage);
    run_.Bytes.clear();
}

// Writes the pending run to the document and leaves it empty; with nothing pending it does
// nothing. The text is sanitized before its line breaks are counted, because Sanitize can add line
// separators.
void TRtfParser::FlushRun()
{
    DecodeRunBytes();
    if (run_.Text.isEmpty())
        return;
    Sanitize(run_.Text);
    for (qsizetype i = 0; i < run_.Text.size(); ++i) {
        if (run_.Text[i] != QChar::LineSeparator)
            continue;
        // The first break past the limit and the text behind it are cut off. From then on cut_
        // keeps new text and pictures out.
        if (++lineBreaks_ > limits::MaxPageLineBreaks) {
            run_.Text.truncate(i);
            notes_.TooManyLineBreaks = true;
            cut_ = true;
            break;
        }
    }
    // The count carries over from run to run, since a change of format gives no place to break a
    // line.
    notes_.BreaksAllowed += AllowBreaks(run_.Text, unbroken_);
    if (!run_.Text.isEmpty())
        cursor_.insertText(run_.Text, CharFormatOf(run_.State));
    run_.Text.clear();
}

// Ends the current block and opens the next. The pending text is written before the limit is
// tested, so the text in front of the first paragraph end too many is still shown.
void TRtfParser::EndParagraph()
{
    DropHighSurrogate();
    FlushRun();
    // FlushRun may just have reached the limit of line breaks.
    if (cut_)
        return;
    if (++paragraphs_ > limits::MaxPageParagraphs) {
        notes_.TooManyParagraphs = true;
        cut_ = true;
        return;
    }
    // As RTF has it, the formatting in force at \par holds for the whole paragraph before it. The
    // new block starts plain and gets its format when it ends in turn.
    cursor_.setBlockFormat(BlockFormatOf(Top().Para));
    cursor_.insertBlock(QTextBlockFormat(), CharFormatOf(Top().Char));
    blockPara_ = Top().Para;
    unbroken_ = 0;
}

// A font of -1 means the default font. The result is null if the number is not in the table or no
// default was named.
const TFontEntry* TRtfParser::FontOf(int font) const
{
    const auto it = fonts_.find(font < 0 ? defaultFont_ : font);
    return it == fonts_.end() ? nullptr : &it->second;
}

// An explicit \cpg of the font wins over its character set, and that wins over the document's code
// page.
int TRtfParser::CodePageOf(const TCharState& state) const
{
    if (const TFontEntry* font = FontOf(state.Font)) {
        if (font->Cpg > 0)
            return font->Cpg;
        if (font->CharsetCodePage > 0)
            return font->CharsetCodePage;
    }
    return docCodePage_;
}

// An index outside the table, -1 included, gives an invalid colour, which CharFormatOf takes as no
// colour set.
QColor TRtfParser::ColourOf(int index) const
{
    if (index < 0 || size_t(index) >= colours_.size())
        return {};
    return colours_[size_t(index)];
}

// Turns the parser's state into Qt's format. The underline, weight and similar properties are set
// even when off, so the format does not depend on what the text before it had.
QTextCharFormat TRtfParser::CharFormatOf(const TCharState& state) const
{
    QTextCharFormat f;
    if (const TFontEntry* font = FontOf(state.Font)) {
        if (!font->Name.isEmpty())
            f.setFontFamilies(QStringList{font->Name});
        if (font->Hint != QFont::AnyStyle)
            f.setFontStyleHint(font->Hint);
    }
    // Dividing by 2.0 keeps half sizes: \fs25 is 12.5 points.
    f.setFontPointSize(state.HalfPoints / 2.0);
    // Rich-text boxes of the lab's era set text without kerning; without it
    // Latin and Cyrillic need no shaping either, which halves the layout time.
    f.setFontKerning(false);
    f.setFontStyleStrategy(QFont::PreferNoShaping);
    f.setFontWeight(state.Bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(state.Italic);
    f.setFontStrikeOut(state.Strike);
    switch (state.Underline) {
    case TUnderline::None:
        f.setUnderlineStyle(QTextCharFormat::NoUnderline);
        break;
    case TUnderline::Single:
        f.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        break;
    case TUnderline::Dotted:
        f.setUnderlineStyle(QTextCharFormat::DotLine);
        break;
    case TUnderline::Dashed:
        f.setUnderlineStyle(QTextCharFormat::DashUnderline);
        break;
    case TUnderline::Wave:
        f.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        break;
    }
    if (state.Caps)
        f.setFontCapitalization(QFont::AllUppercase);
    else if (state.SmallCaps)
        f.setFontCapitalization(QFont::SmallCaps);
    if (state.Script == TScript::Super)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (state.Script == TScript::Sub)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (const QColor fg = ColourOf(state.Foreground); fg.isValid())
        f.setForeground(fg);
    if (const QColor bg = ColourOf(state.Background); bg.isValid())
        f.setBackground(bg);
    return f;
}

QTextBlockFormat TRtfParser::BlockFormatOf(const TParaState& para)
{
    QTextBlockFormat b;
    b.setAlignment(para.Align);
    // A negative margin is shown as 0, but the first line's indent may be negative, which makes it
    // hang: \li720\fi-360 gives a margin of 48 pixels and an indent of -24.
    b.setLeftMargin(std::max(0, para.LeftTw) / TwipsPerPixel);
    b.setRightMargin(std::max(0, para.RightTw) / TwipsPerPixel);
    b.setTextIndent(para.FirstTw / TwipsPerPixel);
    b.setTopMargin(para.BeforeTw / TwipsPerPixel);
    b.setBottomMargin(para.AfterTw / TwipsPerPixel);
    if (!para.Tabs.isEmpty())
        b.setTabPositions(para.Tabs);
    return b;
}

// Decodes the name of the current font. It is called at the semicolon, at the next \f and at a
// closing brace, whichever comes first; Named turns the later calls into no-ops.
void TRtfParser::FinishFontName()
{
    if (currentFont_ < 0)
        return;
    TFontEntry& font = fonts_[currentFont_];
    if (font.Named)
        return;
    font.Named = true;
    // The same order of preference as in CodePageOf. It can be applied only now that the entry's
    // own words have been read.
    const int codePage = font.Cpg > 0 ? font.Cpg : font.CharsetCodePage > 0 ? font.CharsetCodePage : docCodePage_;
    font.Name = DecodeCodePage(font.NameBytes, codePage).trimmed();
    font.Name.removeIf([](QChar c) { return c.unicode() < 0x20; });
}

// Decodes the picture just read and inserts it at the cursor, or counts it as left out if its
// kind, data or size does not serve. A bad picture does not stop the page.
void TRtfParser::FinishPicture()
{
    picturing_ = false;
    // Taken out first, so that an early return leaves the parser ready for the next picture.
    TPicture picture = std::move(picture_);
    picture_ = TPicture{};
    if (picture.Kind == TPicture::Other || picture.Data.isEmpty() || picture.TooLarge) {
        ++notes_.PicturesLeftOut;
        return;
    }
    const QByteArray format = picture.Kind == TPicture::Png ? "png" : "jpeg";
    QBuffer buffer(&picture.Data);
    buffer.open(QIODevice::ReadOnly);
    // Asks for the size without decoding the image, so that the page's budget can be checked
    // before the costly part.
    const QSize source = QImageReader(&buffer, format).size();
    if (!source.isValid() || source.isEmpty()) {
        ++notes_.PicturesLeftOut;
        return;
    }
    // Past the page's budget the pictures are left out, so that a page of
    // many large pictures costs no more time than a few.
    const qint64 pixels = qint64(source.width()) * source.height();
    // A picture over the limit for a single one is not stopped here but goes on to DecodePicture,
    // so it is not counted against the page's budget by mistake.
    if (pixels <= limits::MaxPicturePixels && picturePixels_ + pixels > limits::MaxPagePicturePixels) {
        ++notes_.PicturesLeftOut;
        ++notes_.PicturesOverPageLimit;
        return;
    }
    // A goal of 2880 twips is 192 pixels, and \picscalex50 makes that 96. Without a goal the
    // picture's own width in pixels is scaled.
    const double width
        = (picture.GoalWidthTw > 0 ? picture.GoalWidthTw / TwipsPerPixel : source.width()) * picture.ScaleX / 100.0;
    const double height
        = (picture.GoalHeightTw > 0 ? picture.GoalHeightTw / TwipsPerPixel : source.height()) * picture.ScaleY / 100.0;
    // Rounding could give 0 for a tiny picture, so each side is at least one pixel.
    const QSize shown(std::max(1, int(std::lround(width))), std::max(1, int(std::lround(height))));
    const TDecodedPicture decoded = DecodePicture(picture.Data, format, shown);
    if (decoded.Image.isNull()) {
        ++notes_.PicturesLeftOut;
        if (decoded.TooLarge)
            ++notes_.PicturesTooLarge;
        return;
    }
    // Only pictures that were decoded use up the budget, measured at their size in the file and
    // not as shown.
    picturePixels_ += pixels;
    const QImage& image = decoded.Image;
    ++notes_.PicturesShown;
    // The running number makes the name unique in the document; the inserted format finds the
    // image by this name.
    const QString name = QStringLiteral("rtf-picture:%1").arg(notes_.PicturesShown);
    doc_.addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat shape;
    shape.setName(name);
    shape.setWidth(width);
    shape.setHeight(height);
    // Text read before the picture has to stand before it.
    FlushRun();
    cursor_.insertImage(shape);
    NoteContent();
    // A line can be broken at a picture, so a new run starts after it.
    unbroken_ = 0;
}

} // namespace

// Returns where the RTF begins, or -1 if the data is not RTF. A UTF-8 byte order mark and blank
// space in front are allowed; data that is empty or just blank gives -1.
qsizetype RtfStart(const QByteArray& data)
{
    qsizetype start = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (start < data.size()
           && (data[start] == ' ' || data[start] == '\t' || data[start] == '\r' || data[start] == '\n'))
        ++start;
    return QByteArrayView(data).sliced(start).startsWith("{\\rtf") ? start : -1;
}

// Replaces the document's content with the data, read as RTF if it starts like it and as plain
// text otherwise. The notes are reset first, so they describe this reading alone; with a null
// pointer they go to a local object.
void ReadRtf(const QByteArray& data, QTextDocument& doc, TRtfNotes* notes)
{
    TRtfNotes scratch;
    TRtfNotes& out = notes != nullptr ? *notes : scratch;
    out = TRtfNotes{};
    const qsizetype start = RtfStart(data);
    out.IsRtf = start >= 0;

    // Loading is not an edit to undo. The document's own setting is put back at the end.
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    if (out.IsRtf) {
        // One edit block around the reading lets the document report a single change at the end
        // instead of one for each insertion.
        QTextCursor batch(&doc);
        batch.beginEditBlock();
        // The parser keeps a reference to its data, and the sliced copy lives only to the end of
        // this statement. Building the parser and calling Run must therefore stay in one
        // expression.
        TRtfParser(start == 0 ? data : data.sliced(start), doc, out).Run();
        batch.endEditBlock();
    } else {
        QString text = DecodeCodePage(data, LessonCodePage);
        // CR LF has to be replaced first; otherwise its CR would become a second line end.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        qsizetype lineEnd = -1;
        // Looks for one line end more than the limit. With a limit of 3 the fourth is where the
        // text is cut, which leaves four lines, as many as EndParagraph lets through.
        for (int lines = 0; lines <= limits::MaxPageParagraphs; ++lines) {
            lineEnd = text.indexOf(u'\n', lineEnd + 1);
            if (lineEnd < 0)
                break;
        }
        if (lineEnd >= 0) {
            text.truncate(lineEnd);
            out.TooManyParagraphs = true;
        }
        int unbroken = 0;
        out.BreaksAllowed = AllowBreaks(text, unbroken);
        doc.setPlainText(text);
    }
    doc.setUndoRedoEnabled(undo);
}

void ReadRtf(const QByteArray& data, QTextDocument& doc) { ReadRtf(data, doc, nullptr); }

// Reads a file into the document. The size check comes before ReadRtf, which clears the document,
// so a file refused here leaves it untouched.
void LoadRichTextFile(const QString& fileName, QTextDocument& doc, TRtfNotes* notes)
{
    const QByteArray data = ReadRegularFile(fileName, limits::MaxTextFileBytes, QStringLiteral("a page text"));
    // The smaller limit holds for plain text alone; RTF may be as large as the file limit allows.
    if (data.size() > limits::MaxPlainTextBytes && RtfStart(data) < 0)
        throw EFOpenError(CannotOpenText(
            fileName, QStringLiteral("It is not RTF, and larger than %1 KB, the most shown as plain text")
                          .arg(limits::MaxPlainTextBytes / 1024)));
    ReadRtf(data, doc, notes);
}

void LoadRichTextFile(const QString& fileName, QTextDocument& doc) { LoadRichTextFile(fileName, doc, nullptr); }

} // namespace ock
