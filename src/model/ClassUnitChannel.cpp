// SPDX-License-Identifier: GPL-3.0-or-later
// The channel plots: the frequency response with the code word it lets through,
// and the amplitude characteristic with three samples carried across it.
#include "ClassUnit.h"
#include "ClassUnitShared.h"

#include "Conversions.h"
#include "Round.h"

#include <array>
#include <cmath>

namespace ock {

namespace {

using plot::Arrow;
using plot::DrawChannelFrame;
using plot::Row;

// The ripple of the arbitrary response, in pixels above its level, at column x.
// The response curve and the pulse tops share it, so each pulse shows the piece
// of the curve above it.
std::int32_t RippleAt(std::int32_t x) { return Row(2 * Sin(Extended(x) / 2.5)); }

// The plot asks for the same few hundred columns on every drawing.
std::int32_t Ripple(std::int32_t x)
{
    constexpr std::int32_t Columns = 320;
    static const std::array<std::int32_t, Columns> table = [] {
        std::array<std::int32_t, Columns> t{};
        for (std::int32_t c = 0; c < Columns; ++c)
            t[static_cast<std::size_t>(c)] = RippleAt(c);
        return t;
    }();
    return x >= 0 && x < Columns ? table[static_cast<std::size_t>(x)] : RippleAt(x);
}

// The nonlinear characteristic, -0.007 d^2 + 1.47 e, rounded to whole pixels.
// The constants are rounded to 64 bits of mantissa first, which leaves d = 30,
// e = 40 just above the half 52.5, so it goes up to 53 where every other half
// the plot reaches goes to even (a double evaluation lands on 52.5 and gives 52).
std::int32_t Parabola(std::int32_t d, std::int32_t e)
{
    static const Extended square = DecimalConstant("-0.007"), linear = DecimalConstant("1.47");
    return Row(square * d * d + linear * e);
}

// Row of the nonlinear characteristic at column c.
std::int32_t CurveRow(std::int32_t c) { return 115 - Parabola(c - 55, c - 45); }

// The amplitude characteristic always shows the samples of a typed frequency of
// 8. It borrows the sampling stage for that and must hand the student's own
// sampling back however it leaves: Fd on every path; SampleCount and SampleX
// from a fresh sampling at the student's Fd, or, when that cannot be had, as
// they were before the call.
class TBorrowedSampling {
public:
    explicit TBorrowedSampling(TSignal& signal)
        : signal_(signal), fd_(signal.Fd), sampleCount_(signal.SampleCount), sampleX_(signal.SampleX),
          sampledFd_(signal.SampledFd)
    {
    }
    ~TBorrowedSampling()
    {
        signal_.Fd = fd_;
        if (!resampled_) {
            signal_.SampleCount = sampleCount_;
            signal_.SampleX = sampleX_;
            signal_.SampledFd = sampledFd_;
        }
    }
    TBorrowedSampling(const TBorrowedSampling&) = delete;
    TBorrowedSampling& operator=(const TBorrowedSampling&) = delete;

    void SampleAt(double fd)
    {
        signal_.Fd = fd;
        plot::TakeSamples(signal_);
    }

    void GiveBack()
    {
        signal_.Fd = fd_;
        plot::TakeSamples(signal_);
        resampled_ = true;
    }

private:
    TSignal& signal_;
    double fd_;
    std::uint8_t sampleCount_;
    std::array<std::int32_t, 16> sampleX_;
    std::optional<double> sampledFd_;
    bool resampled_ = false;
};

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

void TSignal::DrawAH(TImage& image, std::uint8_t kind)
{
    TBorrowedSampling sampling(*this);
    sampling.SampleAt(4.0);

    ClearImage(image);
    TCanvas& canvas = image.Canvas();

    // The characteristic's frame, with the pen's width and style as found.
    canvas.Pen.Color = clBlack;
    Arrow(canvas, {70, 100}, {70, 5}, {68, 10}, {72, 10});
    Arrow(canvas, {40, 80}, {170, 80}, {165, 82}, {165, 78});

    canvas.Font.Color = clTeal;
    canvas.TextOut(60, 62, QStringLiteral("0"));
    canvas.TextOut(78, 2, QStringLiteral("Uвых,B"));
    canvas.TextOut(150, 83, QStringLiteral("Uвх,B"));

    // The input signal: time runs downwards from the origin's column.
    canvas.Pen.Color = clBlue;
    Arrow(canvas, {70, 105}, {70, 200}, {68, 195}, {72, 195});
    canvas.TextOut(75, 195, QStringLiteral("t,mc"));
    canvas.TextOut(150, 95, QStringLiteral("Uвх,B"));
    Arrow(canvas, {60, 110}, {170, 110}, {165, 112}, {165, 108});
    canvas.TextOut(60, 97, QStringLiteral("0"));

    // The output signal: time runs to the right from the origin's row.
    canvas.Pen.Color = clBlue;
    Arrow(canvas, {180, 90}, {180, 5}, {178, 10}, {182, 10});
    canvas.TextOut(190, 2, QStringLiteral("Uвых,B"));
    Arrow(canvas, {175, 80}, {310, 80}, {305, 78}, {305, 82});
    canvas.TextOut(290, 65, QStringLiteral("t,mc"));
    canvas.TextOut(185, 82, QStringLiteral("0"));

    for (int k = 1; k <= 3; ++k) {
        const std::int32_t x = SampleX[k];
        const std::int32_t o = 15 * (k - 1); // spreads the pulses apart on both time axes
        const double s = SignalValue(x);
        const std::int32_t v = Row(s);
        // The projection takes 17 - v for both terms, so it runs 1 or 2 rows
        // above the curve's own row at column 72 - v.
        const std::int32_t r = 99 - Parabola(17 - v, 17 - v);
        const std::int32_t B = Row(Extended(s) + 79);

        canvas.Pen.Color = clRed;
        canvas.Pen.Width = 2;
        canvas.MoveTo(o + x + 165, 80);
        canvas.LineTo(o + x + 165, 80 + v);
        canvas.LineTo(o + x + 173, 80 + v);
        canvas.LineTo(o + x + 173, 80);
        canvas.MoveTo(72, o + x + 70);
        canvas.LineTo(72 - v, o + x + 70);
        canvas.LineTo(72 - v, o + x + 78);
        canvas.LineTo(72, o + x + 78);

        if (kind == 1) {
            canvas.Pen.Color = clLime;
            canvas.MoveTo(25, 125);
            canvas.LineTo(145, 5);
            canvas.Pen.Color = clNavy;
            canvas.Pen.Style = TPenStyle::Dash;
            canvas.Pen.Width = 1;
            canvas.MoveTo(72 - v, o + x + 65);
            canvas.LineTo(72 - v, 80 + v);
            canvas.LineTo(o + x + 165, 80 + v);
            canvas.Pen.Style = TPenStyle::Solid;
        } else if (kind == 2) {
            canvas.Pen.Color = clLime;
            canvas.Pen.Width = 2;
            canvas.MoveTo(30, CurveRow(30));
            for (std::int32_t c = 30; c <= 150; ++c)
                canvas.LineTo(c, CurveRow(c));
            canvas.Pen.Color = clGreen;
            canvas.Pen.Style = TPenStyle::Dash;
            canvas.Pen.Width = 1;
            canvas.MoveTo(72 - v, o + x + 65);
            canvas.LineTo(72 - v, r);
            canvas.LineTo(o + x + 180, r);
            // Between the linear output row and the nonlinear one. Mostly given
            // upside down; the canvas fills those from bottom + 1 to top.
            canvas.Brush.Color = clGreen;
            canvas.FillRect(TRect{o + x + 164, r, o + x + 174, B});
            canvas.Brush.Color = clWhite;
            // The dashed style carries into the next pass; its 2-pixel lines draw
            // solid all the same.
        }
    }
    canvas.Pen.Style = TPenStyle::Solid;

    sampling.GiveBack();
}

} // namespace ock
