// SPDX-License-Identifier: GPL-3.0-or-later
// Colours and rectangles as the plotting code speaks of them.
#pragma once

#include <QRgb>

namespace ock {

using TColor = QRgb;

constexpr TColor RGB(int r, int g, int b) { return qRgb(r, g, b); }

constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clWhite = RGB(255, 255, 255);
constexpr TColor clRed = RGB(255, 0, 0);
constexpr TColor clLime = RGB(0, 255, 0);
constexpr TColor clBlue = RGB(0, 0, 255);
constexpr TColor clGreen = RGB(0, 128, 0);
constexpr TColor clNavy = RGB(0, 0, 128);
constexpr TColor clMaroon = RGB(128, 0, 0);
constexpr TColor clPurple = RGB(128, 0, 128);
constexpr TColor clTeal = RGB(0, 128, 128);
constexpr TColor clFuchsia = RGB(255, 0, 255);
constexpr TColor clAqua = RGB(0, 255, 255);
constexpr TColor clSilver = RGB(192, 192, 192);
constexpr TColor clYellow = RGB(255, 255, 0);
constexpr TColor clGray = RGB(128, 128, 128);
// System colours, fixed to their classic values so every machine looks alike.
constexpr TColor clInfoBk = RGB(255, 255, 225);
constexpr TColor cl3DLight = RGB(227, 227, 227);
constexpr TColor clBtnFace = RGB(212, 208, 200);
constexpr TColor clWindowText = RGB(0, 0, 0);

// Left and top included, right and bottom left out.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

} // namespace ock
