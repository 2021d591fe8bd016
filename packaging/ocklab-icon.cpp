// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program's icon: a sine wave that turns into the pulses of its code.
// One drawing gives both the scalable icon and the bitmaps the icon theme wants,
// so they cannot drift apart.
//
// usage: ocklab-icon OUTDIR SIZE...
//   writes OUTDIR/ocklab.svg and OUTDIR/ocklab-SIZE.png for each SIZE

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <utility>

namespace {

// All in a 64 x 64 box.
constexpr double Box = 64;
// The colours are shared by both renderings: Bitmap paints with them, and Svg writes their name(),
// here "#1f4e79".
const QColor Back(0x1f, 0x4e, 0x79);
const QColor Axis(0x8f, 0xb3, 0xd9);
const QColor Wave(0xff, 0xff, 0xff);
const QColor Pulses(0xff, 0xc1, 0x3b);

// Rows grow downwards, so the minus sign makes the wave rise first: it peaks at (14, 18), dips to
// (26, 46) and ends at (32, 32), the first point of PulsePoints.
QVector<QPointF> SinePoints()
{
    // One period from x = 8 to 32, ending on the axis where the pulses begin.
    QVector<QPointF> points;
    // Both ends are included, which gives 49 points half a unit apart.
    for (int i = 0; i <= 48; ++i) {
        const double x = 8 + 24.0 * i / 48;
        points.append({x, 32 - 14 * std::sin(2 * std::numbers::pi * (x - 8) / 24)});
    }
    return points;
}

// High at 18 and low at 46, the same extremes as the wave, in steps 6 units wide.
QVector<QPointF> PulsePoints()
{
    return {{32, 32}, {32, 18}, {38, 18}, {38, 46}, {44, 46}, {44, 18}, {50, 18}, {50, 46}, {56, 46}};
}

// Builds the list a polyline takes, such as "14.00,18.00 14.50,17.88" in form. QString::number
// ignores the locale, so the decimal mark stays a point and cannot be confused with the comma.
QString SvgPoints(const QVector<QPointF>& points)
{
    QStringList parts;
    for (const QPointF& p : points)
        parts << QString::number(p.x(), 'f', 2) + QLatin1Char(',') + QString::number(p.y(), 'f', 2);
    return parts.join(QLatin1Char(' '));
}

// The coordinates, radii and line widths are repeated in Bitmap, so a change to one has to be made
// in the other.
QString Svg()
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">\n"
               "  <rect x=\"2\" y=\"2\" width=\"60\" height=\"60\" rx=\"10\" ry=\"10\" fill=\"%1\"/>\n"
               "  <line x1=\"6\" y1=\"32\" x2=\"58\" y2=\"32\" stroke=\"%2\" stroke-width=\"1.5\"/>\n"
               "  <polyline points=\"%3\" fill=\"none\" stroke=\"%4\" stroke-width=\"3.5\" "
               "stroke-linejoin=\"round\" stroke-linecap=\"round\"/>\n"
               "  <polyline points=\"%5\" fill=\"none\" stroke=\"%6\" stroke-width=\"3.5\" "
               "stroke-linejoin=\"round\" stroke-linecap=\"round\"/>\n"
               "</svg>\n")
        .arg(Back.name(), Axis.name(), SvgPoints(SinePoints()), Wave.name(), SvgPoints(PulsePoints()), Pulses.name());
}

QImage Bitmap(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on drawing is in the 64-unit box; at size 128 the factor is 2, and the pen widths
    // grow with it.
    painter.scale(size / Box, size / Box);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Back);
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    painter.setPen(QPen(Axis, 1.5));
    painter.drawLine(QPointF(6, 32), QPointF(58, 32));
    painter.setBrush(Qt::NoBrush);
    // The pulses come second and so lie over the wave where the two meet.
    for (const auto& [points, colour] : {std::pair{SinePoints(), Wave}, std::pair{PulsePoints(), Pulses}}) {
        painter.setPen(QPen(colour, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(points.constData(), int(points.size()));
    }
    // Painting has to be finished before the image is handed on.
    painter.end();
    return image;
}

} // namespace

// Returns 2 for bad arguments and 1 for a failed write. Sizes are handled in turn, so files
// written before a bad one remain.
int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: ocklab-icon OUTDIR SIZE...\n", stderr);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QFile svg(dir + QStringLiteral("/ocklab.svg"));
    if (!svg.open(QIODevice::WriteOnly | QIODevice::Truncate) || svg.write(Svg().toUtf8()) < 0) {
        std::fprintf(stderr, "ocklab-icon: cannot write %s\n", qPrintable(svg.fileName()));
        return 1;
    }
    svg.close();
    for (int i = 2; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        // Accepts 8 to 1024 inclusive; text that is not a whole number leaves ok false.
        if (!ok || size < 8 || size > 1024) {
            std::fprintf(stderr, "ocklab-icon: not an icon size: %s\n", argv[i]);
            return 2;
        }
        const QString name = dir + QStringLiteral("/ocklab-%1.png").arg(size);
        if (!Bitmap(size).save(name, "PNG")) {
            std::fprintf(stderr, "ocklab-icon: cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
