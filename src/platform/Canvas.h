// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing surface of a plot: integer pixel operations with fixed rules, so a
// figure comes out identical on every machine. Pen, brush and font are state of
// the canvas and persist between calls, as plotting code relies on.
#pragma once

#include "Graphics.h"

#include <QImage>
#include <QPoint>
#include <QString>

namespace ock {

enum class TPenStyle { Solid, Dash, DashDot };
enum class TBrushStyle { Solid, Clear };

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = TPenStyle::Solid;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::Solid;
};

struct TFont {
    TColor Color = clBlack;
    // Negative: character height (em size) in pixels; positive: height of the
    // whole character cell (ascent + descent). The default is an 11-pixel character.
    int Height = -11;
    bool Bold = false;
    bool Italic = false;
};

class TCanvas {
public:
    TCanvas() = default;
    explicit TCanvas(QImage* target) : target_(target) { }

    // The bitmap drawn on; may change (a plot image re-creates its bitmap on
    // resize) while pen, brush, font and current point stay.
    void SetTarget(QImage* target) { target_ = target; }
    QImage* Target() const { return target_; }

    TPen Pen;
    TBrush Brush;
    TFont Font;

    // Makes (x, y) the current point and starts the dash pattern afresh.
    void MoveTo(int x, int y);
    // From the current point to (x, y), end pixel left out; (x, y) becomes current.
    // Dashed pens (18 on, 6 off; dash-dot 9 on, 6 off, 3 on, 6 off) paint their
    // gaps in the brush colour, and the pattern runs on into the next LineTo. A pen
    // wider than 1 pixel draws solid; wider than 64 raises ERangeError.
    void LineTo(int x, int y);
    // Top-left of the first character cell at (x, y), on an opaque box of the
    // brush colour when the brush is solid; TextWidth x TextHeight is that box.
    // The current point stays. Font heights beyond 4096 raise ERangeError.
    void TextOut(int x, int y, const QString& text);
    void SetPixel(int x, int y, TColor colour);
    TColor Pixel(int x, int y) const; // clWhite outside the bitmap
    // Left/top in, right/bottom out; given upside down it fills rows bottom+1..top
    // (and likewise columns right+1..left); equal edges fill nothing.
    void FillRect(const TRect& rect);

    QPoint PenPos() const { return penPos_; }
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;

private:
    QImage* target_ = nullptr;
    QPoint penPos_{0, 0};
    int dashPhase_ = 0; // position in the dash pattern; reset by MoveTo
};

// Registers the bundled sans-serif family once; returns its family name.
QString BundledFontFamily();

// Registers a font file bundled with the program (a resource path) with the
// font database, as QFontDatabase::addApplicationFont does, but reading it in
// place instead of copying it. Returns the font id, -1 on failure.
int AddBundledFont(const QString& resource);

} // namespace ock
