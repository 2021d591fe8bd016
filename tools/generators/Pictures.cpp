#include "Pictures.h"

#include "Canvas.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace ock::gen {

namespace {

// ---------------------------------------------------------------- texture ---

quint32 Mix(quint32 h)
{
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

// Gradient noise on an integer lattice; gradients come from a fixed set of
// directions, so the lattice hash alone decides the texture.
class Noise {
public:
    explicit Noise(quint32 seed) : seed_(seed)
    {
        for (std::size_t i = 0; i < dirs_.size(); ++i) {
            const double a = 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(dirs_.size());
            dirs_[i] = {std::cos(a), std::sin(a)};
        }
    }

    // About -0.7..0.7.
    double At(double x, double y) const
    {
        const double fx = std::floor(x);
        const double fy = std::floor(y);
        const int ix = static_cast<int>(fx);
        const int iy = static_cast<int>(fy);
        const double dx = x - fx;
        const double dy = y - fy;
        const double n00 = Dot(ix, iy, dx, dy);
        const double n10 = Dot(ix + 1, iy, dx - 1, dy);
        const double n01 = Dot(ix, iy + 1, dx, dy - 1);
        const double n11 = Dot(ix + 1, iy + 1, dx - 1, dy - 1);
        const double u = Fade(dx);
        const double v = Fade(dy);
        return std::lerp(std::lerp(n00, n10, u), std::lerp(n01, n11, u), v);
    }

    // Sum of |noise| over octaves: the folds that make marble veins wander.
    double Turbulence(double x, double y, int octaves) const
    {
        double sum = 0, amp = 1, norm = 0;
        for (int o = 0; o < octaves; ++o) {
            sum += amp * std::abs(At(x, y));
            norm += amp;
            x = x * 2.03 + 17.1;
            y = y * 2.03 - 9.7;
            amp *= 0.5;
        }
        return sum / norm;
    }

    double Fractal(double x, double y, int octaves) const
    {
        double sum = 0, amp = 1, norm = 0;
        for (int o = 0; o < octaves; ++o) {
            sum += amp * At(x, y);
            norm += amp;
            x = x * 2.01 - 5.3;
            y = y * 2.01 + 3.1;
            amp *= 0.5;
        }
        return sum / norm;
    }

private:
    static double Fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

    double Dot(int ix, int iy, double dx, double dy) const
    {
        const quint32 h = Mix(seed_ ^ Mix(static_cast<quint32>(ix) * 0x9E3779B1U ^ Mix(static_cast<quint32>(iy) + 0x632BE5ABU)));
        const auto& g = dirs_[h % dirs_.size()];
        return g[0] * dx + g[1] * dy;
    }

    quint32 seed_;
    std::array<std::array<double, 2>, 16> dirs_{};
};

struct Rgb {
    double r, g, b;
};

Rgb Lerp(const Rgb& a, const Rgb& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return {std::lerp(a.r, b.r, t), std::lerp(a.g, b.g, t), std::lerp(a.b, b.b, t)};
}

int Channel(double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); }

// ------------------------------------------------------------ drawing kit ---

QFont Font(int pixels, bool bold = false, bool italic = false)
{
    QFont f(ock::BundledFontFamily());
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QImage Canvas(QSize size, QColor background)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(background);
    return image;
}

void Arrow(QPainter& p, QPointF from, QPointF to, QColor colour, double width = 1.5)
{
    const QLineF line(from, to);
    const double head = 7;
    const QLineF unit = line.unitVector();
    const QPointF d(unit.dx(), unit.dy());
    const QPointF n(-d.y(), d.x());
    const QPointF base = to - d * head;
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(from, base);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF{to, base + n * 3.5, base - n * 3.5});
}

// A-law code word of a sample in -1..1 (sign bit 1 for a positive sample, then
// three bits of segment and four of step), before the inversion of even bits
// that the line adds.
std::array<int, 8> ALawWord(double x)
{
    const int magnitude = std::min(4095, static_cast<int>(std::lround(std::abs(x) * 4095)));
    int segment = 0;
    while (segment < 7 && magnitude >= (32 << segment))
        ++segment;
    const int step = segment == 0 ? (magnitude >> 1) & 15 : (magnitude >> segment) & 15;
    const int code = (x >= 0 ? 0x80 : 0) | (segment << 4) | step;
    std::array<int, 8> bits{};
    for (int i = 0; i < 8; ++i)
        bits[static_cast<std::size_t>(i)] = (code >> (7 - i)) & 1;
    return bits;
}

// ------------------------------------------------------------- page 1 -------

const QColor Ink(35, 35, 35);
const QColor Navy(20, 50, 110);
const QColor Signal(200, 40, 40);
const QColor Pulse(30, 80, 170);
const QColor Marked(215, 110, 0);
const QColor Faint(175, 185, 175);

double TitleWave(double t) { return 0.62 * std::sin(2 * std::numbers::pi * 1.05 * t + 0.35) + 0.28 * std::sin(2 * std::numbers::pi * 2.4 * t + 1.2); }

QImage DrawPage1(QSize size)
{
    const int w = size.width();
    QImage image = Canvas(size, QColor(250, 250, 244));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    p.setPen(Ink);
    p.setFont(Font(13, false, true));
    p.drawText(QRect(0, 8, w, 18), Qt::AlignCenter, QStringLiteral("Лабораторная работа"));
    p.setPen(Navy);
    p.setFont(Font(17, true));
    p.drawText(QRect(0, 28, w, 44), Qt::AlignCenter, QStringLiteral("«Исследование\nхарактеристик ОЦК»"));
    p.setPen(QPen(Faint, 1));
    p.drawLine(QPointF(24, 80.5), QPointF(w - 24, 80.5));

    const double left = 20, right = w - 14;
    auto xAt = [&](double t) { return left + 6 + t * (right - left - 12); };
    auto axes = [&](double top, double zero, double bottom) {
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.drawLine(QPointF(left, zero + 0.5), QPointF(right, zero + 0.5));
        p.drawLine(QPointF(left + 0.5, top), QPointF(left + 0.5, bottom));
    };
    auto caption = [&](double y, const QString& text) {
        p.setPen(Ink);
        p.setFont(Font(11, true));
        p.drawText(QRectF(left - 6, y, right - left + 12, 14), Qt::AlignLeft | Qt::AlignVCenter, text);
    };
    auto curve = [&](double zero, double scale) {
        QPainterPath path;
        for (int i = 0; i <= 200; ++i) {
            const double t = i / 200.0;
            const QPointF pt(xAt(t), zero - scale * TitleWave(t));
            i == 0 ? path.moveTo(pt) : path.lineTo(pt);
        }
        return path;
    };
    auto step = [&](double y) {
        const double cx = w / 2.0;
        Arrow(p, QPointF(cx, y), QPointF(cx, y + 12), QColor(120, 120, 120), 1.5);
    };

    // The analog signal.
    caption(86, QStringLiteral("Аналоговый сигнал"));
    const double zeroA = 127, scale = 21;
    axes(102, zeroA, 150);
    p.setPen(QPen(Signal, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve(zeroA, scale));
    step(154);

    // Its samples, one of them followed to its code word.
    constexpr int samples = 12;
    constexpr int marked = 1;
    caption(169, QStringLiteral("Отсчёты (АИМ), fд = 8 кГц"));
    const double zeroB = 210;
    axes(185, zeroB, 233);
    p.setPen(QPen(QColor(235, 175, 175), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve(zeroB, scale));
    for (int k = 0; k < samples; ++k) {
        const double t = (k + 0.5) / samples;
        const double x = xAt(t);
        const double y = zeroB - scale * TitleWave(t);
        const QColor colour = k == marked ? Marked : Pulse;
        p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(x, zeroB + 0.5), QPointF(x, y));
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QPointF(x, y), 2.6, 2.6);
    }
    step(237);

    // The marked sample's code word as a unipolar pulse train.
    caption(252, QStringLiteral("Кодовое слово ИКМ, 8 бит"));
    const auto bits = ALawWord(TitleWave((marked + 0.5) / samples) / 0.95);
    const double zeroC = 304, high = 280, cell = 22, x0 = (w - 8 * cell) / 2.0;
    axes(268, zeroC, 308);
    QPainterPath train;
    train.moveTo(left, zeroC);
    for (int i = 0; i < 8; ++i) {
        const double xa = x0 + i * cell;
        const double level = bits[static_cast<std::size_t>(i)] ? high : zeroC;
        train.lineTo(xa, train.currentPosition().y());
        train.lineTo(xa, level);
        train.lineTo(xa + cell, level);
    }
    train.lineTo(x0 + 8 * cell, zeroC);
    train.lineTo(right, zeroC);
    p.setPen(QPen(Marked, 2.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(train);
    p.setPen(Ink);
    p.setFont(Font(12, true));
    for (int i = 0; i < 8; ++i)
        p.drawText(QRectF(x0 + i * cell, 309, cell, 15), Qt::AlignCenter, QString::number(bits[static_cast<std::size_t>(i)]));

    p.setPen(QPen(Faint, 1));
    p.drawLine(QPointF(24, 331.5), QPointF(w - 24, 331.5));
    p.setPen(Navy);
    p.setFont(Font(22, true));
    p.drawText(QRect(0, 336, w, 28), Qt::AlignCenter, QStringLiteral("64 кбит/с"));
    p.setPen(Ink);
    p.setFont(Font(12));
    p.drawText(QRect(0, 364, w, 18), Qt::AlignCenter, QStringLiteral("8 кГц × 8 бит = 64 кбит/с"));

    p.setPen(QPen(QColor(150, 165, 150), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, w - 1, size.height() - 1));
    return image;
}

// ------------------------------------------------------------- page 2 -------

struct Box {
    QRectF rect;
    QString text;
};

QImage DrawPage2(QSize size)
{
    const double w = size.width();
    QImage image = Canvas(size, QColor(252, 252, 248));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const QFont boxFont = Font(11);
    const QFontMetricsF fm(boxFont);
    const double margin = 8, boxH = 36, pad = 10;
    auto widthOf = [&](const QString& text) {
        double widest = 0;
        for (const QString& line : text.split(u'\n'))
            widest = std::max(widest, fm.horizontalAdvance(line));
        return std::ceil(widest + 2 * pad);
    };
    // Lays a row out left to right with equal gaps, the gap no wider than maxGap.
    auto row = [&](const QStringList& texts, double y, double maxGap) {
        QList<Box> boxes;
        double total = 0;
        for (const QString& t : texts)
            total += widthOf(t);
        const double gap = std::min(maxGap, (w - 2 * margin - total) / (texts.size() - 1));
        double x = margin;
        for (const QString& t : texts) {
            boxes.append({QRectF(x, y, widthOf(t), boxH), t});
            x += widthOf(t) + gap;
        }
        return boxes;
    };
    const QList<Box> tx = row({QStringLiteral("Источник"), QStringLiteral("ФНЧ"), QStringLiteral("Дискретизатор\n(АИМ)"),
                               QStringLiteral("Квантователь"), QStringLiteral("Кодер\n(ИКМ)"),
                               QStringLiteral("Преобразователь\nкода (ЧПИ)")},
                              19, 1e9);
    const double gapTx = tx[1].rect.left() - tx[0].rect.right();
    const QList<Box> rx = row({QStringLiteral("Регенератор"), QStringLiteral("Декодер"), QStringLiteral("ФНЧ"),
                               QStringLiteral("Получатель")},
                              127, gapTx);

    // The digital part, from the coder's output to the decoder's input.
    const QColor ockEdge(176, 112, 0);
    const double lineY = 91;
    {
        const double xTx = (tx[4].rect.right() + tx[5].rect.left()) / 2;
        const double xRx = (rx[0].rect.right() + rx[1].rect.left()) / 2;
        QPainterPath area;
        area.addRect(QRectF(xTx, tx[5].rect.top() - 7, w - margin + 3 - xTx, tx[5].rect.height() + 14));
        area.addRect(QRectF(margin - 3, tx[5].rect.bottom() + 7, w - 2 * margin + 6, rx[0].rect.top() - 14 - tx[5].rect.bottom()));
        area.addRect(QRectF(margin - 3, rx[0].rect.top() - 7, xRx - margin + 3, rx[0].rect.height() + 14));
        area = area.simplified();
        p.setPen(QPen(ockEdge, 1.3, Qt::DashLine));
        p.setBrush(QColor(255, 244, 205));
        p.drawPath(area);
    }

    auto drawBox = [&](const Box& b) {
        p.setPen(QPen(QColor(40, 60, 90), 1.2));
        p.setBrush(QColor(228, 238, 250));
        p.drawRoundedRect(b.rect, 3, 3);
        p.setPen(Ink);
        p.setFont(boxFont);
        p.drawText(b.rect, Qt::AlignCenter, b.text);
    };
    const QColor flow(40, 40, 40);
    for (qsizetype i = 0; i < tx.size(); ++i) {
        drawBox(tx[i]);
        if (i > 0)
            Arrow(p, QPointF(tx[i - 1].rect.right(), tx[i].rect.center().y()), QPointF(tx[i].rect.left(), tx[i].rect.center().y()), flow);
    }
    for (qsizetype i = 0; i < rx.size(); ++i) {
        drawBox(rx[i]);
        if (i > 0)
            Arrow(p, QPointF(rx[i - 1].rect.right(), rx[i].rect.center().y()), QPointF(rx[i].rect.left(), rx[i].rect.center().y()), flow);
    }

    // The line, run from right to left, with its regenerators.
    const double xFrom = tx[5].rect.center().x();
    const double xTo = rx[0].rect.center().x();
    p.setPen(QPen(flow, 1.5));
    p.drawLine(QPointF(xFrom, tx[5].rect.bottom()), QPointF(xFrom, lineY));
    p.drawLine(QPointF(xFrom, lineY), QPointF(xTo, lineY));
    Arrow(p, QPointF(xTo, lineY), QPointF(xTo, rx[0].rect.top()), flow);
    constexpr int regenerators = 3;
    const double span = xFrom - xTo;
    for (int k = 1; k <= regenerators; ++k) {
        const double cx = xFrom - span * k / (regenerators + 1);
        const QPolygonF triangle{QPointF(cx - 9, lineY), QPointF(cx + 9, lineY - 9), QPointF(cx + 9, lineY + 9)};
        p.setPen(QPen(QColor(40, 60, 90), 1.2));
        p.setBrush(QColor(228, 238, 250));
        p.drawPolygon(triangle);
        p.setPen(Ink);
        p.setFont(Font(9, true));
        p.drawText(QRectF(cx - 3, lineY - 6, 12, 12), Qt::AlignCenter, QStringLiteral("Р"));
    }
    p.setPen(Ink);
    p.setFont(Font(11, false, true));
    const double firstGap = span / (regenerators + 1);
    p.drawText(QRectF(xTo + 12, lineY - 22, firstGap * 2, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Линия с регенераторами (код ЧПИ)"));
    p.setPen(ockEdge);
    p.setFont(Font(13, true));
    p.drawText(QRectF(xTo + 12, lineY + 6, firstGap * 2.5, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("ОЦК — 64 кбит/с"));

    p.setPen(QColor(70, 70, 70));
    p.setFont(Font(11, false, true));
    p.drawText(QRectF(margin, 3, 300, 14), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Передающее оборудование"));
    p.drawText(QRectF(rx.last().rect.right() - 300, rx.last().rect.bottom() + 6, 300, 14), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Приёмное оборудование"));

    p.setPen(QPen(QColor(150, 165, 150), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, w - 1, size.height() - 1));
    return image;
}

QImage DrawBackground(QSize size) { return DrawMarble(size, 0x0C64u); }

} // namespace

QImage DrawMarble(QSize size, quint32 seed)
{
    const Noise cloud(seed);
    const Noise fold(seed * 2654435761U + 1);
    const Noise fine(seed * 40503U + 7);
    const Rgb dark{24, 82, 50}, mid{52, 122, 80}, light{88, 152, 104};
    const Rgb veinLight{190, 222, 196}, veinDark{14, 54, 32};

    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // Broad clouds set the body colour.
            const double c = 0.5 + 1.2 * cloud.Fractal(x / 210.0, y / 210.0, 4);
            Rgb colour = c < 0.5 ? Lerp(dark, mid, c * 2) : Lerp(mid, light, (c - 0.5) * 2);
            // A diagonal wave bent by smooth noise gives the flowing bands of
            // marble; its crests are the light veins, soft-edged with a halo.
            const double t1 = (x * 0.6 + y * 0.8) / 160.0 + 1.6 * fold.Fractal(x / 230.0, y / 230.0, 4)
                              + 0.25 * fold.Turbulence(x / 60.0 + 40, y / 60.0, 3);
            const double s1 = std::abs(std::sin(t1 * std::numbers::pi));
            colour = Lerp(colour, light, 0.45 * std::pow(1 - s1, 3.0));
            colour = Lerp(colour, veinLight, 0.5 * std::pow(1 - s1, 14.0));
            // Faint fine veining in between, so the stone is not bare cloud.
            const double t3 = (x * 0.3 + y * 0.95) / 55.0 + 2.2 * cloud.Fractal(x / 120.0 - 7, y / 120.0 + 13, 4);
            colour = Lerp(colour, veinLight, 0.18 * std::pow(1 - std::abs(std::sin(t3 * std::numbers::pi)), 20.0));
            // Few thin dark veins across them.
            const double t2 = (x * 0.95 - y * 0.3) / 210.0 + 1.3 * fine.Fractal(x / 170.0 + 31, y / 170.0 - 11, 4)
                              + 0.2 * fine.Turbulence(x / 45.0, y / 45.0 + 9, 3);
            const double vein2 = std::pow(1 - std::abs(std::sin(t2 * std::numbers::pi)), 30.0);
            colour = Lerp(colour, veinDark, 0.35 * vein2);
            line[x] = qRgb(Channel(colour.r), Channel(colour.g), Channel(colour.b));
        }
    }
    return image;
}

const QList<PictureEntry>& Pictures()
{
    static const QList<PictureEntry> table = {
        {QStringLiteral("forms/FoneImage.jpg"), QSize(641, 461), DrawBackground},
        {QStringLiteral("lesson/Page1Image.jpg"), QSize(224, 390), DrawPage1},
        {QStringLiteral("lesson/Page2Image.jpg"), QSize(610, 190), DrawPage2},
    };
    return table;
}

} // namespace ock::gen
