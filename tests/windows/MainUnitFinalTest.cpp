// SPDX-License-Identifier: GPL-3.0-or-later
// The test that ends the lesson: page 18 turns the main window into fifteen
// questions, scored against the key.
#include "MainUnitFixture.h"
#include "ReportUnit.h"

#include <QFile>
#include <QPushButton>

#include <array>

namespace {

using namespace ock;
using ocktest::MainWindow;
using ocktest::Screenshot;

// Takes the closing test through the program's own window and checks the result box, the
// program-wide page, question and score values, and the controls left on screen. StartTest opens
// page 18, AnswerWith types one answer and clicks the button that is up, and Take does this for a
// whole attempt and returns the texts of the boxes it raised. Take counts its questions from 1 by
// itself, so it must be called while the program stands on question 1, or the answers no longer
// line up with the key.
class FinalTest : public MainWindow {
protected:
    // Starts the program and goes straight to the test page.
    void StartTest()
    {
        Start();
        // The test page takes over the answer box that page 17 leaves in view.
        JumpTo(17);
        PageNumber = 18;
        form->Main();
    }

    void AnswerWith(const QString& text)
    {
        form->AnswerEdit->setText(text);
        // Close stays hidden until the last question, so its state tells which button takes this
        // answer: Next for questions 1 to 14, Close for 15.
        QPushButton* button = form->CloseButton->isHidden() ? form->NextQuestionButton : form->CloseButton;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Answers all fifteen: the key's answer where correct[i], another number elsewhere.
    QStringList Take(const std::array<bool, 15>& correct)
    {
        // Recording starts before the first answer, so a box raised in the middle of an attempt is
        // returned too and breaks a comparison with one result text.
        ocktest::BoxRecorder boxes;
        for (int q = 1; q <= 15; ++q) {
            const int right = AnswerKey(q).Answer;
            AnswerWith(QString::number(correct[q - 1] ? right : 9)); // no question offers a ninth answer
        }
        return boxes.Texts();
    }
};

// The tests compare whole strings, so spelling and spacing here must match the program's box
// character for character. The points go between Total and the verdict.
const QString Total = QStringLiteral("Общее количествво набраных баллов:  ");
const QString Passed
    = QStringLiteral(".   Тест пройден.Перед нажатием кнопки ОК нужно показать результат тестирования преподавателю.");
const QString Failed
    = QStringLiteral(".   Тест не пройден. Вам предоставляется возможность ознакомиться с материалом снова.");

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
    // The fixture writes question files for 2 to 15 only; the first question is the text of page
    // 18 itself.
    EXPECT_EQ(s.text, QStringLiteral("Page 18"));
}

TEST_F(FinalTest, ScoresAgainstTheKey)
{
    // The third case expects 6,5 with a decimal comma, which depends on the regional settings.
    const ocktest::RegionalSettings russian("ru_RU.UTF-8");
    // The rows pin the weights as well as the totals. Getting question 9 right instead of 8 lowers
    // 6,5 to 6, so question 8 is worth half a point more. As 6,5 passes and 6 does not, the two
    // rows also hold the pass mark between them.
    const struct {
        std::array<bool, 15> correct;
        const char* total;
        bool passed;
    } cases[] = {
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
            // After a failed test the same run goes on from page 1, with question and score reset
            // for another attempt.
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

TEST_F(FinalTest, TheButtonTurnsIntoCloseForTheLastQuestion)
{
    StartTest();
    // Wrong answers move the test on as well, so the same number serves for all fourteen.
    for (int q = 1; q <= 14; ++q)
        AnswerWith(QStringLiteral("1"));
    EXPECT_TRUE(form->NextQuestionButton->isHidden());
    EXPECT_FALSE(form->CloseButton->isHidden());
    EXPECT_EQ(form->CloseButton->text(), QStringLiteral("  Закрыть"));
    EXPECT_EQ(form->RichEdit->toPlainText().trimmed(), QStringLiteral("Question 15"));
    EXPECT_EQ(QuestionNumber, 15);
}

// Answer keeps the low 8 bits of what was typed, but only the key's own
// number scores: 257 is not answer 1, and the report counts it as wrong.
TEST_F(FinalTest, OnlyTheKeysOwnNumberScoresAndTextMustBeANumber)
{
    StartTest();
    struct Given {
        int offset; // from the key's answer; 0 for a fixed number
        int number;
    };
    // For a key answer of 1 the offsets give 257, -255 and 513, which all keep 1 in the low 8
    // bits. The fixed numbers keep 255 for -1 and 44 for 300.
    const Given notOffered[] = {{256, 0}, {-256, 0}, {512, 0}, {0, -1}, {0, 300}};
    for (const Given& g : notOffered) {
        // Read again in each round, because the click has moved QuestionNumber on.
        const int right = AnswerKey(QuestionNumber).Answer;
        const int typed = g.offset != 0 ? right + g.offset : g.number;
        SCOPED_TRACE(typed);
        AnswerWith(QString::number(typed));
        EXPECT_EQ(Answer, static_cast<std::uint8_t>(typed));
        EXPECT_EQ(Score, 0);
        ASSERT_FALSE(Report().Attempts.isEmpty());
        EXPECT_FALSE(Report().Attempts.last().Answers.last().Right);
    }
    // Each of the five wrong numbers used up a question: 1 + 5 = 6.
    EXPECT_EQ(QuestionNumber, 6);
    {
        ocktest::BoxRecorder boxes;
        // Text that is no number stops the step before scoring, so the checks below find score,
        // question and typed text unchanged.
        AnswerWith(QStringLiteral("2a"));
        EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("'2a' is not a valid integer value.")});
    }
    EXPECT_EQ(Score, 0);
    EXPECT_EQ(QuestionNumber, 6);
    EXPECT_EQ(form->AnswerEdit->text(), QStringLiteral("2a"));
    EXPECT_EQ(form->RichEdit->toPlainText().trimmed(), QStringLiteral("Question 6"));
}

TEST_F(FinalTest, AMissingQuestionFileStopsAfterScoring)
{
    QFile::remove(dir.Path("вопрос 3.rtf"));
    StartTest();
    AnswerWith(QStringLiteral("1"));
    ocktest::BoxRecorder boxes;
    AnswerWith(QStringLiteral("2"));
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts()[0].contains(QStringLiteral("вопрос 3.rtf")));
    // Scoring and the step to question 3 come before its file is read, and the answer box is
    // emptied only after that. Both answers therefore count, while the old question and the typed
    // 2 stay in view.
    EXPECT_EQ(Score, 1.5);
    EXPECT_EQ(QuestionNumber, 3);
    EXPECT_EQ(form->RichEdit->toPlainText().trimmed(), QStringLiteral("Question 2"));
    EXPECT_EQ(form->AnswerEdit->text(), QStringLiteral("2"));
}

TEST_F(FinalTest, ASecondAttemptStartsFromZero)
{
    StartTest();
    Take({1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_EQ(PageNumber, 1);
    PageNumber = 18;
    form->Main();
    // Question 15 alone is worth 1 point, so a larger total would mean that points from the first
    // attempt were carried over.
    const QStringList boxes = Take({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    EXPECT_EQ(boxes, QStringList{Total + QStringLiteral("1") + Failed});
}

} // namespace
