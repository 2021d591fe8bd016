// SPDX-License-Identifier: GPL-3.0-or-later
// The real lesson's texts in the text areas the pages give them: a student who
// reaches an experiment page reads its steps without scrolling, the title page
// shows whole, and every question fits the test's box, so that no answer hides
// below it.
#include "ClassUnit.h"
#include "LessonFiles.h"
#include "MainUnit.h"
#include "ProgramSupport.h"
#include "TestSupport.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace ock;

namespace {

// How many pixels of the text area's content lie below its view (0 or less
// when none do, and the scroll bar has nowhere to go).
int Overflow(const TRichView& view)
{
    QApplication::processEvents();
    const qreal height = view.document()->documentLayout()->documentSize().height();
    return std::max(static_cast<int>(std::ceil(height)) - view.viewport()->height(),
                    view.verticalScrollBar()->maximum());
}

// How far below the view's bottom edge the end of the words lies, in pixels
// (0 or less when it is in view); nullopt when the page does not say them.
std::optional<int> BelowView(const TRichView& view, const QString& words)
{
    QApplication::processEvents();
    const QTextCursor found = view.document()->find(words);
    if (found.isNull())
        return std::nullopt;
    return view.cursorRect(found).bottom() - view.viewport()->height();
}

class LessonFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // As if quantized and coded with the signal as it is: pages 9 to 17
        // then ask for nothing.
        Signal->LevelNumber[1] = 1;
        Signal->CodeWords[1][1] = 1;
        Signal->SampledFd = Signal->Fd;
        Signal->Quantized = Signal->Coded = Signal->Present();
    }
    // Pages lay themselves out on what the pages before left, so each is
    // reached from page 1 the way the student reaches it.
    void GoTo(int page)
    {
        while (PageNumber < page) {
            ++PageNumber;
            MainForm->Main();
        }
    }
    ocktest::TLessonRun run_;
};

TEST_F(LessonFit, TheTitlePageShowsWhole)
{
    EXPECT_EQ(PageNumber, 1);
    EXPECT_LE(Overflow(*MainForm->RichEdit), 0);
}

TEST_F(LessonFit, EveryExperimentPageShowsItsStepsOnArrival)
{
    // The words that end each page's steps.
    const struct {
        int page;
        const char16_t* lastWords;
    } steps[] = {
        {3, u"будет действовать во всех следующих опытах."},
        {5, u"действует во всех следующих опытах."},
        {8, u"с ним работают следующие страницы."},
        {9, u"программа попросит ввести шаг квантования."},
        {11, u"программа закодирует его сама."},
        {13, u"«Вернуться в программу»."},
        {15, u"Окно закрывает кнопка «Вернуться в программу»."},
        {17, u"сигнал «Uc,mB»."},
    };
    for (const auto& s : steps) {
        GoTo(s.page);
        const std::optional<int> below = BelowView(*MainForm->RichEdit, QString::fromUtf16(s.lastWords));
        ASSERT_TRUE(below.has_value()) << "page " << s.page
                                       << " no longer says: " << QString::fromUtf16(s.lastWords).toStdString();
        EXPECT_LE(*below, 0) << "page " << s.page << ": its steps end " << *below << " px below the view";
    }
}

TEST_F(LessonFit, EveryQuestionFitsTheTestsBox)
{
    GoTo(PageCount);
    for (int q = 1; q <= QuestionCount; ++q) {
        EXPECT_LE(Overflow(*MainForm->RichEdit), 0) << "question " << q;
        MainForm->AnswerEdit->setText(QStringLiteral("9"));
        if (q < QuestionCount)
            MainForm->NextQuestionButton->click();
    }
}

} // namespace
