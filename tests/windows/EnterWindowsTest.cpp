// SPDX-License-Identifier: GPL-3.0-or-later
// The signal, sampling-frequency and quantization-step windows, driven through
// their real widgets.
#include "AChHUnit.h"
#include "AHUnit.h"
#include "ClassUnit.h"
#include "Dialog.h"
#include "EnterDeltaUnit.h"
#include "EnterFdUnit.h"
#include "EnterSignalUnit.h"
#include "MainUnit.h"
#include "TestSupport.h"
#include "Variants.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace ock;

namespace {

// The preview as DrawSignal draws it for a variant, on a fresh plot image.
QImage PreviewOf(std::uint8_t variant)
{
    // A separate model, so drawing the expected picture leaves the global Signal the window works
    // on untouched.
    TSignal s;
    s.Variant = variant;
    TImage image;
    // QImage equality also compares sizes, so this must equal the size of the window's own preview
    // or each comparison fails.
    image.resize(273, 193);
    s.DrawSignal(image);
    return image.Bitmap();
}

// Each test gets its own global Signal, which the windows read and write directly. The starting
// values are the ones the tests count from: variant 1, Fd 4.0, which the frequency window shows as
// 8, and Delta 1.3, which the step window shows as 1.
class Windows : public ::testing::Test {
protected:
    void SetUp() override
    {
        Signal = new TSignal();
        Signal->Variant = 1;
        Signal->Fd = 4.0;
        Signal->Delta = 1.3;
    }
    void TearDown() override
    {
        // The windows are locals of the test bodies, so they are already destroyed here and none
        // outlives the Signal it uses.
        delete Signal;
        Signal = nullptr;
    }

    // Shows a window without blocking, as the tests drive it themselves.
    template <class Form> std::unique_ptr<Form> Open()
    {
        // The caller owns the window. Signal must be set before this runs, because the window
        // fills its field from it. Activation is asked for explicitly, since the tests on focus
        // and selection depend on the window being the active one.
        auto form = std::make_unique<Form>();
        form->show();
        QApplication::setActiveWindow(form.get());
        return form;
    }
};

// The two number windows on each desktop the suite knows: what the student
// types and reads is written with that desktop's separator.
class NumberWindows : public Windows, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        // The desktop's settings go in before anything else and come out last in TearDown, so
        // every window a test opens lives wholly under one separator.
        settings = std::make_unique<ocktest::RegionalSettings>(GetParam());
        Windows::SetUp();
    }
    void TearDown() override
    {
        Windows::TearDown();
        settings.reset();
    }
    // Takes the number written with a comma and gives it as this desktop writes it, so the tables
    // below need one spelling per value.
    QString Number(const char* withComma) const { return settings->Number(withComma); }

    std::unique_ptr<ocktest::RegionalSettings> settings;
};

// Follows the three things a step must keep together: the number in the field, Signal->Variant and
// the preview. At either end of the range a further step must leave all three as they were.
TEST_F(Windows, SignalWindowOpensOnTheFirstVariantAndStepsWithinTheVariants)
{
    auto form = Open<TEnterSignalForm>();
    EXPECT_EQ(form->EnterSignalEdit->text(), QStringLiteral("1"));
    EXPECT_TRUE(form->EnterSignalImage->Bitmap() == PreviewOf(1));

    form->EnterSignalUpDown->StepDown(); // already at the bottom
    EXPECT_EQ(form->EnterSignalEdit->text(), QStringLiteral("1"));
    EXPECT_EQ(Signal->Variant, 1);
    EXPECT_TRUE(form->EnterSignalImage->Bitmap() == PreviewOf(1));

    form->EnterSignalUpDown->StepUp();
    EXPECT_EQ(form->EnterSignalEdit->text(), QStringLiteral("2"));
    EXPECT_EQ(Signal->Variant, 2);
    EXPECT_TRUE(form->EnterSignalImage->Bitmap() == PreviewOf(2));

    // The Up key in the field steps too; at the last variant a further step changes nothing.
    form->EnterSignalEdit->setFocus();
    // The field starts at 2, so VariantCount - 2 presses reach the last variant and the other
    // three push against the upper limit.
    for (int i = 0; i < VariantCount + 1; ++i)
        QTest::keyClick(form->EnterSignalEdit, Qt::Key_Up);
    EXPECT_EQ(form->EnterSignalEdit->text(), QString::number(VariantCount));
    EXPECT_EQ(Signal->Variant, VariantCount);
    EXPECT_TRUE(form->EnterSignalImage->Bitmap() == PreviewOf(VariantCount));
}

TEST_F(Windows, AFieldIsSelectedWholeWhenItsWindowOpensButNotWhenTheWindowIsMerelyReactivated)
{
    // Under a window manager the opening window is activated after it is shown,
    // so its field gets the focus only then, for the reason of activation.
    TEnterSignalForm form;
    // A second window to hold the activation, so that showing the form and activating it are two
    // separate events, as they are under a window manager.
    QWidget elsewhere;
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(form.EnterSignalEdit->hasFocus());
    EXPECT_EQ(form.EnterSignalEdit->selectedText(), QStringLiteral("1"));
    // The key replaces the selected 1. Had the selection been missing, the 5 would have joined the
    // old digit and the stored variant would not be 5.
    QTest::keyClicks(form.EnterSignalEdit, QStringLiteral("5"));
    EXPECT_EQ(Signal->Variant, 5);

    // A box or another program took the activation and gave it back: the
    // student's caret stays where it was.
    QApplication::setActiveWindow(&elsewhere);
    QApplication::setActiveWindow(&form);
    EXPECT_EQ(form.EnterSignalEdit->selectedText(), QString());

    // Shown again by the program: a new entry.
    form.hide();
    form.show();
    QApplication::setActiveWindow(&form);
    // The text is still the 5 typed earlier, now selected whole: hiding and showing counts as a
    // new opening, while the change of activation above did not.
    EXPECT_EQ(form.EnterSignalEdit->selectedText(), QStringLiteral("5"));
}

TEST_F(Windows, AModalWindowMinimizedByTheWindowManagerComesBack)
{
    auto form = Open<TEnterDeltaForm>();
    // Open shows the window without running it modally, so the modality that the restoring depends
    // on is set by hand.
    form->setWindowModality(Qt::ApplicationModal);
    form->setWindowState(Qt::WindowMinimized);
    // The window may come back only once events are processed, so the test waits up to a second
    // for it instead of checking at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->isMinimized(); }, 1000));
    EXPECT_TRUE(form->isVisible());
    // A window that does not block anything may stay minimized.
    auto modeless = Open<TEnterSignalForm>();
    modeless->setWindowState(Qt::WindowMinimized);
    // Gives a wrong restore time to happen; checked immediately, the window would look minimized
    // either way.
    QTest::qWait(20);
    EXPECT_TRUE(modeless->isMinimized());
}

// The variant is kept in eight bits, so 300 is stored as 300 - 256 = 44 and -1 as 255. Every
// keystroke is converted, which means 300 passes through 3 and 30 first; the table gives the value
// after the last key.
TEST_F(Windows, TypingStoresTheLowEightBitsWithoutRedrawing)
{
    auto form = Open<TEnterSignalForm>();
    const struct {
        const char* typed;
        int stored;
    } cases[] = {{"5", 5}, {"300", 44}, {"-1", 255}, {"9", 9}};
    ocktest::BoxRecorder boxes;
    for (const auto& c : cases) {
        // With the old text selected, the first key replaces it in one change. The field is never
        // empty in between, so no message about an empty text joins the one expected below.
        form->EnterSignalEdit->selectAll();
        QTest::keyClicks(form->EnterSignalEdit, QString::fromUtf8(c.typed));
        EXPECT_EQ(Signal->Variant, c.stored) << c.typed;
    }
    // The lone minus on the way to -1 is not yet an integer.
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("'-' is not a valid integer value.")});
    // Four values have been stored and the picture is still that of variant 1: stepping redraws
    // the preview, typing does not.
    EXPECT_TRUE(form->EnterSignalImage->Bitmap() == PreviewOf(1));
}

TEST_F(Windows, AnEmptyFieldReportsAndKeepsTheVariant)
{
    auto form = Open<TEnterSignalForm>();
    form->EnterSignalEdit->setFocus();
    // Drops the selection made on opening and puts the caret after the 1, so Backspace deletes
    // that one digit and leaves the field empty.
    form->EnterSignalEdit->end(false);
    ocktest::BoxRecorder boxes;
    QTest::keyClick(form->EnterSignalEdit, Qt::Key_Backspace);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("'' is not a valid integer value.")});
    EXPECT_EQ(Signal->Variant, 1);
    // The failed conversion leaves the field usable: the next digit is converted and stored as
    // usual, again without a redraw.
    QTest::keyClicks(form->EnterSignalEdit, QStringLiteral("3"));
    EXPECT_EQ(Signal->Variant, 3);
    EXPECT_TRUE(form->EnterSignalImage->Bitmap() == PreviewOf(1));
}

TEST_F(Windows, SignalButtonClosesEvenWhenTheTextIsNotANumber)
{
    auto form = Open<TEnterSignalForm>();
    {
        ocktest::BoxRecorder boxes;
        form->EnterSignalEdit->setText(QStringLiteral("x"));
        QTest::mouseClick(form->EnterSignalButton, Qt::LeftButton);
        // The same message twice: the text is converted two times on the way out, and neither
        // failure stops the window from closing as accepted or changes the variant.
        EXPECT_EQ(boxes.Texts(), QStringList({QStringLiteral("'x' is not a valid integer value."),
                                              QStringLiteral("'x' is not a valid integer value.")}));
    }
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(Signal->Variant, 1);
}

// The field holds 2 * Fd: 4.0 is shown as 8, a typed 5 is stored as 2.5 and 5,5 as 2.75. The same
// window object is shown repeatedly to prove that it rereads Signal at each showing.
TEST_P(NumberWindows, FrequencyWindowShowsTwiceFdAndStoresHalfTheTypedValue)
{
    auto form = Open<TEnterFdForm>();
    EXPECT_EQ(form->EnterFdEdit->text(), QStringLiteral("8"));
    EXPECT_EQ(form->EnterFdEdit->selectedText(), QStringLiteral("8"));
    form->EnterFdEdit->setText(QStringLiteral("5"));
    QTest::mouseClick(form->EnterFdButton, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Signal->Fd, 2.5);
    form->show();
    EXPECT_EQ(form->EnterFdEdit->text(), QStringLiteral("5"));
    form->EnterFdEdit->setText(Number("5,5"));
    QTest::mouseClick(form->EnterFdButton, Qt::LeftButton);
    EXPECT_EQ(Signal->Fd, 2.75);
    // Changed behind the window's back, so the 2,5 expected next can come only from Signal and not
    // from the text left in the field.
    Signal->Fd = 1.25;
    form->hide();
    form->show();
    EXPECT_EQ(form->EnterFdEdit->text(), Number("2,5"));
}

// Both ends of each range are allowed, and the values a hundredth outside them are refused. Tab is
// what triggers the check, since it runs when the focus leaves the field.
TEST_P(NumberWindows, LeavingAFieldOutOfRangeReportsAndComesBack)
{
    auto fd = Open<TEnterFdForm>();
    const QString fdMessage = QStringLiteral("Частота дикретизации должна лежать в пределах от 2 до 8");
    const struct {
        const char* typed;
        bool reported;
    } fdCases[]
        = {{"2", false}, {"8", false}, {"1", true}, {"9", true}, {"8,01", true}, {"1,99", true}, {"5,5", false}};
    for (const auto& c : fdCases) {
        fd->EnterFdEdit->setFocus();
        fd->EnterFdEdit->setText(Number(c.typed));
        ocktest::BoxRecorder boxes;
        QTest::keyClick(fd->EnterFdEdit, Qt::Key_Tab);
        EXPECT_EQ(boxes.Texts(), c.reported ? QStringList{fdMessage} : QStringList{}) << c.typed;
        // A refused value keeps the focus in the field; an accepted one lets Tab move on.
        EXPECT_EQ(fd->EnterFdEdit->hasFocus(), c.reported) << c.typed;
        if (c.reported) {
            EXPECT_EQ(fd->EnterFdEdit->selectedText(), Number(c.typed));
        }
    }
    // Leaving the field only checks it. The last accepted text was 5,5, yet Fd is still the
    // starting 4.0, because storing is left to the button.
    EXPECT_EQ(Signal->Fd, 4.0);

    auto delta = Open<TEnterDeltaForm>();
    EXPECT_EQ(delta->DeltaEdit->text(), QStringLiteral("1"));
    // The range is written with a comma on every desktop, so this text does not go through Number
    // as the typed values do.
    const QString deltaMessage = QStringLiteral("Уровень квантования лежит в пределе от 0,5 до 1");
    const struct {
        const char* typed;
        bool reported;
    } deltaCases[] = {{"0,5", false}, {"1", false}, {"0,49", true}, {"1,01", true}, {"0,75", false}};
    for (const auto& c : deltaCases) {
        delta->DeltaEdit->setFocus();
        delta->DeltaEdit->setText(Number(c.typed));
        ocktest::BoxRecorder boxes;
        QTest::keyClick(delta->DeltaEdit, Qt::Key_Tab);
        EXPECT_EQ(boxes.Texts(), c.reported ? QStringList{deltaMessage} : QStringList{}) << c.typed;
        EXPECT_EQ(delta->DeltaEdit->hasFocus(), c.reported) << c.typed;
    }
}

// The press moves the focus off the field, which runs the range check; the check reports and takes
// the focus back, so the click never completes. One message in total shows that the button did not
// check a second time.
TEST_P(NumberWindows, AButtonPressThatLeavesABadFieldIsNotCarriedOut)
{
    auto form = Open<TEnterFdForm>();
    form->EnterFdEdit->setFocus();
    form->EnterFdEdit->setText(QStringLiteral("9"));
    ocktest::BoxRecorder boxes;
    // The press alone first: the refused button must not stay drawn pressed.
    QTest::mousePress(form->EnterFdButton, Qt::LeftButton);
    EXPECT_FALSE(form->EnterFdButton->isDown());
    QTest::mouseRelease(form->EnterFdButton, Qt::LeftButton);
    EXPECT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->EnterFdEdit->hasFocus());
    EXPECT_EQ(Signal->Fd, 4.0);
    // The close box stores nothing; the next showing starts from the stored value.
    form->reject();
    form->show();
    // Fd is still 4.0, so the field is refilled with 8 and the refused 9 is gone.
    EXPECT_EQ(form->EnterFdEdit->text(), QStringLiteral("8"));
}

// Without a window manager, or after a box on Wayland, the window may not be
// the active one when its button is clicked: no focus leaves the field, so the
// button checks the range itself, and stores nothing out of it.
TEST_P(NumberWindows, AButtonOnAnInactiveWindowChecksTheRangeItself)
{
    auto fd = Open<TEnterFdForm>();
    auto delta = Open<TEnterDeltaForm>();
    const struct {
        TDialog* window;
        QLineEdit* field;
        QPushButton* button;
        const char* typed;
        bool stored;
        const char* message;
    } cases[] = {
        {fd.get(), fd->EnterFdEdit, fd->EnterFdButton, "9", false,
         "Частота дикретизации должна лежать в пределах от 2 до 8"},
        {fd.get(), fd->EnterFdEdit, fd->EnterFdButton, "1", false,
         "Частота дикретизации должна лежать в пределах от 2 до 8"},
        {fd.get(), fd->EnterFdEdit, fd->EnterFdButton, "6", true, nullptr},
        {delta.get(), delta->DeltaEdit, delta->EnterDeltaButton, "2", false,
         "Уровень квантования лежит в пределе от 0,5 до 1"},
        {delta.get(), delta->DeltaEdit, delta->EnterDeltaButton, "1", true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        c.window->show();
        c.field->setFocus();
        c.field->setText(QString::fromLatin1(c.typed));
        // Takes the focus from the field before the click, so the check on leaving has no part in
        // what follows. The recorder is created after this line and hears the click alone.
        QApplication::setActiveWindow(nullptr);
        ASSERT_FALSE(c.field->hasFocus());
        ocktest::BoxRecorder boxes;
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(boxes.Texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
        EXPECT_EQ(c.window->isVisible(), !c.stored);
        if (!c.stored) {
            // In an inactive window no widget has the focus, so hasFocus would be false here.
            // focusWidget tells which one gets it when the window is activated again.
            EXPECT_EQ(c.window->focusWidget(), c.field);
        }
    }
    // The accepted 6 gives 3.0. Delta ends at 1.3 from the accepted 1; a stored 2 would have made
    // it 2.6, but that case is checked by its window staying open.
    EXPECT_EQ(Signal->Fd, 3.0);
    EXPECT_EQ(Signal->Delta, 1.3);
}

TEST_P(NumberWindows, WrongSeparatorGivesTheConversionErrorAndNoRangeMessage)
{
    auto form = Open<TEnterDeltaForm>();
    form->DeltaEdit->setFocus();
    // Picks whichever separator this desktop does not use, so the text fails to convert
    // everywhere.
    const QString wrong = settings->Separator() == u',' ? QStringLiteral("0.5") : QStringLiteral("0,5");
    const QString error = QStringLiteral("'%1' is not a valid floating point value.").arg(wrong);
    form->DeltaEdit->setText(wrong);
    {
        ocktest::BoxRecorder boxes;
        QTest::keyClick(form->DeltaEdit, Qt::Key_Tab);
        EXPECT_EQ(boxes.Texts(), QStringList{error});
        // Unlike a value out of range, a text that does not convert lets the focus go. The button
        // click below therefore starts with the focus outside the field and gives one message, not
        // two.
        EXPECT_FALSE(form->DeltaEdit->hasFocus());
    }
    {
        // The button stores without a check; a failed conversion keeps Delta and still closes.
        ocktest::BoxRecorder boxes;
        QTest::mouseClick(form->EnterDeltaButton, Qt::LeftButton);
        EXPECT_EQ(boxes.Texts(), QStringList{error});
    }
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Signal->Delta, 1.3);
}

// Delta is 1.3 times the typed step, so 0,7 is stored as 0.91, and showing the window divides it
// back. The quotient need not be exactly 0.7 in binary, so the text check also covers how it is
// rounded for display.
TEST_P(NumberWindows, StepWindowStoresThirteenTenthsOfTheStep)
{
    auto form = Open<TEnterDeltaForm>();
    const struct {
        const char* typed;
        double stored;
        const char* shownAgain;
    } cases[] = {{"0,5", 0.65, "0,5"}, {"1", 1.3, "1"}, {"0,7", 0.91, "0,7"}};
    for (const auto& c : cases) {
        form->show();
        form->DeltaEdit->setText(Number(c.typed));
        QTest::mouseClick(form->EnterDeltaButton, Qt::LeftButton);
        EXPECT_DOUBLE_EQ(Signal->Delta, c.stored) << c.typed;
        form->show();
        EXPECT_EQ(form->DeltaEdit->text(), Number(c.shownAgain));
        // The next round's show must be a real opening, which it is not on a window still visible.
        form->hide();
    }
}

TEST_F(Windows, EnterPressesAFocusedButtonButNeverCloseAWindowFromItsField)
{
    auto form = Open<TEnterFdForm>();
    form->EnterFdEdit->setFocus();
    QTest::keyClick(form->EnterFdEdit, Qt::Key_Return);
    QTest::keyClick(form->EnterFdEdit, Qt::Key_Enter);
    // Escape is held to the same rule as the two Enter keys: pressed in the field, it leaves the
    // window open.
    QTest::keyClick(form->EnterFdEdit, Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());

    form->EnterFdEdit->setText(QStringLiteral("6"));
    // 6 is within the range, so the check on leaving lets the focus pass to the button, which the
    // Return below needs.
    QTest::keyClick(form->EnterFdEdit, Qt::Key_Tab);
    ASSERT_TRUE(form->EnterFdButton->hasFocus());
    QTest::keyClick(form->EnterFdButton, Qt::Key_Return);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(Signal->Fd, 3.0);
}

// Draws on a fresh image of the given size, for comparison with what a window shows. The plot
// receives the image already sized.
template <class Plot> QImage Reference(QSize size, Plot plot)
{
    TImage image;
    image.resize(size);
    plot(image);
    return image.Bitmap();
}

TEST_F(Windows, ResponseWindowAlwaysComesBackToItsFirstKind)
{
    auto form = Open<TAChHForm>();
    // The radio group counts from 0 and the drawing kinds from 1, so item 0 is compared with kind
    // 1 and item 1 with kind 2.
    const auto kind
        = [](std::uint8_t k) { return Reference(QSize(273, 193), [k](TImage& image) { Signal->DrawAChH(image, k); }); };
    EXPECT_EQ(form->RadioGroup1->ItemIndex(), 0);
    EXPECT_TRUE(form->GrafImage->Bitmap() == kind(1));
    form->RadioGroup1->SetItemIndex(1);
    EXPECT_TRUE(form->GrafImage->Bitmap() == kind(2));
    // A click on the background does what showing the window does.
    QTest::mouseClick(form->FoneImage, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(form->RadioGroup1->ItemIndex(), 0);
    EXPECT_TRUE(form->GrafImage->Bitmap() == kind(1));
    form->RadioGroup1->SetItemIndex(1);
    QTest::mouseClick(form->ReturnButton, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // The second kind was selected when the window closed, so finding item 0 again shows that each
    // showing resets the choice and redraws.
    form->show();
    EXPECT_EQ(form->RadioGroup1->ItemIndex(), 0);
    EXPECT_TRUE(form->GrafImage->Bitmap() == kind(1));
}

TEST_F(Windows, AmplitudeWindowSamplesAtEightAndLeavesTheStudentsInstants)
{
    TImage sampled;
    sampled.resize(273, 193);
    Signal->Fd = 1.0; // typed 2
    // Sampling at the student's frequency comes before the window opens, so there are instants in
    // Signal that the window could disturb.
    Signal->DrawAIM1(sampled);
    const auto instants = Signal->SampleX;
    auto form = Open<TAHForm>();
    const QImage linear = Reference(QSize(313, 213), [](TImage& image) { Signal->DrawAH(image, 1); });
    EXPECT_TRUE(form->Image1->Bitmap() == linear);
    form->RadioGroup1->SetItemIndex(1);
    EXPECT_TRUE(form->Image1->Bitmap() == Reference(QSize(313, 213), [](TImage& image) { Signal->DrawAH(image, 2); }));
    // The pulses are those of frequency 8 whatever the student chose.
    TSignal atEight = *Signal;
    atEight.Fd = 4.0;
    EXPECT_TRUE(Reference(QSize(313, 213), [&](TImage& image) { atEight.DrawAH(image, 1); }) == linear);
    form->reject();
    EXPECT_EQ(Signal->Fd, 1.0);
    // Four samples belong to the student's frequency. Count and instants must both survive the
    // window, because the main window's later plots draw from what Signal holds.
    EXPECT_EQ(Signal->SampleCount, 4);
    EXPECT_EQ(Signal->SampleX, instants);
}

// Runs every NumberWindows test once for each entry of RegionalLocales, so a desktop added to that
// list is covered here without further changes.
INSTANTIATE_TEST_SUITE_P(Desktops, NumberWindows, ::testing::ValuesIn(ocktest::RegionalLocales),
                         ocktest::LocaleTestName);

} // namespace
