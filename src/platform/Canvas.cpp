// SPDX-License-Identifier: GPL-3.0-or-later
#include "Canvas.h"

#include "Errors.h"

#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QResource>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace ock {

namespace {

// Beyond these the work per line or per glyph grows without bound while no
// figure needs more than a few pixels.
constexpr int MaxPenWidth = 64;
constexpr int MaxFontHeight = 4096;
constexpr int DefaultFontHeight = -11;
constexpr int InkThreshold = 80; // of 255

// Both dash patterns are 24 pixels long, counted along the major axis.
constexpr int DashPeriod = 24;

bool DashOn(TPenStyle style, int phase)
{
    switch (style) {
    case TPenStyle::Dash: // 18 on, 6 off
        return phase < 18;
    case TPenStyle::DashDot: // 9 on, 6 off, 3 on, 6 off
        return phase < 9 || (phase >= 15 && phase < 18);
    case TPenStyle::Solid:
        break;
    }
    return true;
}

constexpr QRgb Opaque(TColor colour) { return colour | 0xff000000u; }

// Every drawing writes 32-bit pixels directly; a target of another format is
// brought to that format once.
bool Ready(QImage* image)
{
    if (image == nullptr || image->isNull())
        return false;
    if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32)
        *image = image->convertToFormat(QImage::Format_RGB32);
    return true;
}

// Fills columns [x0, x1) of rows [y0, y1), already clipped by the caller.
void FillClipped(QImage& image, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, QRgb colour)
{
    x0 = std::max<std::int64_t>(x0, 0);
    y0 = std::max<std::int64_t>(y0, 0);
    x1 = std::min<std::int64_t>(x1, image.width());
    y1 = std::min<std::int64_t>(y1, image.height());
    if (x0 >= x1 || y0 >= y1)
        return;
    for (std::int64_t y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        std::fill(row + x0, row + x1, Opaque(colour));
    }
}

// --- The bundled font ------------------------------------------------------
//
// Glyph shapes, advances and the ascent and descent are all taken from the font
// file itself, never from the platform's font engine: the outlines are fetched
// at one pixel per design unit, where every engine returns the exact design
// coordinates, and scaled here. Rasterized by Qt's own engine and cut to two
// colours (no antialiasing reaches the bitmap), a text has the same pixels on
// every system.

struct TFace {
    QRawFont raw;
    int unitsPerEm = 2048;
    int ascent = 0; // design units, positive
    int descent = 0; // design units, positive
    int hMetricCount = 0;
    QByteArray hmtx;
    QHash<quint32, QPainterPath> outlines;
};

quint16 U16(const QByteArray& data, qsizetype at)
{
    if (at < 0 || at + 2 > data.size())
        return 0;
    return static_cast<quint16>((static_cast<quint8>(data[at]) << 8) | static_cast<quint8>(data[at + 1]));
}

quint32 U32(const QByteArray& data, qsizetype at)
{
    return (static_cast<quint32>(U16(data, at)) << 16) | U16(data, at + 2);
}

QByteArray Table(const QByteArray& font, const char* tag)
{
    const int count = U16(font, 4);
    for (int i = 0; i < count; ++i) {
        const qsizetype record = 12 + 16 * qsizetype(i);
        if (font.mid(record, 4) == QByteArray(tag, 4)) {
            const qsizetype offset = U32(font, record + 8);
            const qsizetype length = U32(font, record + 12);
            if (offset + length <= font.size())
                return font.mid(offset, length);
        }
    }
    return {};
}

const char* const FaceFiles[4] = {
    ":/fonts/LiberationSans-Regular.ttf",
    ":/fonts/LiberationSans-Bold.ttf",
    ":/fonts/LiberationSans-Italic.ttf",
    ":/fonts/LiberationSans-BoldItalic.ttf",
};

// A bundled font's bytes. Stored uncompressed, they are used where the
// program image holds them: eight faces copied would add 3 MB to every run.
QByteArray BundledFontData(const QString& resource)
{
    const QResource file(resource);
    if (!file.isValid())
        return {};
    if (file.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size()));
    return file.uncompressedData();
}

TFace& FaceOf(const TFont& font)
{
    static std::array<std::unique_ptr<TFace>, 4> faces;
    const int index = (font.Bold ? 1 : 0) + (font.Italic ? 2 : 0);
    if (!faces[index]) {
        const QString fileName = QString::fromLatin1(FaceFiles[index]);
        const QByteArray data = BundledFontData(fileName);
        if (data.isEmpty())
            throw EError(QStringLiteral("The bundled font %1 cannot be read").arg(fileName));
        const QByteArray head = Table(data, "head");
        const QByteArray hhea = Table(data, "hhea");
        auto face = std::make_unique<TFace>();
        face->unitsPerEm = U16(head, 18);
        face->ascent = static_cast<qint16>(U16(hhea, 4));
        face->descent = -static_cast<qint16>(U16(hhea, 6));
        face->hMetricCount = U16(hhea, 34);
        face->hmtx = Table(data, "hmtx");
        face->raw.loadFromData(data, face->unitsPerEm, QFont::PreferNoHinting);
        if (!face->raw.isValid() || face->unitsPerEm <= 0 || face->hMetricCount <= 0
            || face->ascent + face->descent <= 0 || face->hmtx.size() < 4 * qsizetype(face->hMetricCount))
            throw EError(QStringLiteral("The bundled font %1 cannot be used").arg(fileName));
        faces[index] = std::move(face);
    }
    return *faces[index];
}

int DesignAdvance(const TFace& face, quint32 glyph)
{
    const qsizetype entry = std::min<qsizetype>(glyph, face.hMetricCount - 1);
    return U16(face.hmtx, 4 * entry);
}

// Pixel metrics of the font at its height. A negative height is the em size;
// a positive one is the cell, split into ascent and descent in the font's own
// proportion so that the two add up to exactly that height.
struct TMetrics {
    double scale = 0; // pixels per design unit
    int ascent = 0;
    int descent = 0;
};

TMetrics MetricsOf(const TFont& font, const TFace& face)
{
    int height = font.Height == 0 ? DefaultFontHeight : font.Height;
    if (height < -MaxFontHeight || height > MaxFontHeight)
        throw ERangeError(QStringLiteral("Font height %1 is out of range").arg(font.Height));
    TMetrics m;
    const int cellUnits = face.ascent + face.descent;
    if (height < 0) {
        const double em = -height;
        m.scale = em / face.unitsPerEm;
        m.ascent = static_cast<int>(std::lround(em * face.ascent / face.unitsPerEm));
        m.descent = static_cast<int>(std::lround(em * face.descent / face.unitsPerEm));
    } else {
        m.scale = static_cast<double>(height) / cellUnits;
        m.ascent = static_cast<int>(std::lround(static_cast<double>(height) * face.ascent / cellUnits));
        m.descent = height - m.ascent;
    }
    return m;
}

// Each advance is rounded to whole pixels, so every letter sits on a pixel
// boundary and looks the same wherever it stands.
struct TLayout {
    QList<quint32> glyphs;
    std::vector<std::int64_t> advances;
    std::int64_t width = 0;
};

TLayout LayoutOf(const QString& text, const TFace& face, const TMetrics& m)
{
    TLayout layout;
    layout.glyphs = face.raw.glyphIndexesForString(text);
    layout.advances.reserve(layout.glyphs.size());
    for (quint32 glyph : layout.glyphs) {
        const auto advance = static_cast<std::int64_t>(std::lround(DesignAdvance(face, glyph) * m.scale));
        layout.advances.push_back(advance);
        layout.width += advance;
    }
    return layout;
}

} // namespace

QString BundledFontFamily()
{
    static const QString family = [] {
        QString name;
        for (const char* file : FaceFiles) {
            const int id = AddBundledFont(QString::fromLatin1(file));
            if (name.isEmpty() && id >= 0)
                name = QFontDatabase::applicationFontFamilies(id).value(0);
        }
        return name.isEmpty() ? QStringLiteral("Liberation Sans") : name;
    }();
    return family;
}

int AddBundledFont(const QString& resource)
{
    const QByteArray data = BundledFontData(resource);
    return data.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(data);
}

void TCanvas::MoveTo(int x, int y)
{
    penPos_ = QPoint(x, y);
    dashPhase_ = 0;
}

// The line is drawn point by point along its major axis (x when |dx| >= |dy|):
// point i, for i = 0 .. D-1 with D = max(|dx|, |dy|), steps i pixels on the
// major axis and offset(i) = round(i * d / D) pixels on the minor one, where
// d = min(|dx|, |dy|). At an exact half the minor coordinate has already stepped
// toward the end point. The end point itself (i = D) is left out.
//
// offset(i) only grows with i, so the points that can touch the bitmap form one
// run of indices; it is found by bisection before any pixel is visited, which
// keeps a line between far-away coordinates as cheap as a short one.
void TCanvas::LineTo(int x, int y)
{
    const QPoint from = penPos_;
    penPos_ = QPoint(x, y);
    const std::int64_t dx = std::int64_t(x) - from.x();
    const std::int64_t dy = std::int64_t(y) - from.y();
    if (dx == 0 && dy == 0)
        return;
    const int width = std::max(Pen.Width, 1);
    if (width > MaxPenWidth)
        throw ERangeError(QStringLiteral("Pen width %1 is out of range").arg(Pen.Width));

    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::uint64_t major = static_cast<std::uint64_t>(xMajor ? std::llabs(dx) : std::llabs(dy));
    const std::uint64_t minor = static_cast<std::uint64_t>(xMajor ? std::llabs(dy) : std::llabs(dx));
    const int startPhase = dashPhase_;
    dashPhase_ = static_cast<int>((static_cast<std::uint64_t>(startPhase) + major) % DashPeriod);

    if (!Ready(target_))
        return;
    QImage& image = *target_;

    const std::int64_t majorStart = xMajor ? from.x() : from.y();
    const std::int64_t minorStart = xMajor ? from.y() : from.x();
    const int majorStep = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const int minorStep = (xMajor ? dy : dx) > 0 ? 1 : ((xMajor ? dy : dx) < 0 ? -1 : 0);
    const std::int64_t majorSize = xMajor ? image.width() : image.height();
    const std::int64_t minorSize = xMajor ? image.height() : image.width();

    // A wide pen stamps a width x width square at each point; the square starts
    // (width - 1) / 2 pixels left of and above the point, so an even width puts
    // its extra pixel to the right and below.
    const std::int64_t back = (width - 1) / 2;
    const std::int64_t lowest = back - (width - 1); // lowest coordinate whose square can show
    auto offset = [&](std::uint64_t i) {
        const std::uint64_t product = i * minor; // < 2^64: both factors < 2^32
        const std::uint64_t q = product / major, r = product % major;
        return q + (2 * r >= major ? 1u : 0u);
    };

    // Indices whose major coordinate falls on the bitmap.
    std::int64_t first = 0, last = static_cast<std::int64_t>(major) - 1;
    if (majorStep > 0) {
        first = std::max(first, lowest - majorStart);
        last = std::min(last, majorSize - 1 + back - majorStart);
    } else {
        first = std::max(first, majorStart - (majorSize - 1 + back));
        last = std::min(last, majorStart - lowest);
    }
    if (first > last)
        return;
    // Offsets whose minor coordinate falls on the bitmap, then the indices for them.
    std::int64_t offLow = 0, offHigh = 0;
    if (minorStep > 0) {
        offLow = lowest - minorStart;
        offHigh = minorSize - 1 + back - minorStart;
    } else if (minorStep < 0) {
        offLow = minorStart - (minorSize - 1 + back);
        offHigh = minorStart - lowest;
    } else {
        if (minorStart < lowest || minorStart > minorSize - 1 + back)
            return;
        offLow = 0;
        offHigh = 0;
    }
    if (offHigh < 0 || offLow > static_cast<std::int64_t>(minor))
        return;
    if (minorStep != 0) {
        // first index with offset >= offLow
        std::int64_t lo = first, hi = last + 1;
        while (lo < hi) {
            const std::int64_t mid = lo + (hi - lo) / 2;
            if (static_cast<std::int64_t>(offset(static_cast<std::uint64_t>(mid))) >= offLow)
                hi = mid;
            else
                lo = mid + 1;
        }
        const std::int64_t newFirst = lo;
        // last index with offset <= offHigh
        lo = first - 1;
        hi = last;
        while (lo < hi) {
            const std::int64_t mid = hi - (hi - lo) / 2;
            if (static_cast<std::int64_t>(offset(static_cast<std::uint64_t>(mid))) <= offHigh)
                lo = mid;
            else
                hi = mid - 1;
        }
        first = newFirst;
        last = lo;
        if (first > last)
            return;
    }

    const bool dashed = width == 1 && Pen.Style != TPenStyle::Solid;
    const QRgb penColour = Opaque(Pen.Color);
    const QRgb gapColour = Opaque(Brush.Color);
    const bool gapsPainted = Brush.Style == TBrushStyle::Solid;
    const int w = image.width(), h = image.height();
    auto* bits = reinterpret_cast<QRgb*>(image.bits());
    const qsizetype stride = image.bytesPerLine() / 4;

    std::uint64_t product = static_cast<std::uint64_t>(first) * minor;
    std::uint64_t q = product / major, r = product % major;
    int phase
        = static_cast<int>((static_cast<std::uint64_t>(startPhase) + static_cast<std::uint64_t>(first)) % DashPeriod);
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t off = static_cast<std::int64_t>(q + (2 * r >= major ? 1u : 0u));
        const std::int64_t a = majorStart + majorStep * i;
        const std::int64_t b = minorStart + minorStep * off;
        const std::int64_t px = xMajor ? a : b;
        const std::int64_t py = xMajor ? b : a;
        QRgb colour = penColour;
        bool paint = true;
        if (dashed && !DashOn(Pen.Style, phase)) {
            colour = gapColour;
            paint = gapsPainted;
        }
        if (paint) {
            if (width == 1) {
                if (px >= 0 && px < w && py >= 0 && py < h)
                    bits[py * stride + px] = colour;
            } else {
                const std::int64_t x0 = std::max<std::int64_t>(px - back, 0);
                const std::int64_t x1 = std::min<std::int64_t>(px - back + width, w);
                const std::int64_t y0 = std::max<std::int64_t>(py - back, 0);
                const std::int64_t y1 = std::min<std::int64_t>(py - back + width, h);
                for (std::int64_t yy = y0; yy < y1; ++yy)
                    for (std::int64_t xx = x0; xx < x1; ++xx)
                        bits[yy * stride + xx] = colour;
            }
        }
        r += minor;
        if (r >= major) {
            r -= major;
            ++q;
        }
        if (++phase == DashPeriod)
            phase = 0;
    }
}

void TCanvas::SetPixel(int x, int y, TColor colour)
{
    if (!Ready(target_) || x < 0 || y < 0 || x >= target_->width() || y >= target_->height())
        return;
    reinterpret_cast<QRgb*>(target_->scanLine(y))[x] = Opaque(colour);
}

TColor TCanvas::Pixel(int x, int y) const
{
    if (target_ == nullptr || x < 0 || y < 0 || x >= target_->width() || y >= target_->height())
        return clWhite;
    return Opaque(target_->pixel(x, y));
}

void TCanvas::FillRect(const TRect& rect)
{
    if (Brush.Style == TBrushStyle::Clear || !Ready(target_))
        return;
    // Given upside down (or right to left), the edge that is normally left out
    // is the one included: rows bottom + 1 .. top.
    auto span = [](std::int64_t from, std::int64_t to) {
        return from <= to ? std::pair(from, to) : std::pair(to + 1, from + 1);
    };
    const auto [x0, x1] = span(rect.Left, rect.Right);
    const auto [y0, y1] = span(rect.Top, rect.Bottom);
    FillClipped(*target_, x0, y0, x1, y1, Brush.Color);
}

int TCanvas::TextWidth(const QString& text) const
{
    const TFace& face = FaceOf(Font);
    const TLayout layout = LayoutOf(text, face, MetricsOf(Font, face));
    return static_cast<int>(std::min<std::int64_t>(layout.width, INT32_MAX));
}

int TCanvas::TextHeight(const QString&) const
{
    const TFace& face = FaceOf(Font);
    const TMetrics m = MetricsOf(Font, face);
    return m.ascent + m.descent;
}

namespace {

// The inked pixels of a text drawn with its first cell's top-left at (0, 0):
// a two-colour mask and where its top-left lies.
struct TTextMask {
    QImage ink; // Format_Grayscale8, 255 where the font colour goes
    QPoint origin;
};

// Rasterizes the outlines of glyphs placed from (x, y); only glyphs that can
// reach `clip` (grown by a cell) are placed, so an absurdly long text costs
// no more than what can show.
TTextMask RasterizeText(const TLayout& layout, TFace& face, const TMetrics& m, std::int64_t x, std::int64_t y,
                        const QRect& clip)
{
    const std::int64_t cell = m.ascent + m.descent;
    // Outlines may reach a little beyond their cell (italic overhang, accents).
    const std::int64_t margin = cell + 2;
    TTextMask mask;
    if (y + cell + margin < clip.top() || y - margin > clip.bottom())
        return mask;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    std::int64_t penX = x;
    for (qsizetype i = 0; i < layout.glyphs.size(); ++i) {
        const std::int64_t advance = layout.advances[static_cast<size_t>(i)];
        if (penX + advance + margin >= clip.left() && penX - margin <= clip.right()) {
            const quint32 glyph = layout.glyphs[i];
            auto cached = face.outlines.find(glyph);
            if (cached == face.outlines.end())
                cached = face.outlines.insert(glyph, face.raw.pathForGlyph(glyph));
            QTransform place;
            place.translate(static_cast<qreal>(penX), static_cast<qreal>(y + m.ascent));
            place.scale(m.scale, m.scale);
            path.addPath(place.map(*cached));
        }
        penX += advance;
        if (penX - margin > clip.right())
            break;
    }
    if (path.isEmpty())
        return mask;
    const QRect area = path.controlPointRect().toAlignedRect().adjusted(-1, -1, 1, 1).intersected(clip);
    if (area.isEmpty())
        return mask;
    // The outline's coverage is measured by Qt's own antialiasing rasterizer and
    // every pixel covered to at least InkThreshold takes the font colour. Plain
    // centre sampling would drop the stems of an 8- to 11-pixel font, which are
    // often narrower than a pixel; a third of a pixel keeps them and stays crisp.
    QImage coverage(area.size(), QImage::Format_Grayscale8);
    coverage.fill(0);
    {
        QPainter painter(&coverage);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.translate(-area.topLeft());
        painter.fillPath(path, Qt::white);
    }
    for (int row = 0; row < coverage.height(); ++row) {
        uchar* covered = coverage.scanLine(row);
        for (int column = 0; column < coverage.width(); ++column)
            covered[column] = covered[column] >= InkThreshold ? 255 : 0;
    }
    mask.ink = coverage;
    mask.origin = area.topLeft();
    return mask;
}

// Plots draw the same few labels over and over; their masks are kept, keyed by
// text and font. An integer shift moves every outline by whole pixels, so a
// mask made at (0, 0) is exact anywhere.
const TTextMask& CachedMask(const QString& text, const TFont& font, const TLayout& layout, TFace& face,
                            const TMetrics& m)
{
    static QHash<QString, TTextMask> cache;
    const QString key = QStringLiteral("%1|%2|%3|").arg(font.Height).arg(int(font.Bold)).arg(int(font.Italic)) + text;
    auto found = cache.constFind(key);
    if (found != cache.cend())
        return *found;
    if (cache.size() > 1024)
        cache.clear();
    const std::int64_t cell = m.ascent + m.descent;
    // Room for the whole text and its overhang, so the mask never depends on where it is drawn.
    const int reach = static_cast<int>(std::min<std::int64_t>(layout.width + 4 * cell + 8, 1 << 20));
    const QRect all(-2 * static_cast<int>(cell) - 4, -2 * static_cast<int>(cell) - 4, reach,
                    5 * static_cast<int>(cell) + 8);
    return *cache.insert(key, RasterizeText(layout, face, m, 0, 0, all));
}

void Blit(QImage& image, const TTextMask& mask, std::int64_t x, std::int64_t y, QRgb ink)
{
    if (mask.ink.isNull())
        return;
    const std::int64_t left = x + mask.origin.x();
    const std::int64_t top = y + mask.origin.y();
    const std::int64_t r0 = std::max<std::int64_t>(0, -top);
    const std::int64_t r1 = std::min<std::int64_t>(mask.ink.height(), image.height() - top);
    const std::int64_t c0 = std::max<std::int64_t>(0, -left);
    const std::int64_t c1 = std::min<std::int64_t>(mask.ink.width(), image.width() - left);
    for (std::int64_t row = r0; row < r1; ++row) {
        const uchar* covered = mask.ink.constScanLine(static_cast<int>(row));
        auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(top + row)));
        for (std::int64_t column = c0; column < c1; ++column)
            if (covered[column])
                pixels[left + column] = ink;
    }
}

// Texts up to this length are kept as masks; longer ones are drawn afresh.
constexpr qsizetype CachedTextLength = 64;

} // namespace

void TCanvas::TextOut(int x, int y, const QString& text)
{
    TFace& face = FaceOf(Font);
    const TMetrics m = MetricsOf(Font, face);
    if (!Ready(target_))
        return;
    QImage& image = *target_;
    const TLayout layout = LayoutOf(text, face, m);
    const std::int64_t cell = m.ascent + m.descent;
    if (Brush.Style == TBrushStyle::Solid)
        FillClipped(image, x, y, std::int64_t(x) + layout.width, std::int64_t(y) + cell, Brush.Color);
    const QRgb ink = Opaque(Font.Color);
    if (text.size() <= CachedTextLength) {
        Blit(image, CachedMask(text, Font, layout, face, m), x, y, ink);
        return;
    }
    Blit(image, RasterizeText(layout, face, m, x, y, image.rect()), 0, 0, ink);
}

} // namespace ock
