// The committed lesson files against their generators: the RTF page texts must be
// what the sources give today, and the pictures must fit the slots the pages show
// them in. The generators run as the built tools, as a developer runs them.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QString SourceDir = QStringLiteral(OCK_SOURCE_DIR);

QString Tool(const char* name)
{
    QString path = QStringLiteral(OCK_BINARY_DIR "/tools/generators/") + QString::fromLatin1(name);
#ifdef Q_OS_WIN
    path += QStringLiteral(".exe");
#endif
    return path;
}

struct ToolRun {
    int exitCode = -1;
    QString output; // stdout and stderr
};

ToolRun RunTool(const char* name, const QStringList& args)
{
    const QString program = Tool(name);
    if (!QFileInfo::exists(program)) {
        ADD_FAILURE() << "build the target " << name << " first: " << program.toStdString();
        return {};
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    if (!process.waitForFinished(60000)) {
        ADD_FAILURE() << name << " did not finish";
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll())};
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteUtf8(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

// Converts each source through the tool in one run; the RTF of each, by index.
QList<QByteArray> Convert(const QStringList& sources, ToolRun* run = nullptr)
{
    QTemporaryDir dir;
    const QString src = dir.filePath(QStringLiteral("src"));
    QDir().mkpath(src);
    for (qsizetype i = 0; i < sources.size(); ++i)
        EXPECT_TRUE(WriteUtf8(QStringLiteral("%1/case %2.txt").arg(src).arg(i, 2, 10, QChar(u'0')), sources[i]));
    const ToolRun result = RunTool("ocklab-lessongen", {QStringLiteral("--src"), src, QStringLiteral("--out"), dir.path()});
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

} // namespace

TEST(LessonTexts, CommittedRtfIsWhatTheSourcesGive)
{
    const QDir src(SourceDir + QStringLiteral("/lesson/src"));
    const QStringList sources = src.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    ASSERT_TRUE(sources.contains(QStringLiteral("страница 1.txt")));
    ASSERT_TRUE(sources.contains(QStringLiteral("страница 2.txt")));

    QTemporaryDir out;
    const ToolRun run = RunTool("ocklab-lessongen", {QStringLiteral("--src"), src.path(), QStringLiteral("--out"), out.path()});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    for (const QString& source : sources) {
        const QString rtfName = QFileInfo(source).completeBaseName() + QStringLiteral(".rtf");
        const QByteArray fresh = ReadAll(QDir(out.path()).filePath(rtfName));
        const QByteArray committed = ReadAll(SourceDir + QStringLiteral("/lesson/") + rtfName);
        EXPECT_TRUE(WellFormedRtf(fresh)) << rtfName.toStdString();
        EXPECT_TRUE(committed == fresh) << "lesson/" << rtfName.toStdString()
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
        EXPECT_TRUE(WellFormedRtf(out[i])) << sources[i].toStdString();
        EXPECT_TRUE(out[i].contains(cases[i].expected))
            << "source: " << sources[i].toStdString() << "\nexpected: " << cases[i].expected << "\nin:\n"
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
        ToolRun run;
        const QList<QByteArray> out = Convert({QString::fromUtf16(c.source)}, &run);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.output.contains(QLatin1String(c.message))) << run.output.toStdString();
        EXPECT_TRUE(out.value(0).isEmpty()) << "no RTF is written for a broken source";
    }
}

TEST(LessonPictures, SizesFitTheirSlots)
{
    const struct {
        const char* path;
        QSize limit;
        bool exact;
    } pictures[] = {
        // Drawn at natural size over the whole client area, one column to spare.
        {"forms/FoneImage.jpg", QSize(641, 461), true},
        // Inside the raised box (376, 8, 250 x 410) from (389, 17).
        {"lesson/Page1Image.jpg", QSize(224, 392), false},
        // From (15, 8) above the text that starts at row 202.
        {"lesson/Page2Image.jpg", QSize(610, 194), false},
    };
    for (const auto& p : pictures) {
        QImageReader reader(SourceDir + u'/' + QLatin1String(p.path));
        const QByteArray format = reader.format(); // by content, not by name
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << p.path << ": " << reader.errorString().toStdString();
        EXPECT_EQ(format, "jpeg") << p.path;
        if (p.exact) {
            EXPECT_EQ(image.size(), p.limit) << p.path;
        } else {
            EXPECT_LE(image.width(), p.limit.width()) << p.path;
            EXPECT_LE(image.height(), p.limit.height()) << p.path;
            EXPECT_GE(image.width(), p.limit.width() * 9 / 10) << p.path << " leaves its slot half empty";
        }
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

TEST(LessonPictures, CommittedPicturesAreWhatTheGeneratorDraws)
{
    QTemporaryDir root;
    const ToolRun run = RunTool("ocklab-pictures", {QStringLiteral("--root"), root.path()});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    for (const char* path : {"forms/FoneImage.jpg", "lesson/Page1Image.jpg", "lesson/Page2Image.jpg"}) {
        const QImage fresh = QImage(QDir(root.path()).filePath(QLatin1String(path))).convertToFormat(QImage::Format_RGB32);
        const QImage committed = QImage(SourceDir + u'/' + QLatin1String(path)).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(fresh.isNull()) << path;
        ASSERT_EQ(fresh.size(), committed.size()) << path;
        // Glyph rasterising may differ a little between platforms; a changed
        // drawing that was not regenerated differs a lot.
        double diff = 0;
        for (int y = 0; y < fresh.height(); ++y) {
            for (int x = 0; x < fresh.width(); ++x) {
                const QRgb a = fresh.pixel(x, y);
                const QRgb c = committed.pixel(x, y);
                diff += std::abs(qRed(a) - qRed(c)) + std::abs(qGreen(a) - qGreen(c)) + std::abs(qBlue(a) - qBlue(c));
            }
        }
        diff /= 3.0 * fresh.width() * fresh.height();
        EXPECT_LT(diff, 1.5) << path << " is not current: run ocklab-pictures and commit it";
    }
}
