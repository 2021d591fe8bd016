// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of quantization, coding and the line codes (pages 9 to 12).
#include "PictureDrawings.h"

#include "DrawingKit.h"
#include "LessonSignals.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ock::gen {

// A row of bit cells with their digits; colour picks a fill per cell.
template <typename Fill>
void BitCells(QPainter& p, double x0, double y, double cell, double height, const QList<int>& bits, Fill fill,
              const QFont& font)
{
    // Each cell's left edge is computed from x0 rather than by adding to the previous edge, so
    // captions and pulse trains that use the same x0 and cell width line up with the digits. fill
    // gets the cell's index, not its bit, which lets callers colour by position (sign, segment,
    // step) as well as by value. An empty list draws nothing.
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
    // Only the width is read here. Vertical positions are fixed pixel values, so a change of
    // picture height moves nothing in this drawing.
    const double w = size.width();
    return Figure(size, [&](QPainter& p) {
        Heading(p, w, QStringLiteral("Кодирование отсчёта"));

        const QList<int> levels = ProgramLevels(1.0);
        // value(0) yields zero if there are no sample columns, where operator[] would need a
        // non-empty list.
        const double u = TestSignal(1, SampleColumns(8).value(0));
        // Nearest-level search over ascending levels. A level replaces the chosen one only if it
        // lies strictly closer to u, so a tie keeps the lower level. Once the chosen level is
        // above u the right side is negative and no later, higher level can win. For a u of 10
        // between levels 8 and 16, 16 − 10 = 6 is not less than 10 − 8 = 2, so 8 stays. A u below
        // level 0 keeps index 0.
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
        // Row k sits at k + 1 row heights because the header takes the first one. The "×2" marks
        // start at k = 2 and are raised by half a row, so each straddles the border between the
        // two levels it compares.
        for (qsizetype k = 0; k < levels.size(); ++k) {
            const QRectF row(tx, ty + (k + 1) * rowH, c1 + c2, rowH);
            p.setPen(QPen(QColor(190, 200, 215), 1));
            p.setBrush(k == chosen ? QColor(255, 232, 190) : QColor(Qt::white));
            p.drawRect(row);
            Write(p, QRectF(row.left(), row.top(), c1, rowH), QString::number(k), cell, Ink);
            Write(p, QRectF(row.left() + c1, row.top(), c2, rowH), QString::number(levels[k]), cell, LevelInk);
            if (k >= 2)
                Write(p, QRectF(row.right() + 1, row.top() - rowH / 2, 22, rowH), QStringLiteral("×2"), Font(10), Soft,
                      Left);
        }
        // The frame and the column divider come after the rows, since the filled rows with their
        // pale outlines would otherwise paint over them.
        p.setPen(QPen(BoxEdge, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(tx, ty, c1 + c2, rowH * (levels.size() + 1)));
        Line(p, QPointF(tx + c1, ty), QPointF(tx + c1, ty + rowH * (levels.size() + 1)), BoxEdge);
        Write(p, QRectF(tx - 2, ty + rowH * (levels.size() + 1) + 1, 110, 13), QStringLiteral("в единицах графика"),
              Font(10, false, true), Soft, Left);

        // The sample, its level and its word.
        const double x0 = 110, cellW = 19.5;
        // A Russian caption needs a decimal comma, while QString::number writes a point.
        const QString value = QString::number(u, 'f', 1).replace(u'.', u',');
        Write(p, QRectF(x0, 19, w - x0 - 4, 14), QStringLiteral("Отсчёт u = %1 ед.").arg(value), Font(11), Ink, Left);
        Write(p, QRectF(x0, 33, w - x0 - 4, 14),
              QStringLiteral("→ уровень №%1, Uкв = %2").arg(chosen).arg(levels[chosen]), Font(11, true), Ink, Left);
        // The word is a sign bit followed by the magnitude in plain binary, highest weight first.
        // The sign comes from the sample, not from the level, and zero counts as positive. A level
        // of 12 gives 0001100 after the sign. Seven bits hold magnitudes up to 127, so a higher
        // level would lose its upper bits here.
        QList<int> bits{u >= 0 ? 1 : 0};
        for (int weight = 64; weight >= 1; weight /= 2)
            bits << ((levels[chosen] & weight) ? 1 : 0);
        const QStringList weights{QStringLiteral("зн"), QStringLiteral("64"), QStringLiteral("32"),
                                  QStringLiteral("16"), QStringLiteral("8"),  QStringLiteral("4"),
                                  QStringLiteral("2"),  QStringLiteral("1")};
        // The captions use the same x0 and cell width as the bit cells below, so each weight
        // stands over its own digit. The first caption marks the sign and gets a different ink
        // because it carries no weight.
        for (int i = 0; i < 8; ++i)
            Write(p, QRectF(x0 + i * cellW, 50, cellW, 12), weights[i], Font(10), i == 0 ? Marked : Soft);
        BitCells(
            p, x0, 62, cellW, 17, bits,
            [&](int i) { return i == 0    ? QColor(255, 232, 190)
                                : bits[i] ? QColor(214, 236, 214)
                                          : QColor(Qt::white); },
            Font(12, true));
        // The pulse train uses the cell width as its slot and a duty of 1, so every pulse fills
        // the whole width under its digit and neighbouring ones join without a gap. The sign bit
        // is sent like the other bits.
        const QPainterPath train = LineCode(x0, 110, cellW, 20, bits, 1);
        Line(p, QPointF(x0 - 4, 110), QPointF(x0 + 8 * cellW + 4, 110), AxisInk);
        Stroke(p, train, Pulse, 1.8);
        // The sum 8 + 4 is fixed text while the number before it is computed. The two agree for a
        // chosen level of 12, so a change of the test signal or of the levels means this caption
        // has to be revised with them.
        Write(p, QRectF(x0 - 4, 116, w - x0, 14), QStringLiteral("разряды величины: %1 = 8 + 4").arg(levels[chosen]),
              Font(10, false, true), Ink, Left);
    });
}

// The word of the A-law coder: sign, segment, step; the segments' ranges. The
// word names an interval; the decoder puts out its middle, so the example
// gives both the interval's lower edge and the decoder's value.
QImage DrawPage10Up(QSize size)
{
    const double w = size.width();
    return Figure(size, [&](QPainter& p) {
        Heading(p, w, QStringLiteral("8-разрядное кодовое слово"));
        // The word reads 1 101 0110: positive, segment 5, step 6. Segment 5 starts at 8 << 5 = 256
        // with a step of 1 << 4 = 16, so the interval runs from 256 + 6·16 = 352 to 368 and its
        // middle is 360. The two captions below and the highlighted table row are written out for
        // this word and must change with it.
        const QList<int> bits{1, 1, 0, 1, 0, 1, 1, 0};
        const double cell = 27, x0 = (w - 8 * cell) / 2, y = 20;
        const QColor sign(255, 226, 180), segment(206, 224, 250), step(212, 238, 212);
        BitCells(
            p, x0, y, cell, 17, bits, [&](int i) { return i == 0  ? sign
                                                          : i < 4 ? segment
                                                                  : step; }, Font(12, true));
        // from and to are cell indices, both inclusive. The bracket is pulled in by 2 pixels at
        // each end so that neighbouring brackets don't touch, and its text box is centred on the
        // stem and may be wider than the bracket, as it is for the single sign cell.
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
        Write(p, QRectF(4, 57, w - 8, 12), QStringLiteral("Интервал: от (256 + 6·16)δ = 352δ до 368δ;"),
              Font(11, false, true), Ink);
        Write(p, QRectF(4, 69, w - 8, 12), QStringLiteral("на выходе декодера — его середина, +360δ"),
              Font(11, false, true), Ink);

        // The segments: each twice as wide as the one before, with as many
        // steps. The table ends a few pixels above the picture's bottom edge, so
        // its last row and border stay whole.
        const double top = 83, rowH = 11.5;
        // Four edges bound three columns, so column c spans cols[c] to cols[c + 1].
        const double cols[] = {8, 92, 190, w - 8};
        const QStringList header{QStringLiteral("Сегмент XXX"), QStringLiteral("Диапазон, δ"),
                                 QStringLiteral("Шаг, δ")};
        p.setPen(QPen(BoxEdge, 1));
        p.setBrush(BoxFill);
        p.drawRect(QRectF(cols[0], top, cols[3] - cols[0], rowH + 1));
        for (int c = 0; c < 3; ++c)
            Write(p, QRectF(cols[c], top, cols[c + 1] - cols[c], rowH + 1), header[c], Font(11, true), Navy);
        for (int s = 0; s < 8; ++s) {
            const double ry = top + rowH + 1 + s * rowH;
            // Segment 0 needs its own cases because the doubling starts after it: it runs from 0
            // to 16 with step 1, and segment 1 from 16 to 32 also with step 1. From there on width
            // and step double together, for example 32 to 64 with step 2 and 1024 to 2048 with
            // step 64, which keeps 16 steps in every segment.
            const int from = s == 0 ? 0 : 8 << s, to = 16 << s, stepSize = s == 0 ? 1 : 1 << (s - 1);
            p.setPen(Qt::NoPen);
            // The test for row 5 comes first because 5 is odd and would otherwise get the plain
            // stripe colour.
            p.setBrush(s == 5 ? QColor(255, 232, 190) : s % 2 ? QColor(244, 246, 250) : QColor(Qt::white));
            p.drawRect(QRectF(cols[0], ry, cols[3] - cols[0], rowH));
            // Shifts bind tighter than &, so these expressions pick single bits from high to low:
            // s = 5 gives "5  (101)", the segment code used in the word above.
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
    });
}

// The 13-segment A-law: a broken line whose segments halve their slope from
// one to the next, beside the smooth law it follows.
QImage DrawPage10Down(QSize size)
{
    const double w = size.width(), h = size.height();
    return Figure(size, [&](QPainter& p) {
        Heading(p, w, QStringLiteral("Характеристика компрессии A"));
        // Both axes run from −1 to 1. The plot ends at h − 26, just above the note that starts at
        // h − 24, so the two have to be moved together.
        const Mapping m{QRectF(22, 24, w - 40, h - 50), -1, 1, -1, 1};
        // One grid line for every eighth of the output, which is the height of one segment, so
        // each break point lies on a line. Zero is left out because the axis is drawn there.
        for (int k = -7; k <= 7; ++k)
            if (k != 0)
                Line(p, m.P(-1, k / 8.0), m.P(1, k / 8.0), QColor(236, 238, 236));
        AxisArrow(p, m.P(-1.02, 0), m.P(1.08, 0));
        AxisArrow(p, m.P(0, -1.02), m.P(0, 1.1));
        Write(p, QRectF(m.X(1.08) - 50, m.Y(0) - 14, 52, 12), QStringLiteral("Uвх/Uогр"), Font(10, false, true), Ink,
              Right);
        Write(p, QRectF(m.X(0) + 6, m.Y(1.1) - 2, 60, 12), QStringLiteral("Nкв"), Font(10, false, true), Ink, Left);

        // Break points of the positive half: x halves and y drops by 1/8 per segment.
        QList<QPointF> knots{{0, 0}};
        // With the origin first, segment s runs from knots[s] to knots[s + 1], and the labels
        // below rely on that indexing. Segment 5 goes from (1/8, 5/8) to (1/4, 6/8), which matches
        // 256 to 512 out of 2048 in the table of the coder's segments.
        for (int s = 0; s <= 7; ++s)
            knots.append({std::ldexp(1.0, s - 7), (s + 1) / 8.0});
        // The straight line y = x is the reference the compressed curve is compared with.
        Stroke(p,
               Trace(
                   m, -1, 1, [](double x) { return x; }, 2),
               Guide, 1, Qt::DashLine);
        Write(p, QRectF(m.X(0.45), m.Y(0.42), 100, 12), QStringLiteral("без компрессии"), Font(10, false, true), Soft,
              Left);
        QPainterPath broken;
        // The negative half is the positive one mirrored through the origin, walked from its far
        // end inwards. It stops at index 1 because the next loop begins with the origin itself, so
        // the two halves join into one continuous path without a repeated point.
        for (qsizetype i = knots.size() - 1; i >= 1; --i)
            i == knots.size() - 1 ? broken.moveTo(m.P(-knots[i].x(), -knots[i].y()))
                                  : broken.lineTo(m.P(-knots[i].x(), -knots[i].y()));
        for (const QPointF& k : knots)
            broken.lineTo(m.P(k.x(), k.y()));
        Stroke(p, broken, Navy, 1.4);
        p.setPen(Qt::NoPen);
        p.setBrush(Navy);
        // Dots begin at the third break point. The first two, at 1/128 and 1/64, lie almost on the
        // vertical axis at this scale and get their dots in the enlarged inset.
        for (qsizetype i = 3; i < knots.size(); ++i) {
            p.drawEllipse(m.P(knots[i].x(), knots[i].y()), 1.8, 1.8);
            p.drawEllipse(m.P(-knots[i].x(), -knots[i].y()), 1.8, 1.8);
        }
        const QFont tick = Font(10);
        // Each number goes beside the middle of its segment. Segments 0 to 3 are too close to the
        // axis for this and are numbered in the inset.
        for (int s = 4; s <= 7; ++s) {
            const double xm = (knots[s].x() + knots[s + 1].x()) / 2, ym = (knots[s].y() + knots[s + 1].y()) / 2;
            Write(p, QRectF(m.X(xm) + 1, m.Y(ym) + 1, 12, 12), QString::number(s), Font(10, true), Navy);
        }
        Write(p, QRectF(m.X(0.5) - 12, m.Y(0) + 1, 24, 11), QStringLiteral("1/2"), tick, Ink);
        Write(p, QRectF(m.X(1) - 12, m.Y(0) + 1, 24, 11), QStringLiteral("1"), tick, Ink);
        Write(p, QRectF(m.X(0.25) - 12, m.Y(0) + 1, 24, 11), QStringLiteral("1/4"), tick, Ink);
        // The output axis counts quantization levels: 8 segments of 16 levels make 128 at full
        // scale, and the halfway height, the end of segment 3, is 64.
        Write(p, QRectF(m.X(0) - 30, m.Y(1) - 6, 27, 12), QStringLiteral("128"), tick, Ink, Right);
        Write(p, QRectF(m.X(0) - 30, m.Y(0.5) - 6, 27, 12), QStringLiteral("64"), tick, Ink, Right);

        // Near zero, enlarged: segments 0 and 1 share one slope.
        const QRectF inset(m.X(-0.96), m.Y(0.97), m.X(-0.2) - m.X(-0.96), m.Y(0.2) - m.Y(0.97));
        // The white fill hides the grid lines behind the inset, so this has to follow the main
        // grid and precede the enlarged curve.
        p.setPen(QPen(QColor(190, 200, 215), 1));
        p.setBrush(Qt::white);
        p.drawRect(inset);
        Write(p, QRectF(inset.left() + 3, inset.top() + 1, inset.width(), 12), QStringLiteral("у нуля, ×16"),
              Font(10, false, true), Soft, Left);
        // The inset's range ends exactly at knots[4] = (1/16, 1/2), so segments 0 to 3 fill it
        // from corner to corner. The larger margin at the top leaves room for the caption.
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
        // Segments 0 and 1 share a label at the knot between them. Each rises 1/8 over 1/128, a
        // slope of 16, so no bend shows there; segment 2 takes 1/64 for the same rise and its
        // slope drops to 8.
        Write(p, QRectF(z.X(knots[1].x()) + 3, z.Y(knots[1].y()), 24, 12), QStringLiteral("0, 1"), Font(10, true), Navy,
              Left);
        Write(p, QRectF(z.X((knots[2].x() + knots[3].x()) / 2) + 2, z.Y((knots[2].y() + knots[3].y()) / 2) - 2, 12, 12),
              QStringLiteral("2"), Font(10, true), Navy, Left);
        Write(p, QRectF(z.X((knots[3].x() + knots[4].x()) / 2) + 2, z.Y((knots[3].y() + knots[4].y()) / 2) - 2, 12, 12),
              QStringLiteral("3"), Font(10, true), Navy, Left);

        // The count of 13 comes from 16 segments in both polarities, of which the four nearest
        // zero lie on one line and count as one: 16 − 3 = 13.
        Write(p, QRectF(4, h - 24, w - 8, 22),
              QStringLiteral(
                  "По 8 сегментов на полярность; сегменты 0 и 1 обеих\nполярностей на одной прямой — всего 13"),
              Font(10), Ink);
    });
}

// The program draws its code rows with a mark 14 pixels long in a 25-pixel
// slot, a gap after every pulse; the picture and its spectra use the same share.
constexpr double ProgramDuty = 14.0 / 25.0;

// The unnormalised form sin(x)/x, so callers put π into the argument themselves. Zero is handled
// apart because the division would give NaN there, while the limit is 1.
double Sinc(double x) { return x == 0 ? 1 : std::sin(x) / x; }

// Normalised energy spectra (continuous part) of the unipolar PCM row and of
// AMI, both with marks of the program's length.
double SpectrumPcm(double f) { return std::pow(Sinc(std::numbers::pi * f * ProgramDuty), 2); }

// f is in units of the clock frequency. The factor sin(πx) comes from the alternating polarity of
// the marks and makes the spectrum zero at f = 0 and at every whole multiple of the clock; the
// sinc factor is the spectrum of a single mark.
double SpectrumAmi(double f)
{
    const auto raw = [](double x) {
        return std::pow(std::sin(std::numbers::pi * x) * Sinc(std::numbers::pi * x * ProgramDuty), 2);
    };
    // The maximum is found by sampling 0 to 1 in thousandths, and as a static it is computed once,
    // on the first call. The interval is enough because the sinc factor has fallen by the next
    // lobe. The peak lies near 0.45, slightly below half the clock, since the falling sinc factor
    // pulls it down from 0.5.
    static const double peak = [&] {
        double m = 0;
        for (int i = 0; i <= 1000; ++i)
            m = std::max(m, raw(i / 1000.0));
        return m;
    }();
    // Division by the peak brings the curve to a maximum of 1, the height SpectrumPcm reaches at f
    // = 0, so both fit the same axis.
    return raw(f) / peak;
}

QImage DrawPage11Up(QSize size)
{
    const double w = size.width();
    return Figure(size, [&](QPainter& p) {
        Heading(p, w, QStringLiteral("Код ЧПИ (AMI)"));
        const QList<int> bits{1, 0, 1, 1, 0, 0, 0, 1, 1, 0};
        const double x0 = 30, slot = 23.5;
        for (qsizetype i = 0; i < bits.size(); ++i) {
            Write(p, QRectF(x0 + i * slot, 18, slot, 13), QString::number(bits[i]), Font(11, true), Ink);
            Line(p, QPointF(x0 + i * slot, 32), QPointF(x0 + i * slot, 114), Guide, 1, Qt::DotLine);
        }
        // The loop draws the left edge of each slot; this line closes the last one.
        Line(p, QPointF(x0 + bits.size() * slot, 32), QPointF(x0 + bits.size() * slot, 114), Guide, 1, Qt::DotLine);
        const double zero1 = 56, zero2 = 94;
        Write(p, QRectF(3, zero1 - 14, 26, 14), QStringLiteral("ИКМ"), Font(10, true), Pulse, Left);
        Line(p, QPointF(x0 - 2, zero1), QPointF(w - 6, zero1), AxisInk);
        // The bits serve directly as unipolar levels, so pulses go only upwards. The AMI row takes
        // the same bits after conversion to signed marks and is given a smaller height because it
        // extends to both sides of its zero line.
        Stroke(p, LineCode(x0, zero1, slot, 20, bits, ProgramDuty), Pulse, 1.8);
        Write(p, QRectF(3, zero2 - 7, 26, 14), QStringLiteral("ЧПИ"), Font(10, true), Signal, Left);
        Line(p, QPointF(x0 - 2, zero2), QPointF(w - 6, zero2), AxisInk);
        const QList<int> ami = Ami(bits);
        Stroke(p, LineCode(x0, zero2, slot, 16, ami, ProgramDuty), Signal, 1.8);
        // The sign is written in the gap that follows its pulse, which is 23.5 · 11/25, about 10
        // pixels wide. For a negative mark the offset of −4 turns into 4 pixels below the zero
        // line.
        for (qsizetype i = 0; i < ami.size(); ++i)
            if (ami[i])
                Write(p,
                      QRectF(x0 + i * slot + slot * ProgramDuty, zero2 - (ami[i] > 0 ? 16 : -4),
                             slot * (1 - ProgramDuty), 12),
                      ami[i] > 0 ? QStringLiteral("+") : QStringLiteral("−"), Font(10, true), Signal, Left);

        const double top = 120;
        Line(p, QPointF(6, top - 2), QPointF(w - 6, top - 2), QColor(220, 224, 220));
        Write(p, QRectF(8, top, 150, 13), QStringLiteral("Энергетический спектр"), Font(11, false, true), Ink, Left);
        Line(p, QPointF(178, top + 7), QPointF(192, top + 7), Pulse, 1.8);
        Write(p, QRectF(195, top, 30, 13), QStringLiteral("ИКМ"), Font(10), Ink, Left);
        Line(p, QPointF(222, top + 7), QPointF(236, top + 7), Signal, 1.8);
        Write(p, QRectF(239, top, 30, 13), QStringLiteral("ЧПИ"), Font(10), Ink, Left);
        // The ranges reach slightly beyond 2 and 1 so that the last tick and the peaks of the
        // curves stay inside the plot.
        const Mapping m{QRectF(22, top + 18, w - 40, 40), 0, 2.05, 0, 1.05};
        Stroke(p, Trace(m, 0, 2.05, SpectrumPcm), Pulse, 1.6);
        Stroke(p, Trace(m, 0, 2.05, SpectrumAmi), Signal, 1.6);
        // The arrow at f = 0 stands for the constant component of the unipolar row, a discrete
        // line that the continuous curve can't show. AMI gets none, as its spectrum vanishes
        // there.
        Arrow(p, m.P(0, 0), m.P(0, 1.05) - QPointF(0, 4), Pulse, 2, 6);
        AxisArrow(p, m.P(0, 0) - QPointF(4, 0), QPointF(w - 6, m.Y(0)));
        Ticks(p, m,
              {{0, QStringLiteral("0")},
               {0.5, QStringLiteral("fт/2")},
               {1, QStringLiteral("fт")},
               {2, QStringLiteral("2fт")}});
        Write(p, QRectF(w - 14, m.Y(0) - 14, 12, 12), QStringLiteral("f"), Font(10, false, true), Ink);
    });
}

// HDB3: every run of four zeros becomes 000V or B00V, the violation V keeping
// the polarity of the mark before it, so runs of zeros stay short.
QList<int> Hdb3(const QList<int>& bits, QList<QChar>* marks)
{
    // marks must not be null and should arrive empty: one character is appended for every bit, so
    // its indices match the result's only if it starts that way. The result holds −1, 0 or 1 for
    // each input bit.
    QList<int> out;
    // last is the polarity of the latest mark, and starting from −1 makes the first one positive.
    // sinceViolation counts the ones sent since the last V; its initial zero is even, so a word
    // that opens with four zeros gets B00V.
    int last = -1, sinceViolation = 0;
    for (qsizetype i = 0; i < bits.size(); ++i) {
        if (bits[i]) {
            last = -last;
            out << last;
            *marks << u' ';
            ++sinceViolation;
            continue;
        }
        // The current bit is known to be zero here, so three more are enough. The bound is tested
        // first to keep the reads inside the list, and a final run shorter than four goes out as
        // plain zeros.
        if (i + 3 < bits.size() && !bits[i + 1] && !bits[i + 2] && !bits[i + 3]) {
            // The parity makes successive violations alternate in sign, so they add no constant
            // component. After an odd number of marks, last is already opposite to the previous V
            // and can simply be repeated. After an even number it equals it, so B flips the
            // polarity first. For 1 0000 11 0000 the result is + 000+ −+ −00−, with V positive and
            // then negative.
            if (sinceViolation % 2) {
                out << 0 << 0 << 0 << last;
                *marks << u' ' << u' ' << u' ' << u'V';
            } else {
                // B follows the normal alternation and V repeats it. last is left at V's polarity,
                // so the next mark is opposite to V.
                last = -last;
                out << last << 0 << 0 << last;
                *marks << u'B' << u' ' << u' ' << u'V';
            }
            sinceViolation = 0;
            // Together with the loop's own increment this skips all four zeros. A fifth zero in
            // the run is examined afresh.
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
    return Figure(size, [&](QPainter& p) {
        Heading(p, w, QStringLiteral("Линейные коды"));
        // The two runs of zeros are chosen by their effect: the first, after one mark, becomes
        // 000V, and the second, after two, becomes B00V. The fifth zero of the second run stays a
        // plain zero.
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
            // V is always the fourth symbol of its group, so the highlight starts three slots
            // before it and spans four. It is painted before the pulses, which would otherwise be
            // covered.
            if (marks[i] != u'V')
                continue;
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 236, 200));
            p.drawRect(QRectF(x0 + (i - 3) * slot, zero3 - 22, 4 * slot, 44));
        }
        const QFont label = Font(10, true);
        // This label and the AMI one start in slot 1, over the first run of zeros, where both
        // waveforms stay on the zero line. The HDB3 row has a pulse in that run, so its label is
        // set higher, above the highlight.
        Write(p, QRectF(x0 + 1 * slot + 2, zero1 - 30, 100, 12), QStringLiteral("NRZ"), label, Pulse, Left);
        Line(p, QPointF(x0 - 4, zero1), QPointF(w - 6, zero1), AxisInk);
        Stroke(p, LineCode(x0, zero1, slot, 18, bits, 1), Pulse, 1.7);
        Write(p, QRectF(x0 + 1 * slot + 2, zero2 - 30, 100, 12), QStringLiteral("ЧПИ (AMI)"), label, Signal, Left);
        Line(p, QPointF(x0 - 4, zero2), QPointF(w - 6, zero2), AxisInk);
        // NRZ pulses fill the slot, while the AMI and HDB3 ones last half of it and return to
        // zero, so neighbouring marks remain separate.
        Stroke(p, LineCode(x0, zero2, slot, 15, Ami(bits), 0.5), Signal, 1.7);
        Write(p, QRectF(x0 + 2, zero3 - 35, 100, 12), QStringLiteral("HDB3 (МЧПИ)"), label, QColor(130, 60, 0), Left);
        Line(p, QPointF(x0 - 4, zero3), QPointF(w - 6, zero3), AxisInk);
        Stroke(p, LineCode(x0, zero3, slot, 15, hdb3, 0.5), QColor(130, 60, 0), 1.7);
        for (qsizetype i = 0; i < marks.size(); ++i) {
            if (marks[i] == u' ')
                continue;
            // The letter goes outside the pulse's tip: above a positive one by its own height of
            // 12, directly below a negative one. A marked position always holds a nonzero symbol,
            // so testing the sign is enough.
            const double y = hdb3[i] > 0 ? zero3 - 15 - 12 : zero3 + 15;
            Write(p, QRectF(x0 + i * slot - 2, y, slot * 0.5 + 4, 12), QString(marks[i]), Font(10, true), ErrorInk);
        }
    });
}

QImage DrawPage12Down(QSize size)
{
    const double w = size.width();
    return Figure(size, [&](QPainter& p) {
        Heading(p, w, QStringLiteral("Свойства линейных кодов"));
        // Five edges bound four columns: the property's name, then the three codes. Every row must
        // therefore hold four strings in the order of the header.
        const double cols[] = {5, 102, 158, 214, w - 5};
        const QStringList header{QString(), QStringLiteral("NRZ"), QStringLiteral("ЧПИ"), QStringLiteral("HDB3")};
        // A cell marked with a leading '*' is the code's strong side, shown green.
        const QList<QStringList> rows{
            {QStringLiteral("Уровни"), QStringLiteral("0, +1"), QStringLiteral("−1, 0, +1"),
             QStringLiteral("−1, 0, +1")},
            {QStringLiteral("Постоянная\nсоставляющая"), QStringLiteral("есть"), QStringLiteral("*нет"),
             QStringLiteral("*нет")},
            {QStringLiteral("Нулей подряд"), QStringLiteral("сколько\nугодно"), QStringLiteral("сколько\nугодно"),
             QStringLiteral("*не более\nтрёх")},
            {QStringLiteral("Выделение\nтактовой частоты"), QStringLiteral("трудно"),
             QStringLiteral("трудно\nпри нулях"), QStringLiteral("*надёжно")},
            {QStringLiteral("Обнаружение\nошибок"), QStringLiteral("нет"), QStringLiteral("*есть"),
             QStringLiteral("*есть")},
            {QStringLiteral("Основная\nэнергия спектра"), QStringLiteral("0 … fт"), QStringLiteral("*около\nfт/2"),
             QStringLiteral("*около\nfт/2")},
        };
        const double top = 20, headH = 15, rowH = 26;
        p.setPen(Qt::NoPen);
        p.setBrush(BoxFill);
        p.drawRect(QRectF(cols[0], top, cols[4] - cols[0], headH));
        // Column 0 is skipped because the names of the properties need no heading.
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
                // The asterisk is only a marker and is cut off before the text is drawn; the
                // cell's ink carries its meaning instead.
                const bool strong = rows[r][c].startsWith(u'*');
                const QString text = strong ? rows[r][c].mid(1) : rows[r][c];
                Write(p, QRectF(cols[c], y, cols[c + 1] - cols[c], rowH), text, font, strong ? LevelInk : Ink);
            }
        }
        // The lower edge follows from the number of rows: six rows of 26 under a 15-pixel header
        // that starts at 20 end at 191. An added row makes the table taller, and nothing here
        // checks it against the picture's height.
        const double bottom = top + headH + rows.size() * rowH;
        // The outline and dividers are drawn last because the filled row backgrounds would cover
        // them.
        p.setPen(QPen(BoxEdge, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(cols[0], top, cols[4] - cols[0], bottom - top));
        for (int c = 1; c < 4; ++c)
            Line(p, QPointF(cols[c], top), QPointF(cols[c], bottom), QColor(190, 200, 215));
        Line(p, QPointF(cols[0], top + headH), QPointF(cols[4], top + headH), BoxEdge);
    });
}

} // namespace ock::gen
