// SPDX-License-Identifier: GPL-3.0-or-later
#include "Image.h"
#include "Errors.h"
#include "Picture.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

using namespace ock;

namespace {

// A picture file of one colour in the folder; empty when it cannot be written.
QString SavePicture(const QTemporaryDir& dir, const QString& name, QSize size, TColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    const QString file = dir.filePath(name);
    return picture.save(file) ? file : QString();
}

TEST(Image, CanvasMakesAWhiteBitmapOfTheControlSizeOnce)
{
    TImage image;
    image.resize(30, 20);
    EXPECT_FALSE(image.HasBitmap());
    TCanvas& canvas = image.Canvas();
    ASSERT_TRUE(image.HasBitmap());
    EXPECT_EQ(image.Bitmap().size(), QSize(30, 20));
    EXPECT_EQ(image.Bitmap().pixel(29, 19), clWhite);

    canvas.Pen.Color = clBlue;
    canvas.SetPixel(3, 4, clRed);
    image.resize(60, 60); // the bitmap keeps its own size once it exists
    TCanvas& again = image.Canvas();
    EXPECT_EQ(&again, &canvas);
    EXPECT_EQ(image.Bitmap().size(), QSize(30, 20));
    EXPECT_EQ(again.Pixel(3, 4), clRed);
    EXPECT_EQ(again.Pen.Color, clBlue);
}

TEST(Image, BitmapResizeKeepsTopLeftContentAndCanvasState)
{
    TImage image;
    image.resize(10, 10);
    TCanvas& canvas = image.Canvas();
    canvas.Brush.Color = clRed;
    canvas.FillRect({0, 0, 10, 10});
    canvas.Pen.Color = clGreen;
    canvas.MoveTo(2, 15);

    image.SetBitmapHeight(20);
    EXPECT_EQ(image.Bitmap().size(), QSize(10, 20));
    EXPECT_EQ(canvas.Pixel(9, 9), clRed);
    EXPECT_EQ(canvas.Pixel(9, 10), clWhite);
    canvas.LineTo(5, 15); // the canvas draws on the new bitmap, from the same point
    EXPECT_EQ(canvas.Pixel(4, 15), clGreen);

    image.SetBitmapWidth(4);
    EXPECT_EQ(image.Bitmap().size(), QSize(4, 20));
    EXPECT_EQ(canvas.Pixel(3, 9), clRed);
    EXPECT_EQ(canvas.Pixel(3, 15), clGreen);
    EXPECT_EQ(canvas.Brush.Color, clRed);

    // A bitmap of no width still remembers its height.
    image.SetBitmapWidth(0);
    EXPECT_TRUE(image.HasBitmap());
    canvas.LineTo(0, 0);
    image.SetBitmapWidth(7);
    EXPECT_EQ(image.Bitmap().size(), QSize(7, 20));
    EXPECT_EQ(canvas.Pixel(3, 9), clWhite);
}

TEST(Image, BitmapSizesAreBounded)
{
    TImage image;
    image.resize(10, 10);
    EXPECT_THROW(image.SetBitmapSize(-1, 5), ERangeError);
    EXPECT_THROW(image.SetBitmapHeight(TImage::MaxBitmapSide + 1), ERangeError);
    EXPECT_THROW(image.SetBitmapWidth(INT_MAX), ERangeError);
    EXPECT_FALSE(image.HasBitmap());
    image.resize(TImage::MaxBitmapSide + 1, 1);
    EXPECT_THROW(image.Canvas(), ERangeError);
}

TEST(Image, LoadPictureReplacesTheBitmapAndSizesWhenAsked)
{
    QTemporaryDir dir;
    const QString file = SavePicture(dir, QStringLiteral("pic.png"), {25, 15}, clTeal);
    ASSERT_FALSE(file.isEmpty());

    TImage fixed;
    fixed.resize(100, 100);
    fixed.Canvas().SetPixel(0, 0, clRed);
    fixed.LoadPicture(file);
    EXPECT_FALSE(fixed.HasBitmap());
    EXPECT_EQ(fixed.size(), QSize(100, 100));
    EXPECT_EQ(fixed.Picture().size(), QSize(25, 15));
    EXPECT_EQ(fixed.Picture().pixel(24, 14), clTeal);

    TImage sized;
    sized.SetAutoSize(true);
    sized.LoadPicture(file);
    EXPECT_EQ(sized.size(), QSize(25, 15));

    EXPECT_THROW(sized.LoadPicture(dir.filePath(QStringLiteral("missing.jpg"))), EFOpenError);
    EXPECT_EQ(sized.Picture().size(), QSize(25, 15)); // a failed load keeps the old picture
}

// The windows' own pictures: sized at once, decoded on first use, one copy of
// the pixels for every control that shows the same picture.
TEST(Image, BuiltInPictureIsSizedAtOnceAndItsPixelsShared)
{
    QTemporaryDir dir;
    const QString file = SavePicture(dir, QStringLiteral("fone.png"), {25, 15}, clTeal);
    ASSERT_FALSE(file.isEmpty());

    TImage later, now;
    later.SetAutoSize(true);
    later.resize(5, 5);
    later.Canvas().SetPixel(0, 0, clBlue);
    later.LoadBuiltInPicture(file);
    EXPECT_FALSE(later.HasBitmap());
    EXPECT_EQ(later.size(), QSize(25, 15));
    now.LoadBuiltInPicture(file, true);
    EXPECT_EQ(later.Picture().pixel(24, 14), clTeal);
    EXPECT_EQ(later.Picture().constBits(), now.Picture().constBits());

    // A picture loaded the ordinary way replaces one still waiting to be decoded.
    TImage replaced;
    replaced.LoadBuiltInPicture(file);
    const QString other = SavePicture(dir, QStringLiteral("other.png"), {25, 15}, clYellow);
    ASSERT_FALSE(other.isEmpty());
    replaced.LoadPicture(other);
    EXPECT_EQ(replaced.Picture().pixel(0, 0), clYellow);

    // Not a picture: refused at loading, the control keeps what it showed.
    const QString junk = dir.filePath(QStringLiteral("junk.jpg"));
    ocktest::WriteFile(junk, "not a picture");
    EXPECT_THROW(later.LoadBuiltInPicture(junk), EInvalidGraphic);
    EXPECT_EQ(later.Picture().pixel(0, 0), clTeal);
}

TEST(Picture, PrefetchedPicturesAreHandedOverWithTheirErrors)
{
    QTemporaryDir dir;
    const QString good = SavePicture(dir, QStringLiteral("good.png"), {7, 5}, clNavy);
    const QString missing = dir.filePath(QStringLiteral("missing.jpg"));
    ASSERT_FALSE(good.isEmpty());

    PrefetchPictures({good, missing, good});
    EXPECT_EQ(ReadPictureFile(good).pixel(6, 4), clNavy);
    EXPECT_EQ(UnclaimedPictures(), QStringList{missing});
    try {
        ReadPictureFile(missing);
        ADD_FAILURE() << "no error for a missing picture";
    } catch (const EFOpenError& error) {
        EXPECT_TRUE(error.Message().contains(missing)) << error.Message();
    }
    EXPECT_TRUE(UnclaimedPictures().isEmpty());

    // What one page left unread is dropped by the next; the file is then read afresh.
    PrefetchPictures({good});
    ASSERT_EQ(SavePicture(dir, QStringLiteral("good.png"), {7, 5}, clMaroon), good);
    PrefetchPictures({});
    EXPECT_TRUE(UnclaimedPictures().isEmpty());
    EXPECT_EQ(ReadPictureFile(good).pixel(0, 0), clMaroon);
}

TEST(Image, PaintsAtNaturalSizeClippedAndNothingElsewhere)
{
    QWidget window;
    window.resize(100, 100);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(clYellow));
    window.setPalette(palette);
    TImage* image = new TImage(&window);
    image->setGeometry(10, 10, 50, 40);
    image->SetBitmapSize(30, 60); // narrower and taller than the control
    TCanvas& canvas = image->Canvas();
    canvas.Brush.Color = clBlue;
    canvas.FillRect({0, 0, 30, 60});

    const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shot.pixel(10, 10), clBlue);
    EXPECT_EQ(shot.pixel(39, 49), clBlue);
    EXPECT_EQ(shot.pixel(40, 20), clYellow); // inside the control, beside the bitmap
    EXPECT_EQ(shot.pixel(20, 50), clYellow); // below the control: clipped
    EXPECT_EQ(shot.pixel(9, 9), clYellow);
}

} // namespace
