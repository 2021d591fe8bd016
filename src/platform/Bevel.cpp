// SPDX-License-Identifier: GPL-3.0-or-later
#include "Bevel.h"

#include "Graphics.h"

#include <QPainter>

namespace ock {

namespace {
constexpr TColor clBtnHighlight = RGB(255, 255, 255);
constexpr TColor clBtnShadow = RGB(128, 128, 128);
} // namespace

TBevel::TBevel(QWidget* parent) : QWidget(parent)
{
    // Mouse events go to whatever lies beneath, so a bevel laid over a control does not block its
    // clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(false);
}

void TBevel::SetShape(Shape shape)
{
    shape_ = shape;
    update();
}

void TBevel::SetStyle(Style style)
{
    style_ = style;
    update();
}

void TBevel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Last column and row inside the widget: a width of 100 gives r = 99.
    const int r = width() - 1;
    const int b = height() - 1;
    const QColor light = QColor::fromRgb(clBtnHighlight);
    const QColor dark = QColor::fromRgb(clBtnShadow);
    const QColor& first = style_ == Raised ? light : dark; // top and left
    const QColor& second = style_ == Raised ? dark : light; // bottom and right
    if (shape_ == Box) {
        p.setPen(first);
        p.drawLine(0, 0, r, 0);
        p.drawLine(0, 0, 0, b);
        // Drawn after the first pair, so the shared top-right and bottom-left corner pixels take
        // this colour.
        p.setPen(second);
        p.drawLine(0, b, r, b);
        p.drawLine(r, 0, r, b);
        return;
    }
    // A frame is an etched double line: two rectangles one pixel apart.
    p.setPen(second);
    // A one-pixel outline covers one pixel more than the size passed: with r = 99 this one spans
    // columns 0 to 98 and the next 1 to 99, so both stay inside the widget.
    p.drawRect(0, 0, r - 1, b - 1);
    p.setPen(first);
    p.drawRect(1, 1, r - 1, b - 1);
}

} // namespace ock
