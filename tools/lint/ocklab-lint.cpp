// SPDX-License-Identifier: GPL-3.0-or-later
// Checks a lesson folder for teachers who edit it: every page text, question and
// picture that the program opens must be there, under its exact name, and
// readable; and what the program would show should be what the author meant.
// The report's title page may be left out, but what it holds is checked.
//
//   ocklab-lint [FOLDER]      checks FOLDER (the current one when left out)
//   ocklab-lint --text FILE   prints the text the program shows for an RTF file
//
// Each finding is one line naming the file: "FILE: error: ...", "FILE: warning:
// ..." or "FILE: note: ...". The exit status is 0 when there are no errors and
// no warnings, 1 when there are, 2 when the command itself is wrong.
#include "CodePages.h"
#include "Errors.h"
#include "FileRead.h"
#include "LessonFiles.h"
#include "Limits.h"
#include "Picture.h"
#include "RtfReader.h"
#include "TitlePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <optional>
#include <system_error>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif
#include <vector>

namespace {

using namespace ock;

enum class TSeverity { Error, Warning, Note };

class TReport {
public:
    explicit TReport(QString folder) : folder_(std::move(folder)) { }

    void Add(TSeverity severity, const QString& file, const QString& message)
    {
        static const char* const Words[] = {"error", "warning", "note"};
        // Names in the current folder print bare, as the teacher typed nothing.
        const QString path = folder_ == QLatin1String(".") ? file : QDir(folder_).filePath(file);
        const QString line = QStringLiteral("%1: %2: %3\n").arg(path, QLatin1String(Words[int(severity)]), message);
        std::fputs(line.toUtf8().constData(), stdout);
        if (severity == TSeverity::Error)
            ++errors_;
        else if (severity == TSeverity::Warning)
            ++warnings_;
    }
    void Error(const QString& file, const QString& message) { Add(TSeverity::Error, file, message); }
    void Warning(const QString& file, const QString& message) { Add(TSeverity::Warning, file, message); }
    void Note(const QString& file, const QString& message) { Add(TSeverity::Note, file, message); }

    int Errors() const { return errors_; }
    int Warnings() const { return warnings_; }

private:
    QString folder_;
    int errors_ = 0;
    int warnings_ = 0;
};

QString Quoted(const QString& s) { return QStringLiteral("\"%1\"").arg(s); }

// Folds a name so that the usual slips compare equal: letter case, Latin letters
// that look Cyrillic, runs of blanks or underscores, ".jpeg" for ".jpg" and
// composed against decomposed letters.
QString Fold(const QString& name)
{
    QString s = name.normalized(QString::NormalizationForm_C).toCaseFolded();
    if (s.endsWith(QStringLiteral(".jpeg"))) {
        s.chop(2);
        s.append(u'g');
    }
    static const QString Latin = QStringLiteral("aceopxykmtbh");
    static const QString Cyrillic = QStringLiteral("асеорхукмтвн");
    QString out;
    out.reserve(s.size());
    bool blank = false;
    for (QChar c : s) {
        if (c.isSpace() || c == u'_') {
            if (!blank)
                out += u' ';
            blank = true;
            continue;
        }
        blank = false;
        const qsizetype i = Latin.indexOf(c);
        out += i >= 0 ? Cyrillic[i] : c;
    }
    out = out.trimmed();
    out.replace(QStringLiteral(" ."), QStringLiteral("."));
    return out;
}

// The code pages that Windows archives and old systems keep Russian file names in.
constexpr int NameCodePages[] = {866, 1251, 20866};

// A file of the folder, by the name it shows as. A name that is not UTF-8 (an
// archive unpacked from a Windows machine) shows in the code page that makes it
// most Cyrillic.
struct TEntry {
    QByteArray Bytes;
    QString Name;
    bool Utf8 = true;
    bool IsDir = false;
    bool Claimed = false; // expected, or named in a hint already
};

qsizetype CyrillicLetters(const QString& name)
{
    return std::count_if(name.begin(), name.end(),
                         [](QChar c) { return c.script() == QChar::Script_Cyrillic && c.isLetter(); });
}

#ifdef Q_OS_WIN
// Windows gives every name back in UTF-16, so a name that an archive tool
// decoded in the wrong code page shows as Latin letters and signs
// ("ó«»α«ß 4.rtf" for "вопрос 4.rtf" in 866 read as 437). The bytes it was
// made from are found again by encoding it back in the pages such tools use;
// a name stays as it is unless they read as mostly Cyrillic.
QByteArray MisdecodedBytes(const QString& name)
{
    if (CyrillicLetters(name) > 0 || std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return {};
    const qsizetype latin
        = std::count_if(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80 && c.isLetter(); });
    for (int page : {437, 850, 1252, 1251}) {
        QHash<char16_t, char> back;
        for (int b = 0; b < 256; ++b)
            if (const QString one = DecodeCodePage(QByteArray(1, char(b)), page); one.size() == 1)
                back.insert(one[0].unicode(), char(b));
        QByteArray bytes;
        for (QChar c : name) {
            const auto found = back.constFind(c.unicode());
            if (found == back.constEnd())
                break;
            bytes += *found;
        }
        if (bytes.size() != name.size())
            continue;
        for (int codePage : NameCodePages)
            if (CyrillicLetters(DecodeCodePage(bytes, codePage)) > latin)
                return bytes;
    }
    return {};
}
#endif

std::vector<TEntry> ListFolder(const QString& folder)
{
    std::vector<TEntry> entries;
    std::error_code ec;
#ifdef Q_OS_WIN
    // Windows keeps names in UTF-16: through the ANSI code page a Cyrillic
    // name would come back as question marks on an English system.
    const std::filesystem::path root(folder.toStdWString());
#else
    const std::filesystem::path root(QFile::encodeName(folder).toStdString());
#endif
    for (std::filesystem::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        TEntry entry;
#ifdef Q_OS_WIN
        entry.Bytes = QString::fromStdWString(it->path().filename().wstring()).toUtf8();
#else
        const std::string raw = it->path().filename().string();
        entry.Bytes = QByteArray(raw.data(), qsizetype(raw.size()));
#endif
        std::error_code kindError;
        entry.IsDir = it->is_directory(kindError);
        entry.Name = QString::fromUtf8(entry.Bytes);
        entry.Utf8 = !entry.Name.contains(QChar::ReplacementCharacter) || entry.Bytes.contains("\xEF\xBF\xBD");
#ifdef Q_OS_WIN
        if (const QByteArray bytes = MisdecodedBytes(entry.Name); !bytes.isEmpty()) {
            entry.Bytes = bytes;
            entry.Utf8 = false;
        }
#endif
        if (!entry.Utf8) {
            qsizetype best = -1;
            for (int codePage : NameCodePages) {
                const QString name = DecodeCodePage(entry.Bytes, codePage);
                const qsizetype cyrillic = CyrillicLetters(name);
                if (cyrillic > best) {
                    best = cyrillic;
                    entry.Name = name;
                }
            }
        }
        entries.push_back(entry);
    }
    return entries;
}

class TLint {
public:
    TLint(const QString& folder) : folder_(folder), dir_(folder), report_(folder), entries_(ListFolder(folder)) { }

    int Run();

private:
    // The file under its exact name; reports it missing (with what stands there
    // instead) and returns nothing when it is not there.
    std::optional<QString> Find(const QString& name);
    void CheckText(const QString& name, int question);
    void CheckPicture(const TPicturePlace& place);
    void CheckTitlePage();
    void ReportUnused();

    QString folder_;
    QDir dir_;
    TReport report_;
    std::vector<TEntry> entries_;
};

std::optional<QString> TLint::Find(const QString& name)
{
    for (TEntry& entry : entries_) {
        if (entry.Utf8 && entry.Name == name) {
            entry.Claimed = true;
            if (entry.IsDir) {
                report_.Error(name, QStringLiteral("is a folder, not a file"));
                return std::nullopt;
            }
            return dir_.filePath(name);
        }
    }
    QStringList hints;
    const QString folded = Fold(name);
    for (TEntry& entry : entries_) {
        if (entry.Claimed || entry.IsDir)
            continue;
        if (entry.Utf8) {
            if (Fold(entry.Name) != folded)
                continue;
            hints << QStringLiteral("%1 stands there").arg(Quoted(entry.Name));
        } else {
            const int* codePage = std::find_if(std::begin(NameCodePages), std::end(NameCodePages),
                                               [&](int cp) { return Fold(DecodeCodePage(entry.Bytes, cp)) == folded; });
            if (codePage == std::end(NameCodePages))
                continue;
            hints << QStringLiteral("it stands there with its name in code page %1, not UTF-8 "
                                    "(unpacked from a Windows archive?)")
                         .arg(*codePage);
        }
        entry.Claimed = true;
    }
    if (hints.isEmpty())
        report_.Error(name, QStringLiteral("is missing"));
    else
        report_.Error(
            name,
            QStringLiteral("is missing: %1; the program opens the exact name").arg(hints.join(QStringLiteral("; "))));
    return std::nullopt;
}

QString CodePageName(int codePage)
{
    switch (codePage) {
    case 1252:
    case 850:
    case 437:
    case 10000:
    case 28591:
        return QStringLiteral("Western");
    case 1250:
        return QStringLiteral("Central European");
    case 1253:
        return QStringLiteral("Greek");
    case 1254:
        return QStringLiteral("Turkish");
    case 1255:
        return QStringLiteral("Hebrew");
    case 1256:
        return QStringLiteral("Arabic");
    case 1257:
        return QStringLiteral("Baltic");
    case 1258:
        return QStringLiteral("Vietnamese");
    case 874:
        return QStringLiteral("Thai");
    default:
        return QStringLiteral("code page %1").arg(codePage);
    }
}

bool WritesCyrillic(int codePage)
{
    switch (codePage) {
    case 1251:
    case 866:
    case 10007:
    case 20866:
    case 21866:
    case 65001:
        return true;
    default:
        return !IsKnownCodePage(codePage); // unknown pages are read as 1251, and reported apart
    }
}

// A picture that decodes may still not be what its name says: a copy cut off
// part-way decodes to a picture whose lower part is grey, and a PNG or GIF
// under a .jpg name shows here but not in programs that trust the name.
std::optional<QString> JpegProblem(const QString& path)
{
    QByteArray bytes;
    try {
        bytes = ReadRegularFile(path, limits::MaxPictureFileBytes, QStringLiteral("a picture"));
    } catch (const EError&) {
        return std::nullopt; // the decoding named it already
    }
    if (bytes.startsWith("\x89PNG"))
        return QStringLiteral("is a PNG picture under a JPEG name");
    if (bytes.startsWith("GIF8"))
        return QStringLiteral("is a GIF picture under a JPEG name");
    if (!bytes.startsWith("\xFF\xD8"))
        return std::nullopt;
    // Some cameras and editors pad the file after its end.
    qsizetype end = bytes.size();
    while (end > 0 && (bytes[end - 1] == '\0' || bytes[end - 1] == '\n' || bytes[end - 1] == '\r'))
        --end;
    if (end < 4 || bytes[end - 2] != '\xFF' || bytes[end - 1] != '\xD9')
        return QStringLiteral("is cut short: the JPEG data has no end; the lower part of the picture may be grey");
    return std::nullopt;
}

void TLint::CheckText(const QString& name, int question)
{
    const std::optional<QString> path = Find(name);
    if (!path)
        return;
    if (QFileInfo(*path).isFile() && QFileInfo(*path).size() == 0) {
        report_.Error(name, QStringLiteral("is empty"));
        return;
    }
    QTextDocument doc;
    TRtfNotes notes;
    try {
        LoadRichTextFile(*path, doc, &notes);
    } catch (const EError& e) {
        // The line names the file already; the folder need not stand in the text twice.
        report_.Error(name, QString(e.Message()).replace(*path, name));
        return;
    }

    if (!notes.IsRtf)
        report_.Warning(name, QStringLiteral("does not start with {\\rtf: it is shown as plain Windows-1251 text"));
    if (notes.UnclosedGroups > 0)
        report_.Warning(name,
                        QStringLiteral("%1 group(s) opened with { are never closed with }: the file may be cut short")
                            .arg(notes.UnclosedGroups));
    if (notes.TrailingData)
        report_.Warning(name, QStringLiteral("has text after the brace that closes the document; it is not shown"));
    if (notes.TooDeep)
        report_.Warning(name, QStringLiteral("nests groups more than 256 deep; formatting inside them may be lost"));
    for (auto it = notes.UnknownCodePages.cbegin(); it != notes.UnknownCodePages.cend(); ++it)
        report_.Warning(
            name, QStringLiteral("uses code page %1, which the program does not know; its text is read as Windows-1251")
                      .arg(it.key()));
    for (auto it = notes.HighBytesByCodePage.cbegin(); it != notes.HighBytesByCodePage.cend(); ++it) {
        if (WritesCyrillic(it.key()))
            continue;
        report_.Warning(name, QStringLiteral("%1 letter(s) are read as %2 (code page %3), not Cyrillic: "
                                             "give their font \\fcharset204 or write them as \\u")
                                  .arg(it.value())
                                  .arg(CodePageName(it.key()))
                                  .arg(it.key()));
    }
    if (const int other = notes.PicturesLeftOut - notes.PicturesTooLarge - notes.PicturesOverPageLimit; other > 0)
        report_.Warning(
            name, QStringLiteral("%1 embedded picture(s) are not shown: only PNG and JPEG pictures are").arg(other));
    if (notes.PicturesTooLarge > 0)
        report_.Warning(
            name, QStringLiteral("%1 embedded picture(s) are not shown: a picture may have at most %2 megapixels, "
                                 "%3 MB and %4 JPEG scans")
                      .arg(notes.PicturesTooLarge)
                      .arg(limits::MaxPicturePixels / limits::Megapixel)
                      .arg(limits::MaxPictureFileBytes / limits::MiB)
                      .arg(limits::MaxJpegScans));
    if (notes.PicturesOverPageLimit > 0)
        report_.Warning(name,
                        QStringLiteral("%1 embedded picture(s) are not shown: a page text may hold at most %2 pictures "
                                       "of %3 megapixels together")
                            .arg(notes.PicturesOverPageLimit)
                            .arg(limits::MaxPagePictures)
                            .arg(limits::MaxPagePicturePixels / limits::Megapixel));
    if (notes.BreaksAllowed > 0)
        report_.Warning(name, QStringLiteral("has text of more than %1 characters without a space; the page breaks its "
                                             "lines anyway, at %2 place(s)")
                                  .arg(limits::MaxUnbrokenChars)
                                  .arg(notes.BreaksAllowed));
    const struct {
        bool Past;
        const char* What; // %1 the limit
        int Limit;
    } cuts[] = {
        {notes.TooManyParagraphs, "has more than %1 paragraphs; the rest of the text is not shown",
         limits::MaxPageParagraphs},
        {notes.TooManyLineBreaks, "has more than %1 line breaks; the rest of the text is not shown",
         limits::MaxPageLineBreaks},
        {notes.ColourTableCut, "has a colour table of more than %1 entries; the rest of it is not used",
         limits::MaxColourTableEntries},
        {notes.FontTableCut, "has a font table of more than %1 entries; the rest of it is not used",
         limits::MaxFontTableEntries},
    };
    for (const auto& cut : cuts)
        if (cut.Past)
            report_.Warning(name, QString::fromLatin1(cut.What).arg(cut.Limit));
    if (doc.toPlainText().trimmed().isEmpty() && notes.PicturesShown == 0)
        report_.Warning(name, QStringLiteral("shows no text"));

    if (question > 0) {
        const int answer = AnswerKey(question).Answer;
        const QList<TOfferedAnswer> offered = OfferedAnswers(doc);
        if (std::none_of(offered.cbegin(), offered.cend(),
                         [answer](const TOfferedAnswer& a) { return a.Number == answer; }))
            report_.Warning(name,
                            QStringLiteral("question %1: the key takes answer %2, but no line of the text starts with "
                                           "\"%2.\" or \"%2)\"")
                                .arg(question)
                                .arg(answer));
    }
}

void TLint::CheckPicture(const TPicturePlace& place)
{
    const std::optional<QString> path = Find(place.Name);
    if (!path)
        return;
    QImage image;
    try {
        image = ReadPictureFile(*path);
    } catch (const EError& e) {
        // The line names the file already; the folder need not stand in the text twice.
        report_.Error(place.Name, QString(e.Message()).replace(*path, place.Name));
        return;
    }
    if (const std::optional<QString> problem = JpegProblem(*path))
        report_.Warning(place.Name, *problem);
    const QSize size = image.size();
    if (size.width() <= place.Room.width() && size.height() <= place.Room.height())
        return;
    const QString what = QStringLiteral("is %1 x %2 pixels, larger than its place on page %3 (%4 x %5)")
                             .arg(size.width())
                             .arg(size.height())
                             .arg(place.Page)
                             .arg(place.Room.width())
                             .arg(place.Room.height());
    report_.Warning(place.Name, what
                                    + (place.Clipped ? QStringLiteral(": it is cut off")
                                                     : QStringLiteral(": it covers the frame or the text beside it")));
}

// The report's title page may be left out: the report then names the lab alone.
void TLint::CheckTitlePage()
{
    const QString name = TitlePageFileName();
    const QString path = dir_.filePath(name);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return;
    QByteArray bytes;
    try {
        bytes = ReadRegularFile(path, limits::MaxTitlePageBytes, QStringLiteral("a title page"));
    } catch (const EError& e) {
        report_.Error(name, QString(e.Message()).replace(path, name));
        return;
    }
    QStringList problems;
    ParseTitlePage(bytes, &problems);
    for (const QString& problem : problems)
        report_.Warning(name, problem);
}

void TLint::ReportUnused()
{
    for (const TEntry& entry : entries_) {
        if (entry.Claimed || entry.IsDir)
            continue;
        const QString suffix = QFileInfo(entry.Name).suffix().toLower();
        if (suffix != QLatin1String("rtf") && suffix != QLatin1String("jpg") && suffix != QLatin1String("jpeg"))
            continue;
        if (Fold(entry.Name) == Fold(QuestionFileName(1)))
            report_.Note(
                entry.Name,
                QStringLiteral("is never shown: question 1 is the text of %1").arg(Quoted(PageFileName(PageCount))));
        else
            report_.Note(entry.Name, QStringLiteral("is not used by the lesson"));
    }
}

int TLint::Run()
{
    const QFileInfo info(folder_);
    if (!info.isDir()) {
        std::fprintf(stderr, "ocklab-lint: %s is not a folder\n", qUtf8Printable(folder_));
        return 2;
    }
    for (int page = 1; page <= PageCount; ++page)
        CheckText(PageFileName(page), page == PageCount ? 1 : 0);
    for (int question = 2; question <= QuestionCount; ++question)
        CheckText(QuestionFileName(question), question);
    for (const TPicturePlace& place : PagePicturePlaces())
        CheckPicture(place);
    CheckTitlePage();
    ReportUnused();

    const int problems = report_.Errors() + report_.Warnings();
    if (problems == 0)
        std::fprintf(stderr, "%s: sound: %d page texts, %d questions, %d pictures\n", qUtf8Printable(folder_),
                     PageCount, QuestionCount, int(PagePicturePlaces().size()));
    else
        std::fprintf(stderr, "%s: %d error(s), %d warning(s)\n", qUtf8Printable(folder_), report_.Errors(),
                     report_.Warnings());
    return problems == 0 ? 0 : 1;
}

int PrintText(const QString& fileName)
{
    QTextDocument doc;
    try {
        LoadRichTextFile(fileName, doc);
    } catch (const EError& e) {
        std::fprintf(stderr, "ocklab-lint: %s\n", qUtf8Printable(e.Message()));
        return 1;
    }
    QString text = doc.toPlainText();
    if (!text.endsWith(u'\n'))
        text += u'\n';
    std::fputs(text.toUtf8().constData(), stdout);
    return 0;
}

void Usage(std::FILE* out)
{
    std::fputs("usage: ocklab-lint [FOLDER]       check a lesson folder (the current one by default)\n"
               "       ocklab-lint --text FILE    print the text the program shows for an RTF file\n",
               out);
}

} // namespace

int main(int argc, char** argv)
{
#ifdef Q_OS_WIN
    // Findings name files in Cyrillic and are written as UTF-8; a Windows
    // console shows them in its OEM code page unless told otherwise.
    SetConsoleOutputCP(CP_UTF8);
#endif
    // A console tool: text layout needs a GUI application, never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own chatter (decoder warnings, the missing runtime folder of the
    // offscreen platform) would mix with the findings; the findings say it all.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qUtf8Printable(message));
    });
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);

    if (args.size() == 1 && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
        Usage(stdout);
        return 0;
    }
    if (!args.isEmpty() && args[0] == QLatin1String("--text")) {
        if (args.size() != 2) {
            Usage(stderr);
            return 2;
        }
        return PrintText(args[1]);
    }
    if (args.size() > 1 || (!args.isEmpty() && args[0].startsWith(u'-'))) {
        Usage(stderr);
        return 2;
    }
    return TLint(args.isEmpty() ? QStringLiteral(".") : args[0]).Run();
}
