// SPDX-License-Identifier: GPL-3.0-or-later
// Coding: the PCM code word of the first sample and its AMI line code.
#include "ClassUnit.h"
#include "ClassUnitShared.h"

#include "Conversions.h"
#include "Errors.h"
#include "Round.h"

namespace ock {

namespace {

using plot::CheckRowCount;
using plot::DrawLowerAxes;
using plot::LevelHeight;

} // namespace

void TSignal::DrawCode(TImage& image)
{
    Coded.reset();
    ClearImage(image);
    DrawAxes(image);
    TCanvas& canvas = image.Canvas();

    // The axes of the code row below the plot.
    canvas.Pen.Color = clBlack;
    DrawLowerAxes(canvas);

    canvas.Font.Color = clGreen;
    canvas.TextOut(30, 186, QStringLiteral("ИКМ"));
    canvas.TextOut(253, 205, QStringLiteral("t,mc"));
    canvas.Font.Color = clRed;

    CheckRowCount(SampleCount);
    for (int k = 1; k <= SampleCount; ++k) {
        const std::int32_t n = LevelNumber[k];
        const std::int32_t height = LevelHeight(*this, k);
        auto& word = CodeWords[k];
        word[1] = n < 0 ? 0 : 1;
        const std::int32_t signedHeight = n < 0 ? -height : height;

        // The magnitude is the level's height in pixels, not its number.
        for (int bit = 2; bit <= 8; ++bit)
            word[bit] = 0;
        std::int32_t rest = height;
        int bit = 2;
        for (std::int32_t weight = 64; weight >= 2; weight /= 2, ++bit) {
            if (rest >= weight) {
                word[bit] = 1;
                rest -= weight;
            }
        }
        if (rest == 1)
            word[8] = 1;

        canvas.Pen.Color = clRed;
        canvas.Font.Color = clBlue;
        canvas.TextOut(30, 0, QStringLiteral("Uкв,mB"));
        const std::int32_t x = SampleX[k];
        canvas.MoveTo(x, ZeroY);
        canvas.LineTo(x, ZeroY - signedHeight);
        canvas.LineTo(x + 4, ZeroY - signedHeight);
        canvas.LineTo(x + 4, ZeroY);
        canvas.Pen.Color = clBlack;
    }
    Coded = Quantized;

    // Only the first word is ever shown; its digits keep the font colour the
    // pulses left.
    for (int i = 1; i <= 8; ++i) {
        const int a = 24 * (i - 1);
        canvas.Pen.Color = clBlue;
        canvas.Pen.Width = 2;
        if (CodeWords[1][i] == 1) {
            canvas.MoveTo(a + 33, 218);
            canvas.LineTo(a + 33, 200);
            canvas.LineTo(a + 45, 200);
            canvas.LineTo(a + 45, 218);
            canvas.TextOut(a + 35, 220, QStringLiteral("1"));
        }
        if (CodeWords[1][i] == 0) {
            canvas.MoveTo(a + 33, 218);
            canvas.LineTo(a + 45, 218);
            canvas.TextOut(a + 35, 220, QStringLiteral("0"));
        }
        canvas.Pen.Color = clBlack;
        canvas.Pen.Width = 1;
    }
}

void TSignal::DrawChPI(TImage& image, std::uint8_t mode)
{
    ClearImage(image);
    TCanvas& canvas = image.Canvas();
    const bool withAmi = mode == 2;

    // The axes take the pen as the caller left it.
    plot::DrawChannelFrame(canvas, 95, 15, 55);

    canvas.Font.Color = clGreen;
    canvas.TextOut(30, 10, QStringLiteral("ИКМ"));
    canvas.TextOut(253, 40, QStringLiteral("t,mc"));
    canvas.Font.Color = clRed;

    if (withAmi) {
        plot::DrawChannelFrame(canvas, 185, 105, 145);
        canvas.Font.Color = clGreen;
        canvas.TextOut(30, 100, QStringLiteral("ЧПИ-код"));
        canvas.TextOut(253, 130, QStringLiteral("t,mc"));
        canvas.Font.Color = clRed;
    }

    // Every call starts with a positive mark.
    bool lastMarkPositive = false;
    for (int i = 1; i <= 8; ++i) {
        canvas.Pen.Color = clBlue;
        canvas.Pen.Width = 2;
        if (CodeWords[1][i] == 1) {
            const int a = 25 * (i - 1);
            if (withAmi) {
                const int level = lastMarkPositive ? 165 : 125;
                canvas.MoveTo(a + 33, 145);
                canvas.LineTo(a + 33, level);
                canvas.LineTo(a + 47, level);
                canvas.LineTo(a + 47, 145);
                canvas.TextOut(a + 34, 175, lastMarkPositive ? QStringLiteral("-1") : QStringLiteral("1"));
                lastMarkPositive = !lastMarkPositive;
            }
            canvas.MoveTo(a + 33, 55);
            canvas.LineTo(a + 33, 35);
            canvas.LineTo(a + 47, 35);
            canvas.LineTo(a + 47, 55);
            canvas.TextOut(a + 36, 57, QStringLiteral("1"));
        }
        if (CodeWords[1][i] == 0) {
            // A 0 slot steps 24 pixels where a 1 slot steps 25; both rows use
            // the same steps, so each AMI slot stays under its PCM slot.
            const int a = 24 * (i - 1);
            canvas.MoveTo(a + 33, 55);
            canvas.LineTo(a + 47, 55);
            canvas.TextOut(a + 36, 57, QStringLiteral("0"));
            if (withAmi) {
                canvas.MoveTo(a + 33, 145);
                canvas.LineTo(a + 47, 145);
                canvas.TextOut(a + 36, 175, QStringLiteral("0"));
            }
        }
        canvas.Pen.Color = clBlack;
        canvas.Pen.Width = 1;
    }
}

} // namespace ock
