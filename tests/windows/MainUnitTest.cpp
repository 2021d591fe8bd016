/*
 * Drives the lesson's main window as a student would, through its buttons and input boxes, and
 * checks what each page shows, what the global Signal holds and how the final test scores. The
 * fixture writes a small lesson into a working folder, the tests start the program on it, and the
 * state is then read from globals such as PageNumber, Score and Signal. Two ways of looking serve
 * the comparisons: a Screenshot of control names and places, and grabbed pixels. Plots are checked
 * by drawing them again from the same Signal onto an image of equal size and font. A handler for a
 * modal window has to be set before the click that opens it.
 */
#include "MainUnit.h"

#include "AChHUnit.h"
#include "AHUnit.h"
#include "EnterDeltaUnit.h"
#include "EnterFdUnit.h"
#include "EnterSignalUnit.h"
#include "ErrorUnit.h"
#include "LessonFiles.h"
#include "ProgramSupport.h"

#include "Screen.h"
#include "TestSupport.h"

#include <QFile>
#include <QImage>
#include <QCheckBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QRegion>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include <array>
#include <ostream>

using namespace ock;

namespace {

// The header declares code page 1251 and a Cyrillic font charset, so escapes such as \'d2 read as
// Cyrillic letters. The text goes in raw: a backslash or brace in it is RTF syntax, which is how
// the title page passes its escapes.
QByteArray PageRtf(const char* cp1251Text)
{
    return QByteArray("{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 ") + cp1251Text + "\\par}";
}

// What a student sees of the window: which controls are up, where, and the text area's colour.
struct Screenshot {
    // Keyed by object name and holding only controls that are not hidden. Looking up an absent
    // name gives a null rectangle, so comparing value(name) with an expected place also fails when
    // the control is hidden.
    QMap<QString, QRect> visible;
    TColor richColour = 0;
    QString title;
    QString text;
    // Compares all four fields, so one EXPECT_EQ covers controls, places, colour, title and text
    // together.
    bool operator==(const Screenshot&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and calls it when a comparison of two
// Screenshots fails, so it has to stay in the same namespace as the type.
void PrintTo(const Screenshot& s, std::ostream* os)
{
    *os << s.title << " colour " << std::hex << s.richColour << std::dec << " text '"
        << s.text << "'";
    // QMap iterates in key order, so the printouts of two Screenshots list their controls in the
    // same order and can be compared line by line.
    for (auto it = s.visible.cbegin(); it != s.visible.cend(); ++it)
        *os << "\n  " << it.key() << " " << it.value().x() << "," << it.value().y() << " "
            << it.value().width() << "x" << it.value().height();
}

// Shared by the tests below and the base of FinalTest. Each test gets its own lesson folder but
// calls Start itself, so it can first remove a file or set the screen width.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The escapes spell "Титул" in code page 1251; the start-up test expects that word, which
        // proves that the Cyrillic of a page file is read correctly.
        ocktest::WriteFile(dir.Path("страница 1.rtf"), PageRtf("Title page \\'d2\\'e8\\'f2\\'f3\\'eb"));
        ocktest::WriteFile(dir.Path("страница 2.rtf"), PageRtf("Second page"));
        // Question files begin at 2: the test opens on the text of page 18 while QuestionNumber is
        // still 1, and the first answer brings up question 2.
        for (int question = 2; question <= 15; ++question)
            ocktest::WriteFile(dir.Path(QStringLiteral("вопрос %1.rtf").arg(question)),
                               PageRtf(QByteArray("Question ") + QByteArray::number(question)));
        for (int page = 3; page <= 18; ++page)
            ocktest::WriteFile(dir.Path(QStringLiteral("страница %1.rtf").arg(page)),
                               PageRtf(QByteArray("Page ") + QByteArray::number(page)));
        // Every page picture, filling its room but for three smaller ones, as a
        // teacher's may be; neighbours differ in colour, so a picture shown in
        // the wrong slot shows.
        const QMap<QString, QSize> smaller = {{PagePictureName(TPagePicture::Page1), {200, 300}},
                                              {PagePictureName(TPagePicture::Page2), {500, 150}},
                                              {PagePictureName(TPagePicture::Page14Down), {250, 150}}};
        const QColor colours[] = {Qt::blue, Qt::red, Qt::darkGreen, Qt::darkCyan, Qt::darkMagenta,
                                  Qt::darkYellow, Qt::gray, Qt::darkBlue, Qt::darkRed};
        // Counts through the places and wraps at the nine colours: the tenth picture is blue
        // again, while two pictures next to each other in the list still differ.
        std::size_t next = 0;
        for (const TPicturePlace& place : PagePicturePlaces()) {
            // The place's own room is the fallback size, used for each picture not named in the
            // map of smaller ones.
            const QSize size = smaller.value(place.Name, place.Room);
            ocktest::WriteJpeg(dir.Path(place.Name), size, colours[next++ % std::size(colours)]);
        }
        // At a width of 640 the program gives no resolution warning, which would otherwise add a
        // box to the ones the tests count.
        SetScreenWidthOverride(640);
    }

    // Also runs after tests that have already stopped the program themselves, so StopProgram has
    // to accept being called again. The folder is a member and outlives this call, so the program
    // is stopped before its files go.
    void TearDown() override
    {
        ocktest::StopProgram();
        SetScreenWidthOverride(std::nullopt);
    }

    // The program as main() starts it, on this folder's lesson.
    void Start()
    {
        ocktest::StartProgram();
        // Taken anew at each start, because a test may stop the program and start another; a
        // pointer kept from the earlier run must not be used.
        form = MainForm;
    }

    // Clicks page by page, so the pages in between are really entered and their prompts appear: a
    // walk from 8 to 10 passes the forced quantization of page 9. Each click must change
    // PageNumber, or the loop never ends. A page that fails to load still moves the number.
    void GoTo(int page)
    {
        while (PageNumber < page)
            QTest::mouseClick(form->NextPageButton, Qt::LeftButton);
        while (PageNumber > page)
            QTest::mouseClick(form->PredPageButton, Qt::LeftButton);
    }

    // The window as the student sees it; which button has the focus aside.
    QImage Pixels() const
    {
        // A focused button is drawn with its focus mark, and which button has the focus depends on
        // the last click. Clearing it lets the same page compare equal whichever way it was
        // reached.
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        return form->grab().toImage();
    }

    // Runs the steps on the next modal window to open, then closes it by its close box.
    static void WhenModalOpens(std::function<void(QWidget*)> steps)
    {
        // A zero timer fires at the next turn of an event loop, which here is the loop the modal
        // window runs while the click that opened it is still waiting. The steps are copied
        // because this function has returned by then; whatever they capture by reference must
        // still be alive.
        QTimer::singleShot(0, [steps] {
            QWidget* modal = QApplication::activeModalWidget();
            // A failed ASSERT leaves only this lambda: the failure is recorded, but the test
            // itself goes on.
            ASSERT_NE(modal, nullptr);
            steps(modal);
            // Steps that press the window's own button may have closed it already; only a window
            // still up is rejected. The cast requires each modal window handled here to be a
            // QDialog.
            if (modal->isVisible())
                static_cast<QDialog*>(modal)->reject();
        });
    }

    // Reads the layout from the widgets rather than from pixels, so it also reports a control that
    // lies covered by another one.
    Screenshot Look() const
    {
        Screenshot s;
        // Only direct children are taken, which leaves out the inner parts of compound controls.
        // isHidden asks about the control's own flag and does not depend on whether the main
        // window is on screen.
        for (QWidget* w : form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!w->isHidden())
                s.visible.insert(w->objectName(), w->geometry());
        s.richColour = form->RichEdit->Color();
        s.title = form->windowTitle();
        s.text = form->RichEdit->toPlainText().trimmed();
        return s;
    }

    // Holds the lesson files of one test and is destroyed after TearDown, when the program no
    // longer runs.
    ocktest::WorkingDir dir;
    TMainForm* form = nullptr; // the main window of the program Start started
};

// A plot as drawn on a fresh image; fontHeight stands for the small font that
// page 6 leaves on the main window's plot images.
QImage Drawn(void (TSignal::*plot)(TImage&), int height = 193, int fontHeight = TFont().Height)
{
    // Draws from the global Signal as it is at the moment of the call, so the program must be
    // running and the comparison made before Signal changes. The size and the font height have to
    // match those of the window's image, or the pixels differ although the plot is right.
    TImage image;
    image.resize(273, height);
    image.Canvas().Font.Height = fontHeight;
    (Signal->*plot)(image);
    return image.Bitmap();
}

// The arrays are compared with those of a newly made TSignal, so start-up must leave no samples,
// levels or code words behind; only the variant, Fd and the step have starting values to check.
TEST_F(MainWindow, StartsOnPageOneWithTheDefaultSignal)
{
    Start();
    ASSERT_NE(Signal, nullptr);
    EXPECT_EQ(Signal->Variant, 1);
    EXPECT_EQ(Signal->Fd, 4.0);
    EXPECT_EQ(Signal->Delta, 1.3);
    EXPECT_EQ(Signal->LevelCount, 0);
    EXPECT_EQ(Signal->SampleCount, 0);
    // Serves as the reference for untouched arrays, which saves writing out their contents here.
    TSignal zero;
    EXPECT_EQ(Signal->Levels, zero.Levels);
    EXPECT_EQ(Signal->SampleX, zero.SampleX);
    EXPECT_EQ(Signal->LevelNumber, zero.LevelNumber);
    EXPECT_EQ(Signal->CodeWords, zero.CodeWords);
    EXPECT_EQ(PageNumber, 1);
    EXPECT_EQ(QuestionNumber, 1);
    EXPECT_EQ(Answer, 0);
    EXPECT_EQ(Score, 0.0);
    EXPECT_EQ(form->windowTitle(),
              QStringLiteral("Лабораторная работа Исследование характеристик ОЦК          Страница 1"));
    EXPECT_EQ(form->RichEdit->toPlainText().trimmed(), QStringLiteral("Title page Титул"));
}

// Width 639 stands beside 640 and 800 to show that the test is for inequality: a narrower screen
// warns just as a wider one does.
TEST_F(MainWindow, WarnsOnceBeforePageOneWhenTheScreenIsNot640Wide)
{
    for (int width : {640, 800, 1920, 639}) {
        SetScreenWidthOverride(width);
        ocktest::BoxRecorder boxes;
        // Stays at -1 if no box appears, so it cannot be mistaken for page 0.
        int pageWhenWarned = -1;
        // Replaces the box hook with one that fills the recorder's list by hand and also notes the
        // page in force when the box came up.
        ock::SetBoxHook([&](TBoxKind kind, const QString& text) {
            boxes.boxes.append({kind, text});
            pageWhenWarned = PageNumber;
        });
        // Earlier rounds of the loop leave PageNumber at 1. Setting it to 0 makes the later check
        // meaningful: a 0 seen by the hook means the warning came before the first page was set.
        PageNumber = 0;
        Start();
        if (width == 640) {
            EXPECT_TRUE(boxes.boxes.isEmpty());
        } else {
            ASSERT_EQ(boxes.boxes.size(), 1) << width;
            EXPECT_EQ(boxes.boxes[0].first, TBoxKind::Message);
            EXPECT_EQ(boxes.boxes[0].second,
                      QStringLiteral("Внимание! Это приложение спроектировано для разрешения 640х480."));
            EXPECT_EQ(pageWhenWarned, 0);
        }
        ocktest::StopProgram();
    }
}

// Checks the starting layout by name and rectangle. The picture slot is 200 by 300, the size of
// the smaller test picture and not of its room, which shows that the slot follows the file.
TEST_F(MainWindow, PageOneLayout)
{
    Start();
    const Screenshot s = Look();
    EXPECT_FALSE(s.visible.contains("PredPageButton"));
    for (const char* name : {"FunctionalButtonRamka", "Ramka2", "Ramka3", "Bevel", "TestBevel", "TestLabel",
                             "AnswerEdit", "CloseButton", "NextQuestionButton", "ImageGrafUp", "ImageGrafDown"})
        EXPECT_FALSE(s.visible.contains(name)) << name;
    EXPECT_EQ(s.visible.value("RichEdit"), QRect(16, 8, 337, 409));
    EXPECT_EQ(s.richColour, clWhite);
    EXPECT_EQ(s.visible.value("Ramka1"), QRect(376, 8, 250, 410));
    EXPECT_EQ(s.visible.value("PageButtonRamka"), QRect(508, 424, 129, 33));
    EXPECT_EQ(s.visible.value("NextPageButton"), QRect(512, 428, 121, 25));
    // The picture slot takes the picture's own size.
    EXPECT_EQ(s.visible.value("ImagePicUp"), QRect(389, 17, 200, 300));
    // Image3 and AnswerLabel stay up but lie under the text area.
    EXPECT_TRUE(s.visible.contains("Image3"));
    EXPECT_TRUE(s.visible.contains("AnswerLabel"));
}

// Goes 1, 2, 1, 2 and compares each second visit with the first, so a control that one page shows
// or moves and the other forgets to restore is caught.
TEST_F(MainWindow, PagesOneAndTwoLookTheSameForwardAndBack)
{
    Start();
    const Screenshot first = Look();
    const QImage firstPixels = form->grab().toImage();
    QTest::mouseClick(form->NextPageButton, Qt::LeftButton);
    const Screenshot second = Look();
    const QImage secondPixels = form->grab().toImage();
    EXPECT_EQ(PageNumber, 2);
    EXPECT_EQ(second.title, QStringLiteral("Лабораторная работа Исследование характеристик ОЦК          Страница 2"));
    EXPECT_EQ(second.text, QStringLiteral("Second page"));
    EXPECT_EQ(second.richColour, clAqua);
    EXPECT_EQ(second.visible.value("RichEdit"), QRect(16, 202, 618, 210));
    EXPECT_EQ(second.visible.value("ImagePicUp"), QRect(15, 8, 500, 150));
    EXPECT_EQ(second.visible.value("PageButtonRamka"), QRect(368, 424, 269, 33));
    EXPECT_EQ(second.visible.value("PredPageButton"), QRect(372, 428, 129, 25));
    EXPECT_FALSE(second.visible.contains("Ramka1"));
    EXPECT_FALSE(second.visible.contains("Image3"));

    QTest::mouseClick(form->PredPageButton, Qt::LeftButton);
    EXPECT_EQ(PageNumber, 1);
    // Controls may differ only where nothing of them shows (Image3 is empty and
    // left up from the start), so compare what is on screen, pixel for pixel.
    EXPECT_TRUE(form->grab().toImage() == firstPixels);
    const Screenshot back = Look();
    EXPECT_EQ(back.title, first.title);
    EXPECT_EQ(back.richColour, first.richColour);
    EXPECT_EQ(back.visible.value("ImagePicUp"), first.visible.value("ImagePicUp"));
    EXPECT_EQ(back.visible.value("PageButtonRamka"), first.visible.value("PageButtonRamka"));
    EXPECT_FALSE(back.visible.contains("PredPageButton"));
    QTest::mouseClick(form->NextPageButton, Qt::LeftButton);
    // The whole Screenshot must match on page 2, while page 1 above is compared field by field
    // because its invisible leftovers may differ.
    EXPECT_EQ(Look(), second);
    EXPECT_TRUE(form->grab().toImage() == secondPixels);
}

// The page number and title move before the text is loaded, and the layout changes only after it.
// A missing text file therefore leaves the old page in view under the new title.
TEST_F(MainWindow, MissingPageFileKeepsTheLayoutAndMovesTheTitle)
{
    QFile::remove(dir.Path("страница 2.rtf"));
    Start();
    const Screenshot before = Look();
    ocktest::BoxRecorder boxes;
    QTest::mouseClick(form->NextPageButton, Qt::LeftButton);
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].first, TBoxKind::Error);
    EXPECT_TRUE(boxes.boxes[0].second.startsWith(QStringLiteral("Cannot open file \"страница 2.rtf\"")))
        << boxes.boxes[0].second;
    EXPECT_EQ(PageNumber, 2);
    Screenshot after = Look();
    EXPECT_EQ(after.title, QStringLiteral("Лабораторная работа Исследование характеристик ОЦК          Страница 2"));
    // Evens out the one difference that is expected, so the comparison of the whole Screenshot
    // proves that nothing else changed.
    after.title = before.title;
    EXPECT_EQ(after, before);
    // The buttons go on from the new number.
    QTest::mouseClick(form->PredPageButton, Qt::LeftButton);
    EXPECT_EQ(PageNumber, 1);
}

// Fixes the order of work on page 2: the text area's colour and the picture's position are set
// before the picture is loaded. The slot therefore stands at the new place (15, 8) with page 1's
// size of 200 by 300.
TEST_F(MainWindow, MissingPictureStopsThePageAfterTheStepsBeforeIt)
{
    QFile::remove(dir.Path("Page2Image.jpg"));
    Start();
    ocktest::BoxRecorder boxes;
    QTest::mouseClick(form->NextPageButton, Qt::LeftButton);
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts()[0].contains(QStringLiteral("Page2Image.jpg")));
    const Screenshot s = Look();
    EXPECT_EQ(s.richColour, clAqua);
    EXPECT_EQ(s.visible.value("ImagePicUp"), QRect(15, 8, 200, 300)); // moved, still the old picture
}

TEST_F(MainWindow, MissingFirstPageStillLeavesTheStateInPlace)
{
    QFile::remove(dir.Path("страница 1.rtf"));
    // Set up before Start, because here the error box appears during start-up itself.
    ocktest::BoxRecorder boxes;
    Start();
    EXPECT_EQ(boxes.Texts().size(), 1);
    ASSERT_NE(Signal, nullptr);
    EXPECT_EQ(PageNumber, 1);
    EXPECT_EQ(form->windowTitle(), TMainForm::TitleFor(1));
}

// Qt keeps children in stacking order, the last on top, and the tab chain in order of creation.
// The one expected list of windowed controls therefore checks both, and inserting a control in the
// middle changes both.
TEST_F(MainWindow, ControlsStackAndTabAsCreated)
{
    Start();
    const QStringList windowed = {"RichEdit",       "PredPageButton", "NextPageButton", "EnterSignalButton",
                                  "EnterFdButton",  "ReMakingButton", "EnterDeltaButton", "StringGrid1",
                                  "CodeButton",     "ChPIButton",     "AChHButton",     "AHButton",
                                  "TPButton",       "AnswerEdit",     "NextQuestionButton", "CloseButton"};
    const QStringList other = {"FoneImage", "Ramka2",      "Ramka1",    "ImageGrafDown", "ImagePicUp",
                               "ImagePicDown", "PageButtonRamka", "FunctionalButtonRamka", "ImageGrafUp",
                               "Image3",    "Ramka3",      "AnswerLabel", "TestLabel",  "TestBevel", "Bevel"};
    // Children are listed bottom to top.
    QStringList stack;
    for (QObject* o : form->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->objectName().isEmpty())
            stack << w->objectName();
    EXPECT_EQ(stack, other + windowed);

    // Tab order runs through the windowed controls in creation order.
    QWidget* w = form->RichEdit;
    // The chain runs through every widget of the window, including unnamed ones and the inner
    // parts of controls, so those are stepped over until the next named direct child.
    for (int i = 1; i < windowed.size(); ++i) {
        w = w->nextInFocusChain();
        while (w->objectName().isEmpty() || w->parentWidget() != form)
            w = w->nextInFocusChain();
        EXPECT_EQ(w->objectName(), windowed[i]);
    }
}

// Compares captions to the space, since some carry leading blanks, and font sizes in pixels, which
// do not depend on the screen's resolution.
TEST_F(MainWindow, ControlTextsAndLooks)
{
    Start();
    const struct { QPushButton* button; const char* caption; } buttons[] = {
        {form->PredPageButton, "Предыдущая страница"}, {form->NextPageButton, "Следующая страница"},
        {form->EnterSignalButton, "Задание сигнала"},  {form->EnterFdButton, "Дискретизация"},
        {form->ReMakingButton, "Восстановление"},      {form->EnterDeltaButton, "Квантование"},
        {form->CodeButton, "Кодирование"},             {form->ChPIButton, "Код с ЧПИ"},
        {form->AChHButton, "Вид АЧХ"},                 {form->AHButton, "Вид АХ"},
        {form->TPButton, "Тракт приема"},              {form->NextQuestionButton, "Следующий вопрос"},
        {form->CloseButton, "  Закрыть"},
    };
    for (const auto& b : buttons)
        EXPECT_EQ(b.button->text(), QString::fromUtf8(b.caption));
    EXPECT_EQ(form->AnswerLabel->text(), QStringLiteral("   Ваш ответ:"));
    EXPECT_EQ(form->TestLabel->text(), QStringLiteral("   Тестовая   программа"));
    EXPECT_EQ(form->AnswerLabel->font().pixelSize(), 16);
    EXPECT_TRUE(form->AnswerLabel->font().bold() && form->AnswerLabel->font().italic());
    EXPECT_EQ(form->TestLabel->font().pixelSize(), 19);
    EXPECT_EQ(form->NextPageButton->font().pixelSize(), 11);
    EXPECT_FALSE(form->StringGrid1->isEnabled());
    EXPECT_EQ(form->StringGrid1->rowCount(), 7);
    EXPECT_EQ(form->StringGrid1->columnCount(), 5);
    EXPECT_EQ(form->FoneImage->Picture().size(), QSize(641, 461));
    EXPECT_TRUE(form->RichEdit->isReadOnly());
}

// Stores pages 1 to 8 on the way forward, page n at index n - 1, then compares each one on the way
// back. The walk stops at 8 because entering page 9 without a quantization opens the step window.
TEST_F(MainWindow, SamplingPagesLookTheSameForwardAndBack)
{
    Start();
    QList<QImage> forward;
    forward << Pixels();
    for (int page = 2; page <= 8; ++page) {
        GoTo(page);
        ASSERT_EQ(form->windowTitle(), TMainForm::TitleFor(page));
        forward << Pixels();
    }
    for (int page = 7; page >= 1; --page) {
        GoTo(page);
        const QImage back = Pixels();
        // Page 6 left its plots' font at the small size, so its own axis labels
        // come out smaller the second time; everything around them is the same.
        QRegion plots;
        // Only the two plot rectangles are exempt, and only on page 6; on the other pages the
        // region stays empty and each pixel counts.
        if (page == 6)
            plots = QRegion(form->ImageGrafUp->geometry()) + QRegion(form->ImageGrafDown->geometry());
        int differ = 0;
        for (int y = 0; y < back.height(); ++y)
            for (int x = 0; x < back.width(); ++x)
                differ += !plots.contains(QPoint(x, y)) && back.pixel(x, y) != forward[page - 1].pixel(x, y);
        EXPECT_EQ(differ, 0) << "page " << page;
    }
}

// Checks the listed controls only: a control in neither list may be in any state. The pages are
// visited in order by the buttons, so the layouts are those reached by walking forward.
TEST_F(MainWindow, SamplingPagesLayOutTheirControls)
{
    Start();
    const struct { int page; QMap<QString, QRect> shown; QStringList hidden; TColor colour; } pages[] = {
        {3,
         {{"Image3", {20, 12, 325, 121}}, {"Ramka3", {16, 8, 333, 129}}, {"Ramka2", {400, 216, 197, 201}},
          {"ImagePicDown", {404, 220, 189, 193}}, {"FunctionalButtonRamka", {108, 424, 121, 33}},
          {"EnterSignalButton", {114, 428, 109, 25}}, {"RichEdit", {16, 140, 333, 277}}},
         {"ImageGrafUp", "Ramka1", "ImagePicUp"}, clWhite},
        {4,
         {{"ImagePicUp", {360, 12, 273, 233}}, {"ImagePicDown", {360, 260, 273, 152}}, {"Ramka1", {356, 8, 281, 241}},
          {"Ramka2", {356, 256, 281, 160}}, {"RichEdit", {16, 8, 340, 409}}},
         {"EnterSignalButton", "FunctionalButtonRamka", "ImageGrafUp", "ImageGrafDown"}, clWhite},
        {5,
         {{"FunctionalButtonRamka", {72, 424, 221, 33}}, {"EnterFdButton", {76, 428, 95, 25}},
          {"ReMakingButton", {184, 428, 105, 25}}, {"Image3", {20, 12, 325, 121}}, {"RichEdit", {16, 140, 333, 277}}},
         {"ImageGrafUp", "ImageGrafDown", "ImagePicUp", "ImagePicDown", "Ramka1", "Ramka2"}, clWhite},
        {6,
         {{"ImageGrafUp", {360, 12, 273, 193}}, {"ImageGrafDown", {360, 220, 273, 193}}, {"Ramka1", {356, 8, 281, 201}},
          {"Ramka2", {356, 216, 281, 201}}},
         {"ReMakingButton", "EnterFdButton", "FunctionalButtonRamka", "ImagePicDown"}, clWhite},
        {7,
         {{"ImageGrafUp", {360, 12, 273, 193}}, {"ImagePicDown", {360, 220, 273, 193}}, {"Ramka1", {356, 8, 281, 201}},
          {"Ramka2", {356, 216, 281, 201}}, {"RichEdit", {16, 8, 337, 409}}},
         {"ImageGrafDown", "FunctionalButtonRamka", "StringGrid1"}, clWhite},
        {8,
         {{"FunctionalButtonRamka", {100, 424, 157, 33}}, {"EnterDeltaButton", {104, 428, 149, 25}}},
         {"Ramka1", "Ramka2", "ImageGrafUp", "ImageGrafDown", "ImagePicUp", "ImagePicDown", "StringGrid1"}, clWhite},
    };
    for (const auto& p : pages) {
        GoTo(p.page);
        const Screenshot s = Look();
        for (auto it = p.shown.cbegin(); it != p.shown.cend(); ++it)
            EXPECT_EQ(s.visible.value(it.key()), it.value()) << "page " << p.page << " " << it.key();
        for (const QString& name : p.hidden)
            EXPECT_FALSE(s.visible.contains(name)) << "page " << p.page << " " << name;
        EXPECT_EQ(s.richColour, p.colour) << "page " << p.page;
    }
    // Page 8 prepares the tall plot for the quantization.
    EXPECT_EQ(form->ImageGrafUp->height(), 245);
    // The bitmap must have grown along with the widget, or the tall quantization plot would be
    // drawn on a surface of the old height.
    EXPECT_EQ(form->ImageGrafUp->Bitmap().height(), 245);
}

// On the first visit the plots are drawn with the default font and the small height is set
// afterwards, so the references use the default height while the canvas is expected to hold 8 at
// the end.
TEST_F(MainWindow, PageSixDrawsBothSamplingsWithLargeLabelsThenKeepsASmallFont)
{
    Start();
    GoTo(5);
    // Drawn while still on page 5, from the same Signal that page 6 will use.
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
            // A box of 100 by 30 pixels around the label. Inside it only red pixels are counted,
            // with a low threshold of 50 so that the exact shape of the letters does not matter;
            // outside it each pixel must equal the reference.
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

// The picture is loaded before the plots are drawn, so a missing file ends the page's work early.
// The bitmap taken on page 5 must then come through page 6 unchanged.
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
    // Only steps the variant from 1 to 2 and never presses the window's own button, so the window
    // is closed by reject. The new variant must be in Signal and drawn all the same.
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
    // The reference is drawn after the click from the same Signal, so it shows that the button
    // draws what Signal holds, whether or not any sampling was done.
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

// Compared with the recorded box text as a whole, so a change of wording or spacing in the program
// has to be made here too. The walks through the pages also use it to tell which prompt came up.
const QString QuantizeFirst = QStringLiteral(
    "Для дальнейшей работы программы ОБЯЗАТЕЛЬНО необходимо проквантовать сигнал. Нажмите кнопку \"ОК\" для ввода "
    "шага квантования.");
// The prompt of page 11 when nothing has been coded yet; the coding then runs by itself, with no
// window to fill in.
const QString CodeFirst = QStringLiteral(
    "Для дальнейшей работы программы ОБЯЗАТЕЛЬНО необходимо закодировать сигнал.Нажмите кнопку \"ОК\" для "
    "автоматического кодирования.");

// Entering page 9 without a quantization brings first the message and then the step window. The
// window is closed untouched, so the starting step of 1.3 is used and gives levels 0, 3, 4, 4, 4
// for the first five entries.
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
    // Comes back to page 9 from both sides, the second time by way of page 8, to show that merely
    // visiting the quantization page does not discard its result.
    GoTo(10);
    GoTo(9);
    GoTo(8);
    GoTo(9);
    EXPECT_TRUE(boxes.boxes.isEmpty());

    QTest::mouseClick(form->CodeButton, Qt::LeftButton);
    EXPECT_EQ(form->ImageGrafDown->geometry(), QRect(360, 168, 273, 245));
    EXPECT_EQ(form->Ramka2->geometry(), QRect(356, 164, 281, 253));
    // The tall plot of 245 pixels with font height 8, since page 6 has been passed on the way and
    // left the small font on the image.
    EXPECT_TRUE(form->ImageGrafDown->Bitmap() == Drawn(&TSignal::DrawCode, 245, 8));
}

// Quantizing by the button on page 8 counts as much as the forced way: page 9 must then open
// without a message. The same click also brings up the plot, the table and their two frames.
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

// With a quantization done but no coding, page 11 codes by itself and says so once. Leaving the
// page and coming back must neither repeat the message nor code again.
TEST_F(MainWindow, PageElevenCodesBySelfOnceAndShowsThePcmRow)
{
    Start();
    GoTo(8);
    // Handles the step window that page 9 opens on the way to 10; with no steps given, the window
    // is simply closed and the step in Signal is used.
    WhenModalOpens([](QWidget*) {});
    {
        // Has its own scope so that the message of page 9 is recorded apart from that of page 11,
        // which a second recorder takes.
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
    // A second press must leave the picture as it is, so drawing the AMI row over itself may not
    // add or shift anything.
    QTest::mouseClick(form->ChPIButton, Qt::LeftButton);
    EXPECT_TRUE(form->ImageGrafDown->Bitmap() == withAmi);

    boxes.boxes.clear();
    GoTo(12);
    GoTo(11);
    EXPECT_TRUE(boxes.boxes.isEmpty());
    // Entering the page again draws the PCM row alone; the AMI row is gone until its button is
    // pressed again.
    EXPECT_TRUE(form->ImageGrafDown->Bitmap() == pcmRow);
}

// Stores pages 9 to 12, page n at index n - 9. The quantization and coding happen on the way
// forward, so the way back shows the pages with both already done.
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
    // Goes one page past the last stored one, so that page 12 too is entered again from behind.
    GoTo(13);
    for (int page = 12; page >= 9; --page) {
        GoTo(page);
        EXPECT_TRUE(Pixels() == forward[page - 9]) << "page " << page;
    }
}

// Stores pages 13 to 17 at index page - 13, uses the buttons of pages 15 and 13, then compares the
// pages on the way back. The button presses in between show that their drawings do not leak into
// other pages.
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
        // Read as the window opens, before the second kind is picked, so it tells the starting
        // choice and not the one made here.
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
    // The last opening picked nothing, so the page must hold kind 1, and the kind 2 picked in the
    // opening before must have been drawn over. The size and font height copy those of the page's
    // image.
    Signal->DrawAChH(constant, 1);
    EXPECT_TRUE(form->ImageGrafDown->Bitmap() == constant.Bitmap());

    // Page 16 makes the lower box one pixel shorter and page 14 keeps that
    // height once page 16 has been seen: only the box's bottom edge may differ.
    auto pageFourteen = [&] {
        QImage now = Pixels();
        EXPECT_EQ(form->Ramka2->geometry(), QRect(356, 216, 281, 200));
        // With height 201 the box from y = 216 ends on row 416, with height 200 on row 415. These
        // two rows, over the box's columns 356 to 636, are copied from the first visit, so any
        // other difference still fails the comparison.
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
    // The count is still the two messages of the first walk, so neither the buttons nor the way
    // back asked for anything again.
    EXPECT_TRUE(boxes.Texts().size() == 2);
}

// Equal minimum and maximum sizes are what fixes a window's size in Qt. Only the modal windows are
// in the list: one of them minimized would leave the main window blocked with nothing in view to
// close.
TEST_F(MainWindow, TheWindowsKeepTheirSizeAndOfferNoMinimizeWhereThatWouldBlock)
{
    Start();
    EXPECT_EQ(form->minimumSize(), QSize(640, 461));
    EXPECT_EQ(form->maximumSize(), QSize(640, 461));
    for (QWidget* modal : std::initializer_list<QWidget*>{EnterSignalForm, EnterFdForm, EnterDeltaForm, AChHForm, AHForm}) {
        EXPECT_FALSE(modal->windowFlags() & Qt::WindowMinimizeButtonHint) << modal->windowTitle();
        EXPECT_EQ(modal->minimumSize(), modal->maximumSize()) << modal->windowTitle();
    }
}

// Samples two pixels of each box: one near the right edge, which must have the strip's colour, and
// the centre of the tick square, which must be white. The box has to be unticked, since a tick
// would be drawn across that centre.
TEST_F(MainWindow, AnUntickedReceptionBoxShowsItsSquareAgainstItsColour)
{
    Start();
    const struct { QCheckBox* box; QColor colour; } boxes[] = {
        {ErrorForm->IPCheckBox, QColor(255, 0, 0)}, {ErrorForm->DCheckBox, QColor(255, 255, 0)},
        {ErrorForm->FNCHCheckBox, QColor(0, 255, 0)}, {ErrorForm->ISCheckBox, QColor(255, 0, 255)}};
    for (const auto& c : boxes) {
        SCOPED_TRACE(c.box->text());
        ASSERT_FALSE(c.box->isChecked());
        EXPECT_EQ(c.box->font().pixelSize(), 11);
        EXPECT_TRUE(c.box->font().bold() && c.box->font().italic());
        const QImage look = c.box->grab().toImage();
        EXPECT_EQ(look.pixelColor(look.width() - 2, look.height() / 2), c.colour);
        QStyleOptionButton option;
        option.initFrom(c.box);
        // Asks the style where the tick square lies instead of assuming a position, because this
        // differs from one Qt style to another.
        const QRect square = c.box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, c.box);
        ASSERT_TRUE(square.isValid());
        EXPECT_EQ(look.pixelColor(square.center()), QColor(Qt::white));
        // The whole coloured strip answers a click, past the end of a short caption too.
        QTest::mouseClick(c.box, Qt::LeftButton, {}, QPoint(c.box->width() - 4, c.box->height() / 2));
        EXPECT_TRUE(c.box->isChecked());
    }
}

// Follows the reception window through opening, ticking, pressing its button again, minimizing and
// leaving the page. The window is not modal, so the test works with it directly and needs no
// handler set beforehand.
TEST_F(MainWindow, ReceptionWindowFloatsOverPageSeventeenOnly)
{
    Start();
    // Setting the number and calling Main shows page 17 at once, without walking through pages 9
    // and 11 and their prompts. Signal therefore still has its starting values, and the reference
    // plots are drawn from those.
    PageNumber = 17;
    form->Main();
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
    // The last flag of DrawTP belongs to ISCheckBox, so ticking that box alone must give the plot
    // with only this flag set.
    Signal->DrawTP(sourceOnly, 0, 0, 0, 1);
    EXPECT_TRUE(form->ImageGrafUp->Bitmap() == sourceOnly.Bitmap());
    // A second box is ticked so that the checks below cover the keeping of more than one tick.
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
    // Coming back to page 17 does not reopen the window, and the page draws the plot with all
    // parts off although the boxes were left ticked.
    GoTo(17);
    EXPECT_FALSE(ErrorForm->isVisible());
    EXPECT_TRUE(form->ImageGrafUp->Bitmap() == allOff.Bitmap());

    // Reopening clears the ticked boxes, which redraws the all-off plot.
    form->ImageGrafUp->Canvas().Brush.Color = clRed;
    // The plot already shows the all-off picture, so a missing redraw would go unnoticed. Painted
    // red, it can match the reference only if it was really drawn again.
    form->ImageGrafUp->Canvas().FillRect({0, 0, 275, 400});
    QTest::mouseClick(form->TPButton, Qt::LeftButton);
    EXPECT_FALSE(ErrorForm->ISCheckBox->isChecked() || ErrorForm->IPCheckBox->isChecked());
    EXPECT_TRUE(form->ImageGrafUp->Bitmap() == allOff.Bitmap());

    // With no box ticked, opening leaves the plot as it was.
    ErrorForm->hide();
    form->ImageGrafUp->Canvas().FillRect({0, 0, 275, 400});
    // The boxes were cleared by the opening before, so this one changes none of them and triggers
    // no redraw; the red must still be there.
    const QImage red = form->ImageGrafUp->Bitmap();
    QTest::mouseClick(form->TPButton, Qt::LeftButton);
    EXPECT_TRUE(form->ImageGrafUp->Bitmap() == red);

    GoTo(18);
    EXPECT_FALSE(ErrorForm->isVisible());
}

// Adds the steps of the final test to the fixture: reaching page 18, answering one question and
// answering all fifteen.
class FinalTest : public MainWindow {
protected:
    // Starts the program and goes straight to the test page.
    void StartTest()
    {
        Start();
        // The test page takes over the answer box that page 17 leaves in view.
        PageNumber = 17;
        form->Main();
        // Page 17 has to be laid out first, as its answer box position is the one page 18 builds
        // on; jumping straight to 18 would give another layout.
        PageNumber = 18;
        form->Main();
    }

    // Presses whichever of the two buttons is up: the one for the next question, or the closing
    // one that replaces it on the last question.
    void AnswerWith(const QString& text)
    {
        form->AnswerEdit->setText(text);
        QPushButton* button = form->CloseButton->isHidden() ? form->NextQuestionButton : form->CloseButton;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Answers all fifteen: the key's answer where correct[i], another number elsewhere.
    QStringList Take(const std::array<bool, 15>& correct)
    {
        ocktest::BoxRecorder boxes;
        for (int q = 1; q <= 15; ++q) {
            const int right = AnswerKey(q).Answer;
            AnswerWith(QString::number(correct[q - 1] ? right : 9)); // no question offers a ninth answer
        }
        return boxes.Texts();
    }
};

// The result message is put together as Total, the score as text, then Passed or Failed. The tests
// compare the whole string, spacing included.
const QString Total = QStringLiteral("Общее количествво набраных баллов:  ");
const QString Passed =
    QStringLiteral(".   Тест пройден.Перед нажатием кнопки ОК нужно показать результат тестирования преподавателю.");
const QString Failed =
    QStringLiteral(".   Тест не пройден. Вам предоставляется возможность ознакомиться с материалом снова.");

// Checks both sides of the change: the test's own controls are up and the page buttons are gone,
// so the student cannot leave the test by paging. The closing button stays hidden until the last
// question.
TEST_F(FinalTest, PageEighteenTurnsTheWindowIntoTheTest)
{
    StartTest();
    const Screenshot s = Look();
    for (const char* name : {"AnswerLabel", "AnswerEdit", "TestLabel", "TestBevel", "Bevel", "NextQuestionButton"})
        EXPECT_TRUE(s.visible.contains(name)) << name;
    for (const char* name : {"PredPageButton", "NextPageButton", "PageButtonRamka", "CloseButton", "Image3"})
        EXPECT_FALSE(s.visible.contains(name)) << name;
    EXPECT_EQ(s.visible.value("RichEdit"), QRect(80, 68, 505, 215));
    EXPECT_EQ(s.visible.value("Ramka3"), QRect(188, 308, 285, 37));
    EXPECT_EQ(s.text, QStringLiteral("Page 18"));
}

// Questions carry different weights. All fifteen give 12 points, the first eight give 6.5, and
// taking question 9 in place of 8 gives 6. The last two cases lie on either side of the pass mark:
// 6.5 passes and 6 does not.
TEST_F(FinalTest, ScoresAgainstTheKey)
{
    // Under Russian settings the score is written with a decimal comma, hence "6,5" in the table.
    // The settings have to last until the messages are recorded, so the object lives for the whole
    // test.
    const ocktest::RegionalSettings russian("ru_RU.UTF-8");
    const struct { std::array<bool, 15> correct; const char* total; bool passed; } cases[] = {
        {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, "12", true},
        {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0}, "8", true},
        {{1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, "6,5", true},
        {{1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0}, "6", false},
    };
    for (const auto& c : cases) {
        // Each case is a fresh run of the program.
        ocktest::StopProgram();
        StartTest();
        const QStringList boxes = Take(c.correct);
        EXPECT_EQ(boxes, QStringList{Total + QString::fromUtf8(c.total) + (c.passed ? Passed : Failed)});
        if (c.passed) {
            EXPECT_FALSE(form->isVisible()); // the program ends with its main window
        } else {
            // A failed test takes the student back to page 1 with question and score reset and the
            // page buttons restored, ready to go through the lesson again.
            EXPECT_EQ(PageNumber, 1);
            EXPECT_EQ(QuestionNumber, 1);
            EXPECT_EQ(Score, 0.0);
            EXPECT_EQ(form->windowTitle(), TMainForm::TitleFor(1));
            EXPECT_FALSE(form->NextPageButton->isHidden());
            EXPECT_FALSE(form->PageButtonRamka->isHidden());
            EXPECT_TRUE(form->PredPageButton->isHidden());
        }
    }
}

// Fourteen answers lead to question 15 whether they are right or not; only the number of answers
// decides when the button changes.
TEST_F(FinalTest, TheButtonTurnsIntoCloseForTheLastQuestion)
{
    StartTest();
    for (int q = 1; q <= 14; ++q)
        AnswerWith(QStringLiteral("1"));
    EXPECT_TRUE(form->NextQuestionButton->isHidden());
    EXPECT_FALSE(form->CloseButton->isHidden());
    EXPECT_EQ(form->CloseButton->text(), QStringLiteral("  Закрыть"));
    EXPECT_EQ(form->RichEdit->toPlainText().trimmed(), QStringLiteral("Question 15"));
    EXPECT_EQ(QuestionNumber, 15);
}

// The typed number is cut to its low byte: 257 is 256 + 1, so it counts as 1 and earns the half
// point of question 1. Text that is not a number is refused before anything changes, so the
// student can correct it in place.
TEST_F(FinalTest, AnswersAreLowEightBitsAndTextMustBeANumber)
{
    StartTest();
    AnswerWith(QStringLiteral("257")); // counts as 1, the right answer to question 1
    EXPECT_EQ(Answer, 1);
    EXPECT_EQ(Score, 0.5);
    EXPECT_EQ(QuestionNumber, 2);
    {
        ocktest::BoxRecorder boxes;
        AnswerWith(QStringLiteral("2a"));
        EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("'2a' is not a valid integer value.")});
    }
    EXPECT_EQ(Answer, 1);
    EXPECT_EQ(Score, 0.5);
    EXPECT_EQ(QuestionNumber, 2);
    EXPECT_EQ(form->AnswerEdit->text(), QStringLiteral("2a"));
    EXPECT_EQ(form->RichEdit->toPlainText().trimmed(), QStringLiteral("Question 2"));
}

// The answer is scored and QuestionNumber moved on before the next text is loaded. With the file
// of question 3 gone, the score is 0.5 + 1 = 1.5 and the number is 3, while the old text and the
// typed answer stay in view.
TEST_F(FinalTest, AMissingQuestionFileStopsAfterScoring)
{
    QFile::remove(dir.Path("вопрос 3.rtf"));
    StartTest();
    AnswerWith(QStringLiteral("1"));
    ocktest::BoxRecorder boxes;
    AnswerWith(QStringLiteral("2"));
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts()[0].contains(QStringLiteral("вопрос 3.rtf")));
    EXPECT_EQ(Score, 1.5);
    EXPECT_EQ(QuestionNumber, 3);
    EXPECT_EQ(form->RichEdit->toPlainText().trimmed(), QStringLiteral("Question 2"));
    EXPECT_EQ(form->AnswerEdit->text(), QStringLiteral("2"));
}

// The first attempt earns at least the 1.5 points of questions 1 and 2 and fails. The second has
// only question 15 right, worth 1 point, so a total of exactly 1 shows that nothing was carried
// over.
TEST_F(FinalTest, ASecondAttemptStartsFromZero)
{
    StartTest();
    Take({1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_EQ(PageNumber, 1);
    // Goes back to the test page directly in the same run of the program, so the globals are those
    // the failed attempt left.
    PageNumber = 18;
    form->Main();
    const QStringList boxes = Take({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    EXPECT_EQ(boxes, QStringList{Total + QStringLiteral("1") + Failed});
}

} // namespace
