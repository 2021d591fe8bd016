// The channel plots: the frequency response with the code word it lets through.
#include "ClassUnit.h"

#include "Round.h"

#include <cmath>

namespace ock {

namespace {

// Round's result is 64-bit; the plots use its low 32 bits as pixel coordinates.
std::int32_t Row(long double value) { return static_cast<std::int32_t>(Round(value)); }

// The ripple of the arbitrary response, in pixels above its level, at column x.
// The response curve and the pulse tops share it, so each pulse shows the piece
// of the curve above it.
std::int32_t Ripple(std::int32_t x) { return Row(2.0L * std::sin(static_cast<long double>(x) / 2.5L)); }

// The axis pair of one of the two plots: vertical from `bottom` up to `top` at
// column 20, time along `zero` to column 270. Drawn with the pen the canvas
// holds, so a pen left wide by an earlier figure draws wide frames.
void DrawChannelFrame(TCanvas& canvas, int bottom, int top, int zero)
{
    canvas.MoveTo(20, bottom);
    canvas.LineTo(20, top);
    canvas.LineTo(22, top + 5);
    canvas.MoveTo(20, top);
    canvas.LineTo(18, top + 5);
    canvas.MoveTo(0, zero);
    canvas.LineTo(270, zero);
    canvas.LineTo(265, zero - 2);
    canvas.MoveTo(270, zero);
    canvas.LineTo(265, zero + 2);
}

} // namespace

void TSignal::DrawAChH(TImage& image, std::uint8_t kind)
{
    ClearImage(image);
    TCanvas& canvas = image.Canvas();

    DrawChannelFrame(canvas, 95, 15, 55);
    canvas.Font.Color = clBlue;
    canvas.TextOut(30, 0, QStringLiteral("K(jw)-коэффициент передачи"));
    canvas.TextOut(240, 60, QStringLiteral("w,кГц"));

    DrawChannelFrame(canvas, 185, 105, 145);
    canvas.Font.Color = clTeal;
    canvas.TextOut(30, 100, QStringLiteral("ИКМ"));
    // The last letter is a Cyrillic es, unlike the other plots' time label.
    canvas.TextOut(253, 150, QStringLiteral("t,mс"));

    canvas.Font.Color = clRed;
    const auto& word = CodeWords[1];

    if (kind == 1) {
        canvas.Pen.Color = clRed;
        canvas.Pen.Width = 3;
        canvas.MoveTo(25, 35);
        canvas.LineTo(250, 35);
        canvas.Pen.Width = 1;
        canvas.Pen.Color = clBlack;
        for (int i = 1; i <= 8; ++i) {
            canvas.Pen.Width = 2;
            canvas.Pen.Color = clBlue;
            // 1-bits step 25 pixels from slot to slot, 0-bits 24.
            if (word[i] != 0) {
                const int a = 25 * (i - 1);
                canvas.MoveTo(a + 33, 145);
                canvas.LineTo(a + 33, 125);
                canvas.LineTo(a + 47, 125);
                canvas.LineTo(a + 47, 145);
                canvas.TextOut(a + 36, 147, QStringLiteral("1"));
                // The pen stays wide here: after a last bit of 1 the next figure
                // on this canvas inherits a 2-pixel pen.
            } else {
                const int b = 24 * (i - 1);
                canvas.MoveTo(b + 33, 145);
                canvas.LineTo(b + 47, 145);
                canvas.TextOut(b + 36, 147, QStringLiteral("0"));
                canvas.Pen.Width = 1;
                canvas.Pen.Color = clBlack;
            }
        }
    } else if (kind == 2) {
        canvas.Pen.Width = 2;
        canvas.Pen.Color = clRed;
        canvas.MoveTo(25, 35);
        for (std::int32_t x = 25; x <= 280; ++x)
            canvas.LineTo(x, 35 - Ripple(x));
        for (int i = 1; i <= 8; ++i) {
            canvas.Pen.Width = 2;
            canvas.Pen.Color = clBlue;
            if (word[i] != 0) {
                const int a = 25 * (i - 1);
                canvas.MoveTo(a + 33, 145);
                canvas.LineTo(a + 33, 130);
                for (std::int32_t x = a + 33; x <= a + 47; ++x)
                    canvas.LineTo(x, 130 - Ripple(x));
                canvas.LineTo(a + 47, 145);
                canvas.TextOut(a + 34, 147, QStringLiteral("1"));
            } else {
                const int b = 24 * (i - 1);
                canvas.MoveTo(b + 33, 145);
                canvas.LineTo(b + 47, 145);
                canvas.TextOut(b + 36, 147, QStringLiteral("0"));
            }
            canvas.Pen.Width = 1;
        }
    }

    canvas.Pen.Color = clBlack;
}

} // namespace ock
