#include "Pictures.h"

#include "Canvas.h"
#include "ClassUnit.h"
#include "Extended.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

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

void Arrow(QPainter& p, QPointF from, QPointF to, QColor colour, double width = 1.5, double head = 7)
{
    const QLineF line(from, to);
    const QLineF unit = line.unitVector();
    const QPointF d(unit.dx(), unit.dy());
    const QPointF n(-d.y(), d.x());
    const QPointF base = to - d * head;
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(from, base);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF{to, base + n * head / 2, base - n * head / 2});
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

void Write(QPainter& p, const QRectF& r, const QString& text, const QFont& font, QColor colour, int align);

// The channel is the coder-to-decoder path of one signal; the line between
// carries the group signal of all 32 time slots, so the multiplexer and the
// demultiplexer sit inside the highlighted channel, not beside it.
QImage DrawPage2(QSize size)
{
    const double w = size.width();
    QImage image = Canvas(size, QColor(252, 252, 248));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const QFont boxFont = Font(11);
    const QFontMetricsF fm(boxFont);
    const double margin = 8, boxH = 36, pad = 8;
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
                               QStringLiteral("Группо-\nобразование")},
                              19, 1e9);
    const double gapTx = tx[1].rect.left() - tx[0].rect.right();
    const QList<Box> rx = row({QStringLiteral("Регенератор"), QStringLiteral("Разделение\nканалов"), QStringLiteral("Декодер"),
                               QStringLiteral("ФНЧ"), QStringLiteral("Получатель")},
                              135, gapTx);
    const QString converterText = QStringLiteral("Преобразователь\nкода (HDB3)");
    const double converterW = widthOf(converterText);
    const Box converter{QRectF(w - margin - converterW, 77, converterW, boxH), converterText};

    // The channel, from the coder's output to the decoder's input.
    const QColor ockEdge(176, 112, 0);
    const double lineY = converter.rect.center().y();
    {
        const double xTx = (tx[4].rect.right() + tx[5].rect.left()) / 2;
        const double xRx = (rx[1].rect.right() + rx[2].rect.left()) / 2;
        QPainterPath area;
        area.addRect(QRectF(xTx, tx[5].rect.top() - 6, w - margin + 3 - xTx, tx[5].rect.height() + 12));
        area.addRect(QRectF(margin - 3, tx[5].rect.bottom() + 6, w - 2 * margin + 6, rx[0].rect.top() - 12 - tx[5].rect.bottom()));
        area.addRect(QRectF(margin - 3, rx[0].rect.top() - 6, xRx - margin + 3, rx[0].rect.height() + 12));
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
    auto chain = [&](const QList<Box>& boxes) {
        for (qsizetype i = 0; i < boxes.size(); ++i) {
            drawBox(boxes[i]);
            if (i > 0)
                Arrow(p, QPointF(boxes[i - 1].rect.right(), boxes[i].rect.center().y()),
                      QPointF(boxes[i].rect.left(), boxes[i].rect.center().y()), flow);
        }
    };
    chain(tx);
    chain(rx);
    drawBox(converter);
    const double xMux = converter.rect.center().x();
    Arrow(p, QPointF(xMux, tx[5].rect.bottom()), QPointF(xMux, converter.rect.top()), flow);

    // The other time slots join at the multiplexer and leave at the demultiplexer.
    const QColor others(120, 120, 120);
    const QFont note = Font(10, false, true);
    Arrow(p, QPointF(tx[5].rect.left() - 16, tx[5].rect.bottom() + 12), QPointF(tx[5].rect.left(), tx[5].rect.bottom() - 6), others, 1.1, 5);
    Write(p, QRectF(tx[5].rect.left() - 84, tx[5].rect.bottom() + 8, 66, 12), QStringLiteral("ещё 31 КИ"), note, others,
          Qt::AlignRight | Qt::AlignVCenter);
    Arrow(p, QPointF(rx[1].rect.right() - 10, rx[1].rect.bottom()), QPointF(rx[1].rect.right() + 6, rx[1].rect.bottom() + 14), others, 1.1, 5);
    Write(p, QRectF(rx[1].rect.right() + 9, rx[1].rect.bottom() + 7, 70, 12), QStringLiteral("ещё 31 КИ"), note, others,
          Qt::AlignLeft | Qt::AlignVCenter);

    // The line, run from right to left, with its regenerators.
    const double xFrom = converter.rect.left();
    const double xTo = rx[0].rect.center().x();
    p.setPen(QPen(flow, 1.5));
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
    const double firstGap = span / (regenerators + 1);
    Write(p, QRectF(xTo + 12, lineY - 21, firstGap * 2.6, 15), QStringLiteral("Линия: групповой сигнал 2048 кбит/с, код HDB3"),
          Font(11, false, true), Ink, Qt::AlignLeft | Qt::AlignVCenter);
    Write(p, QRectF(xTo + 12, lineY + 11, firstGap * 3, 17), QStringLiteral("ОЦК 64 кбит/с — от выхода кодера до входа декодера"),
          Font(12, true), ockEdge, Qt::AlignLeft | Qt::AlignVCenter);

    p.setPen(QColor(70, 70, 70));
    p.setFont(Font(11, false, true));
    p.drawText(QRectF(margin, 3, 300, 14), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Передающее оборудование"));
    p.drawText(QRectF(w - margin - 300, rx.last().rect.bottom() + 5, 300, 14), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Приёмное оборудование"));

    p.setPen(QPen(QColor(150, 165, 150), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, w - 1, size.height() - 1));
    return image;
}

// ----------------------------------------------------- lesson figures kit ---

const QColor Paper(252, 252, 248);
const QColor EdgeLine(150, 165, 150);
const QColor AxisInk(90, 90, 90);
const QColor LevelInk(30, 140, 60); // quantization levels and restored signals: green, as in the plots
const QColor ErrorInk(215, 30, 30);
const QColor BoxFill(228, 238, 250);
const QColor BoxEdge(40, 60, 90);
const QColor Soft(110, 110, 110);
const QColor Guide(200, 200, 200);
const QColor PulseFill(205, 222, 248);
const QColor SignalFaint(235, 160, 160);

QImage Blank(QSize size) { return Canvas(size, Paper); }

void Prepare(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
}

void Outline(QPainter& p, QSize size)
{
    p.setPen(QPen(EdgeLine, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
}

void Write(QPainter& p, const QRectF& r, const QString& text, const QFont& font, QColor colour = Ink,
           int align = Qt::AlignCenter)
{
    p.setPen(colour);
    p.setFont(font);
    p.drawText(r, align, text);
}

constexpr int Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int Right = Qt::AlignRight | Qt::AlignVCenter;

void Heading(QPainter& p, double width, const QString& text)
{
    Write(p, QRectF(4, 2, width - 8, 16), text, Font(12, true), Navy);
}

void Block(QPainter& p, const QRectF& r, const QString& text, const QFont& font)
{
    p.setPen(QPen(BoxEdge, 1.2));
    p.setBrush(BoxFill);
    p.drawRoundedRect(r, 3, 3);
    Write(p, r, text, font);
}

void AxisArrow(QPainter& p, QPointF from, QPointF to) { Arrow(p, from, to, AxisInk, 1, 5); }

void Line(QPainter& p, QPointF a, QPointF b, QColor colour, double width = 1, Qt::PenStyle style = Qt::SolidLine)
{
    p.setPen(QPen(colour, width, style, Qt::FlatCap));
    p.drawLine(a, b);
}

// Both ends pointed: a dimension line.
void Span(QPainter& p, QPointF a, QPointF b, QColor colour)
{
    const QPointF mid = (a + b) / 2;
    Arrow(p, mid, a, colour, 1, 4);
    Arrow(p, mid, b, colour, 1, 4);
}

// Data coordinates to pixels over a rectangle, y upwards.
struct Mapping {
    QRectF area;
    double x0, x1, y0, y1;
    double X(double x) const { return area.left() + (x - x0) / (x1 - x0) * area.width(); }
    double Y(double y) const { return area.bottom() - (y - y0) / (y1 - y0) * area.height(); }
    QPointF P(double x, double y) const { return {X(x), Y(y)}; }
};

template <typename F>
QPainterPath Trace(const Mapping& m, double from, double to, F f, int steps = 240)
{
    QPainterPath path;
    for (int i = 0; i <= steps; ++i) {
        const double x = from + (to - from) * i / steps;
        const QPointF pt = m.P(x, f(x));
        i == 0 ? path.moveTo(pt) : path.lineTo(pt);
    }
    return path;
}

void Stroke(QPainter& p, const QPainterPath& path, QColor colour, double width = 1.6, Qt::PenStyle style = Qt::SolidLine)
{
    p.setPen(QPen(colour, width, style, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// A line code as a waveform: one level per slot (-1, 0, +1); duty is the share
// of its slot a mark lasts (1 for NRZ, 0.5 for half-width pulses).
QPainterPath LineCode(double x0, double zero, double slot, double height, const QList<int>& levels, double duty)
{
    QPainterPath path;
    path.moveTo(x0, zero);
    double y = zero;
    auto run = [&](double to, int level) {
        const double target = zero - level * height;
        if (target != y) {
            path.lineTo(path.currentPosition().x(), target);
            y = target;
        }
        path.lineTo(to, target);
    };
    for (qsizetype i = 0; i < levels.size(); ++i) {
        const double start = x0 + i * slot;
        run(start + duty * slot, levels[i]);
        if (duty < 1)
            run(start + slot, 0);
    }
    run(path.currentPosition().x(), 0);
    return path;
}

// The program's test signal at a plot column, in pixels above the zero line.
double ColumnSignal(int variant, int column)
{
    TSignal signal;
    signal.Variant = static_cast<std::uint8_t>(variant);
    return -signal.SignalValue(column);
}

// The same between columns. The program keeps its signal at whole columns
// only; page 6's dashed curve and widened pulse tops fall between them, and a
// straight line between the columns would move their pixels, so there the
// picture takes the program's three sines in double.
double TestSignal(int variant, double x)
{
    if (x == std::floor(x))
        return ColumnSignal(variant, static_cast<int>(x));
    if (x < 10)
        return 0;
    const double v = variant;
    return 25 * (std::sin(x / 53 * v) - std::sin(x / 12) + std::cos(x / 16 / v));
}

// The columns at which the program samples for a typed frequency of 2..8, the
// instants inside its window of columns 33 to 220.
QList<int> SampleColumns(int typed)
{
    TSignal signal;
    signal.Variant = 1;
    signal.Fd = typed / 2.0;
    signal.TakeSamples();
    QList<int> columns;
    for (int k = 1; k <= signal.SampleCount && signal.SampleX[k] != 0; ++k)
        columns << signal.SampleX[k];
    return columns;
}

// The program's quantization levels, in pixels: each twice the one below.
QList<int> ProgramLevels(double typedStep)
{
    TSignal signal;
    signal.Delta = static_cast<double>(ock::Extended(typedStep) * 13 / 10); // as the step window stores it
    signal.TakeLevels();
    QList<int> levels;
    for (int k = 0; k <= signal.LevelCount; ++k)
        levels << signal.Levels[k];
    return levels;
}

double Gauss(double x) { return 0.5 * std::erfc(-x / std::numbers::sqrt2); }

// A smooth stand-in for a speech signal over t = 0..1.
double Speech(double t) { return TitleWave(t); }

// ---------------------------------------------------------- pages 3 to 7 ---

// The test signal as the program plots it, shrunk: its window between the
// dash-dotted bounds and the dashed limits ±Uогр.
QImage DrawPage3e(QSize size)
{
    const double w = size.width(), h = size.height();
    QImage image = Blank(size);
    QPainter p(&image);
    Prepare(p);
    Write(p, QRectF(8, 2, w - 16, 17), QStringLiteral("Испытательный сигнал"), Font(13, true), Navy, Left);
    Write(p, QRectF(8, 2, w - 16, 17), QStringLiteral("вариант v = 1…7"), Font(11, false, true), Ink, Right);
    Write(p, QRectF(4, 20, w - 8, 16), QStringLiteral("Uc(t) = Um·[sin(vω₁t) − sin(ω₂t) + cos(ω₃t / v)]"), Font(12), Ink);

    const Mapping m{QRectF(6, 40, w - 12, h - 44), -24, 275, -92, 92};
    AxisArrow(p, m.P(-24, 0), m.P(275, 0));
    AxisArrow(p, m.P(20, -92), m.P(20, 92));
    const QColor purple(128, 0, 128), maroon(128, 0, 0);
    Line(p, m.P(20, 88), m.P(220, 88), AxisInk, 1, Qt::DashLine);
    Line(p, m.P(20, -84), m.P(220, -84), AxisInk, 1, Qt::DashLine);
    Line(p, m.P(33, 76), m.P(33, -64), maroon, 1, Qt::DashDotLine);
    Line(p, m.P(220, 76), m.P(220, -64), maroon, 1, Qt::DashDotLine);
    const QFont small = Font(10);
    Write(p, QRectF(m.X(222), m.Y(88) - 6, 50, 12), QStringLiteral("+Uогр"), small, purple, Left);
    Write(p, QRectF(m.X(222), m.Y(-84) - 6, 50, 12), QStringLiteral("−Uогр"), small, purple, Left);
    for (int n = 1; n <= 3; ++n) {
        const double x = m.X(63 * n + 11);
        Line(p, QPointF(x, m.Y(0)), QPointF(x, m.Y(0) - 4), AxisInk);
        Write(p, QRectF(x - 8, m.Y(0) + 1, 16, 11), QString::number(n), small, Ink);
    }
    Write(p, QRectF(m.X(20) - 52, m.Y(92) - 1, 48, 12), QStringLiteral("Uc, мВ"), small, Pulse, Right);
    Write(p, QRectF(m.X(240), m.Y(0) - 14, 34, 12), QStringLiteral("t, мс"), small, Pulse, Left);
    Stroke(p, Trace(m, 33, 220, [](double x) { return TestSignal(1, x); }, 187), Signal, 1.6);
    Outline(p, size);
    return image;
}

// The seven variants side by side, over the program's window of columns 33..220.
QImage DrawPage3(QSize size)
{
    const double w = size.width(), h = size.height();
    QImage image = Blank(size);
    QPainter p(&image);
    Prepare(p);
    Heading(p, w, QStringLiteral("Варианты сигнала"));
    const double top = 20, rowH = (h - top - 2) / 7;
    for (int v = 1; v <= 7; ++v) {
        const double y0 = top + (v - 1) * rowH;
        if (v > 1)
            Line(p, QPointF(4, y0), QPointF(w - 4, y0), QColor(225, 228, 225));
        p.setPen(QPen(BoxEdge, 1));
        p.setBrush(BoxFill);
        p.drawEllipse(QRectF(4, y0 + rowH / 2 - 8, 16, 16));
        Write(p, QRectF(4, y0 + rowH / 2 - 8, 16, 16), QString::number(v), Font(11, true), Navy);
        const Mapping m{QRectF(26, y0 + 1.5, w - 32, rowH - 3), 33, 220, -64, 77};
        Line(p, m.P(33, 0), m.P(220, 0), Guide);
        Stroke(p, Trace(m, 33, 220, [v](double x) { return TestSignal(v, x); }, 187), Signal, 1.3);
    }
    Outline(p, size);
    return image;
}

// A spectrum lobe: a triangle standing on the frequency axis.
QPainterPath Lobe(const Mapping& m, double from, double peak, double to, double height)
{
    QPainterPath path;
    path.addPolygon(QPolygonF{m.P(from, 0), m.P(peak, height), m.P(to, 0), m.P(from, 0)});
    return path;
}

void FillLobe(QPainter& p, const QPainterPath& lobe, QColor fill, QColor edge)
{
    p.setPen(QPen(edge, 1.1));
    p.setBrush(fill);
    p.drawPath(lobe);
}

// Frequency labels under an axis; a second line for those marked low.
void Ticks(QPainter& p, const Mapping& m, const QList<std::pair<double, QString>>& ticks, QList<int> low = {})
{
    const QFont font = Font(10);
    for (qsizetype i = 0; i < ticks.size(); ++i) {
        const double x = m.X(ticks[i].first);
        const double dy = low.contains(int(i)) ? 10 : 0;
        Line(p, QPointF(x, m.Y(0)), QPointF(x, m.Y(0) + 3 + dy), AxisInk);
        Write(p, QRectF(x - 20, m.Y(0) + 2 + dy, 40, 11), ticks[i].second, font, Ink);
    }
}

QImage DrawPage4Up(QSize size)
{
    const double w = size.width();
    QImage image = Blank(size);
    QPainter p(&image);
    Prepare(p);
    Heading(p, w, QStringLiteral("Спектр дискретизированного сигнала"));
    const QColor base(200, 220, 250), replica(252, 222, 190), replicaEdge(190, 110, 30);
    const QFont caption = Font(11, false, true);

    // fд above twice the top frequency: the lobes stand apart.
    {
        Write(p, QRectF(8, 19, w - 16, 14), QStringLiteral("fд > 2Fв: спектры не перекрываются"), caption, Ink, Left);
        const Mapping m{QRectF(20, 46, 242, 50), 0, 2.45, 0, 1};
        const double fb = 0.425;
        FillLobe(p, Lobe(m, 0, 0, fb, 0.9), base, Pulse);
        for (int k = 1; k <= 2; ++k)
            FillLobe(p, Lobe(m, k - fb, k, k + fb, 0.9), replica, replicaEdge);
        // The restoring filter passes the base lobe and stops before the first copy.
        QPainterPath lpf;
        lpf.moveTo(m.P(0, 0.97));
        lpf.lineTo(m.P(0.46, 0.97));
        lpf.lineTo(m.P(0.56, 0));
        Stroke(p, lpf, LevelInk, 1.4, Qt::DashLine);
        Write(p, QRectF(m.X(0.2), m.Y(0.97) + 2, 40, 12), QStringLiteral("ФНЧ"), Font(10, true), LevelInk, Left);
        AxisArrow(p, m.P(0, 0) - QPointF(4, 0), QPointF(w - 6, m.Y(0)));
        AxisArrow(p, m.P(0, 0) + QPointF(0, 2), m.P(0, 1.2));
        Write(p, QRectF(m.X(0) + 4, m.Y(1.2) - 3, 40, 12), QStringLiteral("S(f)"), Font(10), Ink, Left);
        Write(p, QRectF(w - 14, m.Y(0) - 14, 12, 12), QStringLiteral("f"), Font(10, false, true), Ink);
        Ticks(p, m, {{0, QStringLiteral("0")}, {fb, QStringLiteral("Fв")}, {1 - fb, QStringLiteral("fд−Fв")},
                     {1, QStringLiteral("fд")}, {1 + fb, QStringLiteral("fд+Fв")}, {2, QStringLiteral("2fд")}},
              {2, 4});
    }

    // fд below it: neighbouring lobes overlap, and the overlap cannot be filtered off.
    {
        const double top = 122;
        Line(p, QPointF(6, top - 2), QPointF(w - 6, top - 2), QColor(220, 224, 220));
        Write(p, QRectF(8, top, w - 16, 14), QStringLiteral("fд < 2Fв: наложение спектров"), caption, ErrorInk, Left);
        const Mapping m{QRectF(20, top + 28, 242, 52), 0, 2.45, 0, 1};
        const double fd = 0.8, fb = 0.52;
        p.save();
        p.setClipRect(QRectF(m.X(0), m.Y(1.3), m.area.width(), m.area.height() * 1.4));
        QList<QPainterPath> lobes{Lobe(m, 0, 0, fb, 0.9)};
        for (int k = 1; k <= 3; ++k)
            lobes << Lobe(m, k * fd - fb, k * fd, k * fd + fb, 0.9);
        FillLobe(p, lobes[0], base, Pulse);
        for (qsizetype k = 1; k < lobes.size(); ++k)
            FillLobe(p, lobes[k], replica, replicaEdge);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(225, 40, 40, 150));
        for (qsizetype k = 1; k < lobes.size(); ++k)
            p.drawPath(lobes[k - 1].intersected(lobes[k]));
        p.restore();
        AxisArrow(p, m.P(0, 0) - QPointF(4, 0), QPointF(w - 6, m.Y(0)));
        AxisArrow(p, m.P(0, 0) + QPointF(0, 2), m.P(0, 1.25));
        Write(p, QRectF(m.X(0) + 4, m.Y(1.25) - 3, 40, 12), QStringLiteral("S(f)"), Font(10), Ink, Left);
        Write(p, QRectF(w - 14, m.Y(0) - 14, 12, 12), QStringLiteral("f"), Font(10, false, true), Ink);
        Ticks(p, m, {{0, QStringLiteral("0")}, {fb, QStringLiteral("Fв")}, {fd, QStringLiteral("fд")}, {2 * fd, QStringLiteral("2fд")}});
        const QPointF overlap = m.P(0.4, 0.2);
        Arrow(p, QPointF(m.X(1.15), m.Y(1.12)), overlap + QPointF(4, -3), ErrorInk, 1, 5);
        Write(p, QRectF(m.X(1.17), m.Y(1.12) - 7, 110, 13), QStringLiteral("искажения"), Font(10, false, true), ErrorInk, Left);
    }
    Outline(p, size);
    return image;
}

// The signal, the sampling pulses and their product, one under another.
QImage DrawPage4Down(QSize size)
{
    const double w = size.width();
    QImage image = Blank(size);
    QPainter p(&image);
    Prepare(p);
    const double x0 = 50, x1 = w - 8;
    const int count = 9;
    const double period = (x1 - x0 - 10) / count, width = period * 0.32;
    const auto u = [&](double x) { return Speech((x - x0) / (x1 - x0)); };
    const QFont label = Font(11, false, true);
    const double zero1 = 28, zero2 = 86, zero3 = 124, amp = 19;

    for (int k = 0; k < count; ++k) {
        const double x = x0 + 6 + k * period;
        Line(p, QPointF(x, 6), QPointF(x, zero3 + amp + 2), Guide, 1, Qt::DotLine);
    }
    // u(t)
    Write(p, QRectF(4, zero1 - 8, 44, 16), QStringLiteral("u(t)"), label, Ink, Left);
    AxisArrow(p, QPointF(x0 - 4, zero1), QPointF(x1, zero1));
    QPainterPath signal;
    for (int i = 0; i <= 200; ++i) {
        const double x = x0 + (x1 - x0 - 8) * i / 200.0;
        const QPointF pt(x, zero1 - amp * u(x));
        i == 0 ? signal.moveTo(pt) : signal.lineTo(pt);
    }
    Stroke(p, signal, Signal, 1.6);

    // the sampling pulses
    Write(p, QRectF(4, zero2 - 20, 44, 16), QStringLiteral("uд(t)"), label, Ink, Left);
    AxisArrow(p, QPointF(x0 - 4, zero2), QPointF(x1, zero2));
    QList<int> ones(count, 1);
    QPainterPath train = LineCode(x0 + 6, zero2, period, 16, ones, width / period);
    Stroke(p, train, Pulse, 1.4);
    const double a = x0 + 6 + 3 * period, b = a + period;
    Span(p, QPointF(a, zero2 - 24), QPointF(b, zero2 - 24), Ink);
    Write(p, QRectF(b + 3, zero2 - 31, 70, 14), QStringLiteral("Tд = 1/fд"), Font(10), Ink, Left);
    Write(p, QRectF(x0 + 6 + 7 * period - 6, zero2 - 30, width + 12, 12), QStringLiteral("τ"), Font(11, false, true), Ink);

    // their product: the АИМ signal
    Write(p, QRectF(4, zero3 - 8, 46, 16), QStringLiteral("uАИМ(t)"), label, Ink, Left);
    AxisArrow(p, QPointF(x0 - 4, zero3), QPointF(x1, zero3));
    QPainterPath envelope;
    for (int i = 0; i <= 200; ++i) {
        const double x = x0 + (x1 - x0 - 8) * i / 200.0;
        const QPointF pt(x, zero3 - amp * u(x));
        i == 0 ? envelope.moveTo(pt) : envelope.lineTo(pt);
    }
    Stroke(p, envelope, SignalFaint, 1, Qt::DashLine);
    for (int k = 0; k < count; ++k) {
        const double xs = x0 + 6 + k * period;
        QPainterPath pulse;
        pulse.moveTo(xs, zero3);
        for (int i = 0; i <= 8; ++i) {
            const double x = xs + width * i / 8;
            pulse.lineTo(x, zero3 - amp * u(x));
        }
        pulse.lineTo(xs + width, zero3);
        pulse.closeSubpath();
        p.setPen(QPen(Pulse, 1.2));
        p.setBrush(PulseFill);
        p.drawPath(pulse);
    }
    Outline(p, size);
    return image;
}

// One panel of the program's reconstruction: the source, the samples at the
// columns the program picks, and the straight lines through them.
void Reconstruction(QPainter& p, const QRectF& panel, int typed, const QString& caption)
{
    p.setPen(QPen(QColor(215, 220, 215), 1));
    p.setBrush(Qt::white);
    p.drawRect(panel);
    Write(p, QRectF(panel.left() + 4, panel.top() + 1, panel.width() - 8, 14), caption, Font(11), Ink, Left);
    const Mapping m{panel.adjusted(4, 16, -4, -3), 28, 226, -46, 46};
    Line(p, m.P(28, 0), m.P(226, 0), AxisInk);
    Stroke(p, Trace(m, 33, 220, [](double x) { return TestSignal(1, x); }, 187), SignalFaint, 1.4);
    const QList<int> xs = SampleColumns(typed);
    QPainterPath restored;
    restored.moveTo(m.P(33, TestSignal(1, 33)));
    for (int x : xs)
        restored.lineTo(m.P(x, TestSignal(1, x)));
    Stroke(p, restored, LevelInk, 1.6);
    for (int x : xs) {
        const QPointF top = m.P(x, TestSignal(1, x));
        Line(p, m.P(x, 0), top, Pulse, 1.3);
        p.setPen(Qt::NoPen);
        p.setBrush(Pulse);
        p.drawEllipse(top, 2.2, 2.2);
    }
}

QImage DrawPage5e(QSize size)
{
    const double w = size.width();
    QImage image = Blank(size);
    QPainter p(&image);
    Prepare(p);
    Heading(p, w, QStringLiteral("Восстановление сигнала по отсчётам"));
    const double pw = (w - 15) / 2;
    Reconstruction(p, QRectF(5, 20, pw, 84), 2, QStringLiteral("N = 2: шаг 1 мс"));
    Reconstruction(p, QRectF(10 + pw, 20, pw, 84), 8, QStringLiteral("N = 8: шаг 0,25 мс"));

    const double y = 112;
    const QFont font = Font(10);
    double x = 14;
    Line(p, QPointF(x, y), QPointF(x + 16, y), SignalFaint, 1.6);
    Write(p, QRectF(x + 20, y - 6, 90, 12), QStringLiteral("исходный сигнал"), font, Ink, Left);
    x = 126;
    Line(p, QPointF(x + 6, y + 5), QPointF(x + 6, y - 4), Pulse, 1.3);
    p.setPen(Qt::NoPen);
    p.setBrush(Pulse);
    p.drawEllipse(QPointF(x + 6, y - 4), 2.2, 2.2);
    Write(p, QRectF(x + 12, y - 6, 60, 12), QStringLiteral("отсчёт"), font, Ink, Left);
    x = 184;
    Line(p, QPointF(x, y), QPointF(x + 16, y), LevelInk, 1.6);
    Write(p, QRectF(x + 20, y - 6, 120, 12), QStringLiteral("восстановленный"), font, Ink, Left);
    Outline(p, size);
    return image;
}

// АИМ-1 and АИМ-2 over the same samples, the pulses widened to show their tops.
QImage DrawPage6e(QSize size)
{
    const double w = size.width(), h = size.height();
    QImage image = Blank(size);
    QPainter p(&image);
    Prepare(p);
    // The program's instants for a typed 4, but the last: its widened pulse would
    // run out of the window.
    QList<int> xs = SampleColumns(4);
    xs.removeLast();
    const double tau = 13;
    const double pw = (w - 15) / 2;
    for (int kind = 1; kind <= 2; ++kind) {
        const QRectF panel(kind == 1 ? 5 : 10 + pw, 3, pw, h - 6);
        Write(p, QRectF(panel.left(), panel.top(), panel.width(), 16), kind == 1 ? QStringLiteral("АИМ-1") : QStringLiteral("АИМ-2"),
              Font(13, true), Navy);
        const Mapping m{QRectF(panel.left() + 4, panel.top() + 19, panel.width() - 8, 72), 40, 226, -44, 44};
        AxisArrow(p, m.P(40, 0), m.P(226, 0));
        Stroke(p, Trace(m, 40, 220, [](double x) { return TestSignal(1, x); }, 200), Signal, 1.1, Qt::DashLine);
        for (int x : xs) {
            QPainterPath pulse;
            pulse.moveTo(m.P(x, 0));
            const double held = TestSignal(1, x);
            for (int i = 0; i <= 10; ++i) {
                const double xi = x + tau * i / 10;
                pulse.lineTo(m.P(xi, kind == 1 ? TestSignal(1, xi) : held));
            }
            pulse.lineTo(m.P(x + tau, 0));
            pulse.closeSubpath();
            p.setPen(QPen(Pulse, 1.3));
            p.setBrush(PulseFill);
            p.drawPath(pulse);
        }
        Write(p, QRectF(panel.left(), panel.bottom() - 22, panel.width(), 22),
              kind == 1 ? QStringLiteral("вершина повторяет сигнал") : QStringLiteral("вершина плоская: значение\nв начале импульса"),
              Font(10, false, true), Ink);
    }
    Line(p, QPointF(w / 2, 8), QPointF(w / 2, h - 8), QColor(215, 220, 215));
    Outline(p, size);
    return image;
}

// The spectrum of АИМ-2 under its sin x / x envelope, and the low-pass filter
// that takes the base lobe back out of it.
QImage DrawPage7(QSize size)
{
    const double w = size.width(), h = size.height();
    QImage image = Blank(size);
    QPainter p(&image);
    Prepare(p);
    Heading(p, w, QStringLiteral("Восстановление сигнала ФНЧ"));
    Write(p, QRectF(8, 18, w - 16, 13), QStringLiteral("Спектр АИМ-2 (τ = Tд/3)"), Font(11, false, true), Ink, Left);

    const Mapping m{QRectF(20, 40, 242, 52), 0, 2.45, 0, 1.1};
    const double fb = 0.425;
    const auto envelope = [](double f) {
        const double x = std::numbers::pi * f / 3;
        return f == 0 ? 1.0 : std::abs(std::sin(x) / x);
    };
    auto lobe = [&](double centre, bool half) {
        QPainterPath path;
        const double from = half ? centre : centre - fb;
        path.moveTo(m.P(from, 0));
        for (int i = 0; i <= 40; ++i) {
            const double f = from + (centre + fb - from) * i / 40;
            path.lineTo(m.P(f, 0.95 * (1 - std::abs(f - centre) / fb) * envelope(f)));
        }
        path.closeSubpath();
        return path;
    };
    FillLobe(p, lobe(0, true), QColor(200, 220, 250), Pulse);
    for (int k = 1; k <= 2; ++k)
        FillLobe(p, lobe(k, false), QColor(252, 222, 190), QColor(190, 110, 30));
    Stroke(p, Trace(m, 0.6, 2.45, [&](double f) { return 0.95 * envelope(f); }), Soft, 1, Qt::DashLine);
    Write(p, QRectF(m.X(1.45), m.Y(0.8) - 6, 70, 12), QStringLiteral("sin x / x"), Font(10, false, true), Soft, Left);
    QPainterPath lpf;
    lpf.moveTo(m.P(0, 1.0));
    lpf.lineTo(m.P(0.46, 1.0));
    lpf.lineTo(m.P(0.56, 0));
    Stroke(p, lpf, LevelInk, 1.4, Qt::DashLine);
    Write(p, QRectF(m.X(0.2), m.Y(1.0) + 2, 40, 12), QStringLiteral("ФНЧ"), Font(10, true), LevelInk, Left);
    AxisArrow(p, m.P(0, 0) - QPointF(4, 0), QPointF(w - 6, m.Y(0)));
    AxisArrow(p, m.P(0, 0) + QPointF(0, 2), m.P(0, 1.22));
    Write(p, QRectF(m.X(0) + 4, m.Y(1.22) - 3, 40, 12), QStringLiteral("S(f)"), Font(10), Ink, Left);
    Write(p, QRectF(w - 14, m.Y(0) - 14, 12, 12), QStringLiteral("f"), Font(10, false, true), Ink);
    Ticks(p, m, {{0, QStringLiteral("0")}, {fb, QStringLiteral("Fв")}, {1, QStringLiteral("fд")}, {2, QStringLiteral("2fд")}});

    // In time: the flat pulses go in, the smooth signal comes out.
    const double top = 116;
    Line(p, QPointF(6, top), QPointF(w - 6, top), QColor(220, 224, 220));
    const QRectF in(8, top + 8, 92, 48), out(w - 100, top + 8, 92, 48);
    const auto u = [](double t) { return Speech(t); };
    const double zeroIn = in.center().y(), zeroOut = out.center().y(), amp = 20;
    Line(p, QPointF(in.left(), zeroIn), QPointF(in.right(), zeroIn), AxisInk);
    Line(p, QPointF(out.left(), zeroOut), QPointF(out.right(), zeroOut), AxisInk);
    constexpr int samples = 8;
    const double period = in.width() / samples;
    QPainterPath faint;
    for (int i = 0; i <= 100; ++i) {
        const QPointF pt(in.left() + in.width() * i / 100.0, zeroIn - amp * u(i / 100.0));
        i == 0 ? faint.moveTo(pt) : faint.lineTo(pt);
    }
    Stroke(p, faint, SignalFaint, 1, Qt::DashLine);
    for (int k = 0; k < samples; ++k) {
        const double x = in.left() + (k + 0.2) * period;
        const double y = zeroIn - amp * u((x - in.left()) / in.width());
        p.setPen(QPen(Pulse, 1.2));
        p.setBrush(PulseFill);
        p.drawRect(QRectF(x, std::min(y, zeroIn), period / 3, std::abs(zeroIn - y)));
    }
    QPainterPath smooth;
    for (int i = 0; i <= 100; ++i) {
        const QPointF pt(out.left() + out.width() * i / 100.0, zeroOut - amp * u(i / 100.0));
        i == 0 ? smooth.moveTo(pt) : smooth.lineTo(pt);
    }
    Stroke(p, smooth, LevelInk, 1.8);
    const QRectF filter(w / 2 - 26, zeroIn - 14, 52, 28);
    Block(p, filter, QStringLiteral("ФНЧ"), Font(12, true));
    Arrow(p, QPointF(in.right() + 2, zeroIn), QPointF(filter.left(), zeroIn), Ink, 1.3, 6);
    Arrow(p, QPointF(filter.right(), zeroOut), QPointF(out.left() - 2, zeroOut), Ink, 1.3, 6);
    Write(p, QRectF(in.left(), h - 16, in.width(), 13), QStringLiteral("АИМ-2"), Font(11), Pulse);
    Write(p, QRectF(out.left(), h - 16, out.width(), 13), QStringLiteral("Uc*(t)"), Font(11), LevelInk);
    Outline(p, size);
    return image;
}

// --------------------------------------------------------- pages 9 to 12 ---

// A row of bit cells with their digits; colour picks a fill per cell.
template <typename Fill>
void BitCells(QPainter& p, double x0, double y, double cell, double height, const QList<int>& bits, Fill fill, const QFont& font)
{
    for (qsizetype i = 0; i < bits.size(); ++i) {
        const QRectF r(x0 + i * cell, y, cell, height);
        p.setPen(QPen(BoxEdge, 1));
        p.setBrush(fill(int(i)));
        p.drawRect(r);
        Write(p, r, QString::number(bits[i]), font, Ink);
    }
}

// The program's coding of its first sample with the default settings: the level
// heights double, and the word's magnitude is the chosen level's height.
QImage DrawPage9Up(QSize size)
{
    const double w = size.width();
    QImage image = Blank(size);
    QPainter p(&image);
    Prepare(p);
    Heading(p, w, QStringLiteral("Кодирование отсчёта"));

    const QList<int> levels = ProgramLevels(1.0);
    const double u = TestSignal(1, SampleColumns(8).value(0));
    int chosen = 0;
    for (qsizetype k = 1; k < levels.size(); ++k)
        if (levels[k] - u < u - levels[chosen])
            chosen = int(k);

    // The level table.
    const double tx = 6, ty = 20, c1 = 34, c2 = 40, rowH = 14;
    const QFont cell = Font(11), head = Font(10, true);
    p.setPen(QPen(BoxEdge, 1));
    p.setBrush(BoxFill);
    p.drawRect(QRectF(tx, ty, c1 + c2, rowH));
    Write(p, QRectF(tx, ty, c1, rowH), QStringLiteral("№кв"), head, Navy);
    Write(p, QRectF(tx + c1, ty, c2, rowH), QStringLiteral("Uкв"), head, Navy);
    for (qsizetype k = 0; k < levels.size(); ++k) {
        const QRectF row(tx, ty + (k + 1) * rowH, c1 + c2, rowH);
        p.setPen(QPen(QColor(190, 200, 215), 1));
        p.setBrush(k == chosen ? QColor(255, 232, 190) : QColor(Qt::white));
        p.drawRect(row);
        Write(p, QRectF(row.left(), row.top(), c1, rowH), QString::number(k), cell, Ink);
        Write(p, QRectF(row.left() + c1, row.top(), c2, rowH), QString::number(levels[k]), cell, LevelInk);
        if (k >= 2)
            Write(p, QRectF(row.right() + 1, row.top() - rowH / 2, 22, rowH), QStringLiteral("×2"), Font(10), Soft, Left);
    }
    p.setPen(QPen(BoxEdge, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(tx, ty, c1 + c2, rowH * (levels.size() + 1)));
    Line(p, QPointF(tx + c1, ty), QPointF(tx + c1, ty + rowH * (levels.size() + 1)), BoxEdge);
    Write(p, QRectF(tx - 2, ty + rowH * (levels.size() + 1) + 1, 110, 13), QStringLiteral("в единицах графика"), Font(10, false, true), Soft, Left);

    // The sample, its level and its word.
    const double x0 = 110, cellW = 19.5;
    const QString value = QString::number(u, 'f', 1).replace(u'.', u',');
    Write(p, QRectF(x0, 19, w - x0 - 4, 14), QStringLiteral("Отсчёт u = %1 ед.").arg(value), Font(11), Ink, Left);
    Write(p, QRectF(x0, 33, w - x0 - 4, 14), QStringLiteral("→ уровень №%1, Uкв = %2").arg(chosen).arg(levels[chosen]), Font(11, true), Ink, Left);
    QList<int> bits{u >= 0 ? 1 : 0};
    for (int weight = 64; weight >= 1; weight /= 2)
        bits << ((levels[chosen] & weight) ? 1 : 0);
    const QStringList weights{QStringLiteral("зн"), QStringLiteral("64"), QStringLiteral("32"), QStringLiteral("16"),
                              QStringLiteral("8"), QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("1")};
    for (int i = 0; i < 8; ++i)
        Write(p, QRectF(x0 + i * cellW, 50, cellW, 12), weights[i], Font(10), i == 0 ? Marked : Soft);
    BitCells(p, x0, 62, cellW, 17, bits,
             [&](int i) { return i == 0 ? QColor(255, 232, 190) : bits[i] ? QColor(214, 236, 214) : QColor(Qt::white); },
             Font(12, true));
    const QPainterPath train = LineCode(x0, 110, cellW, 20, bits, 1);
    Line(p, QPointF(x0 - 4, 110), QPointF(x0 + 8 * cellW + 4, 110), AxisInk);
    Stroke(p, train, Pulse, 1.8);
    Write(p, QRectF(x0 - 4, 116, w - x0, 14),
          QStringLiteral("разряды величины: %1 = 8 + 4").arg(levels[chosen]), Font(10, false, true), Ink, Left);
    Outline(p, size);
    return image;
}

// The word of the A-law coder: sign, segment, step; the segments' ranges. The
// word names an interval; the decoder puts out its middle, so the example
// gives both the interval's lower edge and the decoder's value.
QImage DrawPage10Up(QSize size)
{
    const double w = size.width();
    QImage image = Blank(size);
    QPainter p(&image);
    Prepare(p);
    Heading(p, w, QStringLiteral("8-разрядное кодовое слово"));
    const QList<int> bits{1, 1, 0, 1, 0, 1, 1, 0};
    const double cell = 27, x0 = (w - 8 * cell) / 2, y = 20;
    const QColor sign(255, 226, 180), segment(206, 224, 250), step(212, 238, 212);
    BitCells(p, x0, y, cell, 17, bits, [&](int i) { return i == 0 ? sign : i < 4 ? segment : step; }, Font(12, true));
    auto brace = [&](int from, int to, const QString& text) {
        const double a = x0 + from * cell + 2, b = x0 + (to + 1) * cell - 2, yb = y + 19;
        QPainterPath path;
        path.moveTo(a, yb);
        path.lineTo(a, yb + 3);
        path.lineTo(b, yb + 3);
        path.lineTo(b, yb);
        path.moveTo((a + b) / 2, yb + 3);
        path.lineTo((a + b) / 2, yb + 6);
        Stroke(p, path, Soft, 1);
        Write(p, QRectF((a + b) / 2 - 60, yb + 6, 120, 13), text, Font(11), Ink);
    };
    brace(0, 0, QStringLiteral("знак P"));
    brace(1, 3, QStringLiteral("сегмент XXX"));
    brace(4, 7, QStringLiteral("уровень YYYY"));
    Write(p, QRectF(4, 59, w - 8, 13), QStringLiteral("Интервал: от (256 + 6·16)δ = 352δ до 368δ;"), Font(11, false, true), Ink);
    Write(p, QRectF(4, 72, w - 8, 13), QStringLiteral("на выходе декодера — его середина, +360δ"), Font(11, false, true), Ink);

    // The segments: each twice as wide as the one before, with as many steps.
    const double top = 87, rowH = 11.75;
    const double cols[] = {8, 92, 190, w - 8};
    const QStringList header{QStringLiteral("Сегмент XXX"), QStringLiteral("Диапазон, δ"), QStringLiteral("Шаг, δ")};
    p.setPen(QPen(BoxEdge, 1));
    p.setBrush(BoxFill);
    p.drawRect(QRectF(cols[0], top, cols[3] - cols[0], rowH + 1));
    for (int c = 0; c < 3; ++c)
        Write(p, QRectF(cols[c], top, cols[c + 1] - cols[c], rowH + 1), header[c], Font(11, true), Navy);
    for (int s = 0; s < 8; ++s) {
        const double ry = top + rowH + 1 + s * rowH;
        const int from = s == 0 ? 0 : 8 << s, to = 16 << s, stepSize = s == 0 ? 1 : 1 << (s - 1);
        p.setPen(Qt::NoPen);
        p.setBrush(s == 5 ? QColor(255, 232, 190) : s % 2 ? QColor(244, 246, 250) : QColor(Qt::white));
        p.drawRect(QRectF(cols[0], ry, cols[3] - cols[0], rowH));
        const QStringList texts{QStringLiteral("%1  (%2%3%4)").arg(s).arg(s >> 2 & 1).arg(s >> 1 & 1).arg(s & 1),
                                QStringLiteral("%1 … %2").arg(from).arg(to), QString::number(stepSize)};
        for (int c = 0; c < 3; ++c)
            Write(p, QRectF(cols[c], ry, cols[c + 1] - cols[c], rowH), texts[c], Font(11), Ink);
    }
    p.setPen(QPen(BoxEdge, 1));
    p.setBrush(Qt::NoBrush);
    const double bottom = top + rowH + 1 + 8 * rowH;
    p.drawRect(QRectF(cols[0], top, cols[3] - cols[0], bottom - top));
    for (int c = 1; c < 3; ++c)
        Line(p, QPointF(cols[c], top), QPointF(cols[c], bottom), QColor(190, 200, 215));
    Outline(p, size);
    return image;
}

// The 13-segment A-law: a broken line whose segments halve their slope from
// one to the next, beside the smooth law it follows.
QImage DrawPage10Down(QSize size)
{
    const double w = size.width(), h = size.height();
    QImage image = Blank(size);
    QPainter p(&image);
    Prepare(p);
    Heading(p, w, QStringLiteral("Характеристика компрессии A"));
    const Mapping m{QRectF(22, 24, w - 40, h - 50), -1, 1, -1, 1};
    for (int k = -7; k <= 7; ++k)
        if (k != 0)
            Line(p, m.P(-1, k / 8.0), m.P(1, k / 8.0), QColor(236, 238, 236));
    AxisArrow(p, m.P(-1.02, 0), m.P(1.08, 0));
    AxisArrow(p, m.P(0, -1.02), m.P(0, 1.1));
    Write(p, QRectF(m.X(1.08) - 50, m.Y(0) - 14, 52, 12), QStringLiteral("Uвх/Uогр"), Font(10, false, true), Ink, Right);
    Write(p, QRectF(m.X(0) + 6, m.Y(1.1) - 2, 60, 12), QStringLiteral("Nкв"), Font(10, false, true), Ink, Left);

    // Break points of the positive half: x halves and y drops by 1/8 per segment.
    QList<QPointF> knots{{0, 0}};
    for (int s = 0; s <= 7; ++s)
        knots.append({std::ldexp(1.0, s - 7), (s + 1) / 8.0});
    Stroke(p, Trace(m, -1, 1, [](double x) { return x; }, 2), Guide, 1, Qt::DashLine);
    Write(p, QRectF(m.X(0.45), m.Y(0.42), 100, 12), QStringLiteral("без компрессии"), Font(10, false, true), Soft, Left);
    QPainterPath broken;
    for (qsizetype i = knots.size() - 1; i >= 1; --i)
        i == knots.size() - 1 ? broken.moveTo(m.P(-knots[i].x(), -knots[i].y())) : broken.lineTo(m.P(-knots[i].x(), -knots[i].y()));
    for (const QPointF& k : knots)
        broken.lineTo(m.P(k.x(), k.y()));
    Stroke(p, broken, Navy, 1.4);
    p.setPen(Qt::NoPen);
    p.setBrush(Navy);
    for (qsizetype i = 3; i < knots.size(); ++i) {
        p.drawEllipse(m.P(knots[i].x(), knots[i].y()), 1.8, 1.8);
        p.drawEllipse(m.P(-knots[i].x(), -knots[i].y()), 1.8, 1.8);
    }
    const QFont tick = Font(10);
    for (int s = 4; s <= 7; ++s) {
        const double xm = (knots[s].x() + knots[s + 1].x()) / 2, ym = (knots[s].y() + knots[s + 1].y()) / 2;
        Write(p, QRectF(m.X(xm) + 1, m.Y(ym) + 1, 12, 12), QString::number(s), Font(10, true), Navy);
    }
    Write(p, QRectF(m.X(0.5) - 12, m.Y(0) + 1, 24, 11), QStringLiteral("1/2"), tick, Ink);
    Write(p, QRectF(m.X(1) - 12, m.Y(0) + 1, 24, 11), QStringLiteral("1"), tick, Ink);
    Write(p, QRectF(m.X(0.25) - 12, m.Y(0) + 1, 24, 11), QStringLiteral("1/4"), tick, Ink);
    Write(p, QRectF(m.X(0) - 30, m.Y(1) - 6, 27, 12), QStringLiteral("128"), tick, Ink, Right);
    Write(p, QRectF(m.X(0) - 30, m.Y(0.5) - 6, 27, 12), QStringLiteral("64"), tick, Ink, Right);

    // Near zero, enlarged: segments 0 and 1 share one slope.
    const QRectF inset(m.X(-0.96), m.Y(0.97), m.X(-0.2) - m.X(-0.96), m.Y(0.2) - m.Y(0.97));
    p.setPen(QPen(QColor(190, 200, 215), 1));
    p.setBrush(Qt::white);
    p.drawRect(inset);
    Write(p, QRectF(inset.left() + 3, inset.top() + 1, inset.width(), 12), QStringLiteral("у нуля, ×16"), Font(10, false, true), Soft, Left);
    const Mapping z{inset.adjusted(8, 15, -8, -6), 0, 1.0 / 16, 0, 0.5};
    Line(p, z.P(0, 0), z.P(1.0 / 16, 0), AxisInk);
    Line(p, z.P(0, 0), z.P(0, 0.5), AxisInk);
    QPainterPath near;
    near.moveTo(z.P(0, 0));
    for (int s = 0; s <= 3; ++s)
        near.lineTo(z.P(knots[s + 1].x(), knots[s + 1].y()));
    Stroke(p, near, Navy, 1.4);
    p.setPen(Qt::NoPen);
    p.setBrush(Navy);
    for (int s = 1; s <= 4; ++s)
        p.drawEllipse(z.P(knots[s].x(), knots[s].y()), 1.8, 1.8);
    Write(p, QRectF(z.X(knots[1].x()) + 3, z.Y(knots[1].y()), 24, 12), QStringLiteral("0, 1"), Font(10, true), Navy, Left);
    Write(p, QRectF(z.X((knots[2].x() + knots[3].x()) / 2) + 2, z.Y((knots[2].y() + knots[3].y()) / 2) - 2, 12, 12),
          QStringLiteral("2"), Font(10, true), Navy, Left);
    Write(p, QRectF(z.X((knots[3].x() + knots[4].x()) / 2) + 2, z.Y((knots[3].y() + knots[4].y()) / 2) - 2, 12, 12),
          QStringLiteral("3"), Font(10, true), Navy, Left);

    Write(p, QRectF(4, h - 24, w - 8, 22), QStringLiteral("По 8 сегментов на полярность; сегменты 0 и 1 обеих\nполярностей на одной прямой — всего 13"),
          Font(10), Ink);
    Outline(p, size);
    return image;
}

// The program draws its code rows with a mark 14 pixels long in a 25-pixel
// slot, a gap after every pulse; the picture and its spectra use the same share.
constexpr double ProgramDuty = 14.0 / 25.0;

double Sinc(double x) { return x == 0 ? 1 : std::sin(x) / x; }

// Normalised energy spectra (continuous part) of the unipolar PCM row and of
// AMI, both with marks of the program's length.
double SpectrumPcm(double f) { return std::pow(Sinc(std::numbers::pi * f * ProgramDuty), 2); }

double SpectrumAmi(double f)
{
    const auto raw = [](double x) { return std::pow(std::sin(std::numbers::pi * x) * Sinc(std::numbers::pi * x * ProgramDuty), 2); };
    static const double peak = [&] {
        double m = 0;
        for (int i = 0; i <= 1000; ++i)
            m = std::max(m, raw(i / 1000.0));
        return m;
    }();
    return raw(f) / peak;
}

QList<int> Ami(const QList<int>& bits)
{
    QList<int> out;
    int last = -1;
    for (int b : bits) {
        if (b)
            last = -last;
        out << (b ? last : 0);
    }
    return out;
}

QImage DrawPage11Up(QSize size)
{
    const double w = size.width();
    QImage image = Blank(size);
    QPainter p(&image);
    Prepare(p);
    Heading(p, w, QStringLiteral("Код ЧПИ (AMI)"));
    const QList<int> bits{1, 0, 1, 1, 0, 0, 0, 1, 1, 0};
    const double x0 = 30, slot = 23.5;
    for (qsizetype i = 0; i < bits.size(); ++i) {
        Write(p, QRectF(x0 + i * slot, 18, slot, 13), QString::number(bits[i]), Font(11, true), Ink);
        Line(p, QPointF(x0 + i * slot, 32), QPointF(x0 + i * slot, 114), Guide, 1, Qt::DotLine);
    }
    Line(p, QPointF(x0 + bits.size() * slot, 32), QPointF(x0 + bits.size() * slot, 114), Guide, 1, Qt::DotLine);
    const double zero1 = 56, zero2 = 94;
    Write(p, QRectF(3, zero1 - 14, 26, 14), QStringLiteral("ИКМ"), Font(10, true), Pulse, Left);
    Line(p, QPointF(x0 - 2, zero1), QPointF(w - 6, zero1), AxisInk);
    Stroke(p, LineCode(x0, zero1, slot, 20, bits, ProgramDuty), Pulse, 1.8);
    Write(p, QRectF(3, zero2 - 7, 26, 14), QStringLiteral("ЧПИ"), Font(10, true), Signal, Left);
    Line(p, QPointF(x0 - 2, zero2), QPointF(w - 6, zero2), AxisInk);
    const QList<int> ami = Ami(bits);
    Stroke(p, LineCode(x0, zero2, slot, 16, ami, ProgramDuty), Signal, 1.8);
    for (qsizetype i = 0; i < ami.size(); ++i)
        if (ami[i])
            Write(p, QRectF(x0 + i * slot + slot * ProgramDuty, zero2 - (ami[i] > 0 ? 16 : -4), slot * (1 - ProgramDuty), 12),
                  ami[i] > 0 ? QStringLiteral("+") : QStringLiteral("−"), Font(10, true), Signal, Left);

    const double top = 120;
    Line(p, QPointF(6, top - 2), QPointF(w - 6, top - 2), QColor(220, 224, 220));
    Write(p, QRectF(8, top, 150, 13), QStringLiteral("Энергетический спектр"), Font(11, false, true), Ink, Left);
    Line(p, QPointF(178, top + 7), QPointF(192, top + 7), Pulse, 1.8);
    Write(p, QRectF(195, top, 30, 13), QStringLiteral("ИКМ"), Font(10), Ink, Left);
    Line(p, QPointF(222, top + 7), QPointF(236, top + 7), Signal, 1.8);
    Write(p, QRectF(239, top, 30, 13), QStringLiteral("ЧПИ"), Font(10), Ink, Left);
    const Mapping m{QRectF(22, top + 18, w - 40, 40), 0, 2.05, 0, 1.05};
    Stroke(p, Trace(m, 0, 2.05, SpectrumPcm), Pulse, 1.6);
    Stroke(p, Trace(m, 0, 2.05, SpectrumAmi), Signal, 1.6);
    Arrow(p, m.P(0, 0), m.P(0, 1.05) - QPointF(0, 4), Pulse, 2, 6);
    AxisArrow(p, m.P(0, 0) - QPointF(4, 0), QPointF(w - 6, m.Y(0)));
    Ticks(p, m, {{0, QStringLiteral("0")}, {0.5, QStringLiteral("fт/2")}, {1, QStringLiteral("fт")}, {2, QStringLiteral("2fт")}});
    Write(p, QRectF(w - 14, m.Y(0) - 14, 12, 12), QStringLiteral("f"), Font(10, false, true), Ink);
    Outline(p, size);
    return image;
}

// HDB3: every run of four zeros becomes 000V or B00V, the violation V keeping
// the polarity of the mark before it, so runs of zeros stay short.
QList<int> Hdb3(const QList<int>& bits, QList<QChar>* marks)
{
    QList<int> out;
    int last = -1, sinceViolation = 0;
    for (qsizetype i = 0; i < bits.size(); ++i) {
        if (bits[i]) {
            last = -last;
            out << last;
            *marks << u' ';
            ++sinceViolation;
            continue;
        }
        if (i + 3 < bits.size() && !bits[i + 1] && !bits[i + 2] && !bits[i + 3]) {
            if (sinceViolation % 2) {
                out << 0 << 0 << 0 << last;
                *marks << u' ' << u' ' << u' ' << u'V';
            } else {
                last = -last;
                out << last << 0 << 0 << last;
                *marks << u'B' << u' ' << u' ' << u'V';
            }
            sinceViolation = 0;
            i += 3;
            continue;
        }
        out << 0;
        *marks << u' ';
    }
    return out;
}

QImage DrawPage12Up(QSize size)
{
    const double w = size.width();
    QImage image = Blank(size);
    QPainter p(&image);
    Prepare(p);
    Heading(p, w, QStringLiteral("Линейные коды"));
    const QList<int> bits{1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0};
    const double x0 = 12, slot = (w - 20) / bits.size();
    QList<QChar> marks;
    const QList<int> hdb3 = Hdb3(bits, &marks);
    const double zero1 = 66, zero2 = 110, zero3 = 160;
    for (qsizetype i = 0; i < bits.size(); ++i) {
        Write(p, QRectF(x0 + i * slot, 18, slot, 13), QString::number(bits[i]), Font(11, true), Ink);
        Line(p, QPointF(x0 + i * slot, 32), QPointF(x0 + i * slot, 184), Guide, 1, Qt::DotLine);
    }
    // Where HDB3 replaces four zeros.
    for (qsizetype i = 0; i < marks.size(); ++i) {
        if (marks[i] != u'V')
            continue;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 236, 200));
        p.drawRect(QRectF(x0 + (i - 3) * slot, zero3 - 22, 4 * slot, 44));
    }
    const QFont label = Font(10, true);
    Write(p, QRectF(x0 + 1 * slot + 2, zero1 - 30, 100, 12), QStringLiteral("NRZ"), label, Pulse, Left);
    Line(p, QPointF(x0 - 4, zero1), QPointF(w - 6, zero1), AxisInk);
    Stroke(p, LineCode(x0, zero1, slot, 18, bits, 1), Pulse, 1.7);
    Write(p, QRectF(x0 + 1 * slot + 2, zero2 - 30, 100, 12), QStringLiteral("ЧПИ (AMI)"), label, Signal, Left);
    Line(p, QPointF(x0 - 4, zero2), QPointF(w - 6, zero2), AxisInk);
    Stroke(p, LineCode(x0, zero2, slot, 15, Ami(bits), 0.5), Signal, 1.7);
    Write(p, QRectF(x0 + 2, zero3 - 35, 100, 12), QStringLiteral("HDB3 (МЧПИ)"), label, QColor(130, 60, 0), Left);
    Line(p, QPointF(x0 - 4, zero3), QPointF(w - 6, zero3), AxisInk);
    Stroke(p, LineCode(x0, zero3, slot, 15, hdb3, 0.5), QColor(130, 60, 0), 1.7);
    for (qsizetype i = 0; i < marks.size(); ++i) {
        if (marks[i] == u' ')
            continue;
        const double y = hdb3[i] > 0 ? zero3 - 15 - 12 : zero3 + 15;
        Write(p, QRectF(x0 + i * slot - 2, y, slot * 0.5 + 4, 12), QString(marks[i]), Font(10, true), ErrorInk);
    }
    Outline(p, size);
    return image;
}

QImage DrawPage12Down(QSize size)
{
    const double w = size.width();
    QImage image = Blank(size);
    QPainter p(&image);
    Prepare(p);
    Heading(p, w, QStringLiteral("Свойства линейных кодов"));
    const double cols[] = {5, 102, 158, 214, w - 5};
    const QStringList header{QString(), QStringLiteral("NRZ"), QStringLiteral("ЧПИ"), QStringLiteral("HDB3")};
    // A cell marked with a leading '*' is the code's strong side, shown green.
    const QList<QStringList> rows{
        {QStringLiteral("Уровни"), QStringLiteral("0, +1"), QStringLiteral("−1, 0, +1"), QStringLiteral("−1, 0, +1")},
        {QStringLiteral("Постоянная\nсоставляющая"), QStringLiteral("есть"), QStringLiteral("*нет"), QStringLiteral("*нет")},
        {QStringLiteral("Нулей подряд"), QStringLiteral("сколько\nугодно"), QStringLiteral("сколько\nугодно"), QStringLiteral("*не более\nтрёх")},
        {QStringLiteral("Выделение\nтактовой частоты"), QStringLiteral("трудно"), QStringLiteral("трудно\nпри нулях"), QStringLiteral("*надёжно")},
        {QStringLiteral("Обнаружение\nошибок"), QStringLiteral("нет"), QStringLiteral("*есть"), QStringLiteral("*есть")},
        {QStringLiteral("Основная\nэнергия спектра"), QStringLiteral("0 … fт"), QStringLiteral("*около\nfт/2"), QStringLiteral("*около\nfт/2")},
    };
    const double top = 20, headH = 15, rowH = 26;
    p.setPen(Qt::NoPen);
    p.setBrush(BoxFill);
    p.drawRect(QRectF(cols[0], top, cols[4] - cols[0], headH));
    for (int c = 1; c < 4; ++c)
        Write(p, QRectF(cols[c], top, cols[c + 1] - cols[c], headH), header[c], Font(11, true), Navy);
    const QFont font = Font(11);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const double y = top + headH + r * rowH;
        p.setPen(Qt::NoPen);
        p.setBrush(r % 2 ? QColor(244, 246, 250) : QColor(Qt::white));
        p.drawRect(QRectF(cols[0], y, cols[4] - cols[0], rowH));
        Write(p, QRectF(cols[0] + 4, y, cols[1] - cols[0] - 4, rowH), rows[r][0], Font(11), Navy, Left);
        for (int c = 1; c < 4; ++c) {
            const bool strong = rows[r][c].startsWith(u'*');
            const QString text = strong ? rows[r][c].mid(1) : rows[r][c];
            Write(p, QRectF(cols[c], y, cols[c + 1] - cols[c], rowH), text, font, strong ? LevelInk : Ink);
        }
    }
    const double bottom = top + headH + rows.size() * rowH;
    p.setPen(QPen(BoxEdge, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(cols[0], top, cols[4] - cols[0], bottom - top));
    for (int c = 1; c < 4; ++c)
        Line(p, QPointF(cols[c], top), QPointF(cols[c], bottom), QColor(190, 200, 215));
    Line(p, QPointF(cols[0], top + headH), QPointF(cols[4], top + headH), BoxEdge);
    Outline(p, size);
    return image;
}

// -------------------------------------------------------- pages 13 to 17 ---

// A pulse of the given slot with edges smoothed by a Gaussian of width sigma.
double SmoothPulse(double t, double from, double to, double sigma)
{
    return Gauss((t - from) / sigma) - Gauss((t - to) / sigma);
}

QImage DrawPage13Up(QSize size)
{
    const double w = size.width(), h = size.height();
    QImage image = Blank(size);
    QPainter p(&image);
    Prepare(p);
    Heading(p, w, QStringLiteral("АЧХ канала и форма импульсов"));
    const Mapping m{QRectF(24, 36, w - 46, 50), 0, 1.25, 0, 1.3};
    Line(p, m.P(0, 1), m.P(1.18, 1), Pulse, 1.6, Qt::DashLine);
    const auto real = [](double f) {
        return (1 + 0.09 * std::sin(2 * std::numbers::pi * 4.3 * f)) / std::sqrt(1 + std::pow(f / 0.85, 10));
    };
    Stroke(p, Trace(m, 0, 1.2, real), Signal, 1.7);
    AxisArrow(p, m.P(0, 0) - QPointF(4, 0), QPointF(w - 8, m.Y(0)));
    AxisArrow(p, m.P(0, 0) + QPointF(0, 3), m.P(0, 1.45));
    Write(p, QRectF(m.X(0) + 5, m.Y(1.45) - 4, 60, 12), QStringLiteral("K(jω)"), Font(10), Ink, Left);
    Write(p, QRectF(w - 18, m.Y(0) - 14, 12, 12), QStringLiteral("ω"), Font(10, false, true), Ink);
    Write(p, QRectF(m.X(0.62), m.Y(1) - 15, 100, 12), QStringLiteral("идеальная: K = const"), Font(10), Pulse, Left);
    Write(p, QRectF(m.X(0.5), m.Y(0.62) - 6, 70, 12), QStringLiteral("реальная"), Font(10), Signal, Left);

    // The same word after each channel.
    const QList<int> bits{1, 0, 1, 1, 0, 1};
    const double top = 104;
    Line(p, QPointF(6, top - 6), QPointF(w - 6, top - 6), QColor(220, 224, 220));
    const double pw = (w - 18) / 2;
    for (int kind = 1; kind <= 2; ++kind) {
        const QRectF panel(kind == 1 ? 6 : 12 + pw, top, pw, h - top - 6);
        Write(p, QRectF(panel.left(), panel.top(), panel.width(), 14),
              kind == 1 ? QStringLiteral("АЧХ постоянна") : QStringLiteral("АЧХ произвольна"), Font(11, true),
              kind == 1 ? Pulse : Signal);
        const double slot = (panel.width() - 8) / bits.size(), x0 = panel.left() + 4, zero = panel.bottom() - 16;
        Line(p, QPointF(x0 - 2, zero), QPointF(panel.right(), zero), AxisInk);
        for (qsizetype i = 0; i < bits.size(); ++i)
            Write(p, QRectF(x0 + i * slot, zero + 2, slot * 0.6, 12), QString::number(bits[i]), Font(10), Ink);
        if (kind == 1) {
            Stroke(p, LineCode(x0, zero, slot, 40, bits, 0.6), Pulse, 1.7);
            continue;
        }
        // As the response window draws it: upright edges, a lower top that
        // carries the response's ripple, about one period a pulse.
        QPainterPath path;
        path.moveTo(x0, zero);
        for (qsizetype k = 0; k < bits.size(); ++k) {
            if (!bits[k])
                continue;
            const double a = x0 + k * slot, b = a + 0.6 * slot;
            path.lineTo(a, zero);
            for (int i = 0; i <= 40; ++i) {
                const double x = a + (b - a) * i / 40;
                path.lineTo(x, zero - 32 - 4 * std::sin(2 * std::numbers::pi * (x - x0) / (0.67 * slot)));
            }
            path.lineTo(b, zero);
        }
        path.lineTo(x0 + bits.size() * slot, zero);
        Stroke(p, path, Signal, 1.7);
    }
    Outline(p, size);
    return image;
}

QImage DrawPage14Up(QSize size)
{
    const double w = size.width(), h = size.height();
    QImage image = Blank(size);
    QPainter p(&image);
    Prepare(p);
    Heading(p, w, QStringLiteral("Межсимвольная интерференция"));
    const QList<int> bits{1, 1, 0, 1, 0, 0, 1, 0};
    // Each pulse smeared over its neighbours' intervals; decided mid-interval.
    const double x0 = 36, slot = (w - x0 - 10) / bits.size(), spread = 0.5, sampleAt = 0.5;
    const auto response = [spread](double t) { return SmoothPulse(t, 0, 1, spread); };
    for (qsizetype i = 0; i < bits.size(); ++i) {
        Write(p, QRectF(x0 + i * slot, 18, slot, 13), QString::number(bits[i]), Font(11, true), Ink);
        Line(p, QPointF(x0 + i * slot, 32), QPointF(x0 + i * slot, h - 22), Guide, 1, Qt::DotLine);
    }
    const double zeroTx = 54;
    Write(p, QRectF(3, zeroTx - 14, 32, 12), QStringLiteral("вход"), Font(10), Pulse, Left);
    Line(p, QPointF(x0 - 2, zeroTx), QPointF(w - 6, zeroTx), AxisInk);
    Stroke(p, LineCode(x0, zeroTx, slot, 16, bits, 1), Pulse, 1.5);

    const Mapping m{QRectF(x0, 64, bits.size() * slot, 102), 0, double(bits.size()), 0, 1.3};
    Write(p, QRectF(3, m.Y(0) - 14, 32, 12), QStringLiteral("выход"), Font(10), Signal, Left);
    const auto total = [&](double t) {
        double y = 0;
        for (qsizetype k = 0; k < bits.size(); ++k)
            y += bits[k] * response(t - k);
        return y;
    };
    Stroke(p, Trace(m, 0, double(bits.size()), total, 400), Signal, 1.9);
    // Each pulse's own response, drawn over the sum so that it shows where it
    // alone makes the red curve; its tails are left out only where they are
    // too low to see, so two tails meeting in a run of zeros draw no bump.
    const QColor single(70, 110, 200);
    for (qsizetype k = 0; k < bits.size(); ++k) {
        if (!bits[k])
            continue;
        const double from = std::max(0.0, double(k)), to = std::min(double(bits.size()), k + 1.0);
        double a = from, b = to;
        while (a > 0 && response(a - 0.01 - double(k)) > 0.03)
            a -= 0.01;
        while (b < bits.size() && response(b + 0.01 - double(k)) > 0.03)
            b += 0.01;
        Stroke(p, Trace(m, a, b, [&, k](double t) { return response(t - double(k)); }, 200), single, 1.2, Qt::DashLine);
    }
    Line(p, m.P(0, 0), m.P(bits.size(), 0), AxisInk);
    Line(p, m.P(0, 0.5), m.P(bits.size(), 0.5), LevelInk, 1, Qt::DashLine);
    Write(p, QRectF(3, m.Y(0.5) - 6, 32, 12), QStringLiteral("порог"), Font(10), LevelInk, Left);
    for (qsizetype k = 0; k < bits.size(); ++k) {
        const double t = k + sampleAt, y = total(t);
        p.setPen(QPen(Ink, 1));
        p.setBrush(bits[k] ? QColor(Signal) : QColor(Qt::white));
        p.drawEllipse(m.P(t, y), 2.6, 2.6);
    }
    // The zero between two ones, lifted by their tails towards the threshold.
    const double t = 2 + sampleAt;
    Arrow(p, m.P(t + 0.35, 1.15), m.P(t + 0.04, total(t) + 0.08), Ink, 1, 5);
    Write(p, QRectF(m.X(t + 0.3), m.Y(1.3), 150, 13), QStringLiteral("хвосты соседних импульсов"), Font(10, false, true), Ink, Left);
    Write(p, QRectF(4, h - 20, w - 8, 16), QStringLiteral("● отсчёт «1»   ○ отсчёт «0» в моменты решения"), Font(10), Soft);
    Outline(p, size);
    return image;
}

// Every pattern of seven bits, coded in AMI from either polarity, through a
// Gaussian-edged channel and overlaid over two bit intervals around a decision
// instant: three levels make two eyes, each with its own threshold.
QImage DrawPage14Down(QSize size)
{
    const double w = size.width(), h = size.height();
    QImage image = Blank(size);
    QPainter p(&image);
    Prepare(p);
    Heading(p, w, QStringLiteral("Глаз-диаграмма кода ЧПИ"));
    const Mapping m{QRectF(26, 32, w - 52, h - 64), -1, 1, -1.3, 1.3};
    p.setPen(QPen(QColor(215, 220, 215), 1));
    p.setBrush(Qt::white);
    p.drawRect(m.area);
    const double sigma = 0.3;
    // The eyes' inner edges at the decision instant: the lowest mark and the
    // highest space above zero, and their mirror images below.
    double lowestMark = 2, highestSpace = -2;
    p.save();
    p.setClipRect(m.area);
    for (int first = -1; first <= 1; first += 2) {
        for (int pattern = 0; pattern < 128; ++pattern) {
            QList<int> bits;
            for (int k = 0; k < 7; ++k)
                bits << ((pattern >> k) & 1);
            QList<int> levels;
            int last = -first;
            for (int b : bits) {
                if (b)
                    last = -last;
                levels << (b ? last : 0);
            }
            const auto value = [&](double t) {
                double y = 0;
                for (int k = -3; k <= 3; ++k)
                    y += levels[k + 3] * SmoothPulse(t, k - 0.5, k + 0.5, sigma);
                return y;
            };
            const double centre = value(0);
            if (levels[3] > 0)
                lowestMark = std::min(lowestMark, centre);
            else if (levels[3] == 0)
                highestSpace = std::max(highestSpace, std::abs(centre));
            Stroke(p, Trace(m, -1, 1, value, 120), QColor(30, 80, 170, 45), 1.1);
        }
    }
    p.restore();
    for (double threshold : {0.5, -0.5})
        Line(p, m.P(-1, threshold), m.P(1, threshold), LevelInk, 1.2, Qt::DashLine);
    Line(p, m.P(0, -1.3), m.P(0, 1.3), ErrorInk, 1, Qt::DashLine);
    // Labels over the traces get a white ground of their own to stay readable.
    const auto tag = [&](const QRectF& r, const QString& text, const QFont& font, QColor colour) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 225));
        p.drawRect(QRectF(r.left() - 1, r.top(), QFontMetricsF(font).horizontalAdvance(text) + 2, r.height()));
        Write(p, r, text, font, colour, Left);
    };
    for (int sign = 1; sign >= -1; sign -= 2) {
        const double top = sign > 0 ? lowestMark : -highestSpace, bottom = sign > 0 ? highestSpace : -lowestMark;
        Span(p, m.P(0.12, bottom), m.P(0.12, top), Ink);
        tag(QRectF(m.X(0.17), m.Y((top + bottom) / 2) - 7, 60, 14), QStringLiteral("раскрыв"), Font(11, true), Ink);
    }
    tag(QRectF(m.X(-1) + 3, m.Y(0.5) - 14, 60, 13), QStringLiteral("порог +"), Font(11), LevelInk);
    tag(QRectF(m.X(-1) + 3, m.Y(-0.5) + 1, 60, 13), QStringLiteral("порог −"), Font(11), LevelInk);
    Write(p, QRectF(m.X(-1), m.area.top() - 14, m.area.width(), 13), QStringLiteral("момент решения"), Font(11), ErrorInk);
    Write(p, QRectF(m.X(-1) - 24, m.Y(1) - 7, 22, 14), QStringLiteral("+1"), Font(11), Ink, Right);
    Write(p, QRectF(m.X(-1) - 24, m.Y(0) - 7, 22, 14), QStringLiteral("0"), Font(11), Ink, Right);
    Write(p, QRectF(m.X(-1) - 24, m.Y(-1) - 7, 22, 14), QStringLiteral("−1"), Font(11), Ink, Right);
    Write(p, QRectF(m.X(-1) - 8, m.area.bottom() + 1, 20, 12), QStringLiteral("−T"), Font(11), Ink);
    Write(p, QRectF(m.X(0) - 10, m.area.bottom() + 1, 20, 12), QStringLiteral("0"), Font(11), Ink);
    Write(p, QRectF(m.X(1) - 12, m.area.bottom() + 1, 20, 12), QStringLiteral("T"), Font(11), Ink);
    Write(p, QRectF(4, h - 18, w - 8, 15), QStringLiteral("Чем шире раскрыв, тем меньше ошибок"), Font(11, false, true), Ink);
    Outline(p, size);
    return image;
}

// The three-quadrant construction of the program's amplitude-characteristic
// window, with a sine in place of its three samples. The nonlinear curve is the
// program's parabola, so its positive half-waves come out smaller than its
// negative ones.
QImage DrawPage15Up(QSize size)
{
    const double w = size.width(), h = size.height();
    QImage image = Blank(size);
    QPainter p(&image);
    Prepare(p);
    Write(p, QRectF(w - 156, 2, 150, 16), QStringLiteral("Нелинейные искажения"), Font(12, true), Navy, Right);
    const QPointF o(78, 72);
    const double amp = 30, period = 52;
    const auto curve = [](double u) { return -0.007 * (u + 15) * (u + 15) + 1.47 * (u + 25) - 35.175; };
    const QColor linear(140, 200, 140);

    // Characteristic.
    AxisArrow(p, QPointF(o.x() - 60, o.y()), QPointF(o.x() + 72, o.y()));
    AxisArrow(p, QPointF(o.x(), o.y() + 46), QPointF(o.x(), 6));
    Write(p, QRectF(o.x() + 4, 3, 40, 12), QStringLiteral("Uвых"), Font(10, false, true), Ink, Left);
    Write(p, QRectF(o.x() + 44, o.y() + 1, 30, 12), QStringLiteral("Uвх"), Font(10, false, true), Ink, Left);
    Line(p, o + QPointF(-42, 42), o + QPointF(60, -60), linear, 1.4, Qt::DashLine);
    QPainterPath nonlinear;
    for (int i = 0; i <= 100; ++i) {
        const double u = -32 + 92.0 * i / 100;
        const QPointF pt(o.x() + u, o.y() - curve(u));
        i == 0 ? nonlinear.moveTo(pt) : nonlinear.lineTo(pt);
    }
    Stroke(p, nonlinear, LevelInk, 2);
    Line(p, QPointF(4, 24), QPointF(16, 24), linear, 1.4, Qt::DashLine);
    Write(p, QRectF(19, 18, 60, 12), QStringLiteral("линейная"), Font(10), Ink, Left);
    Line(p, QPointF(4, 37), QPointF(16, 37), LevelInk, 2);
    Write(p, QRectF(19, 31, 60, 12), QStringLiteral("нелинейная"), Font(10), Ink, Left);

    // Input: time runs downwards from below the origin.
    const double t0 = o.y() + 52;
    AxisArrow(p, QPointF(o.x(), t0 - 2), QPointF(o.x(), h - 3));
    Write(p, QRectF(o.x() + 4, h - 15, 20, 12), QStringLiteral("t"), Font(10, false, true), Ink, Left);
    Line(p, QPointF(o.x() - amp - 6, t0), QPointF(o.x() + amp + 6, t0), AxisInk);
    QPainterPath in;
    const double inLength = h - 8 - t0;
    for (int i = 0; i <= 120; ++i) {
        const double s = inLength * i / 120;
        const QPointF pt(o.x() + amp * std::sin(2 * std::numbers::pi * s / period), t0 + s);
        i == 0 ? in.moveTo(pt) : in.lineTo(pt);
    }
    Stroke(p, in, Pulse, 1.8);
    Write(p, QRectF(6, t0 + 6, 34, 12), QStringLiteral("вход"), Font(10), Pulse, Left);

    // Output: time runs to the right from beside the origin.
    const double x0 = o.x() + 84, outLength = w - 10 - x0;
    AxisArrow(p, QPointF(x0 - 2, o.y()), QPointF(w - 4, o.y()));
    AxisArrow(p, QPointF(x0, o.y() + 48), QPointF(x0, 24));
    Write(p, QRectF(w - 14, o.y() + 1, 12, 12), QStringLiteral("t"), Font(10, false, true), Ink);
    QPainterPath linearOut, out;
    for (int i = 0; i <= 160; ++i) {
        const double s = outLength * i / 160;
        const double u = amp * std::sin(2 * std::numbers::pi * s / period);
        const QPointF a(x0 + s, o.y() - u), b(x0 + s, o.y() - curve(u));
        i == 0 ? linearOut.moveTo(a) : linearOut.lineTo(a);
        i == 0 ? out.moveTo(b) : out.lineTo(b);
    }
    Stroke(p, linearOut, linear, 1.2, Qt::DashLine);
    Stroke(p, out, Signal, 1.9);
    Write(p, QRectF(x0 + 4, 22, 60, 12), QStringLiteral("выход"), Font(10), Signal, Left);

    // The peaks carried across: input peak up to the curve, then to the output.
    for (double u : {amp, -amp}) {
        const double s = (u > 0 ? 0.25 : 0.75) * period;
        const QPointF onInput(o.x() + u, t0 + s), onCurve(o.x() + u, o.y() - curve(u));
        const QPointF onOutput(x0 + s, o.y() - curve(u));
        Line(p, onInput, onCurve, Soft, 1, Qt::DotLine);
        Line(p, onCurve, onOutput, Soft, 1, Qt::DotLine);
        p.setPen(Qt::NoPen);
        p.setBrush(Ink);
        p.drawEllipse(onCurve, 2.2, 2.2);
    }
    Write(p, QRectF(o.x() + 48, h - 44, w - o.x() - 54, 40),
          QStringLiteral("полуволны на выходе\nнеравны: форма\nсигнала искажена"), Font(10, false, true), Ink,
          Qt::AlignLeft | Qt::AlignVCenter);
    Outline(p, size);
    return image;
}

// A deterministic wobble for a noisy line: a few unrelated sines.
double LineNoise(double t)
{
    constexpr double turn = 2 * std::numbers::pi;
    return 0.05 * std::sin(turn * 2.7 * t + 0.3) + 0.04 * std::sin(turn * 4.9 * t + 1.9) + 0.03 * std::sin(turn * 7.3 * t + 4.1)
           + 0.025 * std::sin(turn * 11.1 * t + 2.6);
}

QImage DrawPage16Up(QSize size)
{
    const double w = size.width(), h = size.height();
    QImage image = Blank(size);
    QPainter p(&image);
    Prepare(p);
    Heading(p, w, QStringLiteral("Шум в линии и регенерация"));
    const QList<int> bits{1, 0, 1, 1, 0, 1, 0, 0, 1};
    const QList<int> sent = Ami(bits);
    const int hit = 6; // a zero slot the impulse noise strikes
    const double x0 = 50, slot = (w - x0 - 8) / bits.size();
    for (qsizetype i = 0; i <= bits.size(); ++i)
        Line(p, QPointF(x0 + i * slot, 20), QPointF(x0 + i * slot, h - 4), Guide, 1, Qt::DotLine);
    const QFont label = Font(10, false, true);

    const double zero1 = 40;
    Write(p, QRectF(4, zero1 - 8, 44, 16), QStringLiteral("передано"), label, Ink, Left);
    Line(p, QPointF(x0 - 2, zero1), QPointF(w - 6, zero1), AxisInk);
    Stroke(p, LineCode(x0, zero1, slot, 14, sent, 0.5), Pulse, 1.6);

    // Received: weakened, widened pulses with noise, and one burst.
    const Mapping m{QRectF(x0, 68, bits.size() * slot, 62), 0, double(bits.size()), -1, 1};
    const double threshold = 0.5;
    Write(p, QRectF(4, m.Y(0) - 8, 44, 16), QStringLiteral("принято"), label, Ink, Left);
    Write(p, QRectF(4, m.Y(threshold) - 6, 44, 12), QStringLiteral("+Uпор"), Font(10), LevelInk, Left);
    Write(p, QRectF(4, m.Y(-threshold) - 6, 44, 12), QStringLiteral("−Uпор"), Font(10), LevelInk, Left);
    const auto received = [&](double t) {
        double y = LineNoise(t);
        for (qsizetype k = 0; k < sent.size(); ++k) {
            const double d = (t - (k + 0.25)) / 0.6;
            if (std::abs(d) < 1)
                y += sent[k] * 0.8 * 0.5 * (1 + std::cos(std::numbers::pi * d));
        }
        const double burst = (t - (hit + 0.27)) / 0.12;
        return y + 0.85 * std::exp(-burst * burst);
    };
    Line(p, m.P(0, 0), m.P(bits.size(), 0), AxisInk);
    Line(p, m.P(0, threshold), m.P(bits.size(), threshold), LevelInk, 1, Qt::DashLine);
    Line(p, m.P(0, -threshold), m.P(bits.size(), -threshold), LevelInk, 1, Qt::DashLine);
    Stroke(p, Trace(m, 0, double(bits.size()), received, 500), QColor(120, 70, 20), 1.4);
    QList<int> decided;
    for (qsizetype k = 0; k < bits.size(); ++k) {
        const double t = k + 0.25, y = received(t);
        decided << (y > threshold ? 1 : y < -threshold ? -1 : 0);
        p.setPen(QPen(Ink, 1));
        p.setBrush(decided.last() != sent[k] ? ErrorInk : QColor(Qt::white));
        p.drawEllipse(m.P(t, y), 2.4, 2.4);
    }
    Write(p, QRectF(m.X(hit + 0.55), m.Y(0.95) - 6, 60, 12), QStringLiteral("помеха"), Font(10, true), ErrorInk, Left);

    const double zero3 = h - 26;
    Write(p, QRectF(4, zero3 - 14, 44, 28), QStringLiteral("после\nрегенер."), label, Ink, Left);
    Line(p, QPointF(x0 - 2, zero3), QPointF(w - 6, zero3), AxisInk);
    Stroke(p, LineCode(x0, zero3, slot, 14, decided, 0.5), Pulse, 1.6);
    for (qsizetype k = 0; k < decided.size(); ++k) {
        if (decided[k] == sent[k])
            continue;
        const double a = x0 + k * slot, b = a + slot / 2, top = zero3 - 14 * decided[k];
        QPainterPath mark;
        mark.moveTo(a, zero3);
        mark.lineTo(a, top);
        mark.lineTo(b, top);
        mark.lineTo(b, zero3);
        Stroke(p, mark, ErrorInk, 2.2);
    }
    Write(p, QRectF(x0 + hit * slot - 20, zero3 + 2, slot + 40, 12), QStringLiteral("ошибка"), Font(10, true), ErrorInk);
    Outline(p, size);
    return image;
}

// The regenerator: corrector, decision device and pulse shaper, clocked by the
// timing recovered from the line signal itself.
QImage DrawPage16Down(QSize size)
{
    const double w = size.width();
    QImage image = Blank(size);
    QPainter p(&image);
    Prepare(p);
    Heading(p, w, QStringLiteral("Регенератор"));
    const QFont boxFont = Font(12, true);
    const double by = 56, bh = 28, bw = 40;
    const QRectF ku(50, by, bw, bh), ru(116, by, bw, bh), fi(182, by, bw, bh), vtch(116, by + 44, bw, 24);
    const double cy = by + bh / 2;
    Block(p, ku, QStringLiteral("КУ"), boxFont);
    Block(p, ru, QStringLiteral("РУ"), boxFont);
    Block(p, fi, QStringLiteral("ФИ"), boxFont);
    Block(p, vtch, QStringLiteral("ВТЧ"), boxFont);
    Arrow(p, QPointF(6, cy), QPointF(ku.left(), cy), Ink, 1.3, 6);
    Arrow(p, QPointF(ku.right(), cy), QPointF(ru.left(), cy), Ink, 1.3, 6);
    Arrow(p, QPointF(ru.right(), cy), QPointF(fi.left(), cy), Ink, 1.3, 6);
    Arrow(p, QPointF(fi.right(), cy), QPointF(w - 6, cy), Ink, 1.3, 6);
    const double branch = (ku.right() + ru.left()) / 2;
    p.setPen(QPen(Ink, 1.3));
    p.drawLine(QPointF(branch, cy), QPointF(branch, vtch.center().y()));
    p.setBrush(Ink);
    p.drawEllipse(QPointF(branch, cy), 2, 2);
    Arrow(p, QPointF(branch, vtch.center().y()), QPointF(vtch.left(), vtch.center().y()), Ink, 1.3, 6);
    Arrow(p, QPointF(vtch.center().x(), vtch.top()), QPointF(vtch.center().x(), ru.bottom()), Ink, 1.3, 6);
    Write(p, QRectF(vtch.right() + 4, vtch.top() - 16, 80, 12), QStringLiteral("такт"), Font(10, false, true), Soft, Left);
    Write(p, QRectF(4, cy + 3, 48, 12), QStringLiteral("из линии"), Font(10, false, true), Soft, Left);
    Write(p, QRectF(fi.right() + 2, cy + 3, w - fi.right() - 6, 12), QStringLiteral("в линию"), Font(10, false, true), Soft, Right);

    // The signal at each stage, above the arrows that carry it.
    const QList<int> word{1, 0, -1, 1, 0};
    auto sketch = [&](double xc, int stage) {
        const double x0 = xc - 22, slot = 44.0 / word.size(), zero = 36;
        if (stage == 2) {
            Stroke(p, LineCode(x0, zero, slot, 11, word, 0.5), Pulse, 1.4);
            return;
        }
        QPainterPath path;
        for (int i = 0; i <= 80; ++i) {
            const double t = word.size() * i / 80.0;
            double y = stage == 0 ? LineNoise(t * 0.7) * 0.8 : 0;
            for (qsizetype k = 0; k < word.size(); ++k) {
                const double d = (t - (k + 0.25)) / (stage == 0 ? 0.95 : 0.6);
                if (std::abs(d) < 1)
                    y += word[k] * (stage == 0 ? 0.45 : 0.9) * 0.5 * (1 + std::cos(std::numbers::pi * d));
            }
            const QPointF pt(x0 + t * slot, zero - 12 * y);
            i == 0 ? path.moveTo(pt) : path.lineTo(pt);
        }
        Stroke(p, path, stage == 0 ? QColor(120, 70, 20) : Signal, 1.3);
    };
    sketch(28, 0);
    sketch(branch, 1);
    sketch(w - 27, 2);

    const double ly = vtch.bottom() + 14;
    Line(p, QPointF(6, ly - 4), QPointF(w - 6, ly - 4), QColor(220, 224, 220));
    const QStringList legend{QStringLiteral("КУ — корректирующий усилитель"), QStringLiteral("ВТЧ — выделитель тактовой частоты"),
                             QStringLiteral("РУ — решающее устройство"), QStringLiteral("ФИ — формирователь импульсов")};
    for (qsizetype i = 0; i < legend.size(); ++i)
        Write(p, QRectF(10, ly + i * 12.5, w - 20, 12), legend[i], Font(10), Ink, Left);
    Outline(p, size);
    return image;
}

// The reception path: regenerator, decoder, low-pass filter, with what passes
// between them drawn beneath.
QImage DrawPage17e(QSize size)
{
    const double w = size.width(), h = size.height();
    QImage image = Blank(size);
    QPainter p(&image);
    Prepare(p);
    Write(p, QRectF(8, 2, w - 16, 16), QStringLiteral("Тракт приёма"), Font(13, true), Navy, Right);
    const QFont boxFont = Font(11, true);
    const double cy = 34, bh = 24;
    const double col = w / 4;
    const QRectF regen(col - 34, cy - bh / 2, 68, bh), decoder(2 * col - 29, cy - bh / 2, 58, bh),
        lpf(3 * col - 22, cy - bh / 2, 44, bh);
    Block(p, regen, QStringLiteral("Регенератор"), Font(10, true));
    Block(p, decoder, QStringLiteral("Декодер"), boxFont);
    Block(p, lpf, QStringLiteral("ФНЧ"), boxFont);
    Write(p, QRectF(4, cy - 7, 40, 14), QStringLiteral("линия"), Font(10, false, true), Soft, Left);
    Arrow(p, QPointF(34, cy), QPointF(regen.left(), cy), Ink, 1.3, 6);
    Arrow(p, QPointF(regen.right(), cy), QPointF(decoder.left(), cy), Ink, 1.3, 6);
    Arrow(p, QPointF(decoder.right(), cy), QPointF(lpf.left(), cy), Ink, 1.3, 6);
    Arrow(p, QPointF(lpf.right(), cy), QPointF(w - 6, cy), Ink, 1.3, 6);
    // The impulse noise strikes the line.
    QPainterPath bolt;
    bolt.moveTo(22, 4);
    bolt.lineTo(16, 15);
    bolt.lineTo(22, 15);
    bolt.lineTo(17, 27);
    Stroke(p, bolt, ErrorInk, 1.5);
    Write(p, QRectF(26, 3, 70, 12), QStringLiteral("помеха"), Font(10, false, true), ErrorInk, Left);

    // Beneath: what each stage hands on.
    const double top = 54, bottom = h - 16;
    const double zero = (top + bottom) / 2;
    const QList<int> word{1, 0, 0, 0, 1, 1, 0, 0};
    for (int c = 0; c < 4; ++c) {
        const double x0 = c * col + 6, width = col - 12;
        const double base = c == 1 ? zero + 10 : zero; // the binary word stands on its baseline
        Line(p, QPointF(x0, base), QPointF(x0 + width, base), AxisInk);
        if (c > 0)
            Line(p, QPointF(c * col, top - 2), QPointF(c * col, h - 4), QColor(225, 228, 225));
        const double slot = width / word.size();
        if (c == 0) {
            QPainterPath path;
            const QList<int> ami = Ami(word);
            for (int i = 0; i <= 120; ++i) {
                const double t = word.size() * i / 120.0;
                double y = LineNoise(t * 0.8) * 0.8;
                for (qsizetype k = 0; k < ami.size(); ++k) {
                    const double d = (t - (k + 0.3)) / 0.85;
                    if (std::abs(d) < 1)
                        y += ami[k] * 0.5 * 0.5 * (1 + std::cos(std::numbers::pi * d));
                }
                const QPointF pt(x0 + t * slot, zero - 26 * y);
                i == 0 ? path.moveTo(pt) : path.lineTo(pt);
            }
            Stroke(p, path, QColor(120, 70, 20), 1.3);
        } else if (c == 1) {
            Stroke(p, LineCode(x0, base, slot, 20, word, 1), Pulse, 1.5);
        } else {
            const auto u = [](double t) { return Speech(0.15 + 0.7 * t); };
            if (c == 2) {
                for (int k = 0; k < 8; ++k) {
                    const double x = x0 + (k + 0.3) * width / 8, y = zero - 18 * u((k + 0.3) / 8);
                    p.setPen(QPen(Pulse, 1.2));
                    p.setBrush(PulseFill);
                    p.drawRect(QRectF(x, std::min(y, zero), width / 20, std::abs(zero - y)));
                }
            } else {
                QPainterPath path;
                for (int i = 0; i <= 60; ++i) {
                    const QPointF pt(x0 + width * i / 60.0, zero - 18 * u(i / 60.0));
                    i == 0 ? path.moveTo(pt) : path.lineTo(pt);
                }
                Stroke(p, path, LevelInk, 1.7);
            }
        }
        const QStringList names{QStringLiteral("ЧПИ + помехи"), QStringLiteral("ИКМ"), QStringLiteral("АИМ"), QStringLiteral("Uc*(t)")};
        const QList<QColor> colours{QColor(120, 70, 20), Pulse, Pulse, LevelInk};
        Write(p, QRectF(c * col, h - 15, col, 12), names[c], Font(10), colours[c]);
    }
    Outline(p, size);
    return image;
}

// ------------------------------------------------ backgrounds of windows ---

Rgb FromHsv(double hue, double saturation, double value)
{
    const QColor c = QColor::fromHsvF(std::fmod(hue + 360.0, 360.0) / 360.0, saturation, value);
    return {c.redF() * 255, c.greenF() * 255, c.blueF() * 255};
}

// Thin pastel contour lines of a smooth field on white, each level its own tint.
QImage DrawContours(QSize size, quint32 seed)
{
    const Noise field(seed);
    const int w = size.width(), h = size.height();
    constexpr double levels = 11;
    std::vector<double> f(static_cast<std::size_t>((w + 1) * (h + 1)));
    auto at = [&](int x, int y) -> double& { return f[static_cast<std::size_t>(y * (w + 1) + x)]; };
    for (int y = 0; y <= h; ++y)
        for (int x = 0; x <= w; ++x)
            at(x, y) = levels * field.Fractal(x / 170.0 + 3.3, y / 170.0 - 1.7, 3);
    QImage image(size, QImage::Format_RGB32);
    const Rgb white{255, 255, 255};
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double v = at(x, y);
            const double gx = at(x + 1, y) - v, gy = at(x, y + 1) - v;
            const double slope = std::max(1e-6, std::hypot(gx, gy));
            const double nearest = std::round(v);
            const double distance = std::abs(v - nearest) / slope; // in pixels
            const double ink = std::clamp(1.1 - distance / 0.75, 0.0, 1.0);
            const Rgb tint = FromHsv(nearest * 53 + 190, 0.38, 0.93);
            const Rgb colour = Lerp(white, tint, 0.8 * ink);
            line[x] = qRgb(Channel(colour.r), Channel(colour.g), Channel(colour.b));
        }
    }
    return image;
}

QImage DrawSignalWindowBackground(QSize size) { return DrawContours(size, 0x5167u); }

// The earlier look of the frequency-response window, left in the texture under
// the places of today's controls: a black radio box with three kinds, the
// return button and the plot.
void OldResponseWindow(QImage& image)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRect box(32, 60, 181, 109);
    p.fillRect(box, Qt::black);
    p.setPen(QColor(200, 200, 200));
    p.drawRect(box.adjusted(6, 8, -7, -7));
    const QFont caption = Font(11, true);
    p.setFont(caption);
    const int captionWidth = QFontMetrics(caption).horizontalAdvance(QStringLiteral(" Вид АЧХ ")) + 2;
    p.fillRect(QRect(box.left() + 12, box.top() + 2, captionWidth, 13), Qt::black);
    p.setPen(Qt::white);
    p.drawText(QRect(box.left() + 12, box.top() + 1, captionWidth, 14), Qt::AlignCenter, QStringLiteral(" Вид АЧХ "));
    const QStringList items{QStringLiteral("АЧХ   постоянна"), QStringLiteral("АЧХ   линейна"), QStringLiteral("АЧХ   произвольна")};
    for (int i = 0; i < 3; ++i) {
        const int y = box.top() + 28 + i * 26;
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(220, 220, 220), 1));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(box.left() + 16, y - 6, 12, 12));
        if (i == 0) {
            p.setBrush(Qt::black);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QRectF(box.left() + 19.5, y - 2.5, 5, 5));
        }
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::white);
        p.setFont(Font(11, true));
        p.drawText(QRect(box.left() + 34, y - 8, box.width() - 40, 16), Qt::AlignLeft | Qt::AlignVCenter, items[i]);
    }

    const QRect button(44, 204, 151, 25);
    p.fillRect(button, QColor(212, 208, 200));
    p.setPen(Qt::white);
    p.drawLine(button.topLeft(), button.topRight());
    p.drawLine(button.topLeft(), button.bottomLeft());
    p.setPen(QColor(64, 64, 64));
    p.drawLine(button.bottomLeft(), button.bottomRight());
    p.drawLine(button.topRight(), button.bottomRight());
    p.setPen(Qt::black);
    p.setFont(Font(11, true));
    p.drawText(button, Qt::AlignCenter, QStringLiteral("Вернуться в программу"));

    // The old plot: a response falling linearly over frequency, and the word
    // whose pulses it lowers from one to the next.
    const QRect plot(264, 36, 273, 193);
    p.fillRect(plot, Qt::white);
    p.translate(plot.topLeft());
    p.setPen(Qt::black);
    p.drawLine(20, 95, 20, 15);
    p.drawLine(0, 55, 270, 55);
    p.drawLine(20, 185, 20, 105);
    p.drawLine(0, 145, 270, 145);
    p.setFont(Font(10));
    p.setPen(Qt::blue);
    p.drawText(30, 10, QStringLiteral("K(jw)-коэффициент передачи"));
    p.drawText(240, 70, QStringLiteral("w,кГц"));
    p.setPen(QColor(0, 128, 128));
    p.drawText(30, 112, QStringLiteral("ИКМ"));
    p.setPen(QPen(Qt::red, 3));
    p.drawLine(25, 30, 250, 50);
    const QList<int> bits{1, 0, 0, 0, 1, 1, 0, 0};
    for (int i = 0; i < 8; ++i) {
        const int a = 25 * i + 33;
        p.setPen(QPen(Qt::blue, 2));
        if (bits[i]) {
            const int top = 125 + i * 2;
            p.drawPolyline(QPolygon{QPoint(a, 145), QPoint(a, top), QPoint(a + 14, top), QPoint(a + 14, 145)});
        } else {
            p.drawLine(a, 145, a + 14, 145);
        }
    }
}

// Orange-brown mottling: broad clouds with small flecks over them.
QImage DrawResponseWindowBackground(QSize size)
{
    const Noise cloud(0xAC4u), fleck(0xAC5u);
    const Rgb dark{132, 68, 28}, mid{186, 108, 46}, light{222, 154, 86};
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const double c = 0.5 + 1.1 * cloud.Fractal(x / 95.0, y / 95.0, 4) + 0.55 * fleck.Fractal(x / 11.0, y / 11.0, 2);
            const Rgb colour = c < 0.5 ? Lerp(dark, mid, c * 2) : Lerp(mid, light, (c - 0.5) * 2);
            line[x] = qRgb(Channel(colour.r), Channel(colour.g), Channel(colour.b));
        }
    }
    OldResponseWindow(image);
    return image;
}

// A grey frame, darker outside, with a white line along the inner edge of its
// top and left sides and rainbow swirls in its corners, round a silver field.
QImage DrawReceptionWindowBackground(QSize size)
{
    constexpr int frame = 20;
    constexpr double swirl = 36;
    const int w = size.width(), h = size.height();
    QImage image(size, QImage::Format_RGB32);
    const QList<QPointF> corners{{0, 0}, {w - 1.0, 0}, {0, h - 1.0}, {w - 1.0, h - 1.0}};
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int left = x, top = y, right = w - 1 - x, bottom = h - 1 - y;
            const int d = std::min({left, top, right, bottom});
            if (d >= frame) {
                line[x] = qRgb(191, 191, 191);
                continue;
            }
            if (d == frame - 1 && (d == left || d == top) && x >= frame - 1 && y >= frame - 1) {
                line[x] = qRgb(255, 255, 255);
                continue;
            }
            const double grey = 50 + 77.0 * d / (frame - 2);
            Rgb colour{grey, grey, grey};
            for (const QPointF& c : corners) {
                const double dx = std::abs(x - c.x()), dy = std::abs(y - c.y());
                const double r = std::hypot(dx, dy);
                if (r >= swirl)
                    continue;
                const double angle = std::atan2(dy, dx) * 180 / std::numbers::pi;
                const Rgb rainbow = FromHsv(angle * 8 + r * 9 + c.x() * 0.3 + c.y() * 0.5, 0.75, 0.6 + 0.35 * d / frame);
                colour = Lerp(colour, rainbow, 0.85 * std::pow(1 - r / swirl, 0.6));
            }
            line[x] = qRgb(Channel(colour.r), Channel(colour.g), Channel(colour.b));
        }
    }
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
        {QStringLiteral("lesson/Page3eImage.jpg"), QSize(325, 121), DrawPage3e},
        {QStringLiteral("lesson/Page3Image.jpg"), QSize(189, 193), DrawPage3},
        {QStringLiteral("lesson/Page4UpImage.jpg"), QSize(273, 233), DrawPage4Up},
        {QStringLiteral("lesson/Page4DownImage.jpg"), QSize(273, 152), DrawPage4Down},
        {QStringLiteral("lesson/Page5eImage.jpg"), QSize(325, 121), DrawPage5e},
        {QStringLiteral("lesson/Page6eImage.jpg"), QSize(325, 121), DrawPage6e},
        {QStringLiteral("lesson/Page7Image.jpg"), QSize(273, 193), DrawPage7},
        {QStringLiteral("lesson/Page9UpImage.jpg"), QSize(273, 137), DrawPage9Up},
        {QStringLiteral("lesson/Page10UpImage.jpg"), QSize(273, 193), DrawPage10Up},
        {QStringLiteral("lesson/Page10DownImage.jpg"), QSize(273, 193), DrawPage10Down},
        {QStringLiteral("lesson/Page11UpImage.jpg"), QSize(273, 193), DrawPage11Up},
        {QStringLiteral("lesson/Page12UpImage.jpg"), QSize(273, 193), DrawPage12Up},
        {QStringLiteral("lesson/Page12DownImage.jpg"), QSize(273, 193), DrawPage12Down},
        {QStringLiteral("lesson/Page13UpImage.jpg"), QSize(273, 193), DrawPage13Up},
        {QStringLiteral("lesson/Page14UpImage.jpg"), QSize(273, 193), DrawPage14Up},
        {QStringLiteral("lesson/Page14DownImage.jpg"), QSize(273, 193), DrawPage14Down},
        {QStringLiteral("lesson/Page15UpImage.jpg"), QSize(273, 193), DrawPage15Up},
        {QStringLiteral("lesson/Page16UpImage.jpg"), QSize(273, 193), DrawPage16Up},
        {QStringLiteral("lesson/Page16DownImage.jpg"), QSize(273, 192), DrawPage16Down},
        {QStringLiteral("lesson/Page17eImage.jpg"), QSize(325, 121), DrawPage17e},
        // The signal window's, which the two input windows show stretched.
        {QStringLiteral("forms/EnterSignalFone.jpg"), QSize(495, 209), DrawSignalWindowBackground},
        // Shared by the frequency-response and amplitude-characteristic windows.
        {QStringLiteral("forms/AChHFone.jpg"), QSize(580, 266), DrawResponseWindowBackground},
        {QStringLiteral("forms/ErrorFone.jpg"), QSize(327, 292), DrawReceptionWindowBackground},
    };
    return table;
}

} // namespace ock::gen
