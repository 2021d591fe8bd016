// SPDX-License-Identifier: GPL-3.0-or-later
// The backgrounds of the program's windows.
#include "PictureDrawings.h"
#include "Pictures.h"

#include "DrawingKit.h"
#include "Texture.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace ock::gen {

// Thin pastel contour lines of a smooth field on white, each level its own tint.
QImage DrawContours(QSize size, quint32 seed)
{
    const Noise field(seed);
    const int w = size.width(), h = size.height();
    constexpr double levels = 11;
    // One column and one row more than the image, so that the forward differences at the last
    // pixel still have a neighbour to read. The row stride is therefore w + 1, not w.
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
            // The floor keeps the division below finite where the field is flat.
            const double slope = std::max(1e-6, std::hypot(gx, gy));
            const double nearest = std::round(v);
            // Dividing by the slope turns a difference in value into pixels, so lines are equally
            // thick on steep and gentle ground. A value of 4.1 lies 2 pixels from level 4 at slope
            // 0.05 and gets no ink; at slope 0.2 it lies 0.5 pixels away and gets about 0.43.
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
    // Positions here are absolute pixels and do not scale with the image. The parts reach to x =
    // 537 and y = 229, and a smaller image clips them.
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRect box(32, 60, 181, 109);
    p.fillRect(box, Qt::black);
    p.setPen(QColor(200, 200, 200));
    p.drawRect(box.adjusted(6, 8, -7, -7));
    const QFont caption = Font(11, true);
    p.setFont(caption);
    const int captionWidth = QFontMetrics(caption).horizontalAdvance(QStringLiteral(" Вид АЧХ ")) + 2;
    // Blacks out a stretch of the frame's top line, so that the caption interrupts it as in a
    // group box.
    p.fillRect(QRect(box.left() + 12, box.top() + 2, captionWidth, 13), Qt::black);
    p.setPen(Qt::white);
    p.drawText(QRect(box.left() + 12, box.top() + 1, captionWidth, 14), Qt::AlignCenter, QStringLiteral(" Вид АЧХ "));
    const QStringList items{QStringLiteral("АЧХ   постоянна"), QStringLiteral("АЧХ   линейна"),
                            QStringLiteral("АЧХ   произвольна")};
    for (int i = 0; i < 3; ++i) {
        // The row's centre line: 88, 114 and 140. Circle, dot and label are placed around it.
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
        // Smoothing is for the circles alone. The last pass leaves it off, and the one-pixel lines
        // of the button and the plot's axes rely on that.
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
    // Light edges above and left, dark ones below and right make the button look raised. The dark
    // lines come second and so own the two shared corners.
    p.drawLine(button.bottomLeft(), button.bottomRight());
    p.drawLine(button.topRight(), button.bottomRight());
    p.setPen(Qt::black);
    p.setFont(Font(11, true));
    p.drawText(button, Qt::AlignCenter, QStringLiteral("Вернуться в программу"));

    // The old plot: a response falling linearly over frequency, and the word
    // whose pulses it lowers from one to the next.
    const QRect plot(264, 36, 273, 193);
    p.fillRect(plot, Qt::white);
    // From here on coordinates count from the plot's top left corner. The shift is not undone, so
    // anything drawn in window coordinates belongs above this line.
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
            // The top sinks 2 pixels per position, zeros included: the pulse at i = 0 is 20 pixels
            // high, at i = 4 it is 12 and at i = 5 it is 10.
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
            const double c
                = 0.5 + 1.1 * cloud.Fractal(x / 95.0, y / 95.0, 4) + 0.55 * fleck.Fractal(x / 11.0, y / 11.0, 2);
            // Two ramps that meet in mid at c = 0.5, so there is no visible seam: 0.25 lies
            // halfway from dark to mid, 0.75 halfway from mid to light.
            const Rgb colour = c < 0.5 ? Lerp(dark, mid, c * 2) : Lerp(mid, light, (c - 0.5) * 2);
            line[x] = qRgb(Channel(colour.r), Channel(colour.g), Channel(colour.b));
        }
    }
    // Has to follow the loop, which writes each pixel and would paint over the old controls.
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
            // d is the distance to the nearest edge, so this is the innermost ring of the frame,
            // where that edge is the left or the top one. On the right and bottom sides the ring
            // stays grey.
            if (d == frame - 1 && (d == left || d == top) && x >= frame - 1 && y >= frame - 1) {
                line[x] = qRgb(255, 255, 255);
                continue;
            }
            // Rises from 50 at the outer edge to 127 at d = 18, the last ring before the white
            // line.
            const double grey = 50 + 77.0 * d / (frame - 2);
            Rgb colour{grey, grey, grey};
            for (const QPointF& c : corners) {
                // Absolute distances keep the angle within 0 to 90 degrees in each corner, so the
                // swirls mirror one another; the corner's coordinates in the hue then shift their
                // colours apart.
                const double dx = std::abs(x - c.x()), dy = std::abs(y - c.y());
                const double r = std::hypot(dx, dy);
                if (r >= swirl)
                    continue;
                const double angle = std::atan2(dy, dx) * 180 / std::numbers::pi;
                const Rgb rainbow
                    = FromHsv(angle * 8 + r * 9 + c.x() * 0.3 + c.y() * 0.5, 0.75, 0.6 + 0.35 * d / frame);
                // The rainbow's weight falls from 0.85 in the corner through about 0.56 at r = 18
                // to zero at r = 36, so the swirl fades into the grey without an edge.
                colour = Lerp(colour, rainbow, 0.85 * std::pow(1 - r / swirl, 0.6));
            }
            line[x] = qRgb(Channel(colour.r), Channel(colour.g), Channel(colour.b));
        }
    }
    return image;
}

QImage DrawBackground(QSize size) { return DrawMarble(size, 0x0C64u); }

} // namespace ock::gen
