#include "ClassUnit.h"

#include "Errors.h"
#include "Round.h"

#include <cmath>

namespace ock {

namespace {

// Round's result is 64-bit; the plots use its low 32 bits as pixel coordinates.
std::int32_t Row(long double value) { return static_cast<std::int32_t>(Round(value)); }

} // namespace

double TSignal::SignalValue(std::int32_t x) const
{
    // A variant of 0 divides by zero in the cosine term; report it instead of
    // drawing a curve of NaNs.
    if (Variant == 0)
        throw EZeroDivide();
    if (x < 10)
        return 0.0;
    const long double xl = x;
    const long double v = Variant;
    const long double a = -std::sin(xl / 12.0L);
    const long double b = std::sin((xl / 53.0L) * v) + a;
    const long double c = std::cos((xl / 16.0L) / v) + b;
    return static_cast<double>(c * -25.0L);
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
    canvas.MoveTo(0, ZeroY);
    canvas.LineTo(273, ZeroY);
    canvas.LineTo(265, ZeroY + 3);
    canvas.MoveTo(273, ZeroY);
    canvas.LineTo(265, ZeroY - 3);

    // Voltage axis, arrowhead at the top. It starts at row 193 whatever the
    // canvas height, so a taller canvas shows one more pixel of it.
    canvas.MoveTo(20, 193);
    canvas.LineTo(20, 0);
    canvas.LineTo(22, 8);
    canvas.MoveTo(20, 0);
    canvas.LineTo(18, 8);
    canvas.MoveTo(20, 0);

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
        canvas.LineTo(x, Row(static_cast<long double>(SignalValue(x)) + ZeroY));
}

} // namespace ock
