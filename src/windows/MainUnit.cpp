// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainUnit.h"
#include "ClassUnit.h"

#include "AChHUnit.h"
#include "AHUnit.h"
#include "Conversions.h"
#include "Dialog.h"
#include "Dialogs.h"
#include "EnterDeltaUnit.h"
#include "EnterFdUnit.h"
#include "EnterSignalUnit.h"
#include "ErrorUnit.h"
#include "LessonFiles.h"
#include "Picture.h"
#include "Placement.h"
#include "ReportUnit.h"
#include "RunCaptions.h"
#include "Screen.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QShortcut>
#include <QShowEvent>
#include <algorithm>

namespace ock {

namespace {

const QString QuantizeFirst = QStringLiteral(
    "Для дальнейшей работы программы ОБЯЗАТЕЛЬНО необходимо проквантовать сигнал. Нажмите кнопку \"ОК\" для ввода "
    "шага квантования.");
const QString CodeFirst = QStringLiteral(
    "Для дальнейшей работы программы ОБЯЗАТЕЛЬНО необходимо закодировать сигнал.Нажмите кнопку \"ОК\" для "
    "автоматического кодирования.");

// The size of the plots of pages 8 and 9, where a stage made up on a later
// page is drawn for the report, out of the student's sight.
constexpr int StagePlotWidth = 273;
constexpr int StagePlotHeight = 245;

} // namespace

TMainForm* MainForm = nullptr;
TSignal* Signal = nullptr;
std::uint8_t PageNumber = 0;
std::uint8_t QuestionNumber = 0;
std::uint8_t Answer = 0;
double Score = 0.0;

void CreateOtherWindows()
{
    // Each belongs to the main window: it stays above it on every desktop, and
    // no click on the main window can hide a modal one behind it.
    EnterSignalForm = new TEnterSignalForm(MainForm);
    EnterFdForm = new TEnterFdForm(MainForm);
    EnterDeltaForm = new TEnterDeltaForm(MainForm);
    AChHForm = new TAChHForm(MainForm);
    AHForm = new TAHForm(MainForm);
    ErrorForm = new TErrorForm(MainForm);
}

void DestroyWindows()
{
    delete ErrorForm;
    delete AHForm;
    delete AChHForm;
    delete EnterDeltaForm;
    delete EnterFdForm;
    delete EnterSignalForm;
    delete MainForm;
    ErrorForm = nullptr;
    AHForm = nullptr;
    AChHForm = nullptr;
    EnterDeltaForm = nullptr;
    EnterFdForm = nullptr;
    EnterSignalForm = nullptr;
    MainForm = nullptr;
    delete Signal;
    Signal = nullptr;
}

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
    // A single fixed border: no window manager may resize the page or maximize it.
    setFixedSize(size());
    SetMainWindow(this);

    // Where no picture covers the window (a screen wider than 640), a dark
    // green close to the texture's own keeps the page calm.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(24, 72, 40));
    setPalette(pal);
    setAutoFillBackground(true);

    LoadFormPicture(*FoneImage, QStringLiteral("FoneImage.jpg"), true);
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
    for (QWidget* w :
         std::initializer_list<QWidget*>{RichEdit, PredPageButton, NextPageButton, EnterSignalButton, EnterFdButton,
                                         ReMakingButton, EnterDeltaButton, StringGrid1, CodeButton, ChPIButton,
                                         AChHButton, AHButton, TPButton, AnswerEdit, NextQuestionButton, CloseButton})
        w->raise();
    for (QWidget* w : std::initializer_list<QWidget*>{FoneImage, Ramka2, Ramka1, ImageGrafDown, ImagePicUp,
                                                      ImagePicDown, PageButtonRamka, FunctionalButtonRamka, ImageGrafUp,
                                                      Image3, Ramka3, AnswerLabel, TestLabel, TestBevel, Bevel})
        w->setFocusPolicy(Qt::NoFocus);

    connect(PredPageButton, &QPushButton::clicked, this, [this] { Guarded([this] { PredPageButtonClick(); }); });
    connect(NextPageButton, &QPushButton::clicked, this, [this] { Guarded([this] { NextPageButtonClick(); }); });
    connect(EnterSignalButton, &QPushButton::clicked, this, [this] { Guarded([this] { EnterSignalButtonClick(); }); });
    connect(EnterFdButton, &QPushButton::clicked, this, [this] { Guarded([this] { EnterFdButtonClick(); }); });
    connect(ReMakingButton, &QPushButton::clicked, this, [this] { Guarded([this] { ReMakingButtonClick(); }); });
    connect(EnterDeltaButton, &QPushButton::clicked, this, [this] { Guarded([this] { EnterDeltaButtonClick(); }); });
    connect(CodeButton, &QPushButton::clicked, this, [this] { Guarded([this] { CodeButtonClick(); }); });
    connect(ChPIButton, &QPushButton::clicked, this, [this] { Guarded([this] { ChPIButtonClick(); }); });
    connect(AChHButton, &QPushButton::clicked, this, [this] { Guarded([this] { AChHButtonClick(); }); });
    connect(AHButton, &QPushButton::clicked, this, [this] { Guarded([this] { AHButtonClick(); }); });
    connect(TPButton, &QPushButton::clicked, this, [this] { Guarded([this] { TPButtonClick(); }); });
    connect(NextQuestionButton, &QPushButton::clicked, this,
            [this] { Guarded([this] { NextQuestionButtonClick(); }); });
    connect(CloseButton, &QPushButton::clicked, this, [this] { Guarded([this] { CloseButtonClick(); }); });

    InstallPlotMenu(*ImageGrafUp);
    InstallPlotMenu(*ImageGrafDown);
    auto* save = new QShortcut(QKeySequence::Save, this);
    // From the reception window too, which a compositor may keep the keyboard
    // in when the main window is clicked; never from behind a modal window.
    save->setContext(Qt::ApplicationShortcut);
    connect(save, &QShortcut::activated, this, [this] { Guarded([this] { SaveReportAsked(this); }); });
}

QString TMainForm::TitleFor(int page) { return LessonTitle + QString::number(page); }

void TMainForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Restoring from the task bar is the system's doing, not a new showing.
    if (event->spontaneous())
        return;
    // Placed before the warning of FormShow, which is centred over it.
    PlaceMainWindow(*this);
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
    // The page's pictures decode on other threads while its text is read.
    PrefetchPictures(PagePictureNames(PageNumber));
    RichEdit->LoadFromFile(PageFileName(PageNumber));
    switch (PageNumber) {
    case 1:
        Page1();
        break;
    case 2:
        Page2();
        break;
    case 3:
        Page3();
        break;
    case 4:
        Page4();
        break;
    case 5:
        Page5();
        break;
    case 6:
        Page6();
        break;
    case 7:
        Page7();
        break;
    case 8:
        Page8();
        break;
    case 9:
        Page9();
        break;
    case 10:
        Page10();
        break;
    case 11:
        Page11();
        break;
    case 12:
        Page12();
        break;
    case 13:
        Page13();
        break;
    case 14:
        Page14();
        break;
    case 15:
        Page15();
        break;
    case 16:
        Page16();
        break;
    case 17:
        Page17();
        break;
    case 18:
        Page18();
        break;
    default:
        break;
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

void TMainForm::EnterSignalButtonClick()
{
    EnterSignalForm->ShowModal();
    Show({Ramka1, ImageGrafUp});
    Signal->DrawSignal(*ImageGrafUp);
    RecordRun(TReportRun(TReportPlot::Signal, SignalCaption(Signal->Variant)), *ImageGrafUp);
}

void TMainForm::EnterFdButtonClick()
{
    EnterFdForm->ShowModal();
    Show({Ramka1, ImageGrafUp});
    Signal->DrawAIM1(*ImageGrafUp);
    RecordRun(TReportRun(TReportPlot::AIM1, SamplingCaption(*Signal)), *ImageGrafUp);
}

void TMainForm::ReMakingButtonClick()
{
    Show({Ramka2, ImageGrafDown});
    Signal->DrawReMaking(*ImageGrafDown);
    // Drawn through the instants of the last sampling, whatever Fd holds now.
    RecordRun(TReportRun(TReportPlot::ReMaking, SamplingCaption(*Signal)), *ImageGrafDown);
}

void TMainForm::EnterDeltaButtonClick() { Quantize(false, *ImageGrafUp); }

void TMainForm::Quantize(bool forced, TImage& image)
{
    EnterDeltaForm->ShowModal();
    // Instants never taken, or left from a sampling that failed after the
    // student changed N, would quantize another signal than the one named.
    if (!Signal->SamplingCurrent())
        Signal->TakeSamples();
    // Rows a larger N filled before would stay in the table under this one's.
    StringGrid1->ClearRows(1);
    const bool onPage = &image == ImageGrafUp;
    if (onPage)
        Show({Ramka1, ImageGrafUp});
    Signal->DrawQuantization(image, *StringGrid1);
    if (onPage)
        Show({Ramka1, Ramka2, StringGrid1, ImageGrafUp});
    TReportRun run(TReportPlot::Quantization, QuantizationCaption(*Signal->Quantized));
    for (int r = 0; r <= Signal->SampleCount; ++r) {
        QStringList row;
        for (int c = 0; c < 5; ++c)
            row << StringGrid1->Cell(c, r);
        run.Table.append(row);
    }
    run.Forced = forced;
    RecordRun(std::move(run), image);
}

void TMainForm::QuantizeIfNeeded(TImage& image, bool askAnyway)
{
    if (!askAnyway && Signal->QuantizationCurrent())
        return;
    ShowMessage(QuantizeFirst);
    Quantize(true, image);
}

void TMainForm::CodeIfNeeded(TImage& image)
{
    // A word made by the coding always has a bit set, so a current code is never the empty word of start-up.
    if (Signal->CodeCurrent())
        return;
    ShowMessage(CodeFirst);
    Signal->DrawCode(image);
    RecordCode(true, image);
}

void TMainForm::BringStagesUpToDate()
{
    if (Signal->CodeCurrent())
        return;
    TImage offscreen;
    offscreen.resize(StagePlotWidth, StagePlotHeight);
    // In the font the student's own plots of these stages have by now.
    offscreen.Canvas().Font.Height = ImageGrafUp->Canvas().Font.Height;
    QuantizeIfNeeded(offscreen);
    CodeIfNeeded(offscreen);
}

void TMainForm::CodeButtonClick()
{
    Show({Ramka2, ImageGrafDown});
    Signal->DrawCode(*ImageGrafDown);
    RecordCode(false, *ImageGrafDown);
}

void TMainForm::ChPIButtonClick()
{
    Signal->DrawChPI(*ImageGrafDown, 2);
    RecordRun(TReportRun(TReportPlot::ChPI, CodeCaption(*Signal)), *ImageGrafDown);
}

void TMainForm::AChHButtonClick()
{
    AChHForm->ShowModal();
    Signal->DrawAChH(*ImageGrafDown, 1);
    // The response the student just chose from stays in view in the empty lower slot.
    Show({Ramka2, ImageGrafDown});
}

void TMainForm::AHButtonClick() { AHForm->ShowModal(); }

void TMainForm::TPButtonClick()
{
    // Brought to the front means out of the task bar too, if the student had minimized it.
    ErrorForm->setWindowState(ErrorForm->windowState() & ~Qt::WindowMinimized);
    ErrorForm->show();
    ErrorForm->raise();
    ErrorForm->activateWindow();
}

void TMainForm::NextQuestionButtonClick()
{
    // Scored on the number as typed: its low 8 bits alone would take 257 for 1.
    const std::int32_t given = StrToInt(AnswerEdit->text());
    Answer = static_cast<std::uint8_t>(given);
    const TAnswerKey key = AnswerKey(QuestionNumber);
    const bool right = given == key.Answer;
    if (right)
        Score += key.Points;
    if (QuestionNumber == 1)
        RecordTestStart();
    RecordAnswer(AnswerEdit->text().trimmed(), right, AnswerOffered(), key.Points);
    if (QuestionNumber == 14) {
        CloseButton->show();
        NextQuestionButton->hide();
    }
    ++QuestionNumber;
    RichEdit->LoadFromFile(QuestionTextFileName(QuestionNumber));
    AnswerEdit->clear();
    AnswerEdit->setFocus();
}

void TMainForm::CloseButtonClick()
{
    const std::int32_t given = StrToInt(AnswerEdit->text());
    Answer = static_cast<std::uint8_t>(given);
    const TAnswerKey last = AnswerKey(QuestionCount);
    const bool right = given == last.Answer;
    if (right)
        Score += last.Points;
    RecordAnswer(AnswerEdit->text().trimmed(), right, AnswerOffered(), last.Points);
    // A report saved in this run gets the result before anything can close the program.
    RecordTestEnd(Score, Score > 6);
    const QString reportNote = UpdateSavedReports(this);
    const QString whereSaved = reportNote.isEmpty() ? QString() : QStringLiteral("\n\n") + reportNote;
    const QString total = FloatToStr(Score);
    if (Score > 6) {
        ShowMessage(QStringLiteral("Общее количествво набраных баллов:  ") + total
                    + QStringLiteral(".   Тест пройден.Перед нажатием кнопки ОК нужно показать результат "
                                     "тестирования преподавателю.")
                    + whereSaved);
        close();
        return;
    }
    ShowMessage(
        QStringLiteral("Общее количествво набраных баллов:  ") + total
        + QStringLiteral(".   Тест не пройден. Вам предоставляется возможность ознакомиться с материалом снова.")
        + whereSaved);
    NextPageButton->show();
    PageButtonRamka->show();
    PageNumber = 1;
    QuestionNumber = 1;
    Score = 0;
    AnswerEdit->clear();
    AnswerEdit->setFocus();
    Main();
}

void TMainForm::RecordCode(bool forced, const TImage& image)
{
    // The plot shows the first sample's word: its sign bit, then the magnitude.
    TReportRun run(TReportPlot::Code, CodeCaption(*Signal));
    run.Lines << QStringLiteral("Кодовое слово первого отсчёта: %1 %2 (знаковый разряд %1, модуль %2)")
                     .arg(Signal->CodeWords[1][1])
                     .arg(CodeWordMagnitude(*Signal));
    run.Forced = forced;
    RecordRun(std::move(run), image);
}

bool TMainForm::AnswerOffered() const
{
    bool number = false;
    const int given = AnswerEdit->text().trimmed().toInt(&number);
    const QList<TOfferedAnswer> offered = OfferedAnswers(*RichEdit->document());
    return number && std::any_of(offered.begin(), offered.end(), [given](const TOfferedAnswer& a) {
               return a.Number == given;
           });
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
    ImagePicUp->LoadPicture(PagePictureName(TPagePicture::Page1));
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
    ImagePicUp->LoadPicture(PagePictureName(TPagePicture::Page2));
}

void TMainForm::Page3()
{
    Show({Image3, Ramka2, Ramka3, EnterSignalButton, FunctionalButtonRamka, ImagePicDown});
    Hide({ImageGrafUp, Ramka1, ImagePicUp});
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
    Image3->LoadPicture(PagePictureName(TPagePicture::Page3e));
    ImagePicDown->LoadPicture(PagePictureName(TPagePicture::Page3));
}

void TMainForm::Page4()
{
    Show({ImagePicUp, ImagePicDown, Ramka2, Ramka1});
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
    ImagePicUp->LoadPicture(PagePictureName(TPagePicture::Page4Up));
    ImagePicDown->LoadPicture(PagePictureName(TPagePicture::Page4Down));
}

void TMainForm::Page5()
{
    Show({ReMakingButton, EnterFdButton, FunctionalButtonRamka, Ramka3});
    Hide({ImageGrafUp, ImageGrafDown, ImagePicUp, ImagePicDown, Ramka1, Ramka2});
    SetLeft(FunctionalButtonRamka, 72);
    SetWidth(FunctionalButtonRamka, 221);
    SetBounds(Ramka1, 356, 8, 281, 201);
    SetBounds(Ramka2, 356, 216, 281, 201);
    SetBounds(ImageGrafUp, 360, 12, 273, 193);
    SetBounds(ImageGrafDown, 360, 220, 273, 193);
    SetTop(RichEdit, 140);
    SetHeight(RichEdit, 277);
    SetWidth(RichEdit, 333);
    SetBounds(Image3, 20, 12, 325, 121);
    Image3->LoadPicture(PagePictureName(TPagePicture::Page5e));
}

void TMainForm::Page6()
{
    Show({Ramka1, Ramka2, Ramka3, ImageGrafUp, ImageGrafDown, Image3});
    Hide({ReMakingButton, EnterFdButton, FunctionalButtonRamka, EnterDeltaButton, ImagePicDown});
    SetTop(RichEdit, 140);
    SetHeight(RichEdit, 277);
    SetWidth(RichEdit, 333);
    RichEdit->SetColor(clWhite);
    Image3->LoadPicture(PagePictureName(TPagePicture::Page6e));
    Signal->DrawAIM1(*ImageGrafUp);
    Signal->DrawAIM2(*ImageGrafDown);
    for (TImage* image : {ImageGrafUp, ImageGrafDown}) {
        image->Canvas().Font.Color = clRed;
        image->Canvas().Font.Height = 30;
    }
    // Latin A and M around a Cyrillic И.
    ImageGrafUp->Canvas().TextOut(40, 15, QStringLiteral("AИM-1"));
    ImageGrafDown->Canvas().TextOut(40, 15, QStringLiteral("AИM-2"));
    for (TImage* image : {ImageGrafUp, ImageGrafDown}) {
        image->Canvas().Font.Color = clBlack;
        image->Canvas().Font.Height = 8;
    }
}

void TMainForm::Page7()
{
    Show({ImagePicDown, ImageGrafUp, Ramka1, Ramka2});
    Hide({FunctionalButtonRamka, EnterDeltaButton, StringGrid1, ImageGrafDown});
    SetHeight(Ramka2, 201);
    SetTop(Ramka2, 216);
    SetHeight(Ramka1, 201);
    SetLeft(FunctionalButtonRamka, 100);
    SetWidth(FunctionalButtonRamka, 157);
    SetTop(ImagePicDown, 220);
    ImageGrafUp->Canvas().Brush.Color = clWhite;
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
    ImagePicDown->LoadPicture(PagePictureName(TPagePicture::Page7));
}

void TMainForm::Page8()
{
    Show({FunctionalButtonRamka, EnterDeltaButton});
    Hide({StringGrid1, Ramka1, ImagePicDown, ImageGrafUp, Ramka2, CodeButton, ImagePicUp, ImageGrafDown});
    SetHeight(Ramka1, 253);
    SetTop(Ramka2, 272);
    SetHeight(Ramka2, 145);
    SetHeight(ImageGrafUp, 245);
    ImageGrafUp->SetBitmapHeight(245);
}

void TMainForm::Page9()
{
    // Later stages need the quantized samples of the present signal, N and
    // step: make the student quantize first. The lesson has always taken
    // three first samples on level 0 for no quantization at all, and asks
    // then too.
    const bool firstOnZero = Signal->LevelNumber[1] == 0 && Signal->LevelNumber[2] == 0 && Signal->LevelNumber[3] == 0;
    QuantizeIfNeeded(*ImageGrafUp, firstOnZero);
    Show({CodeButton, ImagePicUp, FunctionalButtonRamka, Ramka1});
    Hide({EnterDeltaButton, ImageGrafUp, StringGrid1, Ramka2, ChPIButton, ImageGrafDown, ImagePicDown});
    SetHeight(Ramka1, 145);
    SetHeight(Ramka2, 253);
    SetTop(Ramka2, 164);
    ImageGrafUp->SetBitmapHeight(193);
    SetHeight(ImageGrafUp, 193);
    SetTop(ImageGrafDown, 168);
    ImageGrafDown->SetBitmapHeight(245);
    SetHeight(ImageGrafDown, 245);
    ImagePicUp->LoadPicture(PagePictureName(TPagePicture::Page9Up));
}

void TMainForm::Page10()
{
    Show({ImagePicUp, ImagePicDown, Ramka2, Ramka1});
    Hide({FunctionalButtonRamka, ImageGrafDown, ChPIButton, CodeButton});
    SetLeft(ImagePicUp, 360);
    SetTop(ImagePicUp, 12);
    SetLeft(ImagePicDown, 360);
    SetTop(ImagePicDown, 220);
    SetHeight(Ramka1, 201);
    SetTop(Ramka2, 216);
    SetHeight(Ramka2, 201);
    ImagePicUp->LoadPicture(PagePictureName(TPagePicture::Page10Up));
    ImagePicDown->LoadPicture(PagePictureName(TPagePicture::Page10Down));
}

void TMainForm::Page11()
{
    // The line code is drawn from the code words: code the signal if nobody
    // has, or code it again if it has changed since, on the quantization of
    // the signal as it is now.
    if (!Signal->QuantizationCurrent()) {
        BringStagesUpToDate();
    } else {
        CodeIfNeeded(*ImageGrafDown);
    }
    Show({ChPIButton, ImageGrafDown, Ramka2, FunctionalButtonRamka});
    Hide({ImagePicDown});
    ImageGrafDown->Canvas().Pen.Color = clBlack;
    SetHeight(ImageGrafDown, 193);
    ImageGrafDown->SetBitmapHeight(193);
    SetTop(ImageGrafDown, 220);
    Signal->DrawChPI(*ImageGrafDown, 1);
    ImagePicUp->LoadPicture(PagePictureName(TPagePicture::Page11Up));
}

void TMainForm::Page12()
{
    Show({ImagePicUp, ImagePicDown, Ramka2, Ramka1});
    Hide({FunctionalButtonRamka, ImageGrafDown, ChPIButton, AChHButton});
    SetLeft(ImagePicUp, 360);
    SetTop(ImagePicUp, 12);
    SetLeft(ImagePicDown, 360);
    SetTop(ImagePicDown, 220);
    ImagePicUp->LoadPicture(PagePictureName(TPagePicture::Page12Up));
    ImagePicDown->LoadPicture(PagePictureName(TPagePicture::Page12Down));
}

void TMainForm::Page13()
{
    Show({AChHButton, FunctionalButtonRamka});
    Hide({ImagePicDown, ImageGrafDown, Ramka2});
    // The responses are drawn from the code word. Asked for over this page's
    // own layout, and before its picture, whose absence would stop the page.
    BringStagesUpToDate();
    ImagePicUp->LoadPicture(PagePictureName(TPagePicture::Page13Up));
}

void TMainForm::Page14()
{
    Show({ImagePicUp, ImagePicDown, Ramka2, Ramka1});
    // The frequency response shown by page 13's button goes with that page.
    Hide({AChHButton, FunctionalButtonRamka, AHButton, ImageGrafDown});
    SetLeft(ImagePicUp, 360);
    SetTop(ImagePicUp, 12);
    SetLeft(ImagePicDown, 360);
    SetTop(ImagePicDown, 220);
    ImagePicUp->LoadPicture(PagePictureName(TPagePicture::Page14Up));
    ImagePicDown->LoadPicture(PagePictureName(TPagePicture::Page14Down));
}

void TMainForm::Page15()
{
    Show({ImagePicUp, Ramka1, FunctionalButtonRamka, AHButton});
    Hide({Ramka2, ImagePicDown});
    SetLeft(ImagePicUp, 360);
    SetTop(ImagePicUp, 12);
    SetLeft(ImagePicDown, 360);
    SetTop(ImagePicDown, 220);
    ImagePicUp->LoadPicture(PagePictureName(TPagePicture::Page15Up));
}

void TMainForm::Page16()
{
    if (ErrorForm)
        ErrorForm->hide();
    Hide({TPButton, ImageGrafUp, FunctionalButtonRamka, AHButton, Image3, Ramka3});
    Show({ImagePicUp, ImagePicDown, Ramka2, Ramka1});
    SetLeft(ImagePicUp, 360);
    SetTop(ImagePicUp, 12);
    SetLeft(ImagePicDown, 360);
    SetTop(ImagePicDown, 220);
    SetTop(RichEdit, 8);
    SetWidth(RichEdit, 337);
    SetHeight(RichEdit, 409);
    SetLeft(Ramka1, 356);
    SetWidth(Ramka1, 281);
    SetHeight(Ramka1, 201);
    SetTop(Ramka2, 216);
    SetHeight(Ramka2, 200);
    ImagePicUp->LoadPicture(PagePictureName(TPagePicture::Page16Up));
    ImagePicDown->LoadPicture(PagePictureName(TPagePicture::Page16Down));
}

void TMainForm::Page17()
{
    Hide({ImagePicUp, ImagePicDown, Ramka2});
    Show({Ramka1, Ramka3, ImageGrafUp, Image3, TPButton, FunctionalButtonRamka, PageButtonRamka});
    SetLeft(ImageGrafUp, 360);
    SetTop(ImageGrafUp, 13);
    ImageGrafUp->SetBitmapHeight(400);
    SetHeight(ImageGrafUp, 400);
    ImageGrafUp->SetBitmapWidth(275);
    SetWidth(ImageGrafUp, 275);
    SetTop(RichEdit, 140);
    SetHeight(RichEdit, 277);
    SetBounds(Ramka1, 355, 8, 284, 410);
    // The reception path decodes the code word into the quantized samples;
    // its window draws them even when the picture below stops the page.
    BringStagesUpToDate();
    Image3->LoadPicture(PagePictureName(TPagePicture::Page17e));
    Signal->DrawTP(*ImageGrafUp, 0, 0, 0, 0);
}

void TMainForm::Page18()
{
    Hide({Ramka1, PageButtonRamka, ImageGrafUp, PredPageButton, NextPageButton, TPButton, Image3, CloseButton,
          FunctionalButtonRamka});
    if (ErrorForm)
        ErrorForm->hide();
    Show({AnswerLabel, AnswerEdit, TestLabel, TestBevel, Bevel, NextQuestionButton});
    SetBounds(RichEdit, 80, 68, 505, 215);
    SetBounds(Ramka3, 188, 308, 285, 37);
    AnswerEdit->setFocus();
}

} // namespace ock
