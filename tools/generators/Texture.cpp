// SPDX-License-Identifier: GPL-3.0-or-later
#include "Texture.h"

#include "Pictures.h"

#include <QColor>
#include <QImage>

namespace ock::gen {

Rgb FromHsv(double hue, double saturation, double value)
{
    const QColor c = QColor::fromHsvF(std::fmod(hue + 360.0, 360.0) / 360.0, saturation, value);
    return {c.redF() * 255, c.greenF() * 255, c.blueF() * 255};
}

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

} // namespace ock::gen
