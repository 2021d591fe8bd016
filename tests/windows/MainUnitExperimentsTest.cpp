// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's experiment buttons and the pages that run an experiment
// themselves: each draws what the model draws for the values the student gave.
#include "ClassUnit.h"
#include "MainUnitFixture.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

using namespace ock;
using ocktest::CodeFirst;
using ocktest::MainWindow;
using ocktest::QuantizeFirst;

// A plot as drawn on a fresh image; fontHeight stands for the small font that
// page 6 leaves on the main window's plot images.
QImage Drawn(void (TSignal::*plot)(TImage&), int height = 193, int fontHeight = TFont().Height)
{
    TImage image;
    image.resize(273, height);
    image.Canvas().Font.Height = fontHeight;
    (Signal->*plot)(image);
    return image.Bitmap();
}

TEST_F(MainWindow, PageSixDrawsBothSamplingsWithLargeLabelsThenKeepsASmallFont)
{
    Start();
    GoTo(5);
    const QImage aim1 = Drawn(&TSignal::DrawAIM1);
    const QImage aim2 = Drawn(&TSignal::DrawAIM2);
    GoTo(6);
    for (TImage* image : {form->ImageGrafUp, form->ImageGrafDown}) {
        EXPECT_EQ(image->Canvas().Font.Color, clBlack);
        EXPECT_EQ(image->Canvas().Font.Height, 8);
    }
    // The plots are there, and the labels lie over them in red, around (40, 15).
    const QImage up = form->ImageGrafUp->Bitmap();
    const QImage down = form->ImageGrafDown->Bitmap();
    int redUp = 0, redDown = 0, differ = 0;
    for (int y = 0; y < 193; ++y)
        for (int x = 0; x < 273; ++x) {
            const bool inLabel = x >= 40 && x < 140 && y >= 15 && y < 45;
            redUp += inLabel && up.pixel(x, y) == clRed;
            redDown += inLabel && down.pixel(x, y) == clRed;
            differ += !inLabel && (up.pixel(x, y) != aim1.pixel(x, y) || down.pixel(x, y) != aim2.pixel(x, y));
        }
    EXPECT_GT(redUp, 50);
    EXPECT_GT(redDown, 50);
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(Signal->SampleCount, 15);
}

TEST_F(MainWindow, PageSixWithoutItsPictureDrawsNoPlot)
{
    QFile::remove(dir.Path("Page6eImage.jpg"));
    Start();
    GoTo(5);
    form->ImageGrafUp->Canvas().Brush.Color = clWhite;
    const QImage before = form->ImageGrafUp->Bitmap();
    ocktest::BoxRecorder boxes;
    GoTo(6);
    EXPECT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(form->ImageGrafUp->Bitmap() == before);
}

TEST_F(MainWindow, SignalButtonDrawsTheChosenVariantHoweverTheWindowCloses)
{
    Start();
    GoTo(3);
    EXPECT_TRUE(form->ImageGrafUp->isHidden());
    WhenModalOpens([](QWidget*) { EnterSignalForm->EnterSignalUpDown->StepUp(); });
    QTest::mouseClick(form->EnterSignalButton, Qt::LeftButton);
    EXPECT_EQ(Signal->Variant, 2);
    EXPECT_FALSE(form->ImageGrafUp->isHidden());
    EXPECT_FALSE(form->Ramka1->isHidden());
    EXPECT_TRUE(form->ImageGrafUp->Bitmap() == Drawn(&TSignal::DrawSignal));
}

TEST_F(MainWindow, SamplingButtonsDrawFromWhatSignalHolds)
{
    Start();
    GoTo(5);
    // Reconstruction before any sampling draws from the zero instants of start-up.
    QTest::mouseClick(form->ReMakingButton, Qt::LeftButton);
    EXPECT_TRUE(form->ImageGrafDown->Bitmap() == Drawn(&TSignal::DrawReMaking));
    WhenModalOpens([](QWidget*) {
        EnterFdForm->EnterFdEdit->setText(QStringLiteral("4"));
        QTest::mouseClick(EnterFdForm->EnterFdButton, Qt::LeftButton);
    });
    QTest::mouseClick(form->EnterFdButton, Qt::LeftButton);
    EXPECT_EQ(Signal->Fd, 2.0);
    EXPECT_EQ(Signal->SampleCount, 7);
    EXPECT_EQ(Signal->SampleX[1], 63);
    EXPECT_FALSE(form->ImageGrafUp->isHidden());
    EXPECT_TRUE(form->ImageGrafUp->Bitmap() == Drawn(&TSignal::DrawAIM1));
    QTest::mouseClick(form->ReMakingButton, Qt::LeftButton);
    EXPECT_TRUE(form->ImageGrafDown->Bitmap() == Drawn(&TSignal::DrawReMaking));
}

TEST_F(MainWindow, PageNineMakesTheStudentQuantizeFirst)
{
    Start();
    GoTo(8);
    ocktest::BoxRecorder boxes;
    bool stepWindowOpened = false;
    // However the step window is closed, the quantization runs with the step Signal holds.
    WhenModalOpens([&](QWidget* modal) { stepWindowOpened = modal == EnterDeltaForm; });
    GoTo(9);
    EXPECT_TRUE(stepWindowOpened);
    EXPECT_EQ(boxes.Texts(), QStringList{QuantizeFirst});
    const std::array<std::int32_t, 5> firstLevels{0, 3, 4, 4, 4};
    EXPECT_TRUE(std::equal(firstLevels.begin(), firstLevels.end(), Signal->LevelNumber.begin()));
    EXPECT_EQ(Signal->LevelCount, 5);
    EXPECT_FALSE(form->CodeButton->isHidden());
    EXPECT_TRUE(form->StringGrid1->isHidden());
    EXPECT_TRUE(form->ImageGrafUp->isHidden());
    EXPECT_EQ(form->ImagePicUp->geometry(), QRect(360, 12, 273, 137));
    EXPECT_EQ(form->Ramka1->geometry(), QRect(356, 8, 281, 145));

    // Once quantized, the page asks no more, forward or back.
    boxes.boxes.clear();
    GoTo(10);
    GoTo(9);
    GoTo(8);
    GoTo(9);
    EXPECT_TRUE(boxes.boxes.isEmpty());

    QTest::mouseClick(form->CodeButton, Qt::LeftButton);
    EXPECT_EQ(form->ImageGrafDown->geometry(), QRect(360, 168, 273, 245));
    EXPECT_EQ(form->Ramka2->geometry(), QRect(356, 164, 281, 253));
    EXPECT_TRUE(form->ImageGrafDown->Bitmap() == Drawn(&TSignal::DrawCode, 245, 8));
}

TEST_F(MainWindow, QuantizationButtonShowsThePlotAndTable)
{
    Start();
    GoTo(8);
    WhenModalOpens([](QWidget*) {
        EnterDeltaForm->DeltaEdit->setText(QStringLiteral("1"));
        QTest::mouseClick(EnterDeltaForm->EnterDeltaButton, Qt::LeftButton);
    });
    QTest::mouseClick(form->EnterDeltaButton, Qt::LeftButton);
    EXPECT_EQ(form->ImageGrafUp->geometry(), QRect(360, 12, 273, 245));
    EXPECT_EQ(form->Ramka1->geometry(), QRect(356, 8, 281, 253));
    EXPECT_EQ(form->StringGrid1->geometry(), QRect(360, 276, 273, 137));
    EXPECT_EQ(form->Ramka2->geometry(), QRect(356, 272, 281, 145));
    for (QWidget* w : {static_cast<QWidget*>(form->ImageGrafUp), static_cast<QWidget*>(form->StringGrid1),
                       static_cast<QWidget*>(form->Ramka1), static_cast<QWidget*>(form->Ramka2)})
        EXPECT_FALSE(w->isHidden()) << w->objectName();
    EXPECT_EQ(form->StringGrid1->Cell(1, 1), QStringLiteral("3"));
    ocktest::BoxRecorder boxes;
    GoTo(9);
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(MainWindow, PageElevenCodesBySelfOnceAndShowsThePcmRow)
{
    Start();
    GoTo(8);
    WhenModalOpens([](QWidget*) {});
    {
        ocktest::BoxRecorder boxes;
        GoTo(10);
        ASSERT_EQ(boxes.Texts(), QStringList{QuantizeFirst});
    }
    ocktest::BoxRecorder boxes;
    GoTo(11);
    EXPECT_EQ(boxes.Texts(), QStringList{CodeFirst});
    EXPECT_EQ(Signal->CodeWords[1][1], 1); // the first sample lies above the zero line
    EXPECT_EQ(form->ImageGrafDown->geometry(), QRect(360, 220, 273, 193));
    EXPECT_FALSE(form->ChPIButton->isHidden());
    const QImage pcmRow = form->ImageGrafDown->Bitmap();

    QTest::mouseClick(form->ChPIButton, Qt::LeftButton);
    const QImage withAmi = form->ImageGrafDown->Bitmap();
    EXPECT_FALSE(withAmi == pcmRow);
    QTest::mouseClick(form->ChPIButton, Qt::LeftButton);
    EXPECT_TRUE(form->ImageGrafDown->Bitmap() == withAmi);

    boxes.boxes.clear();
    GoTo(12);
    GoTo(11);
    EXPECT_TRUE(boxes.boxes.isEmpty());
    EXPECT_TRUE(form->ImageGrafDown->Bitmap() == pcmRow);
}

TEST_F(MainWindow, CodingPagesLookTheSameForwardAndBack)
{
    Start();
    GoTo(8);
    WhenModalOpens([](QWidget*) {});
    ocktest::BoxRecorder boxes;
    QList<QImage> forward;
    for (int page = 9; page <= 12; ++page) {
        GoTo(page);
        forward << Pixels();
    }
    GoTo(13);
    for (int page = 12; page >= 9; --page) {
        GoTo(page);
        EXPECT_TRUE(Pixels() == forward[page - 9]) << "page " << page;
    }
}

TEST_F(MainWindow, ChannelPagesLookTheSameForwardAndBackAndTheirButtonsDraw)
{
    Start();
    GoTo(8);
    WhenModalOpens([](QWidget*) {});
    ocktest::BoxRecorder boxes; // the forced quantization and coding of pages 9 and 11
    GoTo(13);
    ASSERT_EQ(boxes.Texts().size(), 2);

    QList<QImage> forward;
    for (int page = 13; page <= 17; ++page) {
        GoTo(page);
        forward << Pixels();
    }
    // "Вид АХ" draws nothing on the main window.
    GoTo(15);
    const QImage beforeAh = Pixels();
    WhenModalOpens([](QWidget*) {});
    QTest::mouseClick(form->AHButton, Qt::LeftButton);
    EXPECT_TRUE(Pixels() == beforeAh);

    // Page 13's response stays in view until the page is left, as the plots
    // of pages 3 and 5 do; it does not show on the pages around it.
    GoTo(13);
    bool firstKindOnOpen = false;
    WhenModalOpens([&](QWidget*) {
        firstKindOnOpen = AChHForm->RadioGroup1->ItemIndex() == 0;
        AChHForm->RadioGroup1->SetItemIndex(1);
    });
    QTest::mouseClick(form->AChHButton, Qt::LeftButton);
    EXPECT_TRUE(firstKindOnOpen);
    // The window opens on its first kind whatever was picked last time.
    WhenModalOpens([&](QWidget*) { firstKindOnOpen = AChHForm->RadioGroup1->ItemIndex() == 0; });
    QTest::mouseClick(form->AChHButton, Qt::LeftButton);
    EXPECT_TRUE(firstKindOnOpen);
    EXPECT_FALSE(form->ImageGrafDown->isHidden());
    EXPECT_FALSE(form->Ramka2->isHidden());
    EXPECT_EQ(form->ImageGrafDown->geometry(), QRect(360, 220, 273, 193));
    TImage constant;
    constant.resize(273, 193);
    constant.Canvas().Font.Height = 8;
    Signal->DrawAChH(constant, 1);
    EXPECT_TRUE(form->ImageGrafDown->Bitmap() == constant.Bitmap());

    // Page 16 makes the lower box one pixel shorter and page 14 keeps that
    // height once page 16 has been seen: only the box's bottom edge may differ.
    auto pageFourteen = [&] {
        QImage now = Pixels();
        EXPECT_EQ(form->Ramka2->geometry(), QRect(356, 216, 281, 200));
        for (int y = 415; y <= 416; ++y)
            for (int x = 356; x < 637; ++x)
                now.setPixel(x, y, forward[1].pixel(x, y));
        return now;
    };
    GoTo(14);
    EXPECT_TRUE(pageFourteen() == forward[1]);
    GoTo(17);
    for (int page = 16; page >= 13; --page) {
        GoTo(page);
        EXPECT_TRUE((page == 14 ? pageFourteen() : Pixels()) == forward[page - 13]) << "page " << page;
    }
    EXPECT_TRUE(boxes.Texts().size() == 2);
}

TEST_F(MainWindow, ReceptionWindowFloatsOverPageSeventeenOnly)
{
    Start();
    JumpTo(17);
    EXPECT_EQ(form->ImageGrafUp->geometry(), QRect(360, 13, 275, 400));
    EXPECT_EQ(form->ImageGrafUp->Bitmap().size(), QSize(275, 400));
    EXPECT_EQ(form->Ramka1->geometry(), QRect(355, 8, 284, 410));
    TImage allOff;
    allOff.resize(275, 400);
    Signal->DrawTP(allOff, 0, 0, 0, 0);
    EXPECT_TRUE(form->ImageGrafUp->Bitmap() == allOff.Bitmap());

    QTest::mouseClick(form->TPButton, Qt::LeftButton);
    ASSERT_TRUE(ErrorForm->isVisible());
    EXPECT_FALSE(ErrorForm->isModal());
    ErrorForm->ISCheckBox->click();
    TImage sourceOnly;
    sourceOnly.resize(275, 400);
    Signal->DrawTP(sourceOnly, 0, 0, 0, 1);
    EXPECT_TRUE(form->ImageGrafUp->Bitmap() == sourceOnly.Bitmap());
    ErrorForm->IPCheckBox->click();

    // Pressed again on an open window: only brought to the front, boxes kept;
    // a window the student had minimized comes back.
    QTest::mouseClick(form->TPButton, Qt::LeftButton);
    EXPECT_TRUE(ErrorForm->ISCheckBox->isChecked() && ErrorForm->IPCheckBox->isChecked());
    ErrorForm->setWindowState(Qt::WindowMinimized);
    QTest::mouseClick(form->TPButton, Qt::LeftButton);
    EXPECT_FALSE(ErrorForm->isMinimized());
    EXPECT_TRUE(ErrorForm->ISCheckBox->isChecked() && ErrorForm->IPCheckBox->isChecked());

    GoTo(16);
    EXPECT_FALSE(ErrorForm->isVisible());
    GoTo(17);
    EXPECT_FALSE(ErrorForm->isVisible());
    EXPECT_TRUE(form->ImageGrafUp->Bitmap() == allOff.Bitmap());

    // Reopening clears the ticked boxes, which redraws the all-off plot.
    form->ImageGrafUp->Canvas().Brush.Color = clRed;
    form->ImageGrafUp->Canvas().FillRect({0, 0, 275, 400});
    QTest::mouseClick(form->TPButton, Qt::LeftButton);
    EXPECT_FALSE(ErrorForm->ISCheckBox->isChecked() || ErrorForm->IPCheckBox->isChecked());
    EXPECT_TRUE(form->ImageGrafUp->Bitmap() == allOff.Bitmap());

    // With no box ticked, opening leaves the plot as it was.
    ErrorForm->hide();
    form->ImageGrafUp->Canvas().FillRect({0, 0, 275, 400});
    const QImage red = form->ImageGrafUp->Bitmap();
    QTest::mouseClick(form->TPButton, Qt::LeftButton);
    EXPECT_TRUE(form->ImageGrafUp->Bitmap() == red);

    GoTo(18);
    EXPECT_FALSE(ErrorForm->isVisible());
}

} // namespace
