// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrawingKit.h"

#include "Canvas.h"

namespace ock::gen {

namespace {

// Draws the parts of small pictures with QPainter. Figure makes the image, hands a prepared
// painter to a callback and frames what it drew, while the other helpers work on whatever painter
// they are given. They set the pen, brush or font they need and do not restore it, so code that
// draws directly after them must set its own.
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
    // The half-pixel shift centres the line on a row of pixels, so smoothing does not spread it
    // over two. A width of 100 gives edges at 0.5 and 99.5.
    p.drawRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
}

} // namespace

QFont Font(int pixels, bool bold, bool italic)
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

void Arrow(QPainter& p, QPointF from, QPointF to, QColor colour, double width, double head)
{
    const QLineF line(from, to);
    const QLineF unit = line.unitVector();
    const QPointF d(unit.dx(), unit.dy());
    const QPointF n(-d.y(), d.x());
    // The shaft ends at the base of the head, so its flat end does not blunt the tip. From (0,0)
    // to (10,0) with head 7, the base is (3,0) and the corners are (3,3.5) and (3,-3.5).
    const QPointF base = to - d * head;
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(from, base);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF{to, base + n * head / 2, base - n * head / 2});
}

QImage Figure(QSize size, const std::function<void(QPainter&)>& draw)
{
    QImage image = Blank(size);
    QPainter p(&image);
    Prepare(p);
    draw(p);
    // The frame comes last, to lie over anything drawn up to the edge. A transform or clip that
    // the callback leaves set applies to it too.
    Outline(p, size);
    return image;
}

void Write(QPainter& p, const QRectF& r, const QString& text, const QFont& font, QColor colour, int align)
{
    p.setPen(colour);
    p.setFont(font);
    p.drawText(r, align, text);
}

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

void Line(QPainter& p, QPointF a, QPointF b, QColor colour, double width, Qt::PenStyle style)
{
    p.setPen(QPen(colour, width, style, Qt::FlatCap));
    p.drawLine(a, b);
}

void Span(QPainter& p, QPointF a, QPointF b, QColor colour)
{
    const QPointF mid = (a + b) / 2;
    Arrow(p, mid, a, colour, 1, 4);
    Arrow(p, mid, b, colour, 1, 4);
}

void Stroke(QPainter& p, const QPainterPath& path, QColor colour, double width, Qt::PenStyle style)
{
    p.setPen(QPen(colour, width, style, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

QPainterPath LineCode(double x0, double zero, double slot, double height, const QList<int>& levels, double duty)
{
    QPainterPath path;
    path.moveTo(x0, zero);
    double y = zero;
    auto run = [&](double to, int level) {
        // Pixel y grows downwards, so a positive level is subtracted: zero 50 and height 20 put +1
        // at 30 and -1 at 70.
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
        // With slot 20 and duty 0.5, the mark takes the first 10 pixels and zero the rest.
        if (duty < 1)
            run(start + slot, 0);
    }
    // This run has no length; it only adds the last edge back to zero, if one is needed.
    run(path.currentPosition().x(), 0);
    return path;
}

void Ticks(QPainter& p, const Mapping& m, const QList<std::pair<double, QString>>& ticks, QList<int> low)
{
    const QFont font = Font(10);
    for (qsizetype i = 0; i < ticks.size(); ++i) {
        const double x = m.X(ticks[i].first);
        // The list holds indexes into ticks, not values. A listed label drops 10 pixels and its
        // mark grows from 3 to 13 to reach it.
        const double dy = low.contains(int(i)) ? 10 : 0;
        Line(p, QPointF(x, m.Y(0)), QPointF(x, m.Y(0) + 3 + dy), AxisInk);
        Write(p, QRectF(x - 20, m.Y(0) + 2 + dy, 40, 11), ticks[i].second, font, Ink);
    }
}

} // namespace ock::gen
