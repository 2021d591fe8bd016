// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of the line, its noise and the reception path (pages 13 to 17).
#include "PictureDrawings.h"

#include "DrawingKit.h"
#include "LessonSignals.h"
#include "Texture.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ock::gen {

// A pulse of the given slot with edges smoothed by a Gaussian of width sigma.
double SmoothPulse(double t, double from, double to, double sigma)
{
    // Gauss is the normal distribution function, so the difference of the two is a unit rectangle
    // blurred by a bell curve. Sigma divides, so it must be above zero. With from 0, to 1 and
    // sigma 0.5 the middle gives Gauss(1) - Gauss(-1), about 0.68, so a lone pulse no longer
    // reaches 1. Pulses in adjoining slots share an edge whose terms cancel, so a long run of ones
    // climbs back towards 1.
    return Gauss((t - from) / sigma) - Gauss((t - to) / sigma);
}

// The upper half plots two frequency responses over one axis, the lower half puts the same six
// bits through both. The curves below are not computed from the responses above; they are drawn to
// match them, so a change to one half has to be carried to the other by hand.
QImage DrawPage13Up(QSize size)
{
    const double w = size.width(), h = size.height();
    return Figure(size, [&](QPainter& p) {
        Heading(p, w, QStringLiteral("АЧХ канала и форма импульсов"));
        // The plot area stops at 1.3, but the vertical arrow and its label go to 1.45 and so stand
        // above it, in the gap left under the heading.
        const Mapping m{QRectF(24, 36, w - 46, 50), 0, 1.25, 0, 1.3};
        Line(p, m.P(0, 1), m.P(1.18, 1), Pulse, 1.6, Qt::DashLine);
        // A low-pass curve with ripple. The root stays near 1 until f nears 0.85, where it divides
        // by the square root of 2, and the tenth power makes the fall steep beyond that. The sine
        // adds up to 9 percent either way. At f = 0 the result is exactly 1, so the curve starts
        // on the dashed ideal line.
        const auto real = [](double f) {
            return (1 + 0.09 * std::sin(2 * std::numbers::pi * 4.3 * f)) / std::sqrt(1 + std::pow(f / 0.85, 10));
        };
        Stroke(p, Trace(m, 0, 1.2, real), Signal, 1.7);
        AxisArrow(p, m.P(0, 0) - QPointF(4, 0), QPointF(w - 8, m.Y(0)));
        AxisArrow(p, m.P(0, 0) + QPointF(0, 3), m.P(0, 1.45));
        Write(p, QRectF(m.X(0) + 5, m.Y(1.45) - 4, 60, 12), QStringLiteral("K(jω)"), Font(10), Ink, Left);
        Write(p, QRectF(w - 18, m.Y(0) - 14, 12, 12), QStringLiteral("ω"), Font(10, false, true), Ink);
        Write(p, QRectF(m.X(0.62), m.Y(1) - 15, 100, 12), QStringLiteral("идеальная: K = const"), Font(10), Pulse,
              Left);
        Write(p, QRectF(m.X(0.5), m.Y(0.62) - 6, 70, 12), QStringLiteral("реальная"), Font(10), Signal, Left);

        // The same word after each channel.
        const QList<int> bits{1, 0, 1, 1, 0, 1};
        const double top = 104;
        Line(p, QPointF(6, top - 6), QPointF(w - 6, top - 6), QColor(220, 224, 220));
        // The 18 pixels are three gaps of 6: left margin, middle and right margin. At a width of
        // 273 a panel is 127.5 wide; the first starts at 6 and the second at 139.5, ending 6 short
        // of the edge.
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
            // The flat channel keeps the pulses rectangular, 40 pixels high and 0.6 of a slot
            // wide. The code below has to use the same 0.6 for the two panels to be comparable.
            if (kind == 1) {
                Stroke(p, LineCode(x0, zero, slot, 40, bits, 0.6), Pulse, 1.7);
                continue;
            }
            // As the response window draws it: upright edges, a lower top that
            // carries the response's ripple, about one period a pulse.
            QPainterPath path;
            path.moveTo(x0, zero);
            for (qsizetype k = 0; k < bits.size(); ++k) {
                // A zero adds no point. The next one begins with a lineTo on the zero line, which
                // draws the baseline across the skipped slots, and the lineTo after the loop does
                // the same for trailing zeros.
                if (!bits[k])
                    continue;
                const double a = x0 + k * slot, b = a + 0.6 * slot;
                path.lineTo(a, zero);
                for (int i = 0; i <= 40; ++i) {
                    const double x = a + (b - a) * i / 40;
                    // The top swings between 28 and 36 pixels, below the 40 of the flat channel.
                    // The phase runs from x0 and not from the pulse's own edge, so the pulses
                    // differ: a slot is about 1.49 ripple periods, which leaves slots 0 and 2
                    // nearly alike and turns the ripple of slots 3 and 5 upside down.
                    path.lineTo(x, zero - 32 - 4 * std::sin(2 * std::numbers::pi * (x - x0) / (0.67 * slot)));
                }
                path.lineTo(b, zero);
            }
            path.lineTo(x0 + bits.size() * slot, zero);
            Stroke(p, path, Signal, 1.7);
        }
    });
}

// Sums the smeared pulses of eight bits and marks the value in the middle of each interval. Input,
// sum, single responses and sample circles share x0 and slot, so one interval lies in one column
// from top to bottom.
QImage DrawPage14Up(QSize size)
{
    const double w = size.width(), h = size.height();
    return Figure(size, [&](QPainter& p) {
        Heading(p, w, QStringLiteral("Межсимвольная интерференция"));
        const QList<int> bits{1, 1, 0, 1, 0, 0, 1, 0};
        // Each pulse smeared over its neighbours' intervals; decided mid-interval.
        const double x0 = 36, slot = (w - x0 - 10) / bits.size(), spread = 0.5, sampleAt = 0.5;
        // The pulse for a bit in slot 0; callers shift it by passing t - k. At its own middle it
        // is about 0.68, one slot away about 0.16, and two slots away about 0.001, so in practice
        // just the direct neighbours disturb a decision.
        const auto response = [spread](double t) { return SmoothPulse(t, 0, 1, spread); };
        for (qsizetype i = 0; i < bits.size(); ++i) {
            Write(p, QRectF(x0 + i * slot, 18, slot, 13), QString::number(bits[i]), Font(11, true), Ink);
            Line(p, QPointF(x0 + i * slot, 32), QPointF(x0 + i * slot, h - 22), Guide, 1, Qt::DotLine);
        }
        const double zeroTx = 54;
        Write(p, QRectF(3, zeroTx - 14, 32, 12), QStringLiteral("вход"), Font(10), Pulse, Left);
        Line(p, QPointF(x0 - 2, zeroTx), QPointF(w - 6, zeroTx), AxisInk);
        Stroke(p, LineCode(x0, zeroTx, slot, 16, bits, 1), Pulse, 1.5);

        // One unit of t is one bit interval and its width is one slot, so whole values of t fall
        // on the dotted slot lines.
        const Mapping m{QRectF(x0, 64, bits.size() * slot, 102), 0, double(bits.size()), 0, 1.3};
        Write(p, QRectF(3, m.Y(0) - 14, 32, 12), QStringLiteral("выход"), Font(10), Signal, Left);
        // The channel is taken as linear: the output is the sum of the shifted responses, with
        // zeros adding nothing. Bit 0 at t = 0.5 gets 0.68 from itself and 0.16 from bit 1, about
        // 0.84, while the lone one in slot 3 stays at 0.68.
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
            // Walks outwards from the slot in steps of 0.01 until the response falls to 0.03 or
            // the plot ends. With a spread of 0.5 that is about 0.94 of a slot on either side. The
            // limits at 0 and bits.size() keep the first pulse from running into the labels on the
            // left.
            while (a > 0 && response(a - 0.01 - double(k)) > 0.03)
                a -= 0.01;
            while (b < bits.size() && response(b + 0.01 - double(k)) > 0.03)
                b += 0.01;
            Stroke(p,
                   Trace(
                       m, a, b, [&, k](double t) { return response(t - double(k)); }, 200),
                   single, 1.2, Qt::DashLine);
        }
        Line(p, m.P(0, 0), m.P(bits.size(), 0), AxisInk);
        Line(p, m.P(0, 0.5), m.P(bits.size(), 0.5), LevelInk, 1, Qt::DashLine);
        Write(p, QRectF(3, m.Y(0.5) - 6, 32, 12), QStringLiteral("порог"), Font(10), LevelInk, Left);
        for (qsizetype k = 0; k < bits.size(); ++k) {
            const double t = k + sampleAt, y = total(t);
            p.setPen(QPen(Ink, 1));
            // The fill follows the bit that was sent, not a comparison with the threshold. The two
            // agree for this word and spread, since the lowest one is near 0.68 and the highest
            // zero near 0.32. A larger spread or another word could put a filled circle below the
            // dashed line, so check the values when changing either.
            p.setBrush(bits[k] ? QColor(Signal) : QColor(Qt::white));
            p.drawEllipse(m.P(t, y), 2.6, 2.6);
        }
        // The zero between two ones, lifted by their tails towards the threshold.
        const double t = 2 + sampleAt;
        // The zero in slot 2 gets about 0.16 from each neighbour, 0.32 in all, the highest of the
        // zeros here. The arrow follows total(t), but slot 2 is fixed, so another word needs
        // another slot.
        Arrow(p, m.P(t + 0.35, 1.15), m.P(t + 0.04, total(t) + 0.08), Ink, 1, 5);
        Write(p, QRectF(m.X(t + 0.3), m.Y(1.3), 150, 13), QStringLiteral("хвосты соседних импульсов"),
              Font(10, false, true), Ink, Left);
        Write(p, QRectF(4, h - 20, w - 8, 16), QStringLiteral("● отсчёт «1»   ○ отсчёт «0» в моменты решения"),
              Font(10), Soft);
    });
}

// Every pattern of seven bits, coded in AMI from either polarity, through a
// Gaussian-edged channel and overlaid over two bit intervals around a decision
// instant: three levels make two eyes, each with its own threshold.
QImage DrawPage14Down(QSize size)
{
    const double w = size.width(), h = size.height();
    return Figure(size, [&](QPainter& p) {
        Heading(p, w, QStringLiteral("Глаз-диаграмма кода ЧПИ"));
        // The time axis is in bit intervals with the decision instant at 0, so the middle bit
        // covers -0.5 to 0.5 and the view takes in half of each further neighbour as well.
        const Mapping m{QRectF(26, 32, w - 52, h - 64), -1, 1, -1.3, 1.3};
        p.setPen(QPen(QColor(215, 220, 215), 1));
        p.setBrush(Qt::white);
        p.drawRect(m.area);
        const double sigma = 0.3;
        // The eyes' inner edges at the decision instant: the lowest mark and the
        // highest space above zero, and their mirror images below.
        double lowestMark = 2, highestSpace = -2;
        // The clip holds the strokes inside the frame while the traces are drawn. It has to be
        // undone before the labels, since several of them lie outside the plot area.
        p.save();
        p.setClipRect(m.area);
        // Starting from either polarity gives each pattern together with its mirror image. That is
        // why it is enough to measure marks above zero further down and to reflect the result for
        // the lower eye.
        for (int first = -1; first <= 1; first += 2) {
            for (int pattern = 0; pattern < 128; ++pattern) {
                QList<int> bits;
                for (int k = 0; k < 7; ++k)
                    bits << ((pattern >> k) & 1);
                QList<int> levels;
                // The sign flips before it is used, so starting from -first gives the first mark
                // the polarity first. Bits 1, 0, 1 with first = 1 become +1, 0, -1.
                int last = -first;
                for (int b : bits) {
                    if (b)
                        last = -last;
                    levels << (b ? last : 0);
                }
                // Bit k is centred on t = k, so index 3 is the bit being decided. Three neighbours
                // on either side are plenty: the outer edges of the row lie at 3.5, which is over
                // eight sigmas from the edge of the view, so longer patterns would add no visibly
                // new traces.
                const auto value = [&](double t) {
                    double y = 0;
                    for (int k = -3; k <= 3; ++k)
                        y += levels[k + 3] * SmoothPulse(t, k - 0.5, k + 0.5, sigma);
                    return y;
                };
                const double centre = value(0);
                // The worst mark is +1 between two marks of -1: 0.904 less twice 0.048, about
                // 0.81. The worst space has a single neighbouring mark and reaches about 0.048,
                // because two marks around one space have opposite signs in this code and cancel.
                // Negative marks are passed over, as their mirror images are measured. The
                // starting values 2 and -2 lie outside anything a trace can reach, so the first
                // match replaces them.
                if (levels[3] > 0)
                    lowestMark = std::min(lowestMark, centre);
                else if (levels[3] == 0)
                    highestSpace = std::max(highestSpace, std::abs(centre));
                // The ink is mostly transparent, so places where many traces coincide come out
                // darker and the open eyes stay light.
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
            // The lower eye is the upper one reflected, so its edges swap roles as well as signs:
            // the upper eye spans about 0.05 to 0.81 and the lower one -0.81 to -0.05. The arrows
            // are therefore measured from the traces and follow a change of sigma.
            const double top = sign > 0 ? lowestMark : -highestSpace, bottom = sign > 0 ? highestSpace : -lowestMark;
            Span(p, m.P(0.12, bottom), m.P(0.12, top), Ink);
            tag(QRectF(m.X(0.17), m.Y((top + bottom) / 2) - 7, 60, 14), QStringLiteral("раскрыв"), Font(11, true), Ink);
        }
        tag(QRectF(m.X(-1) + 3, m.Y(0.5) - 14, 60, 13), QStringLiteral("порог +"), Font(11), LevelInk);
        tag(QRectF(m.X(-1) + 3, m.Y(-0.5) + 1, 60, 13), QStringLiteral("порог −"), Font(11), LevelInk);
        Write(p, QRectF(m.X(-1), m.area.top() - 14, m.area.width(), 13), QStringLiteral("момент решения"), Font(11),
              ErrorInk);
        Write(p, QRectF(m.X(-1) - 24, m.Y(1) - 7, 22, 14), QStringLiteral("+1"), Font(11), Ink, Right);
        Write(p, QRectF(m.X(-1) - 24, m.Y(0) - 7, 22, 14), QStringLiteral("0"), Font(11), Ink, Right);
        Write(p, QRectF(m.X(-1) - 24, m.Y(-1) - 7, 22, 14), QStringLiteral("−1"), Font(11), Ink, Right);
        Write(p, QRectF(m.X(-1) - 8, m.area.bottom() + 1, 20, 12), QStringLiteral("−T"), Font(11), Ink);
        Write(p, QRectF(m.X(0) - 10, m.area.bottom() + 1, 20, 12), QStringLiteral("0"), Font(11), Ink);
        Write(p, QRectF(m.X(1) - 12, m.area.bottom() + 1, 20, 12), QStringLiteral("T"), Font(11), Ink);
        Write(p, QRectF(4, h - 18, w - 8, 15), QStringLiteral("Чем шире раскрыв, тем меньше ошибок"),
              Font(11, false, true), Ink);
    });
}

// The three-quadrant construction of the program's amplitude-characteristic
// window, with a sine in place of its three samples. The nonlinear curve is the
// program's parabola, so its positive half-waves come out smaller than its
// negative ones.
QImage DrawPage15Up(QSize size)
{
    // The three plots are tied by shared coordinates. The input swings sideways around the
    // origin's x and the output swings up and down around its y, both at one pixel per unit, which
    // is what lets straight dotted lines join them.
    const double w = size.width(), h = size.height();
    return Figure(size, [&](QPainter& p) {
        Write(p, QRectF(w - 156, 2, 150, 16), QStringLiteral("Нелинейные искажения"), Font(12, true), Navy, Right);
        const QPointF o(78, 72);
        const double amp = 30, period = 52;
        // Multiplied out this is 1.26u - 0.007u², so it passes through the origin and the constant
        // 35.175 must change along with the others to keep it there. The square term pulls down on
        // both sides: an input of 30 gives 31.5, and -30 gives -44.1.
        const auto curve = [](double u) { return -0.007 * (u + 15) * (u + 15) + 1.47 * (u + 25) - 35.175; };
        const QColor linear(140, 200, 140);

        // Characteristic.
        AxisArrow(p, QPointF(o.x() - 60, o.y()), QPointF(o.x() + 72, o.y()));
        AxisArrow(p, QPointF(o.x(), o.y() + 46), QPointF(o.x(), 6));
        Write(p, QRectF(o.x() + 4, 3, 40, 12), QStringLiteral("Uвых"), Font(10, false, true), Ink, Left);
        Write(p, QRectF(o.x() + 44, o.y() + 1, 30, 12), QStringLiteral("Uвх"), Font(10, false, true), Ink, Left);
        // Equal steps in x and y make this a gain of exactly 1, matching the dashed output below,
        // which plots u itself.
        Line(p, o + QPointF(-42, 42), o + QPointF(60, -60), linear, 1.4, Qt::DashLine);
        QPainterPath nonlinear;
        for (int i = 0; i <= 100; ++i) {
            const double u = -32 + 92.0 * i / 100;
            const QPointF pt(o.x() + u, o.y() - curve(u));
            // The first point has to be a moveTo. A QPainterPath otherwise begins at (0, 0) and
            // would draw a line from the picture's corner.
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
        // At a height of 193 this leaves 61 pixels, a little over one period of 52. The dotted
        // lines start from the peaks at a quarter and three quarters of a period, so it must not
        // fall below 39.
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
            // Both outputs take the same u at the same instant. Only the second goes through the
            // curve, so the gap between the lines is the distortion itself. The minus sign is
            // there because y grows downwards on the picture.
            const QPointF a(x0 + s, o.y() - u), b(x0 + s, o.y() - curve(u));
            i == 0 ? linearOut.moveTo(a) : linearOut.lineTo(a);
            i == 0 ? out.moveTo(b) : out.lineTo(b);
        }
        Stroke(p, linearOut, linear, 1.2, Qt::DashLine);
        Stroke(p, out, Signal, 1.9);
        Write(p, QRectF(x0 + 4, 22, 60, 12), QStringLiteral("выход"), Font(10), Signal, Left);

        // The peaks carried across: input peak up to the curve, then to the output.
        for (double u : {amp, -amp}) {
            // The sine peaks at 13 pixels for the positive half-wave and dips at 39 for the
            // negative one. The same s serves as a distance down the input and along the output,
            // so the end points meet both curves exactly at their extremes.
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
    });
}

// A deterministic wobble for a noisy line: a few unrelated sines.
double LineNoise(double t)
{
    // The four amplitudes add up to 0.145, so the result never leaves -0.145 to 0.145. The
    // pictures rely on that bound to keep the noise well below a decision threshold of 0.5. No
    // random source is involved, so the same t gives the same value on every run.
    constexpr double turn = 2 * std::numbers::pi;
    return 0.05 * std::sin(turn * 2.7 * t + 0.3) + 0.04 * std::sin(turn * 4.9 * t + 1.9)
           + 0.03 * std::sin(turn * 7.3 * t + 4.1) + 0.025 * std::sin(turn * 11.1 * t + 2.6);
}

// Follows one word down three rows: the code as sent, the noisy line with its decisions, and the
// pulses rebuilt from those decisions. The error in the last row is the real outcome of comparing
// the second row with the thresholds, but the captions are placed by the slot number hit.
QImage DrawPage16Up(QSize size)
{
    const double w = size.width(), h = size.height();
    return Figure(size, [&](QPainter& p) {
        Heading(p, w, QStringLiteral("Шум в линии и регенерация"));
        const QList<int> bits{1, 0, 1, 1, 0, 1, 0, 0, 1};
        // The nine bits become +1, 0, -1, +1, 0, -1, 0, 0, +1.
        const QList<int> sent = Ami(bits);
        const int hit = 6; // a zero slot the impulse noise strikes
        const double x0 = 50, slot = (w - x0 - 8) / bits.size();
        // Nine slots need ten lines, hence the <=.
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
                // A raised-cosine pulse, centred on the middle of the half-slot pulse that was
                // sent and reaching 0.6 of a slot to either side. A neighbour's centre is a full
                // slot away, so it adds nothing at the decision instant. A mark is thus 0.8 plus
                // at most 0.145 of noise either way, at least 0.655 and clear of the threshold,
                // while an undisturbed space stays under 0.145.
                const double d = (t - (k + 0.25)) / 0.6;
                if (std::abs(d) < 1)
                    y += sent[k] * 0.8 * 0.5 * (1 + std::cos(std::numbers::pi * d));
            }
            // A narrow bell almost on the decision instant of the slot hit. At t = 6.25 it adds
            // about 0.83, so even the most unfavourable noise leaves more than 0.5 and the space
            // is read as +1. One slot away it has vanished, so the other decisions are untouched.
            // Moving the centre or narrowing the width can make the error disappear.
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
            // Three outcomes from two thresholds; a value lying exactly on one counts as a space.
            // The rebuilt row and the error marks both come from this list, so it has to be
            // complete before they are drawn.
            decided << (y > threshold ? 1 : y < -threshold ? -1 : 0);
            p.setPen(QPen(Ink, 1));
            p.setBrush(decided.last() != sent[k] ? ErrorInk : QColor(Qt::white));
            p.drawEllipse(m.P(t, y), 2.4, 2.4);
        }
        Write(p, QRectF(m.X(hit + 0.55), m.Y(0.95) - 6, 60, 12), QStringLiteral("помеха"), Font(10, true), ErrorInk,
              Left);

        const double zero3 = h - 26;
        Write(p, QRectF(4, zero3 - 14, 44, 28), QStringLiteral("после\nрегенер."), label, Ink, Left);
        Line(p, QPointF(x0 - 2, zero3), QPointF(w - 6, zero3), AxisInk);
        Stroke(p, LineCode(x0, zero3, slot, 14, decided, 0.5), Pulse, 1.6);
        for (qsizetype k = 0; k < decided.size(); ++k) {
            if (decided[k] == sent[k])
                continue;
            // Repeats the outline of the rebuilt pulse in red, so the 14 and the half slot must
            // match the arguments of LineCode above. In slot 6 the decision is +1 and the outline
            // rises 14 pixels; a mark lost to a space would give a flat line on the axis.
            const double a = x0 + k * slot, b = a + slot / 2, top = zero3 - 14 * decided[k];
            QPainterPath mark;
            mark.moveTo(a, zero3);
            mark.lineTo(a, top);
            mark.lineTo(b, top);
            mark.lineTo(b, zero3);
            Stroke(p, mark, ErrorInk, 2.2);
        }
        Write(p, QRectF(x0 + hit * slot - 20, zero3 + 2, slot + 40, 12), QStringLiteral("ошибка"), Font(10, true),
              ErrorInk);
    });
}

// The regenerator: corrector, decision device and pulse shaper, clocked by the
// timing recovered from the line signal itself.
QImage DrawPage16Down(QSize size)
{
    // The boxes stand at fixed positions that suit a width of 273; only the outgoing arrow, its
    // label and sketch, and the heading follow the width.
    const double w = size.width();
    return Figure(size, [&](QPainter& p) {
        Heading(p, w, QStringLiteral("Регенератор"));
        const QFont boxFont = Font(12, true);
        const double by = 56, bh = 28, bw = 40;
        // The timing box sits directly under the decision box, with the same left edge and width,
        // so the clock arrow between them is vertical.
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
        // The tap sits halfway between the corrector and the decision box, at x = 103, so the
        // timing is taken from the corrected signal and not from the raw line. The middle sketch
        // is centred on the same point.
        const double branch = (ku.right() + ru.left()) / 2;
        p.setPen(QPen(Ink, 1.3));
        p.drawLine(QPointF(branch, cy), QPointF(branch, vtch.center().y()));
        p.setBrush(Ink);
        p.drawEllipse(QPointF(branch, cy), 2, 2);
        Arrow(p, QPointF(branch, vtch.center().y()), QPointF(vtch.left(), vtch.center().y()), Ink, 1.3, 6);
        Arrow(p, QPointF(vtch.center().x(), vtch.top()), QPointF(vtch.center().x(), ru.bottom()), Ink, 1.3, 6);
        Write(p, QRectF(vtch.right() + 4, vtch.top() - 16, 80, 12), QStringLiteral("такт"), Font(10, false, true), Soft,
              Left);
        Write(p, QRectF(4, cy + 3, 48, 12), QStringLiteral("из линии"), Font(10, false, true), Soft, Left);
        Write(p, QRectF(fi.right() + 2, cy + 3, w - fi.right() - 6, 12), QStringLiteral("в линию"),
              Font(10, false, true), Soft, Right);

        // The signal at each stage, above the arrows that carry it.
        const QList<int> word{1, 0, -1, 1, 0};
        // Draws the word 44 pixels wide around xc, as it looks at one stage: 0 is weak, wide and
        // noisy, 1 is restored in height and width and free of noise, 2 is rebuilt. The word
        // already holds signed marks in alternation, so it does not go through Ami.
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
                    // Half-width 0.95 against 0.6 is what makes the incoming pulses run into each
                    // other and the corrected ones stand apart. The peaks are 0.45 and 0.9, and at
                    // 12 pixels a unit the corrected one reaches 10.8, close to the 11 of the
                    // rebuilt pulse.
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

        // The legend starts 14 pixels under the timing box, at 138, and its four rows end near
        // 188, which just fits a picture 192 high.
        const double ly = vtch.bottom() + 14;
        Line(p, QPointF(6, ly - 4), QPointF(w - 6, ly - 4), QColor(220, 224, 220));
        const QStringList legend{
            QStringLiteral("КУ — корректирующий усилитель"), QStringLiteral("ВТЧ — выделитель тактовой частоты"),
            QStringLiteral("РУ — решающее устройство"), QStringLiteral("ФИ — формирователь импульсов")};
        for (qsizetype i = 0; i < legend.size(); ++i)
            Write(p, QRectF(10, ly + i * 12.5, w - 20, 12), legend[i], Font(10), Ink, Left);
    });
}

// The reception path: regenerator, decoder, low-pass filter, with what passes
// between them drawn beneath.
QImage DrawPage17e(QSize size)
{
    const double w = size.width(), h = size.height();
    return Figure(size, [&](QPainter& p) {
        Write(p, QRectF(8, 2, w - 16, 16), QStringLiteral("Тракт приёма"), Font(13, true), Navy, Right);
        const QFont boxFont = Font(11, true);
        const double cy = 34, bh = 24;
        // The boxes are centred on one, two and three quarters of the width, while the panels
        // beneath run from quarter to quarter. Panel c therefore lies under the arrow between two
        // boxes and shows what that arrow carries.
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
        // Panels from left to right: the noisy line signal, the decoded input word, the pulse
        // samples and the restored signal. The first two show the same eight bits; the last two
        // come from Speech and are not decoded from those bits.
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
                    // Here t counts bit slots, from 0 to 8, while the path is placed in pixels by
                    // t * slot. Ami turns the word into +1, 0, 0, 0, -1, +1, 0, 0 first, so the
                    // last two pulses have opposite signs and partly cancel where they overlap.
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
                // Maps the panel's 0 to 1 onto the stretch 0.15 to 0.85 of the wave. Both
                // remaining panels use this function and a scale of 18 pixels, so the samples and
                // the smooth curve agree in shape.
                const auto u = [](double t) { return Speech(0.15 + 0.7 * t); };
                if (c == 2) {
                    for (int k = 0; k < 8; ++k) {
                        // Position and height use the same instant (k + 0.3) / 8, so the left edge
                        // of a bar touches the curve of the next panel where it was sampled.
                        const double x = x0 + (k + 0.3) * width / 8, y = zero - 18 * u((k + 0.3) / 8);
                        p.setPen(QPen(Pulse, 1.2));
                        p.setBrush(PulseFill);
                        // QRectF needs its top edge and a positive height, and a sample may lie on
                        // either side of zero. For one above, min picks y; for one below, it picks
                        // the axis, and the bar hangs down from it.
                        p.drawRect(QRectF(x, std::min(y, zero), width / 20, std::abs(zero - y)));
                    }
                } else {
                    QPainterPath path;
                    for (int i = 0; i <= 60; ++i) {
                        // The smooth curve is the source wave itself, not the result of filtering
                        // the bars. Its value cannot exceed 0.9, so it keeps within about 16
                        // pixels of the axis and inside the panel.
                        const QPointF pt(x0 + width * i / 60.0, zero - 18 * u(i / 60.0));
                        i == 0 ? path.moveTo(pt) : path.lineTo(pt);
                    }
                    Stroke(p, path, LevelInk, 1.7);
                }
            }
            const QStringList names{QStringLiteral("ЧПИ + помехи"), QStringLiteral("ИКМ"), QStringLiteral("АИМ"),
                                    QStringLiteral("Uc*(t)")};
            // Both lists are indexed by the panel number and need one entry for each of the four.
            // The colours repeat those used for the curves above, so they change together.
            const QList<QColor> colours{QColor(120, 70, 20), Pulse, Pulse, LevelInk};
            Write(p, QRectF(c * col, h - 15, col, 12), names[c], Font(10), colours[c]);
        }
    });
}

} // namespace ock::gen
