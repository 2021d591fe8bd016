// SPDX-License-Identifier: GPL-3.0-or-later
#include "Image.h"

#include "Errors.h"
#include "Picture.h"

#include <QHash>
#include <QImageReader>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <future>
#include <system_error>

namespace ock {

namespace {

void CheckSide(int side, const char* what)
{
    if (side < 0 || side > TImage::MaxBitmapSide)
        throw ERangeError(QStringLiteral("Bitmap %1 %2 is out of range (0 to %3)")
                              .arg(QLatin1String(what))
                              .arg(side)
                              .arg(TImage::MaxBitmapSide));
}

QImage WhiteBitmap(int width, int height)
{
    QImage bitmap(width, height, QImage::Format_RGB32);
    bitmap.fill(clWhite);
    return bitmap;
}

} // namespace

TImage::TImage(QWidget* parent) : QWidget(parent), canvas_(&bitmap_)
{
    // Only what the picture or bitmap covers is painted; elsewhere whatever lies
    // behind the control (a window's background picture) stays visible.
    setAutoFillBackground(false);
}

namespace {

// The program's own pictures live as long as the program; every control
// showing one shares its size, read from the header once, and its pixels.
// Decoding never throws: a built-in picture whose header read but whose pixels
// do not shows as nothing.
struct TBuiltInPicture {
    QSize Size;
    std::shared_future<QImage> Pixels;
};

// Throws EInvalidGraphic, and keeps nothing, when the header does not read;
// once a picture is kept, asking for it again never throws.
TBuiltInPicture BuiltInPicture(const QString& resource, bool decodeNow = false)
{
    static QHash<QString, TBuiltInPicture> pictures;
    auto it = pictures.constFind(resource);
    if (it == pictures.constEnd()) {
        const QSize size = QImageReader(resource).size();
        if (!size.isValid())
            throw EInvalidGraphic(QStringLiteral("Picture \"%1\" cannot be read").arg(resource));
        auto decode = [resource] { return QImage(resource).convertToFormat(QImage::Format_RGB32); };
        std::shared_future<QImage> pixels;
        if (decodeNow) {
            try {
                pixels = std::async(std::launch::async, decode).share();
            } catch (const std::system_error&) {
                // No thread to be had: decoded when first painted, like the others.
            }
        }
        if (!pixels.valid())
            pixels = std::async(std::launch::deferred, decode).share();
        it = pictures.insert(resource, {size, pixels});
    }
    return *it;
}

} // namespace

void TImage::SetAutoSize(bool on)
{
    autoSize_ = on;
    if (!autoSize_)
        return;
    if (!hasBitmap_ && !pendingPicture_.isEmpty())
        resize(BuiltInPicture(pendingPicture_).Size);
    else if (!Picture().isNull())
        resize(Picture().size());
}

const QImage& TImage::Picture() const
{
    if (hasBitmap_)
        return bitmap_;
    if (!pendingPicture_.isEmpty()) {
        // Runs while painting, where nothing may throw: the picture was taken
        // in at loading, so this only waits for its pixels.
        picture_ = BuiltInPicture(pendingPicture_).Pixels.get();
        pendingPicture_.clear();
    }
    return picture_;
}

void TImage::DropBitmap()
{
    bitmap_ = QImage();
    bitmapSize_ = QSize();
    hasBitmap_ = false;
}

void TImage::LoadPicture(const QString& fileName)
{
    QImage picture = ReadPictureFile(fileName);
    picture_ = std::move(picture);
    pendingPicture_.clear();
    DropBitmap();
    if (autoSize_)
        resize(picture_.size());
    update();
}

void TImage::LoadBuiltInPicture(const QString& resource, bool decodeNow)
{
    const QSize size = BuiltInPicture(resource, decodeNow).Size;
    picture_ = QImage();
    pendingPicture_ = resource;
    DropBitmap();
    if (autoSize_)
        resize(size);
    update();
}

TCanvas& TImage::Canvas()
{
    if (!hasBitmap_) {
        CheckSide(width(), "width");
        CheckSide(height(), "height");
        bitmap_ = WhiteBitmap(width(), height());
        bitmapSize_ = size();
        hasBitmap_ = true;
    }
    // The caller draws right after this; the repaint it asks for comes later
    // from the event loop and shows the finished drawing.
    update();
    return canvas_;
}

void TImage::SetBitmapSize(int width, int height)
{
    CheckSide(width, "width");
    CheckSide(height, "height");
    QImage resized = WhiteBitmap(width, height);
    if (hasBitmap_ && !bitmap_.isNull() && !resized.isNull()) {
        QPainter painter(&resized);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, bitmap_);
    }
    bitmap_ = std::move(resized);
    bitmapSize_ = QSize(width, height);
    hasBitmap_ = true;
    update();
}

void TImage::SetBitmapWidth(int width) { SetBitmapSize(width, hasBitmap_ ? bitmapSize_.height() : height()); }

void TImage::SetBitmapHeight(int height) { SetBitmapSize(hasBitmap_ ? bitmapSize_.width() : width(), height); }

void TImage::paintEvent(QPaintEvent* event)
{
    const QImage& shown = Picture();
    if (shown.isNull())
        return;
    QPainter painter(this);
    painter.setClipRect(event->rect());
    if (stretch_) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), shown);
    } else {
        painter.drawImage(0, 0, shown);
    }
}

void TImage::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

} // namespace ock
