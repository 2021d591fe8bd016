// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of the test signal, its spectrum and its sampling (pages 3 to 7).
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

// The test signal as the program plots it, shrunk: its window between the
// dash-dotted bounds and the dashed limits ±Uогр.
QImage DrawPage3e(QSize size)
{
    // The painting happens inside the lambda handed to Figure. It captures by reference, so w and
    // h must stay alive while the painter callback runs.
    const double w = size.width(), h = size.height();
    return Figure(size, [&](QPainter& p) {
        Write(p, QRectF(8, 2, w - 16, 17), QStringLiteral("Испытательный сигнал"), Font(13, true), Navy, Left);
        Write(p, QRectF(8, 2, w - 16, 17), QStringLiteral("вариант v = 1…7"), Font(11, false, true), Ink, Right);
        Write(p, QRectF(4, 20, w - 8, 16), QStringLiteral("Uc(t) = Um·[sin(vω₁t) − sin(ω₂t) + cos(ω₃t / v)]"), Font(12),
              Ink);

        // Data coordinates are plot columns across and signal values up. The range starts at -24,
        // well left of the vertical axis at column 20, to leave room for that axis's label, and it
        // runs on to 275 so the limit labels and the time label fit right of column 220.
        const Mapping m{QRectF(6, 40, w - 12, h - 44), -24, 275, -92, 92};
        AxisArrow(p, m.P(-24, 0), m.P(275, 0));
        AxisArrow(p, m.P(20, -92), m.P(20, 92));
        const QColor purple(128, 0, 128), maroon(128, 0, 0);
        // The limits are not symmetric about zero: the upper one lies at 88 and the lower one at
        // -84. The labels below reuse these two values, so a change here must be repeated there.
        Line(p, m.P(20, 88), m.P(220, 88), AxisInk, 1, Qt::DashLine);
        Line(p, m.P(20, -84), m.P(220, -84), AxisInk, 1, Qt::DashLine);
        Line(p, m.P(33, 76), m.P(33, -64), maroon, 1, Qt::DashDotLine);
        Line(p, m.P(220, 76), m.P(220, -64), maroon, 1, Qt::DashDotLine);
        const QFont small = Font(10);
        Write(p, QRectF(m.X(222), m.Y(88) - 6, 50, 12), QStringLiteral("+Uогр"), small, purple, Left);
        Write(p, QRectF(m.X(222), m.Y(-84) - 6, 50, 12), QStringLiteral("−Uогр"), small, purple, Left);
        for (int n = 1; n <= 3; ++n) {
            // A millisecond takes 63 columns: n = 1, 2, 3 give columns 74, 137 and 200, all inside
            // the window 33..220.
            const double x = m.X(63 * n + 11);
            Line(p, QPointF(x, m.Y(0)), QPointF(x, m.Y(0) - 4), AxisInk);
            Write(p, QRectF(x - 8, m.Y(0) + 1, 16, 11), QString::number(n), small, Ink);
        }
        Write(p, QRectF(m.X(20) - 52, m.Y(92) - 1, 48, 12), QStringLiteral("Uc, мВ"), small, Pulse, Right);
        Write(p, QRectF(m.X(240), m.Y(0) - 14, 34, 12), QStringLiteral("t, мс"), small, Pulse, Left);
        // The curve comes last so that it lies over the axes and bounds. The final 187 equals the
        // window width, 220 - 33 columns, and should follow if the window changes.
        Stroke(p,
               Trace(
                   m, 33, 220, [](double x) { return TestSignal(1, x); }, 187),
               Signal, 1.6);
    });
}

// The seven variants side by side, over the program's window of columns 33..220.
QImage DrawPage3(QSize size)
{
    const double w = size.width(), h = size.height();
    return Figure(size, [&](QPainter& p) {
        Heading(p, w, QStringLiteral("Варианты сигнала"));
        // Seven equal rows share what is left below the 20 units of heading, with 2 kept free at
        // the bottom. A height of 162 gives rows of 20, so variant 3 starts at y = 60.
        const double top = 20, rowH = (h - top - 2) / 7;
        for (int v = 1; v <= 7; ++v) {
            const double y0 = top + (v - 1) * rowH;
            // The rule goes above a row, so the first row gets none and the heading stays unlined.
            if (v > 1)
                Line(p, QPointF(4, y0), QPointF(w - 4, y0), QColor(225, 228, 225));
            p.setPen(QPen(BoxEdge, 1));
            p.setBrush(BoxFill);
            p.drawEllipse(QRectF(4, y0 + rowH / 2 - 8, 16, 16));
            Write(p, QRectF(4, y0 + rowH / 2 - 8, 16, 16), QString::number(v), Font(11, true), Navy);
            // Each row gets its own mapping, but all use the same value range -64..77, so the
            // heights of the variants can be compared by eye. The column range is exactly the
            // window, so the curve fills the row from 26 to w - 6.
            const Mapping m{QRectF(26, y0 + 1.5, w - 32, rowH - 3), 33, 220, -64, 77};
            Line(p, m.P(33, 0), m.P(220, 0), Guide);
            Stroke(p,
                   Trace(
                       m, 33, 220, [v](double x) { return TestSignal(v, x); }, 187),
                   Signal, 1.3);
        }
    });
}

// A spectrum lobe: a triangle standing on the frequency axis.
QPainterPath Lobe(const Mapping& m, double from, double peak, double to, double height)
{
    QPainterPath path;
    // The first corner is repeated at the end to close the outline, so the base is stroked as
    // well. With from equal to peak the left side is vertical, which gives the half lobe that
    // stands at zero frequency.
    path.addPolygon(QPolygonF{m.P(from, 0), m.P(peak, height), m.P(to, 0), m.P(from, 0)});
    return path;
}

// Paints one closed lobe in a single call, fill and edge together. The pen and brush it sets stay
// on the painter, so later direct drawing must choose its own.
void FillLobe(QPainter& p, const QPainterPath& lobe, QColor fill, QColor edge)
{
    p.setPen(QPen(edge, 1.1));
    p.setBrush(fill);
    p.drawPath(lobe);
}

// Two spectra one above the other: separated lobes at the top, overlapping ones from y = 122 down.
// The vertical positions are fixed numbers and do not follow the height in size.
QImage DrawPage4Up(QSize size)
{
    const double w = size.width();
    return Figure(size, [&](QPainter& p) {
        Heading(p, w, QStringLiteral("Спектр дискретизированного сигнала"));
        const QColor base(200, 220, 250), replica(252, 222, 190), replicaEdge(190, 110, 30);
        const QFont caption = Font(11, false, true);

        // fд above twice the top frequency: the lobes stand apart.
        {
            Write(p, QRectF(8, 19, w - 16, 14), QStringLiteral("fд > 2Fв: спектры не перекрываются"), caption, Ink,
                  Left);
            // The frequency axis counts in units of fд, so copy k is centred at k. The right end
            // of 2.45 is just enough for the second copy, which ends at 2 + 0.425 = 2.425.
            const Mapping m{QRectF(20, 46, 242, 50), 0, 2.45, 0, 1};
            // Twice 0.425 is 0.85, below the sampling frequency of 1, so a gap remains: the base
            // lobe ends at 0.425 and the first copy begins at 0.575.
            const double fb = 0.425;
            FillLobe(p, Lobe(m, 0, 0, fb, 0.9), base, Pulse);
            for (int k = 1; k <= 2; ++k)
                FillLobe(p, Lobe(m, k - fb, k, k + fb, 0.9), replica, replicaEdge);
            // The restoring filter passes the base lobe and stops before the first copy.
            QPainterPath lpf;
            lpf.moveTo(m.P(0, 0.97));
            // The filter's slope from 0.46 to 0.56 must fit in the gap 0.425..0.575. If fb is
            // raised, these two numbers have to be checked against it.
            lpf.lineTo(m.P(0.46, 0.97));
            lpf.lineTo(m.P(0.56, 0));
            Stroke(p, lpf, LevelInk, 1.4, Qt::DashLine);
            Write(p, QRectF(m.X(0.2), m.Y(0.97) + 2, 40, 12), QStringLiteral("ФНЧ"), Font(10, true), LevelInk, Left);
            // Axes are drawn after the lobes so the fills do not cover them. They start a few
            // units before the origin so that they cross there.
            AxisArrow(p, m.P(0, 0) - QPointF(4, 0), QPointF(w - 6, m.Y(0)));
            AxisArrow(p, m.P(0, 0) + QPointF(0, 2), m.P(0, 1.2));
            Write(p, QRectF(m.X(0) + 4, m.Y(1.2) - 3, 40, 12), QStringLiteral("S(f)"), Font(10), Ink, Left);
            Write(p, QRectF(w - 14, m.Y(0) - 14, 12, 12), QStringLiteral("f"), Font(10, false, true), Ink);
            Ticks(p, m,
                  {{0, QStringLiteral("0")},
                   {fb, QStringLiteral("Fв")},
                   {1 - fb, QStringLiteral("fд−Fв")},
                   {1, QStringLiteral("fд")},
                   {1 + fb, QStringLiteral("fд+Fв")},
                   {2, QStringLiteral("2fд")}},
                  {2, 4});
        }

        // fд below it: neighbouring lobes overlap, and the overlap cannot be filtered off.
        {
            const double top = 122;
            Line(p, QPointF(6, top - 2), QPointF(w - 6, top - 2), QColor(220, 224, 220));
            Write(p, QRectF(8, top, w - 16, 14), QStringLiteral("fд < 2Fв: наложение спектров"), caption, ErrorInk,
                  Left);
            const Mapping m{QRectF(20, top + 28, 242, 52), 0, 2.45, 0, 1};
            // Here the axis unit is no longer fд. Twice 0.52 is 1.04, more than 0.8, so the lobes
            // collide: the base lobe ends at 0.52 while the first copy already starts at 0.8 -
            // 0.52 = 0.28.
            const double fd = 0.8, fb = 0.52;
            p.save();
            // The third copy reaches 2.4 + 0.52 = 2.92, past the axis end at 2.45, and is cut off
            // here. The clip is taller than the plot and runs a little below zero, so the lower
            // edges keep their full stroke.
            p.setClipRect(QRectF(m.X(0), m.Y(1.3), m.area.width(), m.area.height() * 1.4));
            QList<QPainterPath> lobes{Lobe(m, 0, 0, fb, 0.9)};
            // A third copy is needed because it starts at 1.88, inside the visible range. Without
            // it the spectrum would seem to end after the second one.
            for (int k = 1; k <= 3; ++k)
                lobes << Lobe(m, k * fd - fb, k * fd, k * fd + fb, 0.9);
            FillLobe(p, lobes[0], base, Pulse);
            for (qsizetype k = 1; k < lobes.size(); ++k)
                FillLobe(p, lobes[k], replica, replicaEdge);
            // The overlaps are painted after all the lobes, otherwise the next lobe's fill would
            // hide them. The colour is half transparent, so the edges beneath still show.
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(225, 40, 40, 150));
            // Comparing neighbours is enough: the base lobe ends at 0.52 and the second copy
            // starts at 1.08, so lobes two apart do not meet.
            for (qsizetype k = 1; k < lobes.size(); ++k)
                p.drawPath(lobes[k - 1].intersected(lobes[k]));
            // Drops the clip before the axes and labels, which reach outside the clipped area.
            p.restore();
            AxisArrow(p, m.P(0, 0) - QPointF(4, 0), QPointF(w - 6, m.Y(0)));
            AxisArrow(p, m.P(0, 0) + QPointF(0, 2), m.P(0, 1.25));
            Write(p, QRectF(m.X(0) + 4, m.Y(1.25) - 3, 40, 12), QStringLiteral("S(f)"), Font(10), Ink, Left);
            Write(p, QRectF(w - 14, m.Y(0) - 14, 12, 12), QStringLiteral("f"), Font(10, false, true), Ink);
            Ticks(p, m,
                  {{0, QStringLiteral("0")},
                   {fb, QStringLiteral("Fв")},
                   {fd, QStringLiteral("fд")},
                   {2 * fd, QStringLiteral("2fд")}});
            // The point lies just under the top of the first overlap. Its two edges cross halfway,
            // at 0.4, where the height is 0.9 · (1 - 0.4 / 0.52), about 0.21.
            const QPointF overlap = m.P(0.4, 0.2);
            Arrow(p, QPointF(m.X(1.15), m.Y(1.12)), overlap + QPointF(4, -3), ErrorInk, 1, 5);
            Write(p, QRectF(m.X(1.17), m.Y(1.12) - 7, 110, 13), QStringLiteral("искажения"), Font(10, false, true),
                  ErrorInk, Left);
        }
    });
}

// The signal, the sampling pulses and their product, one under another.
QImage DrawPage4Down(QSize size)
{
    const double w = size.width();
    return Figure(size, [&](QPainter& p) {
        const double x0 = 50, x1 = w - 8;
        const int count = 9;
        // The pitch leaves 10 units spare, of which 6 go before the first pulse. With w = 248 the
        // period is 180 / 9 = 20 and the pulse 6.4 wide, so the last one ends at 222.4, short of
        // the axis end at 240.
        const double period = (x1 - x0 - 10) / count, width = period * 0.32;
        // Turns a picture x into the 0..1 argument of Speech. The source curve, the envelope and
        // the pulse tops all read it at the same x, which keeps the three rows in step.
        const auto u = [&](double x) { return Speech((x - x0) / (x1 - x0)); };
        const QFont label = Font(11, false, true);
        const double zero1 = 28, zero2 = 86, zero3 = 124, amp = 19;

        // The guides mark the leading edge of each pulse through all three rows. They go first so
        // that everything else lies over them.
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
            // The first point must be a moveTo: a lineTo on an empty path would draw a stroke from
            // the origin.
            i == 0 ? signal.moveTo(pt) : signal.lineTo(pt);
        }
        Stroke(p, signal, Signal, 1.6);

        // the sampling pulses
        Write(p, QRectF(4, zero2 - 20, 44, 16), QStringLiteral("uд(t)"), label, Ink, Left);
        AxisArrow(p, QPointF(x0 - 4, zero2), QPointF(x1, zero2));
        QList<int> ones(count, 1);
        // The start, pitch and width share of 0.32 are those of the product pulses below, so both
        // rows must change together.
        QPainterPath train = LineCode(x0 + 6, zero2, period, 16, ones, width / period);
        Stroke(p, train, Pulse, 1.4);
        // The span runs from the leading edge of pulse 3 to that of pulse 4, which is one period.
        const double a = x0 + 6 + 3 * period, b = a + period;
        Span(p, QPointF(a, zero2 - 24), QPointF(b, zero2 - 24), Ink);
        Write(p, QRectF(b + 3, zero2 - 31, 70, 14), QStringLiteral("Tд = 1/fд"), Font(10), Ink, Left);
        Write(p, QRectF(x0 + 6 + 7 * period - 6, zero2 - 30, width + 12, 12), QStringLiteral("τ"),
              Font(11, false, true), Ink);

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
            // The top is followed through nine points across the pulse width, so it bends with the
            // signal instead of staying flat. Where u is negative the points fall below the zero
            // line and the pulse hangs down.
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
    });
}

// One panel of the program's reconstruction: the source, the samples at the
// columns the program picks, and the straight lines through them.
void Reconstruction(QPainter& p, const QRectF& panel, int typed, const QString& caption)
{
    p.setPen(QPen(QColor(215, 220, 215), 1));
    p.setBrush(Qt::white);
    p.drawRect(panel);
    Write(p, QRectF(panel.left() + 4, panel.top() + 1, panel.width() - 8, 14), caption, Font(11), Ink, Left);
    // The 16 units taken off the top hold the caption. The column range 28..226 is a little wider
    // than the window 33..220, so dots at its edges are not pressed against the frame.
    const Mapping m{panel.adjusted(4, 16, -4, -3), 28, 226, -46, 46};
    Line(p, m.P(28, 0), m.P(226, 0), AxisInk);
    Stroke(p,
           Trace(
               m, 33, 220, [](double x) { return TestSignal(1, x); }, 187),
           SignalFaint, 1.4);
    const QList<int> xs = SampleColumns(typed);
    QPainterPath restored;
    // The restored line starts from the signal's own value at the window's left bound, whether or
    // not a sample falls there. It ends at the last sample and is not carried on to 220.
    restored.moveTo(m.P(33, TestSignal(1, 33)));
    for (int x : xs)
        restored.lineTo(m.P(x, TestSignal(1, x)));
    Stroke(p, restored, LevelInk, 1.6);
    // Stems and dots come in a second pass, after the restored line is stroked, so that the line
    // does not run over the dots.
    for (int x : xs) {
        const QPointF top = m.P(x, TestSignal(1, x));
        Line(p, m.P(x, 0), top, Pulse, 1.3);
        p.setPen(Qt::NoPen);
        p.setBrush(Pulse);
        p.drawEllipse(top, 2.2, 2.2);
    }
}

// Places the same signal in two panels with different sampling periods, then a legend whose
// colours, stem and dot radius repeat those used in Reconstruction.
QImage DrawPage5e(QSize size)
{
    const double w = size.width();
    return Figure(size, [&](QPainter& p) {
        Heading(p, w, QStringLiteral("Восстановление сигнала по отсчётам"));
        // Three margins of 5 are taken off before halving: left, between and right. A width of 275
        // gives panels of 130, the second one starting at 140.
        const double pw = (w - 15) / 2;
        Reconstruction(p, QRectF(5, 20, pw, 84), 2, QStringLiteral("N = 2: Tд = 1 мс"));
        Reconstruction(p, QRectF(10 + pw, 20, pw, 84), 8, QStringLiteral("N = 8: Tд = 0,25 мс"));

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
    });
}

// АИМ-1 and АИМ-2 over the same samples, the pulses widened to show their tops.
QImage DrawPage6e(QSize size)
{
    const double w = size.width(), h = size.height();
    return Figure(size, [&](QPainter& p) {
        // The program's instants for a typed 4, but the last: its widened pulse would
        // run out of the window.
        QList<int> xs = SampleColumns(4);
        // The list must not be empty here, since removeLast requires an element.
        xs.removeLast();
        const double tau = 13;
        const double pw = (w - 15) / 2;
        for (int kind = 1; kind <= 2; ++kind) {
            const QRectF panel(kind == 1 ? 5 : 10 + pw, 3, pw, h - 6);
            Write(p, QRectF(panel.left(), panel.top(), panel.width(), 16),
                  kind == 1 ? QStringLiteral("АИМ-1") : QStringLiteral("АИМ-2"), Font(13, true), Navy);
            const Mapping m{QRectF(panel.left() + 4, panel.top() + 19, panel.width() - 8, 72), 40, 226, -44, 44};
            AxisArrow(p, m.P(40, 0), m.P(226, 0));
            Stroke(p,
                   Trace(
                       m, 40, 220, [](double x) { return TestSignal(1, x); }, 200),
                   Signal, 1.1, Qt::DashLine);
            for (int x : xs) {
                QPainterPath pulse;
                pulse.moveTo(m.P(x, 0));
                // Read once at the pulse's start column; this is the height a flat top keeps.
                const double held = TestSignal(1, x);
                for (int i = 0; i <= 10; ++i) {
                    const double xi = x + tau * i / 10;
                    // The two kinds differ just here. For a pulse at column 100 the points run
                    // from 100 to 113 in steps of 1.3: kind 1 reads the signal at each of them,
                    // kind 2 repeats the value from column 100.
                    pulse.lineTo(m.P(xi, kind == 1 ? TestSignal(1, xi) : held));
                }
                pulse.lineTo(m.P(x + tau, 0));
                pulse.closeSubpath();
                p.setPen(QPen(Pulse, 1.3));
                p.setBrush(PulseFill);
                p.drawPath(pulse);
            }
            Write(p, QRectF(panel.left(), panel.bottom() - 22, panel.width(), 22),
                  kind == 1 ? QStringLiteral("вершина повторяет сигнал")
                            : QStringLiteral("вершина плоская: значение\nв начале импульса"),
                  Font(10, false, true), Ink);
        }
        // The middle of the picture is also the middle of the 5-unit gap between the panels, so
        // the divider touches neither.
        Line(p, QPointF(w / 2, 8), QPointF(w / 2, h - 8), QColor(215, 220, 215));
    });
}

// The spectrum of АИМ-2 under its sin x / x envelope, and the low-pass filter
// that takes the base lobe back out of it.
QImage DrawPage7(QSize size)
{
    const double w = size.width(), h = size.height();
    return Figure(size, [&](QPainter& p) {
        Heading(p, w, QStringLiteral("Восстановление сигнала ФНЧ"));
        Write(p, QRectF(8, 18, w - 16, 13), QStringLiteral("Спектр АИМ-2 (τ = Tд/3)"), Font(11, false, true), Ink,
              Left);

        const Mapping m{QRectF(20, 40, 242, 52), 0, 2.45, 0, 1.1};
        const double fb = 0.425;
        const auto envelope = [](double f) {
            // With f in units of fд and τ a third of the period, the argument is πf / 3. That
            // gives about 0.83 at f = 1 and 0.41 at f = 2; the first zero, at f = 3, lies beyond
            // the axis end.
            const double x = std::numbers::pi * f / 3;
            // Zero is handled apart because 0 / 0 would yield NaN and spoil the path; 1 is the
            // limit there.
            return f == 0 ? 1.0 : std::abs(std::sin(x) / x);
        };
        auto lobe = [&](double centre, bool half) {
            QPainterPath path;
            // The half lobe starts at its centre, so its first curve point is already the peak and
            // the left side stands vertical. A full lobe starts at zero height, fb before the
            // centre.
            const double from = half ? centre : centre - fb;
            path.moveTo(m.P(from, 0));
            for (int i = 0; i <= 40; ++i) {
                const double f = from + (centre + fb - from) * i / 40;
                // A triangle scaled by the envelope at each frequency, not just at the peak, so
                // the copies lean slightly. The peak of the first copy is 0.95 · 0.83, about 0.79.
                path.lineTo(m.P(f, 0.95 * (1 - std::abs(f - centre) / fb) * envelope(f)));
            }
            path.closeSubpath();
            return path;
        };
        FillLobe(p, lobe(0, true), QColor(200, 220, 250), Pulse);
        for (int k = 1; k <= 2; ++k)
            FillLobe(p, lobe(k, false), QColor(252, 222, 190), QColor(190, 110, 30));
        // The factor 0.95 is the same as in the lobes, so the dashed curve touches their peaks. It
        // starts at 0.6, past the filter's end at 0.56, to keep the two dashed lines apart.
        Stroke(p, Trace(m, 0.6, 2.45, [&](double f) { return 0.95 * envelope(f); }), Soft, 1, Qt::DashLine);
        Write(p, QRectF(m.X(1.45), m.Y(0.8) - 6, 70, 12), QStringLiteral("sin x / x"), Font(10, false, true), Soft,
              Left);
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
        Ticks(p, m,
              {{0, QStringLiteral("0")},
               {fb, QStringLiteral("Fв")},
               {1, QStringLiteral("fд")},
               {2, QStringLiteral("2fд")}});

        // In time: the flat pulses go in, the smooth signal comes out.
        const double top = 116;
        Line(p, QPointF(6, top), QPointF(w - 6, top), QColor(220, 224, 220));
        // Input at the left edge, output at the right, filter in the middle. The width must exceed
        // 256 for the arrows to keep their direction: the left one runs from 102 to w / 2 - 26.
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
            // Pulses start a fifth of a period in. The period is 92 / 8 = 11.5, so the last pulse
            // spans about 90.8 to 94.6 and stays within the box ending at 100.
            const double x = in.left() + (k + 0.2) * period;
            const double y = zeroIn - amp * u((x - in.left()) / in.width());
            p.setPen(QPen(Pulse, 1.2));
            p.setBrush(PulseFill);
            // The smaller y is the top and the height is made positive, so negative samples work
            // too. With the zero line at 148, u = 0.5 gives a rectangle from 138 to 148 and u =
            // -0.5 one from 148 to 158.
            p.drawRect(QRectF(x, std::min(y, zeroIn), period / 3, std::abs(zeroIn - y)));
        }
        QPainterPath smooth;
        for (int i = 0; i <= 100; ++i) {
            // No filtering is computed: the output is the same function u drawn again in the
            // right-hand box.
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
    });
}

} // namespace ock::gen
