// SPDX-License-Identifier: GPL-3.0-or-later
// A bevel: only its edges are drawn, the inside stays transparent and it never
// takes the mouse, so it can frame pictures and plots lying under or over it.
#pragma once

#include <QWidget>

namespace ock {

class TBevel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(Shape shape READ GetShape WRITE SetShape)
    Q_PROPERTY(Style style READ GetStyle WRITE SetStyle)
public:
    enum Shape { Box, Frame };
    enum Style { Lowered, Raised };
    Q_ENUM(Shape)
    Q_ENUM(Style)

    explicit TBevel(QWidget* parent = nullptr);

    Shape GetShape() const { return shape_; }
    void SetShape(Shape shape);
    Style GetStyle() const { return style_; }
    void SetStyle(Style style);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Shape shape_ = Box;
    Style style_ = Lowered;
};

} // namespace ock
