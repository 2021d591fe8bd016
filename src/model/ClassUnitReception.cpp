// SPDX-License-Identifier: GPL-3.0-or-later
// The receiving end of the channel: the code word as sent and as received, the
// decoder's samples, the restored signal and the source signal, stacked on one
// tall plot.
#include "ClassUnit.h"
#include "ClassUnitShared.h"

#include "Errors.h"
#include "Round.h"

namespace ock {

namespace {

using plot::Arrow;
using plot::CheckRowCount;
using plot::LevelHeight;
using plot::Row;

// The decoder's value of sample k, as a row about `zero`. The polarity comes from
// the source at the sample, which agrees with the code word's sign bit except on
// level 0, whose height is 0 either way.
std::int32_t DecodedRow(const TSignal& signal, int k, std::int32_t zero)
{
    const std::int32_t height = LevelHeight(signal, k);
    return signal.SignalValue(signal.SampleX[k]) < 0 ? zero - height : zero + height;
}

// The time axis of a lower row, from column 10 to the arrowhead at 270.
void DrawTimeAxis(TCanvas& canvas, int zero)
{
    Arrow(canvas, {10, zero}, {270, zero}, {265, zero + 2}, {265, zero - 2});
}

void DrawVerticalAxis(TCanvas& canvas, int bottom, int top)
{
    Arrow(canvas, {20, bottom}, {20, top}, {18, top + 5}, {22, top + 5});
}

// The frame of the signal row, shared by the restored and the source signal.
void DrawSignalRowFrame(TCanvas& canvas)
{
    canvas.Font.Color = clGreen;
    canvas.Pen.Color = clBlack;
    DrawTimeAxis(canvas, 330);
    canvas.TextOut(255, 314, QStringLiteral("t,mc"));
    canvas.TextOut(25, 315, QStringLiteral("0"));
}

} // namespace

void TSignal::DrawTP(TImage& image, std::uint8_t IP, std::uint8_t D, std::uint8_t FNCH, std::uint8_t IS)
{
    TCanvas& canvas = image.Canvas();

    // The word as sent, with its axes cut back to make room for the rows below.
    canvas.Pen.Color = clBlack;
    DrawChPI(image, 1);
    canvas.Pen.Color = clWhite;
    canvas.MoveTo(20, 95);
    canvas.LineTo(20, 60);
    canvas.MoveTo(0, 55);
    canvas.LineTo(10, 55);
    canvas.Font.Color = clGreen;
    canvas.TextOut(30, 10, QStringLiteral("ИКМисх"));
    canvas.Pen.Color = clBlack;

    // The impulse noise always strikes the sign bit of the first word: what
    // arrives is that word with its sign bit 0. Everything decoded from it
    // carries the hit, whether or not this row is shown.
    auto received = CodeWords[1];
    received[1] = 0;

    if (IP != 0) {
        canvas.Pen.Color = clBlack;
        DrawTimeAxis(canvas, 115);
        canvas.TextOut(255, 100, QStringLiteral("t,mc"));
        canvas.TextOut(30, 75, QStringLiteral("ИКМиск"));
        DrawVerticalAxis(canvas, 120, 75);
        canvas.Font.Color = clRed;
        // Unlike the row above, 1 slots and 0 slots both step 25 pixels here.
        for (int i = 1; i <= 8; ++i) {
            const int a = 25 * (i - 1);
            canvas.Pen.Color = clBlue;
            canvas.Pen.Width = 2;
            if (received[i] == 1) {
                canvas.MoveTo(a + 33, 115);
                canvas.LineTo(a + 33, 97);
                canvas.LineTo(a + 47, 97);
                canvas.LineTo(a + 47, 115);
                canvas.Font.Color = clRed;
                canvas.TextOut(a + 35, 120, QStringLiteral("1"));
            }
            if (received[i] == 0) {
                canvas.MoveTo(a + 33, 115);
                canvas.LineTo(a + 47, 115);
                canvas.TextOut(a + 35, 120, QStringLiteral("0"));
            }
            canvas.Pen.Color = clBlack;
            canvas.Pen.Width = 1;
        }
    }

    if (D != 0) {
        canvas.Pen.Color = clBlack;
        canvas.Font.Color = clBlue;
        DrawTimeAxis(canvas, 210);
        canvas.TextOut(255, 194, QStringLiteral("t,mc"));
        canvas.TextOut(30, 138, QStringLiteral("АИМиск"));
        canvas.TextOut(25, 195, QStringLiteral("0"));
        DrawVerticalAxis(canvas, 260, 140);
        canvas.Pen.Color = clFuchsia;

        // The received sign bit is 0, so the first sample always comes out
        // negative, whatever the source did there.
        const std::int32_t h1 = LevelHeight(*this, 1);
        canvas.MoveTo(SampleX[1], 210);
        canvas.LineTo(SampleX[1], 210 + h1);
        canvas.LineTo(SampleX[1] + 4, 210 + h1);
        canvas.LineTo(SampleX[1] + 4, 210);

        CheckRowCount(SampleCount);
        for (int k = 2; k <= SampleCount; ++k) {
            const std::int32_t y = DecodedRow(*this, k, 210);
            canvas.MoveTo(SampleX[k], 210);
            canvas.LineTo(SampleX[k], y);
            canvas.LineTo(SampleX[k] + 4, y);
            canvas.LineTo(SampleX[k] + 4, 210);
        }
        // Rows that sampling left at column 0 put their strokes on the zero line
        // left of the axis; wipe them.
        canvas.Pen.Color = clWhite;
        canvas.MoveTo(0, 210);
        canvas.LineTo(10, 210);
    }

    if (FNCH != 0) {
        DrawSignalRowFrame(canvas);
        canvas.Font.Color = clBlue;
        canvas.TextOut(30, 270, QStringLiteral("Uc*,mB"));
        DrawVerticalAxis(canvas, 395, 265);

        // From the right edge of the first decoded pulse, through the left edge
        // of each later one; the filter's delay costs the last three samples.
        canvas.Pen.Color = clBlue;
        canvas.Pen.Width = 2;
        canvas.MoveTo(SampleX[1] + 4, 330 + LevelHeight(*this, 1));
        CheckRowCount(SampleCount);
        // A sampling can count more rows than it stores instants (a spacing
        // that leaves the last instants past column 220); the line ends at the
        // last stored one rather than run back to column 0.
        for (int k = 2; k <= SampleCount - 3 && SampleX[k] != 0; ++k) {
            canvas.Pen.Width = 2;
            canvas.LineTo(SampleX[k], DecodedRow(*this, k, 330));
            canvas.Pen.Width = 1;
        }
        // With fewer than 5 samples there is no line and the pen stays wide.
    }

    if (IS != 0) {
        DrawSignalRowFrame(canvas);
        canvas.Font.Color = clRed;
        canvas.TextOut(30, 257, QStringLiteral("Uc,mB"));
        canvas.Font.Color = clBlue;
        DrawVerticalAxis(canvas, 395, 265);

        // The curve of the signal plot, moved down to this row's zero line.
        canvas.Pen.Color = clRed;
        canvas.Pen.Width = 2;
        canvas.MoveTo(33, Row(SignalValue(33)) + 330);
        for (std::int32_t x = 33; x <= 220; ++x)
            canvas.LineTo(x, Row(Extended(SignalValue(x)) + 330));
        canvas.Pen.Width = 1;
    }
}

} // namespace ock
