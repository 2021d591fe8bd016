// SPDX-License-Identifier: GPL-3.0-or-later
// ocklab-lint as a teacher runs it: the built tool on lesson folders made here.
#include "HostileFiles.h"
#include "LessonFiles.h"
#include "Limits.h"
#include "ProgramRun.h"
#include "TestSupport.h"
#include "TitlePage.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace ock;

namespace {

// Most tests here build a faultless lesson folder in a temporary directory, spoil chosen files in
// it, run the built lint as a separate process and compare its exit code and report. Findings
// arrive on stdout, one a line, while the closing summary and complaints about a command arrive on
// stderr. Exit code 0 means nothing worse than a note, 1 an error, a warning or a file that --text
// cannot print, and 2 a wrong command. Reports are often compared as whole lists, so the order of
// the findings is pinned too: page texts, then questions, then pictures.
struct TLintRun {
    // Differs from 0, 1 and 2, the codes the tests expect, so a value that was never filled in
    // cannot pass for a result.
    int ExitCode = -1;
    QStringList Lines; // stdout, one finding a line
    QString Err;
};

// Splits stdout into lines and drops empty ones, so a silent run gives an empty list rather than a
// list with one empty string. Err stays whole, because the tests search it for fragments.
TLintRun RunLint(const QStringList& args)
{
    const ocktest::TProgramRun run = ocktest::RunBuiltProgram(QStringLiteral("ocklab-lint"), args);
    return {run.ExitCode, run.Out.split(u'\n', Qt::SkipEmptyParts), run.Err};
}

// Wraps a body in a header that declares a Cyrillic font, so that a test's own body is the sole
// source of findings. The blank after \fs24 ends that control word: without it a body starting
// with a digit would become part of the font size. The \par added at the end counts as a
// paragraph, which matters to tests that sit exactly on a limit.
QByteArray Rtf(const QByteArray& body)
{
    return "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\r\n\\f0\\fs24 " + body
           + "\\par\r\n}\r\n";
}

// A question offering answers 1 to 5.
QByteArray QuestionRtf(int question)
{
    // Puts every answer number at the start of its own paragraph, where the lint looks for it.
    // Whichever answer from 1 to 5 the key takes, the text offers it.
    QByteArray body = "Question " + QByteArray::number(question) + "\\par\r\n";
    for (int answer = 1; answer <= 5; ++answer)
        body += QByteArray::number(answer) + ".\\tab answer\\par\r\n";
    return Rtf(body);
}

// A lesson folder with every file in order.
class LessonFolder {
public:
    // Writes the files the lesson needs and no others. Question 1 has no file of its own: it is
    // the text of the last page, so the question files start at 2. The pictures are 40 x 30, small
    // enough not to exceed their places. An extra or oversized file here would add findings to
    // every test that compares the whole report.
    LessonFolder()
    {
        // EXPECT rather than ASSERT, because a failed ASSERT returns from the function with a void
        // value, which a constructor does not allow.
        EXPECT_TRUE(dir_.isValid());
        for (int page = 1; page <= PageCount; ++page)
            ocktest::WriteFile(Path(PageFileName(page)),
                               page == PageCount ? QuestionRtf(1) : Rtf("Page " + QByteArray::number(page)));
        for (int question = 2; question <= QuestionCount; ++question)
            ocktest::WriteFile(Path(QuestionFileName(question)), QuestionRtf(question));
        for (const TPicturePlace& place : PagePicturePlaces())
            ocktest::WriteJpeg(Path(place.Name), QSize(40, 30));
    }

    QString Folder() const { return dir_.path(); }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // Fails the test when the file is not there, so a misspelt name cannot leave the folder
    // untouched and the test checking nothing. Rename guards its source name in the same way.
    void Remove(const QString& name) { EXPECT_TRUE(QFile::remove(Path(name))) << name; }
    void Rename(const QString& from, const QString& to) { EXPECT_TRUE(QFile::rename(Path(from), Path(to))); }
    // The line reported for a file, as the tool prints it.
    QString Line(const QString& name, const QString& rest) const
    {
        // Joins folder and name as the tool does when it is given the folder as an argument. Run
        // without an argument it prints the bare name, so this helper does not suit that case.
        return QDir(dir_.path()).filePath(name) + QStringLiteral(": ") + rest;
    }

    TLintRun Lint() const { return RunLint({dir_.path()}); }

private:
    // Deletes the folder with its contents when the LessonFolder goes out of scope, so each one
    // starts afresh.
    QTemporaryDir dir_;
};

// The lint fails the folder with exactly these warnings, one a file and text.
void ExpectWarnings(const LessonFolder& lesson, const QList<std::pair<QString, QString>>& warnings)
{
    // Compares the whole list, so an extra finding, a missing one or a different order fails. The
    // caller must list the warnings in the order the tool reports them; a file with two warnings
    // takes two entries. Exit code 1 is expected although no error is among them: warnings alone
    // are enough to fail a folder.
    const TLintRun run = lesson.Lint();
    EXPECT_EQ(run.ExitCode, 1);
    QStringList expected;
    for (const auto& [name, text] : warnings)
        expected << lesson.Line(name, QStringLiteral("warning: ") + text);
    EXPECT_EQ(run.Lines, expected) << run.Lines.join(u'\n');
}

} // namespace

TEST(Lint, SoundFolderPasses)
{
    LessonFolder lesson;
    const TLintRun run = lesson.Lint();
    EXPECT_EQ(run.ExitCode, 0) << run.Lines.join(u'\n');
    EXPECT_TRUE(run.Lines.isEmpty()) << run.Lines.join(u'\n');
    // The good news goes to stderr, which keeps stdout empty for a folder without findings.
    EXPECT_TRUE(run.Err.contains(QStringLiteral("sound"))) << run.Err;
}

TEST(Lint, MissingFilesAreErrors)
{
    LessonFolder lesson;
    // One file of each kind is removed: a page text, a question and a picture. The expected list
    // below shows the order in which the kinds are reported, and the summary must count all three
    // as errors.
    lesson.Remove(PageFileName(5));
    lesson.Remove(QuestionFileName(9));
    lesson.Remove(QStringLiteral("Page13UpImage.jpg"));
    const TLintRun run = lesson.Lint();
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Lines,
              (QStringList{lesson.Line(PageFileName(5), QStringLiteral("error: is missing")),
                           lesson.Line(QuestionFileName(9), QStringLiteral("error: is missing")),
                           lesson.Line(QStringLiteral("Page13UpImage.jpg"), QStringLiteral("error: is missing"))}));
    EXPECT_TRUE(run.Err.contains(QStringLiteral("3 error(s), 0 warning(s)"))) << run.Err;
}

TEST(Lint, NearNamesAreNamedInTheError)
{
    LessonFolder lesson;
    // Differs from the expected name in letter case and in the spelling of the extension, .JPEG
    // for .jpg. The lint must still link the two names and report the file as missing, since the
    // program opens the exact name.
    lesson.Rename(QStringLiteral("Page1Image.jpg"), QStringLiteral("page1image.JPEG"));
    // Latin "c" and "p" where the name has Cyrillic letters, and two blanks.
    lesson.Rename(PageFileName(3), QStringLiteral("cтpаница  3.rtf"));
    const TLintRun run = lesson.Lint();
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Lines.contains(lesson.Line(
        PageFileName(3),
        QStringLiteral("error: is missing: \"cтpаница  3.rtf\" stands there; the program opens the exact name"))))
        << run.Lines.join(u'\n');
    EXPECT_TRUE(run.Lines.contains(lesson.Line(
        QStringLiteral("Page1Image.jpg"),
        QStringLiteral("error: is missing: \"page1image.JPEG\" stands there; the program opens the exact name"))))
        << run.Lines.join(u'\n');
    // The near names are not reported a second time as unused.
    EXPECT_EQ(run.Lines.size(), 2) << run.Lines.join(u'\n');
}

TEST(Lint, NamesInADosCodePageAreRecognised)
{
    LessonFolder lesson;
    // The properly named file has to go first; with it in place nothing would be missing and the
    // oddly named copy would not be matched to it.
    lesson.Remove(QuestionFileName(4));
#ifdef Q_OS_WIN
    // "вопрос 4.rtf" kept in code page 866 by an old archive, unpacked on an
    // English Windows, which reads such names in its own DOS page, 437.
    const std::filesystem::path dos = std::filesystem::path(lesson.Folder().toStdWString())
                                      / std::wstring(L"\u00F3\u00AB\u00BB\u03B1\u00AB\u00DF 4.rtf");
#else
    // "вопрос 4.rtf" in code page 866, as an archive from Windows unpacks it.
    const std::filesystem::path dos = std::filesystem::path(QFile::encodeName(lesson.Folder()).toStdString())
                                      / std::string("\xA2\xAE\xAF\xE0\xAE\xE1 4.rtf");
#endif
    // Written through std::filesystem and a standard stream so that the file name reaches the
    // system exactly as built above. Binary mode keeps the \r\n of the RTF unchanged on Windows.
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the lint starts.
    std::ofstream(dos, std::ios::binary) << QuestionRtf(4).toStdString();
    const TLintRun run = lesson.Lint();
    EXPECT_EQ(run.ExitCode, 1);
    // Guards the index below, and also shows that the misnamed file is explained within the error
    // and not listed again as unused.
    ASSERT_EQ(run.Lines.size(), 1) << run.Lines.join(u'\n');
    EXPECT_TRUE(run.Lines[0].startsWith(lesson.Line(QuestionFileName(4), QStringLiteral("error: is missing: "))));
    EXPECT_TRUE(run.Lines[0].contains(QStringLiteral("code page 866"))) << run.Lines[0];
    // Qt cannot name the file to delete it with the folder.
    std::filesystem::remove(dos);
}

TEST(Lint, UnreadableFiles)
{
    LessonFolder lesson;
    ocktest::WriteFile(lesson.Path(PageFileName(7)), QByteArray());
    ocktest::WriteFile(lesson.Path(QStringLiteral("Page7Image.jpg")), "not a picture");
    lesson.Remove(PageFileName(8));
    // A folder can take the name only after the file has been removed. It shows that the lint does
    // not take the mere existence of a name for a readable file.
    QDir(lesson.Folder()).mkdir(PageFileName(8));
    const TLintRun run = lesson.Lint();
    EXPECT_EQ(run.ExitCode, 1);
    ASSERT_EQ(run.Lines.size(), 3) << run.Lines.join(u'\n');
    EXPECT_EQ(run.Lines[0], lesson.Line(PageFileName(7), QStringLiteral("error: is empty")));
    EXPECT_EQ(run.Lines[1], lesson.Line(PageFileName(8), QStringLiteral("error: is a folder, not a file")));
    // Only the start of the line and the fixed part of the message are compared; the wording
    // between and after them is left open.
    EXPECT_TRUE(run.Lines[2].startsWith(lesson.Line(QStringLiteral("Page7Image.jpg"), QStringLiteral("error: "))))
        << run.Lines[2];
    EXPECT_TRUE(run.Lines[2].contains(QStringLiteral("Picture \"Page7Image.jpg\" cannot be read"))) << run.Lines[2];
}

// A pipe or a device in the folder is named, never waited on or read for ever.
TEST(Lint, FilesThatAreNotRegularFiles)
{
#ifdef Q_OS_UNIX
    LessonFolder lesson;
    lesson.Remove(PageFileName(2));
    // Opening a pipe for reading normally blocks until somebody opens it for writing, and nobody
    // does here. A lint that opened it without checking its type first would hang the test instead
    // of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(lesson.Path(PageFileName(2))).constData(), 0600), 0);
    lesson.Remove(QStringLiteral("Page3Image.jpg"));
    // /dev/zero delivers bytes without end, so reading it to the end would never finish. It is
    // reached through a link, so the type that counts is that of the link's target, not of the
    // link.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), lesson.Path(QStringLiteral("Page3Image.jpg"))));
    const TLintRun run = lesson.Lint();
    EXPECT_EQ(run.ExitCode, 1);
    const QString reason = QStringLiteral("It is not a regular file but a pipe, a device or a socket");
    EXPECT_EQ(run.Lines,
              (QStringList{
                  lesson.Line(PageFileName(2),
                              QStringLiteral("error: Cannot open file \"%1\". %2").arg(PageFileName(2), reason)),
                  lesson.Line(QStringLiteral("Page3Image.jpg"),
                              QStringLiteral("error: Cannot open file \"Page3Image.jpg\". %1").arg(reason)),
              }))
        << run.Lines.join(u'\n');
#else
    GTEST_SKIP() << "Windows keeps pipes and devices out of folders: only files and folders can stand under a "
                    "lesson file's name, and the file reader's own test opens the device names";
#endif
}

// What the program would refuse or cut, the check says first, with the limit.
TEST(Lint, TextsOverTheLimits)
{
    LessonFolder lesson;
    // One byte over the limit, and without an RTF header, so it falls under the limit for plain
    // text. The messages expected below spell out figures such as 256 KB and 1000 characters, so a
    // change to those limits must be carried into them.
    ocktest::WriteFile(lesson.Path(PageFileName(2)), QByteArray(limits::MaxPlainTextBytes + 1, 'x'));
    // The multiplication comes first, so the factor is really two and a half. With the limit of
    // 1000 named in the message the word has 2500 characters and is broken after 1000 and after
    // 2000: 2 places. Written as 5 / 2 first, the factor would be 2 and the count would change.
    ocktest::WriteFile(lesson.Path(PageFileName(3)), Rtf(QByteArray(limits::MaxUnbrokenChars * 5 / 2, 'w')));
    // A tiny picture, so that the limit on their number is passed and not the one on their total
    // pixels: 65 pictures of 4 pixels make 260 pixels, far below 64 megapixels. One picture too
    // many gives "1 embedded picture(s)" in the warning.
    const QByteArray png = ocktest::Encoded(QImage(2, 2, QImage::Format_RGB32), "png");
    const QByteArray picture = "{\\pict\\pngblip " + png.toHex() + "}";
    ocktest::WriteFile(lesson.Path(PageFileName(4)), Rtf(picture.repeated(limits::MaxPagePictures + 1)));
    // The x in front matters: the page's one picture is dropped for its scans, and a page left
    // with neither text nor picture would also get the warning "shows no text".
    ocktest::WriteFile(lesson.Path(PageFileName(5)),
                       Rtf("x{\\pict\\jpegblip " + ocktest::JpegWithScans(limits::MaxJpegScans + 1).toHex() + "}"));
    // Just past each limit of a page text's breaks and tables.
    const struct {
        int Page;
        QByteArray Body;
        QString Warning;
    } past[] = {
        {6, QByteArray("x\\par ").repeated(limits::MaxPageParagraphs + 1),
         QStringLiteral("has more than %1 paragraphs; the rest of the text is not shown")
             .arg(limits::MaxPageParagraphs)},
        {7, QByteArray("x\\line ").repeated(limits::MaxPageLineBreaks + 1),
         QStringLiteral("has more than %1 line breaks; the rest of the text is not shown")
             .arg(limits::MaxPageLineBreaks)},
        {8, "{\\colortbl" + QByteArray(limits::MaxColourTableEntries + 1, ';') + "}x",
         QStringLiteral("has a colour table of more than %1 entries; the rest of it is not used")
             .arg(limits::MaxColourTableEntries)},
        {9, "{\\fonttbl" + QByteArray("{\\f1 A;}").repeated(limits::MaxFontTableEntries + 1) + "}x",
         QStringLiteral("has a font table of more than %1 entries; the rest of it is not used")
             .arg(limits::MaxFontTableEntries)},
    };
    for (const auto& file : past)
        ocktest::WriteFile(lesson.Path(PageFileName(file.Page)), Rtf(file.Body));
    // As many as allowed, the paragraph that ends the text included, pass.
    ocktest::WriteFile(lesson.Path(PageFileName(10)),
                       Rtf(QByteArray("x\\par ").repeated(limits::MaxPageParagraphs - 1)
                           + QByteArray("x\\line ").repeated(limits::MaxPageLineBreaks)));
    const TLintRun run = lesson.Lint();
    EXPECT_EQ(run.ExitCode, 1);
    QStringList expected{
        lesson.Line(PageFileName(2),
                    QStringLiteral("error: Cannot open file \"%1\". It is not RTF, and larger than 256 KB, "
                                   "the most shown as plain text")
                        .arg(PageFileName(2))),
        lesson.Line(PageFileName(3), QStringLiteral("warning: has text of more than 1000 characters without a space; "
                                                    "the page breaks its lines anyway, at 2 place(s)")),
        lesson.Line(PageFileName(4),
                    QStringLiteral("warning: 1 embedded picture(s) are not shown: a page text may hold at "
                                   "most 64 pictures of 64 megapixels together")),
        lesson.Line(PageFileName(5),
                    QStringLiteral("warning: 1 embedded picture(s) are not shown: a picture may have at most "
                                   "32 megapixels, 32 MB and 50 JPEG scans")),
    };
    for (const auto& file : past)
        expected << lesson.Line(PageFileName(file.Page), QStringLiteral("warning: ") + file.Warning);
    EXPECT_EQ(run.Lines, expected) << run.Lines.join(u'\n');
}

TEST(Lint, TextsThatShowOtherwiseThanMeant)
{
    // These texts are written without Rtf(), whose header, Cyrillic font and closing brace would
    // repair the very faults tested. Page 3 leaves two braces open, the document's and the bold
    // group's, hence 2 in its warning; page 5 has three escapes in a font of charset 0, hence 3
    // letters. Page 7 gets two warnings, for the picture that is dropped and for the empty page it
    // leaves. The title on page 9 is document information, not shown text.
    LessonFolder lesson;
    ocktest::WriteFile(lesson.Path(PageFileName(2)), "Page two, plain");
    ocktest::WriteFile(lesson.Path(PageFileName(3)), "{\\rtf1 {\\b open");
    ocktest::WriteFile(lesson.Path(PageFileName(4)), "{\\rtf1 done} more");
    ocktest::WriteFile(lesson.Path(PageFileName(5)), "{\\rtf1{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0 \\'ce\\'d6\\'ca}");
    ocktest::WriteFile(lesson.Path(PageFileName(6)), "{\\rtf1\\ansicpg932 x}");
    ocktest::WriteFile(lesson.Path(PageFileName(7)), "{\\rtf1 {\\pict\\wmetafile8 0102}}");
    ocktest::WriteFile(lesson.Path(PageFileName(9)), "{\\rtf1 {\\info{\\title only}}}");
    const TLintRun run = lesson.Lint();
    EXPECT_EQ(run.ExitCode, 1);
    QStringList expected{
        lesson.Line(PageFileName(2),
                    QStringLiteral("warning: does not start with {\\rtf: it is shown as plain Windows-1251 text")),
        lesson.Line(
            PageFileName(3),
            QStringLiteral("warning: 2 group(s) opened with { are never closed with }: the file may be cut short")),
        lesson.Line(PageFileName(4),
                    QStringLiteral("warning: has text after the brace that closes the document; it is not shown")),
        lesson.Line(PageFileName(5),
                    QStringLiteral("warning: 3 letter(s) are read as Western (code page 1252), not Cyrillic: "
                                   "give their font \\fcharset204 or write them as \\u")),
        lesson.Line(
            PageFileName(6),
            QStringLiteral(
                "warning: uses code page 932, which the program does not know; its text is read as Windows-1251")),
        lesson.Line(PageFileName(7),
                    QStringLiteral("warning: 1 embedded picture(s) are not shown: only PNG and JPEG pictures are")),
        lesson.Line(PageFileName(7), QStringLiteral("warning: shows no text")),
        lesson.Line(PageFileName(9), QStringLiteral("warning: shows no text")),
    };
    EXPECT_EQ(run.Lines, expected) << run.Lines.join(u'\n');
}

TEST(Lint, QuestionsMustOfferTheKeysAnswer)
{
    // Question 3 is written with "1 - a" and \line instead of \par, and must give no finding: a
    // dash after the number is accepted as well as the point and the bracket named in the message.
    // The finding for question 1 carries the last page's name, since that is where its text
    // stands, and so comes before question 5.
    LessonFolder lesson;
    // Question 5's key is answer 5; this text offers only 1 to 4.
    ocktest::WriteFile(lesson.Path(QuestionFileName(5)), Rtf("Q\\par 1) a\\par 2) b\\par 3) c\\par 4) d"));
    // Question 1 is the last page; its key is answer 1.
    ocktest::WriteFile(lesson.Path(PageFileName(PageCount)), Rtf("Q\\par 2. b\\line 3. c"));
    // Answers on lines of one paragraph count too.
    ocktest::WriteFile(lesson.Path(QuestionFileName(3)), Rtf("Q\\line 1 - a\\line 2 - b\\line 3 - c"));
    const TLintRun run = lesson.Lint();
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(
        run.Lines,
        (QStringList{lesson.Line(PageFileName(PageCount),
                                 QStringLiteral("warning: question 1: the key takes answer 1, but no line of the text "
                                                "starts with \"1.\" or \"1)\"")),
                     lesson.Line(QuestionFileName(5),
                                 QStringLiteral("warning: question 5: the key takes answer 5, but no line of the text "
                                                "starts with \"5.\" or \"5)\""))}))
        << run.Lines.join(u'\n');
}

TEST(Lint, PicturesLargerThanTheirPlace)
{
    LessonFolder lesson;
    // One pixel too high for a place of 273 x 137. The next picture is one pixel too wide for 325
    // x 121, and the third fills its place exactly and must not be reported, so the comparison has
    // to be strict. The two warnings differ because one place cuts off what does not fit and the
    // other lets it cover its surroundings.
    ocktest::WriteJpeg(lesson.Path(QStringLiteral("Page9UpImage.jpg")), QSize(273, 138));
    ocktest::WriteJpeg(lesson.Path(QStringLiteral("Page5eImage.jpg")), QSize(326, 121));
    ocktest::WriteJpeg(lesson.Path(QStringLiteral("Page10UpImage.jpg")), QSize(273, 193)); // fits exactly
    ExpectWarnings(lesson,
                   {{QStringLiteral("Page5eImage.jpg"),
                     QStringLiteral("is 326 x 121 pixels, larger than its place on page 5 (325 x 121): it is cut "
                                    "off")},
                    {QStringLiteral("Page9UpImage.jpg"),
                     QStringLiteral("is 273 x 138 pixels, larger than its place on page 9 (273 x 137): it "
                                    "covers the frame or the text beside it")}});
}

// A copy interrupted part-way decodes, with its lower part grey; a picture of
// another format under a JPEG name shows here and nowhere else.
TEST(Lint, PicturesCutShortOrUnderAnotherFormatsName)
{
    LessonFolder lesson;
    // Noise compresses badly, which leaves plenty of picture data after the JPEG headers. Half the
    // file therefore still has whole headers but lacks the end of the data.
    const QByteArray jpeg = ocktest::Encoded(ocktest::Noise(40, 30), "jpeg");
    ocktest::WriteFile(lesson.Path(QStringLiteral("Page1Image.jpg")), jpeg.left(jpeg.size() / 2));
    ocktest::WriteFile(lesson.Path(QStringLiteral("Page2Image.jpg")),
                       ocktest::Encoded(QImage(40, 30, QImage::Format_RGB32), "png"));
    QList<std::pair<QString, QString>> warnings{
        {QStringLiteral("Page1Image.jpg"),
         QStringLiteral("is cut short: the JPEG data has no end; the lower part of the picture may be grey")},
        {QStringLiteral("Page2Image.jpg"), QStringLiteral("is a PNG picture under a JPEG name")}};
    // The smallest GIF: one white pixel. Only where this Qt reads GIF: the
    // Windows build's does not, and there the picture is unreadable, an error.
    if (QImageReader::supportedImageFormats().contains("gif")) {
        // The length is given because the data contains zero bytes, at which a plain C string
        // would end. The literal is split before the D because D is a hexadecimal digit and would
        // otherwise be read as part of the escape \x02.
        ocktest::WriteFile(lesson.Path(QStringLiteral("Page3Image.jpg")),
                           QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00,\x00\x00"
                                      "\x00\x00\x01\x00\x01\x00\x00\x02\x02"
                                      "D\x01\x00;",
                                      35));
        // Appended last, which keeps the list in page order, as ExpectWarnings needs.
        warnings.append({QStringLiteral("Page3Image.jpg"), QStringLiteral("is a GIF picture under a JPEG name")});
    }
    // Whole, with the padding some cameras add after the end: sound.
    ocktest::WriteFile(lesson.Path(QStringLiteral("Page7Image.jpg")), jpeg + QByteArray(100, '\0'));
    ExpectWarnings(lesson, warnings);
}

// The report's title page is read with the program's own reader: its slips
// are warnings naming their lines, a file past its size an error, and a sound
// one passes like a folder without one.
TEST(Lint, TheTitlePage)
{
    {
        LessonFolder lesson;
        ocktest::WriteFile(lesson.Path(TitlePageFileName()), "Вуз: Университет связи\nРабота: 3\nКафедра: "
                                                                 + QByteArray(limits::MaxTitlePageBytes / 2, 'x'));
        ExpectWarnings(lesson,
                       {{TitlePageFileName(), QStringLiteral("line 2: unknown key \"Работа\"; the keys are "
                                                             "Вуз, Кафедра, Дисциплина, Преподаватель, Работа №")},
                        {TitlePageFileName(), QStringLiteral("line 3: the value of \"Кафедра\" is longer than "
                                                             "200 characters; it is cut there")}});
    }
    {
        LessonFolder lesson;
        // One byte over the limit, made of # signs, which start a comment line, so nothing but the
        // size can be at fault. The result is an error, so ExpectWarnings, which expects the word
        // "warning", cannot be used.
        ocktest::WriteFile(lesson.Path(TitlePageFileName()), QByteArray(limits::MaxTitlePageBytes + 1, '#'));
        const TLintRun run = lesson.Lint();
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Lines, QStringList{lesson.Line(TitlePageFileName(),
                                                     QStringLiteral("error: Cannot open file \"%1\". It is larger "
                                                                    "than 64 KB, the most a title page may be")
                                                         .arg(TitlePageFileName()))});
    }
    {
        LessonFolder lesson;
        // A byte order mark, a comment and Windows line ends must all pass; were the mark not
        // skipped, the first line would not start with #.
        ocktest::WriteFile(lesson.Path(TitlePageFileName()),
                           "\xEF\xBB\xBF# ok\r\nВуз: Университет связи\r\nРабота №: 3\r\n");
        const TLintRun run = lesson.Lint();
        EXPECT_EQ(run.ExitCode, 0) << run.Lines.join(u'\n');
        EXPECT_TRUE(run.Lines.isEmpty()) << run.Lines.join(u'\n');
    }
}

TEST(Lint, UnusedFilesAreNotesOnly)
{
    LessonFolder lesson;
    // Question 1 is shown from the last page, so a question file for it is never opened. The count
    // of 2 below also proves that the text file and the src folder are passed over in silence, and
    // exit code 0 that notes do not fail a folder.
    ocktest::WriteFile(lesson.Path(QuestionFileName(1)), QuestionRtf(1));
    ocktest::WriteJpeg(lesson.Path(QStringLiteral("Page8Image.jpg")), QSize(10, 10));
    ocktest::WriteFile(lesson.Path(QStringLiteral("README.txt")), "not a lesson file");
    QDir(lesson.Folder()).mkdir(QStringLiteral("src"));
    const TLintRun run = lesson.Lint();
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Lines.size(), 2) << run.Lines.join(u'\n');
    EXPECT_TRUE(run.Lines.contains(lesson.Line(
        QuestionFileName(1), QStringLiteral("note: is never shown: question 1 is the text of \"страница 18.rtf\""))));
    EXPECT_TRUE(run.Lines.contains(
        lesson.Line(QStringLiteral("Page8Image.jpg"), QStringLiteral("note: is not used by the lesson"))));
}

TEST(Lint, PrintsTheTextOfAFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("страница 1.rtf"));
    // Three kinds of conversion are checked: escapes become Cyrillic letters, hidden text is left
    // out, and \tab becomes a real tab while \par ends the line.
    ocktest::WriteFile(name, "{\\rtf1\\ansi\\ansicpg1251 \\'ce\\'d6\\'ca\\par {\\v hidden}line\\tab two}");
    const TLintRun run = RunLint({QStringLiteral("--text"), name});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Lines, (QStringList{QStringLiteral("ОЦК"), QStringLiteral("line\ttwo")}));

    // A file that is not there gives 1, not 2: the command itself is well formed. Stdout stays
    // empty, so the complaint cannot be mistaken for the file's text.
    const TLintRun missing = RunLint({QStringLiteral("--text"), dir.filePath(QStringLiteral("none.rtf"))});
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_TRUE(missing.Lines.isEmpty());
    EXPECT_TRUE(missing.Err.contains(QStringLiteral("none.rtf"))) << missing.Err;
}

TEST(Lint, WrongCommands)
{
    QTemporaryDir dir;
    // Code 2 keeps a wrong command apart from a folder with findings, which gives 1. The cases are
    // a folder that does not exist, --text without a file, an unknown option and two folders at
    // once.
    EXPECT_EQ(RunLint({dir.filePath(QStringLiteral("no such folder"))}).ExitCode, 2);
    EXPECT_EQ(RunLint({QStringLiteral("--text")}).ExitCode, 2);
    EXPECT_EQ(RunLint({QStringLiteral("--frobnicate")}).ExitCode, 2);
    EXPECT_EQ(RunLint({dir.path(), dir.path()}).ExitCode, 2);
    const TLintRun help = RunLint({QStringLiteral("--help")});
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_FALSE(help.Lines.isEmpty());
}

TEST(Lint, ChecksTheCurrentFolderByDefault)
{
    LessonFolder lesson;
    lesson.Remove(PageFileName(1));
    // Calls the runner directly because RunLint cannot set the working folder. Raw stdout is
    // compared, so the check covers the newline too, and the name stands without a folder in front
    // of it.
    const ocktest::TProgramRun run = ocktest::RunBuiltProgram(QStringLiteral("ocklab-lint"), {}, lesson.Folder());
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Out, QStringLiteral("страница 1.rtf: error: is missing\n"));
}
