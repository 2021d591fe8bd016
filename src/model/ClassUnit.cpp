// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClassUnit.h"
#include "ClassUnitShared.h"

#include "Conversions.h"
#include "Errors.h"
#include "Round.h"

#include <cmath>

namespace ock {

namespace {

using plot::Arrow;
using plot::Row;

} // namespace

double TSignal::SignalValue(std::int32_t x) const
{
    // A variant of 0 divides by zero in the cosine term; report it instead of
    // drawing a curve of NaNs.
    if (Variant == 0)
        throw EZeroDivide();
    if (x < 10)
        return 0.0;
    const bool cacheable = x < CachedColumns;
    if (cacheable) {
        if (columnVariant_ != Variant) {
            columnKnown_.reset();
            columnVariant_ = Variant;
        }
        if (columnKnown_[static_cast<std::size_t>(x)])
            return columnValue_[static_cast<std::size_t>(x)];
    }
    const Extended xl = x;
    const Extended v = Variant;
    const Extended a = -Sin(xl / 12);
    const Extended b = Sin((xl / 53) * v) + a;
    const Extended c = Cos((xl / 16) / v) + b;
    const double value = static_cast<double>(c * -25);
    if (cacheable) {
        columnValue_[static_cast<std::size_t>(x)] = value;
        columnKnown_.set(static_cast<std::size_t>(x));
    }
    return value;
}

void TSignal::ClearImage(TImage& image)
{
    TCanvas& canvas = image.Canvas();
    canvas.Brush.Color = clWhite;
    canvas.FillRect(TRect{0, 0, image.Width(), image.Height()});
}

void TSignal::DrawAxes(TImage& image)
{
    TCanvas& canvas = image.Canvas();
    canvas.Pen.Color = clBlack;

    // Time axis, arrowhead at the right.
    Arrow(canvas, {0, ZeroY}, {273, ZeroY}, {265, ZeroY + 3}, {265, ZeroY - 3});

    // Voltage axis, arrowhead at the top. It starts at row 193 whatever the
    // canvas height, so a taller canvas shows one more pixel of it.
    Arrow(canvas, {20, 193}, {20, 0}, {22, 8}, {18, 8});

    // Limit lines.
    canvas.Pen.Color = clBlack;
    canvas.Pen.Style = TPenStyle::Dash;
    canvas.MoveTo(20, 8);
    canvas.LineTo(220, 8);
    canvas.MoveTo(20, 180);
    canvas.LineTo(220, 180);

    // The window over which the signal is drawn.
    canvas.Pen.Style = TPenStyle::Solid;
    canvas.Pen.Color = clMaroon;
    canvas.Pen.Style = TPenStyle::DashDot;
    canvas.MoveTo(33, 20);
    canvas.LineTo(33, 160);
    canvas.MoveTo(220, 20);
    canvas.LineTo(220, 160);

    canvas.Font.Color = clPurple;
    canvas.TextOut(208, 10, QStringLiteral("+Uогр,mB"));
    canvas.TextOut(208, 162, QStringLiteral("-Uогр,mB"));

    canvas.Font.Color = clBlack;
    canvas.Pen.Style = TPenStyle::Solid;
    canvas.Pen.Color = clBlack;

    for (int i = 0; i <= 12; ++i) {
        canvas.Pen.Color = clBlack;
        canvas.MoveTo(20, VoltStep * i + 18);
        canvas.LineTo(25, VoltStep * i + 18);
        canvas.TextOut(0, VoltStep * i + 10, QString::number(60 - 10 * i));
    }

    // The axis names are redrawn on every pass; only the last pass shows.
    for (int n = 1; n <= 4; ++n) {
        canvas.MoveTo(TimeStep * n + 11, ZeroY);
        canvas.LineTo(TimeStep * n + 11, ZeroY - 6);
        canvas.TextOut(TimeStep * n + 8, ZeroY + 4, QString::number(n));
        canvas.Font.Color = clBlue;
        canvas.TextOut(30, 0, QStringLiteral("Uc,mB"));
        canvas.TextOut(253, ZeroY - 17, QStringLiteral("t,mc"));
        canvas.Font.Color = clBlack;
    }
}

void TSignal::DrawSignal(TImage& image)
{
    ClearImage(image);
    DrawAxes(image);
    TCanvas& canvas = image.Canvas();
    canvas.Pen.Color = clRed;
    canvas.MoveTo(33, Row(SignalValue(33)) + ZeroY);
    // The first LineTo goes to the current point and draws nothing; the point of
    // column 220 is the end of the last segment and stays undrawn.
    for (std::int32_t x = 33; x <= 220; ++x)
        canvas.LineTo(x, Row(Extended(SignalValue(x)) + ZeroY));
}

// The signal's row at column x, as every sampling plot places its points.
std::int32_t TSignal::SignalRow(std::int32_t x) const { return Row(Extended(SignalValue(x)) + ZeroY); }

} // namespace ock
