#include "MainUnit.h"

#include "Dialogs.h"
#include "LessonFiles.h"
#include "Screen.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QShowEvent>

namespace ock {

TMainForm* MainForm = nullptr;
TSignal* Signal = nullptr;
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
    setupUi(this);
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
    ImagePicUp->SetAutoSize(true);
    ImagePicDown->SetAutoSize(true);
    RichEdit->SetColor(clInfoBk);

    // Display-only table with a fixed first row and column.
    const int columnWidths[] = {53, 32, 66, 53, 60};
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

    connect(PredPageButton, &QPushButton::clicked, this, [this] { Guarded([this] { PredPageButtonClick(); }); });
    connect(NextPageButton, &QPushButton::clicked, this, [this] { Guarded([this] { NextPageButtonClick(); }); });
}

QString TMainForm::TitleFor(int page)
{
    return LessonTitle + QString::number(page);
}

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
    if (ScreenWidth() != 640)
        ShowMessage(QStringLiteral("Внимание! Это приложение спроектировано для разрешения 640х480."));
    Signal = new TSignal();
    Signal->Delta = 1.3;
    Signal->Variant = 1;
    PageNumber = 1;
    QuestionNumber = 1;
    Signal->Fd = 4.0;
    Main();
}

void TMainForm::Main()
{
    setWindowTitle(TitleFor(PageNumber));
    RichEdit->LoadFromFile(PageFileName(PageNumber));
    switch (PageNumber) {
    case 1: Page1(); break;
    case 2: Page2(); break;
    default: break;
    }
}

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

void TMainForm::Page1()
{
    Show({ImagePicUp, Ramka1});
    Hide({PredPageButton, FunctionalButtonRamka, Ramka2, Ramka3, Bevel, TestBevel, TestLabel, AnswerEdit, CloseButton,
          NextQuestionButton});
    NextPageButton->setFocus();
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
    SetBounds(PageButtonRamka, 368, 424, 269, 33);
    SetTop(RichEdit, 202);
    SetHeight(RichEdit, 210);
    SetWidth(RichEdit, 618);
    RichEdit->SetColor(clAqua);
    SetTop(ImagePicUp, 8);
    SetLeft(ImagePicUp, 15);
    ImagePicUp->LoadPicture(QStringLiteral("Page2Image.jpg"));
}

} // namespace ock
