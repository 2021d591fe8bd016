// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the tests that read plots off a TImage canvas pixel by pixel.
#pragma once

#include "ClassUnit.h"
#include "QtPrinters.h"
#include "Round.h"
#include "StringGrid.h"

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <set>
#include <utility>

namespace ocktest {

using Pixel = std::pair<int, int>; // x, y
using PixelSet = std::set<Pixel>;

inline std::unique_ptr<ock::TImage> PlotImage(int height = 193)
{
    auto image = std::make_unique<ock::TImage>();
    image->resize(273, height);
    return image;
}

// The quantization table as the main window has it: 5 columns, 7 rows.
inline std::unique_ptr<ock::TStringGrid> QuantizationGrid()
{
    auto grid = std::make_unique<ock::TStringGrid>();
    grid->setColumnCount(5);
    grid->setRowCount(7);
    return grid;
}

// The signal as the main window leaves it after start-up.
inline ock::TSignal StartUpSignal()
{
    ock::TSignal signal;
    signal.Variant = 1;
    signal.Fd = 4.0;
    signal.Delta = 1.3;
    return signal;
}

inline int CurveRow(const ock::TSignal& signal, int x)
{
    return static_cast<int>(ock::Round(ock::Extended(signal.SignalValue(x)) + ock::ZeroY));
}

// Pixels of a one-pixel vertical line from (x, from) towards (x, to), the end
// pixel left out, as LineTo draws it.
inline void AddColumn(PixelSet& set, int x, int from, int to)
{
    const int step = to > from ? 1 : -1;
    for (int y = from; y != to; y += step)
        set.insert({x, y});
}

inline void AddRow(PixelSet& set, int y, int from, int to)
{
    const int step = to > from ? 1 : -1;
    for (int x = from; x != to; x += step)
        set.insert({x, y});
}

// Pixels of a polyline of horizontal and vertical segments drawn by LineTo
// with a pen `width` wide: each point stamps a width x width square reaching
// (width - 1) / 2 pixels left and up, and each segment leaves out its end point.
inline void AddPath(PixelSet& set, std::initializer_list<Pixel> points, int width = 1)
{
    const int back = (width - 1) / 2;
    const Pixel* previous = nullptr;
    for (const Pixel& point : points) {
        if (previous) {
            const int dx = (point.first > previous->first) - (point.first < previous->first);
            const int dy = (point.second > previous->second) - (point.second < previous->second);
            for (Pixel p = *previous; p != point; p.first += dx, p.second += dy)
                for (int sy = 0; sy < width; ++sy)
                    for (int sx = 0; sx < width; ++sx)
                        set.insert({p.first - back + sx, p.second - back + sy});
        }
        previous = &point;
    }
}

// Pixels of one LineTo with a 1-pixel pen: along the longer axis one pixel a
// step, the other coordinate rounded half up from the exact line, the end
// point left out.
inline void AddLine(PixelSet& set, Pixel from, Pixel to)
{
    const int dx = to.first - from.first, dy = to.second - from.second;
    const int major = std::max(std::abs(dx), std::abs(dy));
    for (int i = 0; i < major; ++i) {
        // round(i * d / major), halves up, in integers
        auto along = [&](int d) {
            const int num = 2 * i * std::abs(d) + major;
            return (d < 0 ? -1 : 1) * (num / (2 * major));
        };
        set.insert({from.first + along(dx), from.second + along(dy)});
    }
}

inline PixelSet PixelsOf(const QImage& image, ock::TColor colour, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1)
{
    if (x1 < 0)
        x1 = image.width();
    if (y1 < 0)
        y1 = image.height();
    PixelSet out;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if ((image.pixel(x, y) | 0xff000000u) == colour)
                out.insert({x, y});
    return out;
}

// The text as the canvas's current font draws it in `ink` on white, compared
// with the box at (x, y) of the canvas, but for pixels drawn over it later.
// Fails on the first pixel that differs.
inline testing::AssertionResult TextAt(const ock::TCanvas& canvas, int x, int y, const QString& text, ock::TColor ink,
                                       const PixelSet& overdrawn = {})
{
    const int w = canvas.TextWidth(text), h = canvas.TextHeight(text);
    QImage scratch(w, h, QImage::Format_RGB32);
    scratch.fill(ock::clWhite);
    ock::TCanvas reference(&scratch);
    reference.Font = canvas.Font;
    reference.Font.Color = ink;
    reference.TextOut(0, 0, text);
    int inked = 0;
    for (int dy = 0; dy < h; ++dy)
        for (int dx = 0; dx < w; ++dx) {
            const ock::TColor want = scratch.pixel(dx, dy) | 0xff000000u;
            inked += want == ink;
            if (x + dx >= canvas.Target()->width() || y + dy >= canvas.Target()->height())
                continue; // clipped at the canvas edge
            if (overdrawn.count({x + dx, y + dy}))
                continue;
            if (canvas.Pixel(x + dx, y + dy) != want)
                return testing::AssertionFailure() << '"' << text << "\" differs at " << x + dx << "," << y + dy;
        }
    if (inked == 0)
        return testing::AssertionFailure() << '"' << text << "\" has no ink in " << std::hex << ink;
    return testing::AssertionSuccess();
}

inline bool InBox(const Pixel& p, int x0, int y0, int x1, int y1)
{
    return p.first >= x0 && p.first < x1 && p.second >= y0 && p.second < y1;
}

// Pixels where two plots differ, for a readable failure.
inline PixelSet Differences(const QImage& a, const QImage& b)
{
    PixelSet out;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                out.insert({x, y});
    return out;
}

} // namespace ocktest
