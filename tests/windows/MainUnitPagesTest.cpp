// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's pages as the student pages through them: which controls
// each page shows and where, its texts and pictures, and what a missing file
// leaves of it.
#include "ClassUnit.h"
#include "MainUnitFixture.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QRegion>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

using namespace ock;
using ocktest::MainWindow;
using ocktest::Screenshot;

// Pages through the lesson with the window's own buttons and checks what each page leaves on
// screen. Most tests call Start, move by clicks, and compare a Screenshot from Look, or the
// window's pixels, with fixed rectangles or with an earlier visit to the same page. Pages change a
// shared set of controls rather than building new ones, so the tests look for leftovers of the
// previous page as much as for the new layout. Tests about missing files remove them from the
// lesson folder before Start and show how far a page gets before it stops.
TEST_F(MainWindow, StartsOnPageOneWithTheDefaultSignal)
{
    Start();
    // Fatal on failure, since the lines below read through the pointer.
    ASSERT_NE(Signal, nullptr);
    EXPECT_EQ(Signal->Variant, 1);
    EXPECT_EQ(Signal->Fd, 4.0);
    EXPECT_EQ(Signal->Delta, 1.3);
    EXPECT_EQ(Signal->LevelCount, 0);
    EXPECT_EQ(Signal->SampleCount, 0);
    // A freshly built TSignal is the reference for the arrays, which must hold nothing before the
    // student samples, quantizes or codes.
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
    // The fixture writes the Russian word as code page 1251 escapes, so this also checks that they
    // are decoded when the page is loaded.
    EXPECT_EQ(form->RichEdit->toPlainText().trimmed(), QStringLiteral("Title page Титул"));
}

TEST_F(MainWindow, WarnsOnceBeforePageOneWhenTheScreenIsNot640Wide)
{
    // 639 is there to show that a narrower screen warns as well as a wider one; only exactly 640
    // stays silent.
    for (int width : {640, 800, 1920, 639}) {
        SetScreenWidthOverride(width);
        ocktest::BoxRecorder boxes;
        // No page has this number, so a hook that was not called cannot be mistaken for a warning
        // at page 0.
        int pageWhenWarned = -1;
        // The hook adds each box to the recorder's list itself and also notes the page number at
        // that moment, which the recorder's list does not hold.
        ock::SetBoxHook([&](TBoxKind kind, const QString& text) {
            boxes.boxes.append({kind, text});
            pageWhenWarned = PageNumber;
        });
        // Page one sets the number to 1, so starting from 0 lets the hook tell a warning before
        // that page from one after it. Without this line the 1 of an earlier round could still
        // stand here.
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
        // Each width needs a new start, as the warning belongs to the start of the program.
        ocktest::StopProgram();
    }
}

TEST_F(MainWindow, PageOneLayout)
{
    Start();
    const Screenshot s = Look();
    EXPECT_FALSE(s.visible.contains("PredPageButton"));
    for (const char* name : {"FunctionalButtonRamka", "Ramka2", "Ramka3", "Bevel", "TestBevel", "TestLabel",
                             "AnswerEdit", "CloseButton", "NextQuestionButton", "ImageGrafUp", "ImageGrafDown"})
        EXPECT_FALSE(s.visible.contains(name)) << name;
    // A control that is hidden has no entry, and value() then gives an empty rectangle, so these
    // comparisons check visibility along with the position.
    EXPECT_EQ(s.visible.value("RichEdit"), QRect(16, 8, 337, 409));
    EXPECT_EQ(s.richColour, clWhite);
    EXPECT_EQ(s.visible.value("Ramka1"), QRect(376, 8, 250, 410));
    // The frame leaves 4 pixels around the button on each side: 508 + 4 = 512, 424 + 4 = 428, 129
    // - 8 = 121 and 33 - 8 = 25.
    EXPECT_EQ(s.visible.value("PageButtonRamka"), QRect(508, 424, 129, 33));
    EXPECT_EQ(s.visible.value("NextPageButton"), QRect(512, 428, 121, 25));
    // The picture slot takes the picture's own size.
    EXPECT_EQ(s.visible.value("ImagePicUp"), QRect(389, 17, 200, 300));
    // Image3 and AnswerLabel stay up but lie under the text area.
    EXPECT_TRUE(s.visible.contains("Image3"));
    EXPECT_TRUE(s.visible.contains("AnswerLabel"));
}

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
    // The frame now spans both buttons: it starts 4 pixels left of Previous at 372 and ends at
    // 637, 4 past the right edge of Next, 512 + 121 = 633.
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
    // Page 2 is entered from page 1 both times, so here the full Screenshot must match, including
    // which controls are up. The return to page 1 above is held only to chosen fields.
    EXPECT_EQ(Look(), second);
    EXPECT_TRUE(form->grab().toImage() == secondPixels);
}

TEST_F(MainWindow, MissingPageFileKeepsTheLayoutAndMovesTheTitle)
{
    QFile::remove(dir.Path("страница 2.rtf"));
    Start();
    const Screenshot before = Look();
    ocktest::BoxRecorder boxes;
    QTest::mouseClick(form->NextPageButton, Qt::LeftButton);
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].first, TBoxKind::Error);
    // Only the start of the message is compared; what follows the file name is left open.
    EXPECT_TRUE(boxes.boxes[0].second.startsWith(QStringLiteral("Cannot open file \"страница 2.rtf\"")))
        << boxes.boxes[0].second;
    // The page number and title move on before the file is read, so they already belong to page 2
    // although its text never arrived.
    EXPECT_EQ(PageNumber, 2);
    Screenshot after = Look();
    EXPECT_EQ(after.title, QStringLiteral("Лабораторная работа Исследование характеристик ОЦК          Страница 2"));
    // With the one expected difference evened out, a single comparison proves that text, colour,
    // positions and visibility are all unchanged.
    after.title = before.title;
    EXPECT_EQ(after, before);
    // The buttons go on from the new number.
    QTest::mouseClick(form->PredPageButton, Qt::LeftButton);
    EXPECT_EQ(PageNumber, 1);
}

TEST_F(MainWindow, MissingPictureStopsThePageAfterTheStepsBeforeIt)
{
    QFile::remove(dir.Path("Page2Image.jpg"));
    Start();
    ocktest::BoxRecorder boxes;
    QTest::mouseClick(form->NextPageButton, Qt::LeftButton);
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts()[0].contains(QStringLiteral("Page2Image.jpg")));
    const Screenshot s = Look();
    // The colour is already that of page 2, so it is set before the picture is loaded.
    EXPECT_EQ(s.richColour, clAqua);
    // The position is that of page 2, while 200 by 300 is still the size of page 1's picture. The
    // slot is moved first and resized only when a new picture loads.
    EXPECT_EQ(s.visible.value("ImagePicUp"), QRect(15, 8, 200, 300)); // moved, still the old picture
}

TEST_F(MainWindow, MissingFirstPageStillLeavesTheStateInPlace)
{
    QFile::remove(dir.Path("страница 1.rtf"));
    // The recorder has to exist before Start, because the first page is loaded, and its error box
    // raised, during the start itself.
    ocktest::BoxRecorder boxes;
    Start();
    EXPECT_EQ(boxes.Texts().size(), 1);
    ASSERT_NE(Signal, nullptr);
    EXPECT_EQ(PageNumber, 1);
    EXPECT_EQ(form->windowTitle(), TMainForm::TitleFor(1));
}

TEST_F(MainWindow, ControlsStackAndTabAsCreated)
{
    Start();
    // The order of this list matters twice: it is the stacking order of these controls and their
    // tab order.
    const QStringList windowed = {"RichEdit",      "PredPageButton", "NextPageButton",     "EnterSignalButton",
                                  "EnterFdButton", "ReMakingButton", "EnterDeltaButton",   "StringGrid1",
                                  "CodeButton",    "ChPIButton",     "AChHButton",         "AHButton",
                                  "TPButton",      "AnswerEdit",     "NextQuestionButton", "CloseButton"};
    const QStringList other = {"FoneImage",
                               "Ramka2",
                               "Ramka1",
                               "ImageGrafDown",
                               "ImagePicUp",
                               "ImagePicDown",
                               "PageButtonRamka",
                               "FunctionalButtonRamka",
                               "ImageGrafUp",
                               "Image3",
                               "Ramka3",
                               "AnswerLabel",
                               "TestLabel",
                               "TestBevel",
                               "Bevel"};
    // Children are listed bottom to top; the windows that belong to the main window are not its controls.
    QStringList stack;
    // Qt keeps a widget's children in stacking order, so walking the list reads the stack from the
    // bottom. Unnamed children are left out along with the separate windows.
    for (QObject* o : form->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && !w->objectName().isEmpty())
            stack << w->objectName();
    // All of the first group lies below all of the second, so a picture, frame or label cannot
    // cover a button or the text area.
    EXPECT_EQ(stack, other + windowed);

    // Tab order runs through the windowed controls in creation order.
    QWidget* w = form->RichEdit;
    // Starts at 1 because RichEdit, entry 0, is where the walk begins.
    for (int i = 1; i < windowed.size(); ++i) {
        w = w->nextInFocusChain();
        // The focus chain also passes through inner parts of composite controls and through
        // widgets of other parents. These are skipped; a named direct child of the window in the
        // wrong place is not, and fails the check below.
        while (w->objectName().isEmpty() || w->parentWidget() != form)
            w = w->nextInFocusChain();
        EXPECT_EQ(w->objectName(), windowed[i]);
    }
}

TEST_F(MainWindow, ControlTextsAndLooks)
{
    Start();
    const struct {
        QPushButton* button;
        const char* caption;
    } buttons[] = {
        {form->PredPageButton, "Предыдущая страница"},
        {form->NextPageButton, "Следующая страница"},
        {form->EnterSignalButton, "Задание сигнала"},
        {form->EnterFdButton, "Дискретизация"},
        {form->ReMakingButton, "Восстановление"},
        {form->EnterDeltaButton, "Квантование"},
        {form->CodeButton, "Кодирование"},
        {form->ChPIButton, "Код с ЧПИ"},
        {form->AChHButton, "Вид АЧХ"},
        {form->AHButton, "Вид АХ"},
        {form->TPButton, "Тракт приема"},
        {form->NextQuestionButton, "Следующий вопрос"},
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
    // The grid only displays values, so it must not take input from the student.
    EXPECT_FALSE(form->StringGrid1->isEnabled());
    EXPECT_EQ(form->StringGrid1->rowCount(), 7);
    EXPECT_EQ(form->StringGrid1->columnCount(), 5);
    // The background is one pixel wider than the window, which is fixed at 640 by 461.
    EXPECT_EQ(form->FoneImage->Picture().size(), QSize(641, 461));
    EXPECT_TRUE(form->RichEdit->isReadOnly());
}

TEST_F(MainWindow, SamplingPagesLookTheSameForwardAndBack)
{
    Start();
    QList<QImage> forward;
    // Pixels drops the focus first. Going forward clicks one button and going back the other, so a
    // focus mark would make equal pages differ.
    forward << Pixels();
    for (int page = 2; page <= 8; ++page) {
        GoTo(page);
        ASSERT_EQ(form->windowTitle(), TMainForm::TitleFor(page));
        forward << Pixels();
    }
    // Page 8 is where the way back begins, so comparison starts at 7. The picture of a page is at
    // index page - 1, as the list begins with page 1.
    for (int page = 7; page >= 1; --page) {
        GoTo(page);
        const QImage back = Pixels();
        // Page 6 left its plots' font at the small size, so its own axis labels
        // come out smaller the second time; everything around them is the same.
        QRegion plots;
        // For the other pages the region stays empty and contains no point, so every pixel counts.
        if (page == 6)
            plots = QRegion(form->ImageGrafUp->geometry()) + QRegion(form->ImageGrafDown->geometry());
        // Differences are counted and checked once per page, so a changed page gives one message
        // with its extent instead of one for each pixel.
        int differ = 0;
        for (int y = 0; y < back.height(); ++y)
            for (int x = 0; x < back.width(); ++x)
                differ += !plots.contains(QPoint(x, y)) && back.pixel(x, y) != forward[page - 1].pixel(x, y);
        EXPECT_EQ(differ, 0) << "page " << page;
    }
}

TEST_F(MainWindow, SamplingPagesLayOutTheirControls)
{
    Start();
    // Each row lists the controls that matter on its page, not the full set. The hidden lists name
    // mostly what neighbouring pages show: page 7 puts ImagePicDown at the very place where page 6
    // had ImageGrafDown, so the plot must be gone.
    const struct {
        int page;
        QMap<QString, QRect> shown;
        QStringList hidden;
        TColor colour;
    } pages[] = {
        {3,
         {{"Image3", {20, 12, 325, 121}},
          {"Ramka3", {16, 8, 333, 129}},
          {"Ramka2", {400, 216, 197, 201}},
          {"ImagePicDown", {404, 220, 189, 193}},
          {"FunctionalButtonRamka", {108, 424, 121, 33}},
          {"EnterSignalButton", {114, 428, 109, 25}},
          {"RichEdit", {16, 140, 333, 277}}},
         {"ImageGrafUp", "Ramka1", "ImagePicUp"},
         clWhite},
        {4,
         {{"ImagePicUp", {360, 12, 273, 233}},
          {"ImagePicDown", {360, 260, 273, 152}},
          {"Ramka1", {356, 8, 281, 241}},
          {"Ramka2", {356, 256, 281, 160}},
          {"RichEdit", {16, 8, 340, 409}}},
         {"EnterSignalButton", "FunctionalButtonRamka", "ImageGrafUp", "ImageGrafDown"},
         clWhite},
        {5,
         {{"FunctionalButtonRamka", {72, 424, 221, 33}},
          {"EnterFdButton", {76, 428, 95, 25}},
          {"ReMakingButton", {184, 428, 105, 25}},
          {"Image3", {20, 12, 325, 121}},
          {"RichEdit", {16, 140, 333, 277}}},
         {"ImageGrafUp", "ImageGrafDown", "ImagePicUp", "ImagePicDown", "Ramka1", "Ramka2"},
         clWhite},
        {6,
         {{"ImageGrafUp", {360, 12, 273, 193}},
          {"ImageGrafDown", {360, 220, 273, 193}},
          {"Ramka1", {356, 8, 281, 201}},
          {"Ramka2", {356, 216, 281, 201}}},
         {"ReMakingButton", "EnterFdButton", "FunctionalButtonRamka", "ImagePicDown"},
         clWhite},
        {7,
         {{"ImageGrafUp", {360, 12, 273, 193}},
          {"ImagePicDown", {360, 220, 273, 193}},
          {"Ramka1", {356, 8, 281, 201}},
          {"Ramka2", {356, 216, 281, 201}},
          {"RichEdit", {16, 8, 337, 409}}},
         {"ImageGrafDown", "FunctionalButtonRamka", "StringGrid1"},
         clWhite},
        {8,
         {{"FunctionalButtonRamka", {100, 424, 157, 33}}, {"EnterDeltaButton", {104, 428, 149, 25}}},
         {"Ramka1", "Ramka2", "ImageGrafUp", "ImageGrafDown", "ImagePicUp", "ImagePicDown", "StringGrid1"},
         clWhite},
    };
    for (const auto& p : pages) {
        // The rows must stay in page order. GoTo clicks through one page at a time, so each layout
        // is checked on top of what the pages before it left behind.
        GoTo(p.page);
        const Screenshot s = Look();
        // A control missing from the screenshot yields an empty rectangle, which equals none in
        // the table, so a hidden control fails here as well.
        for (auto it = p.shown.cbegin(); it != p.shown.cend(); ++it)
            EXPECT_EQ(s.visible.value(it.key()), it.value()) << "page " << p.page << " " << it.key();
        for (const QString& name : p.hidden)
            EXPECT_FALSE(s.visible.contains(name)) << "page " << p.page << " " << name;
        EXPECT_EQ(s.richColour, p.colour) << "page " << p.page;
    }
    // Page 8 prepares the tall plot for the quantization.
    EXPECT_EQ(form->ImageGrafUp->height(), 245);
    EXPECT_EQ(form->ImageGrafUp->Bitmap().height(), 245);
}

TEST_F(MainWindow, TheWindowsKeepTheirSizeAndOfferNoMinimizeWhereThatWouldBlock)
{
    Start();
    // Equal minimum and maximum sizes are what keep the window from being resized.
    EXPECT_EQ(form->minimumSize(), QSize(640, 461));
    EXPECT_EQ(form->maximumSize(), QSize(640, 461));
    // These windows already exist after Start, so their flags and sizes can be read without
    // opening them.
    for (QWidget* modal :
         std::initializer_list<QWidget*>{EnterSignalForm, EnterFdForm, EnterDeltaForm, AChHForm, AHForm}) {
        EXPECT_FALSE(modal->windowFlags() & Qt::WindowMinimizeButtonHint) << modal->windowTitle();
        EXPECT_EQ(modal->minimumSize(), modal->maximumSize()) << modal->windowTitle();
    }
}

TEST_F(MainWindow, AnUntickedReceptionBoxShowsItsSquareAgainstItsColour)
{
    Start();
    const struct {
        QCheckBox* box;
        QColor colour;
    } boxes[] = {{ErrorForm->IPCheckBox, QColor(255, 0, 0)},
                 {ErrorForm->DCheckBox, QColor(255, 255, 0)},
                 {ErrorForm->FNCHCheckBox, QColor(0, 255, 0)},
                 {ErrorForm->ISCheckBox, QColor(255, 0, 255)}};
    for (const auto& c : boxes) {
        SCOPED_TRACE(c.box->text());
        // The later click must turn the box on, and the white square is only expected while it is
        // unticked, so the starting state is a precondition.
        ASSERT_FALSE(c.box->isChecked());
        EXPECT_EQ(c.box->font().pixelSize(), 11);
        EXPECT_TRUE(c.box->font().bold() && c.box->font().italic());
        const QImage look = c.box->grab().toImage();
        // A point 2 pixels from the right edge at half height lies away from square and caption,
        // so it shows the plain background.
        EXPECT_EQ(look.pixelColor(look.width() - 2, look.height() / 2), c.colour);
        QStyleOptionButton option;
        // The style is asked where it draws the square for this box, so the check does not rely on
        // a fixed position that another style would move.
        option.initFrom(c.box);
        const QRect square = c.box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, c.box);
        // The centre of an invalid rectangle would point at an arbitrary pixel, so the test stops
        // here if the style gives none.
        ASSERT_TRUE(square.isValid());
        EXPECT_EQ(look.pixelColor(square.center()), QColor(Qt::white));
        // The whole coloured strip answers a click, past the end of a short caption too.
        QTest::mouseClick(c.box, Qt::LeftButton, {}, QPoint(c.box->width() - 4, c.box->height() / 2));
        EXPECT_TRUE(c.box->isChecked());
    }
}

} // namespace
