// SPDX-License-Identifier: GPL-3.0-or-later
// Files built to freeze the program or take the machine's memory: each is
// refused with its name, or shown, within the time and memory stated here.
// Before the limits, the same files took from 3 s to 68 s and up to 4 GB, or
// never came back.
#include "Limits.h"
#include "CpuTime.h"
#include "Errors.h"
#include "HostileFiles.h"
#include "Picture.h"
#include "RichView.h"
#include "RtfReader.h"
#include "TestSupport.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QPixmap>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <random>

using namespace ock;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
#else
constexpr bool Sanitized = false;
#endif

#ifdef Q_OS_LINUX
// A figure of /proc/self/status in MB, or nothing where it cannot be read.
std::optional<double> StatusMegabytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return std::nullopt;
}

// Starts the peak resident size afresh; false where the kernel does not allow it.
bool ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}
#endif

struct TCost {
    double Seconds = 0; // of processor time, which a busy machine does not stretch
    std::optional<double> PeakGrowthMb; // over the resident size before
};

TCost Measure(const std::function<void()>& work)
{
    TCost cost;
#ifdef Q_OS_LINUX
    const std::optional<double> before = StatusMegabytes("VmRSS:");
    const bool peakFresh = ResetPeak();
#endif
    const double began = ocktest::ProcessCpuSeconds();
    work();
    cost.Seconds = ocktest::ProcessCpuSeconds() - began;
#ifdef Q_OS_LINUX
    const std::optional<double> peak = StatusMegabytes("VmHWM:");
    if (before && peak && peakFresh)
        cost.PeakGrowthMb = *peak - *before;
#endif
    return cost;
}

// A page text holding count copies of a picture, with no goal size, so each
// would be decoded at its full size.
QByteArray RtfWithPictures(const QByteArray& png, int count)
{
    const QByteArray picture = "{\\pict\\pngblip " + png.toHex() + "}\\par\n";
    return "{\\rtf1\\ansi Pictures:\\par\n" + picture.repeated(count) + "}";
}

QByteArray RandomBytes(qsizetype size)
{
    std::mt19937 random(5u);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(random() & 0xFF);
    return bytes;
}

// Shows a page text as the page box does: read, laid out and painted.
void ShowPage(const QString& path)
{
    TRichView view;
    view.resize(505, 209);
    view.LoadFromFile(path);
    (void)view.document()->documentLayout()->documentSize();
    (void)view.grab();
}

// Shows the page, and reads it again for what the reader came across.
TRtfNotes ShownNotes(const QString& path)
{
    ShowPage(path);
    QTextDocument doc;
    TRtfNotes notes;
    LoadRichTextFile(path, doc, &notes);
    return notes;
}

struct TLimitCase {
    const char* what;
    const char* file;
    std::function<void(const QString& path)> make;
    // Does what the program does with the file, failing the test where the
    // outcome is not the sound one.
    std::function<void(const QString& path)> take;
    double seconds;
    double megabytes;
};

// A case shows as what it is, in the test list and in a failure, not as its bytes.
void PrintTo(const TLimitCase& c, std::ostream* os) { *os << c.what << " (" << c.file << ")"; }

// Expects work to throw an error of type E whose text names the file and holds every part.
template <class E>
std::function<void(const QString&)> Refused(std::function<void(const QString&)> work, QStringList parts)
{
    return [work, parts](const QString& path) {
        try {
            work(path);
            ADD_FAILURE() << "accepted";
        } catch (const E& e) {
            EXPECT_TRUE(e.Message().contains(path)) << e.Message();
            for (const QString& part : parts)
                EXPECT_TRUE(e.Message().contains(part)) << e.Message();
        }
    };
}

void ReadPicture(const QString& path) { (void)ReadPictureFile(path); }

const TLimitCase LimitCases[] = {
    {"a valid 7000 x 5000 JPEG", "Page2Image.jpg",
     [](const QString& path) {
         QImage image(7000, 5000, QImage::Format_Grayscale8);
         image.fill(128);
         ocktest::WriteFile(path, ocktest::Encoded(image, "jpeg"));
     },
     Refused<EInvalidGraphic>(ReadPicture,
                              {QStringLiteral("is too large: 7000 x 5000 pixels"), QStringLiteral("32 megapixels")}),
     0.5, 40},
    {"a JPEG with a scan repeated 20000 times", "Page2Image.jpg",
     [](const QString& path) { ocktest::WriteFile(path, ocktest::JpegWithScans(20000)); },
     Refused<EInvalidGraphic>(ReadPicture, {QStringLiteral("more than 50 scans")}), 0.5, 40},
    {"a JPEG with as many scans as allowed", "Page2Image.jpg",
     [](const QString& path) { ocktest::WriteFile(path, ocktest::JpegWithScans(limits::MaxJpegScans)); },
     [](const QString& path) { EXPECT_EQ(ReadPictureFile(path).size(), QSize(64, 64)); }, 0.5, 40},
    {"a picture file over its size", "Page2Image.jpg",
     [](const QString& path) {
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         ASSERT_TRUE(file.resize(limits::MaxPictureFileBytes + 1)); // sparse: nothing to write
     },
     Refused<EFOpenError>(ReadPicture, {QStringLiteral("larger than 32 MB")}), 0.5, 40},
    {"a page text of 64 PNG pictures of 4096 x 4096", "страница 2.rtf",
     [](const QString& path) {
         QImage image(4096, 4096, QImage::Format_RGB32);
         image.fill(Qt::darkCyan);
         ocktest::WriteFile(path, RtfWithPictures(ocktest::Encoded(image, "png"), 64));
     },
     [](const QString& path) {
         ShowPage(path);
         QTextDocument doc;
         TRtfNotes notes;
         LoadRichTextFile(path, doc, &notes);
         // Three of 16.8 megapixels fit in the page's 64.
         EXPECT_EQ(notes.PicturesShown, 3);
         EXPECT_EQ(notes.PicturesOverPageLimit, 61);
     },
     10, 500},
    {"a page text of one unbroken word of 1 MB", "страница 2.rtf",
     [](const QString& path) { ocktest::WriteFile(path, "{\\rtf1 " + QByteArray(1'000'000, 'a') + "}"); }, ShowPage, 10,
     200},
    {"a page text of 600000 line breaks", "страница 2.rtf",
     [](const QString& path) { ocktest::WriteFile(path, "{\\rtf1 " + QByteArray("\\line ").repeated(600'000) + "}"); },
     [](const QString& path) { EXPECT_TRUE(ShownNotes(path).TooManyLineBreaks); }, 2, 200},
    {"a page text of 700000 letters each on its own line", "страница 2.rtf",
     [](const QString& path) {
         ocktest::WriteFile(path, "{\\rtf1\\ansicpg1251 " + QByteArray("\xE0\\line ").repeated(700'000) + "}");
     },
     [](const QString& path) { EXPECT_TRUE(ShownNotes(path).TooManyLineBreaks); }, 2, 200},
    {"a page text of 800000 empty paragraphs", "страница 2.rtf",
     [](const QString& path) { ocktest::WriteFile(path, "{\\rtf1 " + QByteArray("\\par ").repeated(800'000) + "}"); },
     [](const QString& path) { EXPECT_TRUE(ShownNotes(path).TooManyParagraphs); }, 2, 200},
    {"a page text of as many paragraphs and line breaks as allowed", "страница 2.rtf",
     [](const QString& path) {
         ocktest::WriteFile(path, "{\\rtf1 " + QByteArray("a\\par ").repeated(limits::MaxPageParagraphs)
                                      + QByteArray("b\\line ").repeated(limits::MaxPageLineBreaks) + "}");
     },
     [](const QString& path) {
         const TRtfNotes notes = ShownNotes(path);
         EXPECT_FALSE(notes.TooManyParagraphs);
         EXPECT_FALSE(notes.TooManyLineBreaks);
     },
     2, 200},
    {"a plain text of 256 KB of line ends", "страница 2.rtf",
     [](const QString& path) { ocktest::WriteFile(path, QByteArray(limits::MaxPlainTextBytes, '\n')); },
     [](const QString& path) { EXPECT_TRUE(ShownNotes(path).TooManyParagraphs); }, 2, 200},
    {"a colour table of 20 million entries", "страница 2.rtf",
     [](const QString& path) {
         ocktest::WriteFile(path, "{\\rtf1{\\colortbl" + QByteArray(20'000'000, ';') + "}\\cf5 text}");
     },
     [](const QString& path) { EXPECT_TRUE(ShownNotes(path).ColourTableCut); }, 2, 150},
    {"a font table of 2 million entries", "страница 2.rtf",
     [](const QString& path) {
         ocktest::WriteFile(path, "{\\rtf1{\\fonttbl" + QByteArray("{\\f1\\fcharset204 Arial;}").repeated(2'000'000)
                                      + "}\\f1 text}");
     },
     [](const QString& path) { EXPECT_TRUE(ShownNotes(path).FontTableCut); }, 2, 150},
    {"5 MB of random bytes as a page text", "страница 2.rtf",
     [](const QString& path) { ocktest::WriteFile(path, RandomBytes(5'000'000)); },
     Refused<EFOpenError>(ShowPage, {QStringLiteral("not RTF"), QStringLiteral("256 KB")}), 0.5, 40},
    {"a page text over its size", "страница 2.rtf",
     [](const QString& path) {
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         ASSERT_TRUE(file.write("{\\rtf1 "));
         ASSERT_TRUE(file.resize(limits::MaxTextFileBytes + 1));
     },
     Refused<EFOpenError>(ShowPage, {QStringLiteral("larger than 64 MB")}), 0.5, 40},
};

class Limits : public ::testing::TestWithParam<TLimitCase> { };

TEST_P(Limits, RefusedOrShownWithinItsTimeAndMemory)
{
    const TLimitCase& c = GetParam();
    ocktest::WorkingDir dir;
    const QString path = QString::fromUtf8(c.file);
    c.make(path);
    const TCost cost = Measure([&] { c.take(path); });
    // The sanitizers' checks slow everything and their shadow memory counts as
    // resident. The font table takes seven times as long under them on a quiet
    // machine, and more while other tests share it.
    const double seconds = Sanitized ? 10 * c.seconds : c.seconds;
    EXPECT_LE(cost.Seconds, seconds);
    if (cost.PeakGrowthMb && !Sanitized) {
        EXPECT_LE(*cost.PeakGrowthMb, c.megabytes);
    }
    std::printf("[ cost     ] %s: %.2f s of processor time, peak +%.0f MB\n", c.what, cost.Seconds,
                cost.PeakGrowthMb.value_or(-1));
}

INSTANTIATE_TEST_SUITE_P(HostileFiles, Limits, ::testing::ValuesIn(LimitCases),
                         [](const ::testing::TestParamInfo<TLimitCase>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return std::to_string(info.index) + "_" + name;
                         });

} // namespace

// Teachers learn the limits from the README; its table must say what the program does.
TEST(Limits, TheReadmeStatesThem)
{
    QFile readme(QStringLiteral(OCK_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const QStringList rows{
        QStringLiteral("| Page text or question file | %1 MB").arg(limits::MaxTextFileBytes / limits::MiB),
        QStringLiteral("(shown as plain text) | %1 KB |").arg(limits::MaxPlainTextBytes / 1024),
        QStringLiteral("| Picture file | %1 MB |").arg(limits::MaxPictureFileBytes / limits::MiB),
        QStringLiteral("| One picture, file or embedded | %1 megapixels")
            .arg(limits::MaxPicturePixels / limits::Megapixel),
        QStringLiteral("| Scans of a progressive JPEG | %1 ").arg(limits::MaxJpegScans),
        QStringLiteral("| Pictures embedded in one page text | %1, and %2 megapixels together |")
            .arg(limits::MaxPagePictures)
            .arg(limits::MaxPagePicturePixels / limits::Megapixel),
        QStringLiteral("| Text with no space to break a line at | %1 characters |").arg(limits::MaxUnbrokenChars),
        QStringLiteral("| Paragraphs of one page text | %1 |").arg(QString::number(limits::MaxPageParagraphs)),
        QStringLiteral("| Line breaks of one page text | %1 |").arg(QString::number(limits::MaxPageLineBreaks)),
        QStringLiteral("| Entries of a page text's colour table | %1 |")
            .arg(QString::number(limits::MaxColourTableEntries)),
        QStringLiteral("| Entries of a page text's font table | %1 |")
            .arg(QString::number(limits::MaxFontTableEntries)),
    };
    for (const QString& row : rows)
        EXPECT_TRUE(text.contains(row)) << row;
}
