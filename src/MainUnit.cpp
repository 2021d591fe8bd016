/*
 * Drives the lesson window, where one set of widgets serves page after page. PageNumber is the
 * shared state: the two page buttons change it, and Main loads the matching title and text, then
 * calls the layout method for that number. The layout methods set what differs from the
 * neighbouring pages, so they depend on pages being reached one step at a time, from either side.
 * FormShow has to create Signal before Main runs, because the button handlers and some layouts
 * draw from it.
 */
#include "MainUnit.h"

#include "Dialogs.h"
#include "EnterFdUnit.h"
#include "EnterSignalUnit.h"
#include "LessonFiles.h"
#include "Screen.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QShowEvent>

namespace ock {

TMainForm* MainForm = nullptr;
// Null until FormShow creates it; the drawing handlers and pages 6 and 7 dereference it, so they
// must not run earlier.
TSignal* Signal = nullptr;
// Counts from 1. It is unsigned, so stepping down from 0 would wrap to 255.
std::uint8_t PageNumber = 0;
std::uint8_t QuestionNumber = 0;
std::uint8_t Answer = 0;
double Score = 0.0;

namespace {

const QString LessonTitle = QStringLiteral("Лабораторная работа Исследование характеристик ОЦК          Страница ");

// The page rows name only the edges they change; the rest keep their values.
void SetLeft(QWidget* w, int left) { w->move(left, w->y()); }
void SetTop(QWidget* w, int top) { w->move(w->x(), top); }
void SetWidth(QWidget* w, int width) { w->resize(width, w->height()); }
void SetHeight(QWidget* w, int height) { w->resize(w->width(), height); }
void SetBounds(QWidget* w, int left, int top, int width, int height) { w->setGeometry(left, top, width, height); }

void Show(std::initializer_list<QWidget*> widgets)
{
    for (QWidget* w : widgets)
        w->show();
}

void Hide(std::initializer_list<QWidget*> widgets)
{
    for (QWidget* w : widgets)
        w->hide();
}

} // namespace

TMainForm::TMainForm(QWidget* parent) : QWidget(parent)
{
    // Creates the child widgets, so it has to come before the lines below that use them.
    setupUi(this);
    // CustomizeWindowHint drops the default title bar set, which leaves the hints listed here: no
    // maximize button, as the pages are laid out in fixed pixels.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    // Where no picture covers the window (a screen wider than 640), a dark
    // green close to the texture's own keeps the page calm.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(24, 72, 40));
    setPalette(pal);
    setAutoFillBackground(true);

    FoneImage->LoadPicture(QStringLiteral(":/forms/FoneImage.jpg"));
    FoneImage->setGeometry(rect());
    // With auto-sizing on for both pictures, the page methods give them a left and a top but no
    // width or height.
    ImagePicUp->SetAutoSize(true);
    ImagePicDown->SetAutoSize(true);
    RichEdit->SetColor(clInfoBk);

    // Display-only table with a fixed first row and column.
    const int columnWidths[] = {53, 32, 66, 53, 60};
    // The loops below run to 5 and 7, the lengths of these two arrays; change them together.
    const int rowHeights[] = {18, 18, 18, 18, 19, 17, 18};
    for (int c = 0; c < 5; ++c)
        StringGrid1->setColumnWidth(c, columnWidths[c]);
    for (int r = 0; r < 7; ++r)
        StringGrid1->setRowHeight(r, rowHeights[r]);

    // Windowed controls lie above pictures, frames and labels; among each kind a
    // later control lies above an earlier one. setupUi stacks in creation order,
    // so lifting the windowed ones in order gives both rules.
    for (QWidget* w : std::initializer_list<QWidget*>{
             RichEdit, PredPageButton, NextPageButton, EnterSignalButton, EnterFdButton, ReMakingButton,
             EnterDeltaButton, StringGrid1, CodeButton, ChPIButton, AChHButton, AHButton, TPButton, AnswerEdit,
             NextQuestionButton, CloseButton})
        w->raise();
    for (QWidget* w : std::initializer_list<QWidget*>{FoneImage, Ramka2, Ramka1, ImageGrafDown, ImagePicUp,
                                                      ImagePicDown, PageButtonRamka, FunctionalButtonRamka,
                                                      ImageGrafUp, Image3, Ramka3, AnswerLabel, TestLabel,
                                                      TestBevel, Bevel})
        w->setFocusPolicy(Qt::NoFocus);

    // Passing `this` as the context object ends the connection when the form is destroyed.
    connect(PredPageButton, &QPushButton::clicked, this, [this] { Guarded([this] { PredPageButtonClick(); }); });
    connect(NextPageButton, &QPushButton::clicked, this, [this] { Guarded([this] { NextPageButtonClick(); }); });
    connect(EnterSignalButton, &QPushButton::clicked, this, [this] { Guarded([this] { EnterSignalButtonClick(); }); });
    connect(EnterFdButton, &QPushButton::clicked, this, [this] { Guarded([this] { EnterFdButtonClick(); }); });
    connect(ReMakingButton, &QPushButton::clicked, this, [this] { Guarded([this] { ReMakingButtonClick(); }); });
}

QString TMainForm::TitleFor(int page)
{
    return LessonTitle + QString::number(page);
}

// A show made by the program itself restarts the lesson through FormShow, at page 1 with the
// default signal values.
void TMainForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Restoring from the task bar is the system's doing, not a new showing.
    if (!event->spontaneous())
        Guarded([this] { FormShow(); });
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The background alone follows the window size; the page controls keep their fixed
    // coordinates.
    FoneImage->setGeometry(rect());
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // The parameter windows are hidden or floating; the main window alone decides the end.
    QCoreApplication::quit();
}

void TMainForm::FormShow()
{
    // Width alone is tested, so a wider screen also gets the message, and the lesson then starts
    // anyway.
    if (ScreenWidth() != 640)
        ShowMessage(QStringLiteral("Внимание! Это приложение спроектировано для разрешения 640х480."));
    Signal = new TSignal();
    Signal->Delta = 1.3;
    Signal->Variant = 1;
    PageNumber = 1;
    QuestionNumber = 1;
    Signal->Fd = 4.0;
    // Comes last because it reads PageNumber, and the pages it opens expect Signal to be filled
    // in.
    Main();
}

void TMainForm::Main()
{
    // Title and text depend on the number alone: page 3 gives a title ending in 3 and the file
    // "страница 3.rtf". The switch then arranges the widgets around that text.
    setWindowTitle(TitleFor(PageNumber));
    RichEdit->LoadFromFile(PageFileName(PageNumber));
    switch (PageNumber) {
    case 1: Page1(); break;
    case 2: Page2(); break;
    case 3: Page3(); break;
    case 4: Page4(); break;
    case 5: Page5(); break;
    case 6: Page6(); break;
    case 7: Page7(); break;
    case 8: Page8(); break;
    default: break;
    }
}

// Page 1 hides this button, which keeps the number from falling below 1. Going back runs the same
// layout method as going forward, so a page must also undo what its successor changed.
void TMainForm::PredPageButtonClick()
{
    --PageNumber;
    Main();
}

void TMainForm::NextPageButtonClick()
{
    ++PageNumber;
    Main();
}

void TMainForm::EnterSignalButtonClick()
{
    // The result of ShowModal is ignored: the plot is shown and redrawn however the dialog was
    // closed. Frame and plot already have their size, since page 3 sets it while they are hidden.
    EnterSignalForm->ShowModal();
    Show({Ramka1, ImageGrafUp});
    Signal->DrawSignal(*ImageGrafUp);
}

void TMainForm::EnterFdButtonClick()
{
    EnterFdForm->ShowModal();
    Show({Ramka1, ImageGrafUp});
    Signal->DrawAIM1(*ImageGrafUp);
}

// Needs no dialog; it reveals the lower frame and plot that page 5 has placed but left hidden.
void TMainForm::ReMakingButtonClick()
{
    Show({Ramka2, ImageGrafDown});
    Signal->DrawReMaking(*ImageGrafDown);
}

void TMainForm::Page1()
{
    Show({ImagePicUp, Ramka1});
    Hide({PredPageButton, FunctionalButtonRamka, Ramka2, Ramka3, Bevel, TestBevel, TestLabel, AnswerEdit, CloseButton,
          NextQuestionButton});
    // After a step back from page 2 the focus may be on PredPageButton, which has just been
    // hidden, so it is given to the button that remains.
    NextPageButton->setFocus();
    // Sets the left edge of 16 that the later pages keep, as they change just top, height and
    // width.
    SetBounds(RichEdit, 16, 8, 337, 409);
    RichEdit->SetColor(clWhite);
    SetBounds(Ramka1, 376, 8, 250, 410);
    SetBounds(PageButtonRamka, 508, 424, 129, 33);
    SetTop(ImagePicUp, 17);
    SetLeft(ImagePicUp, 389);
    ImagePicUp->LoadPicture(QStringLiteral("Page1Image.jpg"));
}

void TMainForm::Page2()
{
    Show({PredPageButton, ImagePicUp});
    Hide({FunctionalButtonRamka, Ramka1, Ramka2, Ramka3, EnterSignalButton, ImagePicDown, ImageGrafUp, Image3});
    // The right edge stays at 637 (508 + 129 on page 1, 368 + 269 here); the frame grows 140
    // pixels to the left as PredPageButton appears.
    SetBounds(PageButtonRamka, 368, 424, 269, 33);
    SetTop(RichEdit, 202);
    SetHeight(RichEdit, 210);
    SetWidth(RichEdit, 618);
    RichEdit->SetColor(clAqua);
    SetTop(ImagePicUp, 8);
    SetLeft(ImagePicUp, 15);
    ImagePicUp->LoadPicture(QStringLiteral("Page2Image.jpg"));
}

void TMainForm::Page3()
{
    Show({Image3, Ramka2, Ramka3, EnterSignalButton, FunctionalButtonRamka, ImagePicDown});
    Hide({ImageGrafUp, Ramka1, ImagePicUp});
    // Sized although hidden, for EnterSignalButtonClick to show. The plot inside is 8 pixels
    // smaller each way, 273 by 193 in 281 by 201, for a 4-pixel margin.
    SetBounds(Ramka1, 356, 8, 281, 201);
    SetBounds(Ramka2, 400, 216, 197, 201);
    SetBounds(Ramka3, 16, 8, 333, 129);
    SetBounds(FunctionalButtonRamka, 108, 424, 121, 33);
    SetTop(ImagePicDown, 220);
    SetLeft(ImagePicDown, 404);
    SetHeight(ImageGrafUp, 193);
    SetWidth(ImageGrafUp, 273);
    SetBounds(Image3, 20, 12, 325, 121);
    SetTop(RichEdit, 140);
    SetHeight(RichEdit, 277);
    SetWidth(RichEdit, 333);
    RichEdit->SetColor(clWhite);
    Image3->LoadPicture(QStringLiteral("Page3eImage.jpg"));
    ImagePicDown->LoadPicture(QStringLiteral("Page3Image.jpg"));
}

void TMainForm::Page4()
{
    Show({ImagePicUp, ImagePicDown, Ramka2, Ramka1});
    // Both plots are listed because the buttons of page 3 or page 5 may have revealed them. Ramka3
    // and Image3 stay shown, but RichEdit, raised above them, covers their area on this page.
    Hide({EnterSignalButton, FunctionalButtonRamka, ImageGrafUp, ImageGrafDown, ReMakingButton, EnterFdButton});
    SetLeft(ImagePicUp, 360);
    SetTop(ImagePicUp, 12);
    SetLeft(ImagePicDown, 360);
    SetTop(ImagePicDown, 260);
    SetHeight(Ramka1, 241);
    SetBounds(Ramka2, 356, 256, 281, 160);
    SetTop(RichEdit, 8);
    SetHeight(RichEdit, 409);
    SetWidth(RichEdit, 340);
    ImagePicUp->LoadPicture(QStringLiteral("Page4UpImage.jpg"));
    ImagePicDown->LoadPicture(QStringLiteral("Page4DownImage.jpg"));
}

void TMainForm::Page5()
{
    // Image3 is not listed because it is still shown from page 3 or page 6.
    Show({ReMakingButton, EnterFdButton, FunctionalButtonRamka, Ramka3});
    Hide({ImageGrafUp, ImageGrafDown, ImagePicUp, ImagePicDown, Ramka1, Ramka2});
    SetLeft(FunctionalButtonRamka, 72);
    SetWidth(FunctionalButtonRamka, 221);
    // The frames and plots are placed while hidden; EnterFdButtonClick and ReMakingButtonClick
    // later show and draw them without setting positions.
    SetBounds(Ramka1, 356, 8, 281, 201);
    SetBounds(Ramka2, 356, 216, 281, 201);
    SetBounds(ImageGrafUp, 360, 12, 273, 193);
    SetBounds(ImageGrafDown, 360, 220, 273, 193);
    SetTop(RichEdit, 140);
    SetHeight(RichEdit, 277);
    SetWidth(RichEdit, 333);
    SetBounds(Image3, 20, 12, 325, 121);
    Image3->LoadPicture(QStringLiteral("Page5eImage.jpg"));
}

void TMainForm::Page6()
{
    Show({Ramka1, Ramka2, Ramka3, ImageGrafUp, ImageGrafDown, Image3});
    Hide({ReMakingButton, EnterFdButton, FunctionalButtonRamka, EnterDeltaButton, ImagePicDown});
    SetTop(RichEdit, 140);
    SetHeight(RichEdit, 277);
    SetWidth(RichEdit, 333);
    RichEdit->SetColor(clWhite);
    Image3->LoadPicture(QStringLiteral("Page6eImage.jpg"));
    Signal->DrawAIM1(*ImageGrafUp);
    Signal->DrawAIM2(*ImageGrafDown);
    // The captions are written after the plots so that they lie on top of them.
    for (TImage* image : {ImageGrafUp, ImageGrafDown}) {
        image->Canvas().Font.Color = clRed;
        image->Canvas().Font.Height = 30;
    }
    // Latin A and M around a Cyrillic И.
    ImageGrafUp->Canvas().TextOut(40, 15, QStringLiteral("AИM-1"));
    ImageGrafDown->Canvas().TextOut(40, 15, QStringLiteral("AИM-2"));
    // The canvas keeps its font between drawings, so without this the next plot could inherit
    // large red text.
    for (TImage* image : {ImageGrafUp, ImageGrafDown}) {
        image->Canvas().Font.Color = clBlack;
        image->Canvas().Font.Height = 8;
    }
}

void TMainForm::Page7()
{
    Show({ImagePicDown, ImageGrafUp, Ramka1, Ramka2});
    Hide({FunctionalButtonRamka, EnterDeltaButton, StringGrid1, ImageGrafDown});
    // Page 8 changes the frame and plot heights, so they are set again here for the way back.
    SetHeight(Ramka2, 201);
    SetTop(Ramka2, 216);
    SetHeight(Ramka1, 201);
    // Prepares the hidden button frame for page 8, which shows it without placing it.
    SetLeft(FunctionalButtonRamka, 100);
    SetWidth(FunctionalButtonRamka, 157);
    SetTop(ImagePicDown, 220);
    ImageGrafUp->Canvas().Brush.Color = clWhite;
    // The bitmap has its own height apart from the widget's; both are brought to 193 before
    // DrawAIM2 draws.
    ImageGrafUp->SetBitmapHeight(193);
    SetHeight(ImageGrafUp, 193);
    SetHeight(ImageGrafDown, 193);
    ImageGrafDown->SetBitmapHeight(193);
    SetTop(ImageGrafDown, 220);
    SetTop(RichEdit, 8);
    SetHeight(RichEdit, 409);
    SetWidth(RichEdit, 337);
    RichEdit->SetColor(clWhite);
    Signal->DrawAIM2(*ImageGrafUp);
    ImagePicDown->LoadPicture(QStringLiteral("Page7Image.jpg"));
}

void TMainForm::Page8()
{
    Show({FunctionalButtonRamka, EnterDeltaButton});
    Hide({StringGrid1, Ramka1, ImagePicDown, ImageGrafUp, Ramka2, CodeButton, ImagePicUp, ImageGrafDown});
    SetHeight(Ramka1, 253);
    // The lower frame still ends at 417 (272 + 145, formerly 216 + 201), which leaves the upper
    // one room to grow to 253.
    SetTop(Ramka2, 272);
    SetHeight(Ramka2, 145);
    // Again 8 less than the frame's 253, with the bitmap matched to it; page 7 reverses both.
    SetHeight(ImageGrafUp, 245);
    ImageGrafUp->SetBitmapHeight(245);
}

} // namespace ock
