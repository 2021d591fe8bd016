// SPDX-License-Identifier: GPL-3.0-or-later
// An image control: shows a loaded picture, or a bitmap that plots draw on
// through its canvas. The bitmap comes into being at the first drawing with the
// control's size, and can later be sized apart from the control.
#pragma once

#include "Canvas.h"

#include <QImage>
#include <QWidget>

namespace ock {

class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);

    // Control size, as a plot's client rectangle uses it.
    int Width() const { return width(); }
    int Height() const { return height(); }

    // When set, the control takes the size of every picture loaded into it.
    void SetAutoSize(bool on);
    // When set, the picture is scaled to fill the control instead of shown at its size.
    void SetStretch(bool on)
    {
        stretch_ = on;
        update();
    }
    bool AutoSize() const { return autoSize_; }

    // Loads a JPEG (or any picture Qt reads) by file name, replacing what the
    // control shows. Throws EFOpenError when the file cannot be opened and
    // EInvalidGraphic when it is not a picture.
    void LoadPicture(const QString& fileName);
    // Loads one of the program's own pictures (a resource): only its size is
    // read now, the pixels when the control first needs them, and a picture
    // several windows share is decoded once. Windows that start hidden cost
    // neither time nor memory at start-up this way. With decodeNow the pixels
    // are decoded at once on another thread, for a picture the first frame
    // shows, while the window is still being built.
    void LoadBuiltInPicture(const QString& resource, bool decodeNow = false);

    // The canvas of the bitmap, creating the bitmap (white, control size) if there is none.
    TCanvas& Canvas();
    bool HasBitmap() const { return hasBitmap_; }
    // Sets the bitmap's size apart from the control's; kept content stays at the
    // top left, new area is white. Sizes run from 0 to MaxBitmapSide (ERangeError
    // beyond); with no bitmap yet, one is made at that size.
    void SetBitmapSize(int width, int height);
    void SetBitmapWidth(int width);
    void SetBitmapHeight(int height);
    const QImage& Bitmap() const { return bitmap_; }
    QSize BitmapSize() const { return bitmapSize_; }

    // What is drawn: the bitmap if there is one, else the picture.
    const QImage& Picture() const;

    static constexpr int MaxBitmapSide = 8192;

signals:
    // A click of the left button on the image.
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void DropBitmap();

    mutable QImage picture_;
    // A built-in picture not yet decoded.
    mutable QString pendingPicture_;
    QImage bitmap_;
    TCanvas canvas_;
    bool autoSize_ = false;
    bool stretch_ = false;
    // A bitmap may be 0 pixels wide or high and still exist (it is then a null
    // QImage), so its existence and size are kept apart.
    bool hasBitmap_ = false;
    QSize bitmapSize_;
};

} // namespace ock
