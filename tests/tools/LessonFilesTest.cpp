// SPDX-License-Identifier: GPL-3.0-or-later
// The committed lesson files against their generators: the RTF page texts must be
// what the sources give today, and the pictures must fit the slots the pages show
// them in. The generators run as the built tools, as a developer runs them.
#include "LessonFiles.h"
#include "ProgramRun.h"
#include "TestSupport.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

const QString SourceDir = QStringLiteral(OCK_SOURCE_DIR);

// Runs a generator the build makes.
ocktest::TProgramRun RunTool(const char* name, const QStringList& args)
{
    return ocktest::RunBuiltProgram(QStringLiteral("tools/generators/") + QString::fromLatin1(name), args);
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Converts each source through the tool in one run; the RTF of each, by index.
QList<QByteArray> Convert(const QStringList& sources, ocktest::TProgramRun* run = nullptr)
{
    QTemporaryDir dir;
    const QString src = dir.filePath(QStringLiteral("src"));
    QDir().mkpath(src);
    for (qsizetype i = 0; i < sources.size(); ++i)
        ocktest::WriteFile(QStringLiteral("%1/case %2.txt").arg(src).arg(i, 2, 10, QChar(u'0')), sources[i].toUtf8());
    const ocktest::TProgramRun result
        = RunTool("ocklab-lessongen", {QStringLiteral("--src"), src, QStringLiteral("--out"), dir.path()});
    if (run)
        *run = result;
    QList<QByteArray> out;
    for (qsizetype i = 0; i < sources.size(); ++i)
        out << ReadAll(QStringLiteral("%1/case %2.rtf").arg(dir.path()).arg(i, 2, 10, QChar(u'0')));
    return out;
}

// Braces balance outside escapes, the document is one group, and every byte is ASCII.
::testing::AssertionResult WellFormedRtf(const QByteArray& rtf)
{
    if (!rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251\\deff0"))
        return ::testing::AssertionFailure() << "header: " << rtf.left(40).constData();
    if (!rtf.contains("\\fcharset204"))
        return ::testing::AssertionFailure() << "no Cyrillic font in the font table";
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(rtf[i]);
        if (c >= 0x80)
            return ::testing::AssertionFailure() << "non-ASCII byte at " << i;
        if (c == '\\') {
            ++i;
            continue;
        }
        if (c == '{')
            ++depth;
        if (c == '}' && --depth == 0 && rtf.mid(i + 1).trimmed().size() != 0)
            return ::testing::AssertionFailure() << "text after the document's group at " << i;
        if (depth < 0)
            return ::testing::AssertionFailure() << "unbalanced } at " << i;
    }
    if (depth != 0)
        return ::testing::AssertionFailure() << depth << " groups left open";
    return ::testing::AssertionSuccess();
}

// The backgrounds stored with the windows, each drawn unscaled from the
// top-left corner of its window (the two input windows stretch the signal
// window's): exactly this size.
const struct {
    const char* path;
    QSize size;
} WindowBackgrounds[] = {
    {"forms/FoneImage.jpg", QSize(641, 461)}, // the main window, one column to spare
    {"forms/EnterSignalFone.jpg", QSize(495, 209)}, // the signal window; its last row is cut off
    {"forms/AChHFone.jpg", QSize(580, 266)}, // the frequency-response and amplitude windows
    {"forms/ErrorFone.jpg", QSize(327, 292)}, // the reception-path window; its last row is cut off
};

QImage ReadJpeg(const QString& path)
{
    QImageReader reader(path);
    const QByteArray format = reader.format(); // by content, not by name
    const QImage image = reader.read();
    EXPECT_FALSE(image.isNull()) << path << ": " << reader.errorString();
    EXPECT_EQ(format, "jpeg") << path;
    return image.convertToFormat(QImage::Format_RGB32);
}

// The paths the picture generator draws, from its own listing.
QStringList GeneratedPaths()
{
    const ocktest::TProgramRun run = RunTool("ocklab-pictures", {QStringLiteral("--list")});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    QStringList paths;
    for (const QString& line : run.Out.split(u'\n', Qt::SkipEmptyParts))
        if (line.contains(u'/'))
            paths << line.section(u' ', 0, 0);
    return paths;
}

struct Stats {
    double r = 0, g = 0, b = 0, grey = 0;
    double step = 0; // mean difference of neighbouring greys
    int darkest = 255, lightest = 0;
    int pixels = 0;
};

// Over the pixels of rect that keep(x, y) accepts.
template <typename Keep> Stats Measure(const QImage& image, QRect rect, Keep keep)
{
    Stats s;
    double step = 0;
    int steps = 0;
    rect &= image.rect();
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (!keep(x, y))
                continue;
            const QRgb c = image.pixel(x, y);
            s.r += qRed(c);
            s.g += qGreen(c);
            s.b += qBlue(c);
            s.grey += qGray(c);
            s.darkest = std::min(s.darkest, qGray(c));
            s.lightest = std::max(s.lightest, qGray(c));
            ++s.pixels;
            if (x > rect.left() && keep(x - 1, y)) {
                step += std::abs(qGray(c) - qGray(image.pixel(x - 1, y)));
                ++steps;
            }
        }
    }
    if (s.pixels > 0) {
        s.r /= s.pixels;
        s.g /= s.pixels;
        s.b /= s.pixels;
        s.grey /= s.pixels;
    }
    s.step = steps > 0 ? step / steps : 0;
    return s;
}

Stats Measure(const QImage& image, QRect rect)
{
    return Measure(image, rect, [](int, int) { return true; });
}

int Saturation(QRgb c) { return QColor(c).hsvSaturation(); }

} // namespace

TEST(LessonTexts, CommittedRtfIsWhatTheSourcesGive)
{
    const QDir src(SourceDir + QStringLiteral("/lesson/src"));
    const QStringList sources = src.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    ASSERT_TRUE(sources.contains(QStringLiteral("страница 1.txt")));
    ASSERT_TRUE(sources.contains(QStringLiteral("страница 2.txt")));

    QTemporaryDir out;
    const ocktest::TProgramRun run
        = RunTool("ocklab-lessongen", {QStringLiteral("--src"), src.path(), QStringLiteral("--out"), out.path()});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    for (const QString& source : sources) {
        const QString rtfName = QFileInfo(source).completeBaseName() + QStringLiteral(".rtf");
        const QByteArray fresh = ReadAll(QDir(out.path()).filePath(rtfName));
        const QByteArray committed = ReadAll(SourceDir + QStringLiteral("/lesson/") + rtfName);
        EXPECT_TRUE(WellFormedRtf(fresh)) << rtfName;
        EXPECT_TRUE(committed == fresh) << "lesson/" << rtfName
                                        << " is not current: run ocklab-lessongen and commit it";
    }
    // The lab's name, as Windows-1251 escapes, on the title page.
    EXPECT_TRUE(ReadAll(SourceDir + QStringLiteral("/lesson/страница 1.rtf")).contains("\\'ce\\'d6\\'ca"));
}

TEST(LessonTexts, MarkupBecomesRtf)
{
    struct Case {
        const char16_t* source;
        const char* expected; // a fragment of the output
    };
    const Case cases[] = {
        {u"Съешь ещё", "\\'d1\\'fa\\'e5\\'f8\\'fc \\'e5\\'f9\\'b8\\par"},
        {u"Ё№«»—–…€", "\\'a8\\'b9\\'ab\\'bb\\'97\\'96\\'85\\'88\\par"},
        // Outside the code page: signed UTF-16 units with a fallback for old readers.
        {u"2 × 3 ω ﬁ", "2 \\u215? 3 \\u969? \\u-1279?\\par"},
        {u"64~кбит/с и \\~", "64\\~\\'ea\\'e1\\'e8\\'f2/\\'f1 \\'e8 ~\\par"},
        {u"C:\\\\dir {x} \\*", "C:\\\\dir \\{x\\} *\\par"},
        {u"a **b** *c* ***d***", "a \\b b\\b0  \\i c\\i0  \\b \\i d\\par"},
        {u"first\nsecond\n\nthird", "first second\\par\r\n\\pard\\plain\\fi284\\sa60\\f0\\fs24 third\\par"},
        {u"# A\n# B\nbody", "\\qc\\sa120\\keepn\\f1\\fs28\\cf1 \\b A\\line B\\par\r\n\\pard\\plain\\fi284"},
        // Bold inside a heading stays bold: the heading's own weight is not switched off.
        {u"## Head **x** y", "\\keepn\\f1\\fs24\\cf1 \\b Head x y\\par"},
        {u"- one\n  more\n- two", "\\tx284\\sa40\\f0\\fs24 \\'95\\tab one more\\par"},
        {u"12. item", "\\fi-340\\li340\\tx340\\sa40\\f0\\fs24 12.\\tab item\\par"},
        {u"= middle", "\\pard\\plain\\qc\\sa60\\f0\\fs24 middle\\par"},
        {u"\\- not a list", "\\fs24 - not a list\\par"},
    };
    QStringList sources;
    for (const Case& c : cases)
        sources << QString::fromUtf16(c.source);
    const QList<QByteArray> out = Convert(sources);
    ASSERT_EQ(out.size(), sources.size());
    for (qsizetype i = 0; i < out.size(); ++i) {
        EXPECT_TRUE(WellFormedRtf(out[i])) << sources[i];
        EXPECT_TRUE(out[i].contains(cases[i].expected))
            << "source: " << sources[i] << "\nexpected: " << cases[i].expected << "\nin:\n"
            << out[i].constData();
    }
}

TEST(LessonTexts, BadMarkupIsReportedWithItsLine)
{
    const struct {
        const char16_t* source;
        const char* message;
    } cases[] = {
        {u"ok\n\n**never closed", ":3: unclosed ** (bold)"},
        {u"one *two\nthree", ":1: unclosed * (italic)"},
        {u"text\n-\n", ":2: marked line without text"},
    };
    for (const auto& c : cases) {
        ocktest::TProgramRun run;
        const QList<QByteArray> out = Convert({QString::fromUtf16(c.source)}, &run);
        EXPECT_NE(run.ExitCode, 0);
        EXPECT_TRUE(run.Err.contains(QLatin1String(c.message))) << run.Err;
        EXPECT_TRUE(out.value(0).isEmpty()) << "no RTF is written for a broken source";
    }
}

TEST(LessonPictures, EveryPagePictureFitsItsSlot)
{
    const QStringList generated = GeneratedPaths();
    for (const ock::TPicturePlace& place : ock::PagePicturePlaces()) {
        SCOPED_TRACE(place.Name);
        EXPECT_TRUE(generated.contains(QStringLiteral("lesson/") + place.Name)) << "no generator draws it";
        const QImage image = ReadJpeg(SourceDir + QStringLiteral("/lesson/") + place.Name);
        if (image.isNull())
            continue;
        if (place.Clipped) {
            // Shown cut off at the slot's edges: any other size loses a part or leaves a gap.
            EXPECT_EQ(image.size(), place.Room);
            continue;
        }
        EXPECT_LE(image.width(), place.Room.width());
        EXPECT_LE(image.height(), place.Room.height());
        EXPECT_GE(image.width(), place.Room.width() * 9 / 10) << "leaves its slot half empty";
        EXPECT_GE(image.height(), place.Room.height() * 9 / 10) << "leaves its slot half empty";
    }
}

TEST(LessonPictures, WindowBackgroundsHaveTheirWindowsSizes)
{
    const QStringList generated = GeneratedPaths();
    for (const auto& background : WindowBackgrounds) {
        SCOPED_TRACE(background.path);
        EXPECT_TRUE(generated.contains(QLatin1String(background.path))) << "no generator draws it";
        EXPECT_EQ(ReadJpeg(SourceDir + u'/' + QLatin1String(background.path)).size(), background.size);
    }
}

TEST(LessonPictures, BackgroundIsCalmGreen)
{
    const QImage image(SourceDir + QStringLiteral("/forms/FoneImage.jpg"));
    ASSERT_FALSE(image.isNull());
    double r = 0, g = 0, b = 0, step = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
            if (x > 0)
                step += std::abs(qGray(c) - qGray(image.pixel(x - 1, y)));
        }
    }
    const double n = double(image.width()) * image.height();
    r /= n;
    g /= n;
    b /= n;
    step /= n;
    EXPECT_GT(g, r + 30) << r << " " << g << " " << b;
    EXPECT_GT(g, b + 20) << r << " " << g << " " << b;
    // Dark enough for white text areas to stand out, light enough not to look black.
    EXPECT_GT(g, 90);
    EXPECT_LT(g, 190);
    // Neighbouring pixels differ little on average: a texture, not noise.
    EXPECT_LT(step, 3.0);
}

TEST(LessonPictures, SignalWindowBackgroundIsPastelLinesOnWhite)
{
    const QImage image = ReadJpeg(SourceDir + QStringLiteral("/forms/EnterSignalFone.jpg"));
    ASSERT_FALSE(image.isNull());
    const Stats all = Measure(image, image.rect());
    // Mostly white, so labels and the field read as on a plain window.
    EXPECT_GT(all.grey, 235);
    int lines = 0;
    QList<int> hues;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c(image.pixel(x, y));
            if (qGray(c.rgb()) >= 235)
                continue;
            ++lines;
            if (c.hsvSaturation() > 40 && !hues.contains(c.hsvHue() / 30))
                hues << c.hsvHue() / 30;
        }
    }
    const double share = double(lines) / (image.width() * image.height());
    EXPECT_GT(share, 0.02) << "hardly any lines";
    EXPECT_LT(share, 0.3) << "lines crowd the window";
    // Pastel: no line as dark as text, and lines of several tints.
    EXPECT_GT(all.darkest, 120);
    EXPECT_GE(hues.size(), 4);
}

TEST(LessonPictures, ResponseWindowsBackgroundKeepsTheOldWindowUnderTheControls)
{
    const QImage image = ReadJpeg(SourceDir + QStringLiteral("/forms/AChHFone.jpg"));
    ASSERT_FALSE(image.isNull());
    // The controls that lie over the picture: radio group, button and plot.
    const QList<QRect> response{{32, 60, 181, 109}, {44, 204, 151, 25}, {264, 36, 273, 193}};
    const QList<QRect> amplitude{{28, 60, 185, 109}, {44, 204, 153, 25}, {224, 36, 313, 213}};
    auto under = [](const QList<QRect>& controls, int x, int y) {
        return std::any_of(controls.begin(), controls.end(), [&](const QRect& r) { return r.contains(x, y); });
    };
    // What both windows cover, widened by the few pixels JPEG blurs an edge over.
    auto hidden = [&](int x, int y) {
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (under(response, x + dx, y + dy) && under(amplitude, x + dx, y + dy))
                    return true;
        return false;
    };
    const Stats texture = Measure(image, image.rect(), [&](int x, int y) { return !hidden(x, y); });
    ASSERT_GT(texture.pixels, 40000);
    // Orange-brown wherever the student can see it, nothing of the old window.
    EXPECT_GT(texture.r, texture.g + 40) << texture.r << " " << texture.g << " " << texture.b;
    EXPECT_GT(texture.g, texture.b + 25) << texture.r << " " << texture.g << " " << texture.b;
    EXPECT_GT(texture.darkest, 50) << "a dark part of the old window shows";
    EXPECT_LT(texture.lightest, 245) << "a white part of the old window shows";
    // Mottled, yet calm behind bold captions.
    EXPECT_LT(texture.step, 6.0);
    EXPECT_GT(texture.lightest - texture.darkest, 60);

    // The old window itself: its black radio box and its white plot.
    EXPECT_LT(Measure(image, response[0].adjusted(2, 2, -2, -2)).grey, 80);
    EXPECT_GT(Measure(image, response[2].adjusted(2, 2, -2, -2)).grey, 200);
}

TEST(LessonPictures, ReceptionWindowBackgroundIsAGreyFrameWithColouredCorners)
{
    const QImage image = ReadJpeg(SourceDir + QStringLiteral("/forms/ErrorFone.jpg"));
    ASSERT_FALSE(image.isNull());
    const int w = image.width(), h = image.height();
    auto grey = [&](int x, int y) { return qGray(image.pixel(x, y)); };
    // From the outer edge inwards along the middle of each side: dark to mid grey.
    const struct {
        const char* side;
        QPoint outer, step;
        bool lit; // ends in a white line
    } sides[] = {
        {"top", {w / 2, 0}, {0, 1}, true},
        {"left", {0, h / 2}, {1, 0}, true},
        {"right", {w - 1, h / 2}, {-1, 0}, false},
        {"bottom", {w / 2, h - 1}, {0, -1}, false},
    };
    for (const auto& side : sides) {
        SCOPED_TRACE(side.side);
        const QPoint inner = side.outer + side.step * 16;
        EXPECT_NEAR(grey(side.outer.x() + side.step.x(), side.outer.y() + side.step.y()), 54, 15);
        EXPECT_NEAR(grey(inner.x(), inner.y()), 120, 15);
        EXPECT_LT(Saturation(image.pixel(inner.x(), inner.y())), 30);
        const QPoint edge = side.outer + side.step * 19;
        if (side.lit)
            EXPECT_GT(grey(edge.x(), edge.y()), 215);
        else
            EXPECT_LT(grey(edge.x(), edge.y()), 175);
    }
    const Stats field = Measure(image, QRect(40, 40, w - 80, h - 80));
    EXPECT_NEAR(field.grey, 191, 4);
    EXPECT_LT(field.lightest - field.darkest, 12);
    for (const QPoint corner : {QPoint(0, 0), QPoint(w - 16, 0), QPoint(0, h - 16), QPoint(w - 16, h - 16)}) {
        int most = 0;
        for (int y = corner.y(); y < corner.y() + 16; ++y)
            for (int x = corner.x(); x < corner.x() + 16; ++x)
                most = std::max(most, Saturation(image.pixel(x, y)));
        EXPECT_GT(most, 120) << "corner at " << corner.x() << ", " << corner.y() << " is not coloured";
    }
}

TEST(LessonPictures, CommittedPicturesAreWhatTheGeneratorDraws)
{
    QTemporaryDir root;
    const ocktest::TProgramRun run = RunTool("ocklab-pictures", {QStringLiteral("--root"), root.path()});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const QStringList paths = GeneratedPaths();
    ASSERT_FALSE(paths.isEmpty());
    for (const QString& path : paths) {
        SCOPED_TRACE(path);
        const QImage fresh = QImage(QDir(root.path()).filePath(path)).convertToFormat(QImage::Format_RGB32);
        const QImage committed = QImage(SourceDir + u'/' + path).convertToFormat(QImage::Format_RGB32);
        EXPECT_FALSE(fresh.isNull());
        EXPECT_FALSE(committed.isNull()) << "not committed: run ocklab-pictures and commit it";
        EXPECT_EQ(fresh.size(), committed.size());
        if (fresh.isNull() || fresh.size() != committed.size())
            continue;
        // Glyph rasterising may differ a little between platforms; a changed
        // drawing that was not regenerated differs a lot, overall or in one place.
        constexpr int tile = 16;
        double diff = 0, worstTile = 0;
        for (int ty = 0; ty < fresh.height(); ty += tile) {
            for (int tx = 0; tx < fresh.width(); tx += tile) {
                double tileDiff = 0;
                int count = 0;
                for (int y = ty; y < std::min(ty + tile, fresh.height()); ++y) {
                    for (int x = tx; x < std::min(tx + tile, fresh.width()); ++x) {
                        const QRgb a = fresh.pixel(x, y);
                        const QRgb c = committed.pixel(x, y);
                        tileDiff += std::abs(qRed(a) - qRed(c)) + std::abs(qGreen(a) - qGreen(c))
                                    + std::abs(qBlue(a) - qBlue(c));
                        ++count;
                    }
                }
                diff += tileDiff;
                worstTile = std::max(worstTile, tileDiff / (3.0 * count));
            }
        }
        diff /= 3.0 * fresh.width() * fresh.height();
        EXPECT_LT(diff, 1.5) << "not current: run ocklab-pictures and commit it";
        EXPECT_LT(worstTile, 24) << "changed in one place: run ocklab-pictures and commit it";
    }
}
