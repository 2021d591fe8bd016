// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing kit of the lesson pictures: the bundled font, the colours, the
// figure every page picture is drawn in, and the arrows, lines and texts they
// are made of.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <utility>

namespace ock::gen {

inline const QColor Ink(35, 35, 35);
inline const QColor Navy(20, 50, 110);
inline const QColor Signal(200, 40, 40);
inline const QColor Pulse(30, 80, 170);
inline const QColor Marked(215, 110, 0);
inline const QColor Faint(175, 185, 175);

inline const QColor Paper(252, 252, 248);
inline const QColor EdgeLine(150, 165, 150);
inline const QColor AxisInk(90, 90, 90);
inline const QColor LevelInk(30, 140, 60); // quantization levels and restored signals: green, as in the plots
inline const QColor ErrorInk(215, 30, 30);
inline const QColor BoxFill(228, 238, 250);
inline const QColor BoxEdge(40, 60, 90);
inline const QColor Soft(110, 110, 110);
inline const QColor Guide(200, 200, 200);
inline const QColor PulseFill(205, 222, 248);
inline const QColor SignalFaint(235, 160, 160);

constexpr int Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int Right = Qt::AlignRight | Qt::AlignVCenter;

// The bundled font at a pixel size, unhinted, so the text is the same on every machine.
QFont Font(int pixels, bool bold = false, bool italic = false);

QImage Canvas(QSize size, QColor background);

// A lesson figure: paper, a smoothing painter for `draw`, then the outline.
QImage Figure(QSize size, const std::function<void(QPainter&)>& draw);

void Arrow(QPainter& p, QPointF from, QPointF to, QColor colour, double width = 1.5, double head = 7);
void AxisArrow(QPainter& p, QPointF from, QPointF to);
// Both ends pointed: a dimension line.
void Span(QPainter& p, QPointF a, QPointF b, QColor colour);
void Line(QPainter& p, QPointF a, QPointF b, QColor colour, double width = 1, Qt::PenStyle style = Qt::SolidLine);
void Stroke(QPainter& p, const QPainterPath& path, QColor colour, double width = 1.6,
            Qt::PenStyle style = Qt::SolidLine);

void Write(QPainter& p, const QRectF& r, const QString& text, const QFont& font, QColor colour = Ink,
           int align = Qt::AlignCenter);
void Heading(QPainter& p, double width, const QString& text);
// A text in a rounded box.
void Block(QPainter& p, const QRectF& r, const QString& text, const QFont& font);

// Data coordinates to pixels over a rectangle, y upwards.
struct Mapping {
    QRectF area;
    double x0, x1, y0, y1;
    double X(double x) const { return area.left() + (x - x0) / (x1 - x0) * area.width(); }
    double Y(double y) const { return area.bottom() - (y - y0) / (y1 - y0) * area.height(); }
    QPointF P(double x, double y) const { return {X(x), Y(y)}; }
};

template <typename F> QPainterPath Trace(const Mapping& m, double from, double to, F f, int steps = 240)
{
    QPainterPath path;
    for (int i = 0; i <= steps; ++i) {
        const double x = from + (to - from) * i / steps;
        const QPointF pt = m.P(x, f(x));
        i == 0 ? path.moveTo(pt) : path.lineTo(pt);
    }
    return path;
}

// Frequency labels under an axis; a second line for those marked low.
void Ticks(QPainter& p, const Mapping& m, const QList<std::pair<double, QString>>& ticks, QList<int> low = {});

// A line code as a waveform: one level per slot (-1, 0, +1); duty is the share
// of its slot a mark lasts (1 for NRZ, 0.5 for half-width pulses).
QPainterPath LineCode(double x0, double zero, double slot, double height, const QList<int>& levels, double duty);

} // namespace ock::gen
