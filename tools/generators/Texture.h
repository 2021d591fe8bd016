// SPDX-License-Identifier: GPL-3.0-or-later
// The texture of the pictures' backgrounds: seeded gradient noise and colour
// arithmetic, the same on every run.
#pragma once

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace ock::gen {

inline quint32 Mix(quint32 h)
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
        const quint32 h
            = Mix(seed_ ^ Mix(static_cast<quint32>(ix) * 0x9E3779B1U ^ Mix(static_cast<quint32>(iy) + 0x632BE5ABU)));
        const auto& g = dirs_[h % dirs_.size()];
        return g[0] * dx + g[1] * dy;
    }

    quint32 seed_;
    std::array<std::array<double, 2>, 16> dirs_{};
};

struct Rgb {
    double r, g, b;
};

inline Rgb Lerp(const Rgb& a, const Rgb& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return {std::lerp(a.r, b.r, t), std::lerp(a.g, b.g, t), std::lerp(a.b, b.b, t)};
}

inline int Channel(double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); }

// A colour from a hue in degrees (any, taken round the circle) and a saturation
// and value of 0..1.
Rgb FromHsv(double hue, double saturation, double value);

} // namespace ock::gen
