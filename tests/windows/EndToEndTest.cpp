// SPDX-License-Identifier: GPL-3.0-or-later
// One student's whole run of the lab, on the real lesson folder: every page,
// every experiment, and the test, through the program's own widgets.
#include "AChHUnit.h"
#include "AHUnit.h"
#include "ClassUnit.h"
#include "EnterDeltaUnit.h"
#include "EnterFdUnit.h"
#include "EnterSignalUnit.h"
#include "ErrorUnit.h"
#include "LessonFiles.h"
#include "MainUnit.h"
#include "Picture.h"
#include "ProgramSupport.h"
#include "TestSupport.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace ock;

namespace {

TEST(EndToEnd, AStudentWorksThroughTheWholeLab)
{
    ocktest::BoxRecorder boxes;
    const ocktest::TLessonRun run;
    TMainForm* main = MainForm;
    auto next = [&] {
        QTest::mouseClick(main->NextPageButton, Qt::LeftButton);
        // Each page loads every picture decoded ahead for it, and no other.
        EXPECT_TRUE(UnclaimedPictures().isEmpty()) << "page " << int(PageNumber);
    };

    EXPECT_FALSE(main->RichEdit->toPlainText().trimmed().isEmpty());
    next();
    next(); // page 3: the test signal
    ocktest::WhenModalOpens([] {
        EnterSignalForm->EnterSignalUpDown->StepUp();
        QTest::mouseClick(EnterSignalForm->EnterSignalButton, Qt::LeftButton);
    });
    QTest::mouseClick(main->EnterSignalButton, Qt::LeftButton);
    EXPECT_EQ(Signal->Variant, 2);
    next();
    next(); // page 5: sampling and reconstruction
    ocktest::WhenModalOpens([] {
        EnterFdForm->EnterFdEdit->setText(QStringLiteral("6"));
        QTest::mouseClick(EnterFdForm->EnterFdButton, Qt::LeftButton);
    });
    QTest::mouseClick(main->EnterFdButton, Qt::LeftButton);
    EXPECT_EQ(Signal->Fd, 3.0);
    EXPECT_EQ(Signal->SampleCount, 12);
    QTest::mouseClick(main->ReMakingButton, Qt::LeftButton);
    next();
    next();
    next(); // page 8: quantization
    ocktest::WhenModalOpens([] { QTest::mouseClick(EnterDeltaForm->EnterDeltaButton, Qt::LeftButton); });
    QTest::mouseClick(main->EnterDeltaButton, Qt::LeftButton);
    EXPECT_EQ(Signal->LevelCount, 5);
    EXPECT_FALSE(main->StringGrid1->Cell(2, 1).isEmpty());
    next(); // page 9: coding
    QTest::mouseClick(main->CodeButton, Qt::LeftButton);
    next();
    next(); // page 11: the AMI code
    QTest::mouseClick(main->ChPIButton, Qt::LeftButton);
    next();
    next(); // page 13: frequency response
    ocktest::WhenModalOpens([] {
        AChHForm->RadioGroup1->SetItemIndex(1);
        QTest::mouseClick(AChHForm->ReturnButton, Qt::LeftButton);
    });
    QTest::mouseClick(main->AChHButton, Qt::LeftButton);
    next();
    next(); // page 15: amplitude characteristic
    ocktest::WhenModalOpens([] {
        AHForm->RadioGroup1->SetItemIndex(1);
        QTest::mouseClick(AHForm->ReturnButton, Qt::LeftButton);
    });
    QTest::mouseClick(main->AHButton, Qt::LeftButton);
    EXPECT_EQ(Signal->Fd, 3.0);
    EXPECT_EQ(Signal->SampleCount, 12);
    next();
    next(); // page 17: the reception path
    QTest::mouseClick(main->TPButton, Qt::LeftButton);
    for (QCheckBox* box : {ErrorForm->IPCheckBox, ErrorForm->DCheckBox, ErrorForm->FNCHCheckBox, ErrorForm->ISCheckBox})
        box->click();
    next(); // page 18: the test
    EXPECT_FALSE(ErrorForm->isVisible());
    EXPECT_EQ(PageNumber, 18);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('\n');

    for (int q = 1; q <= QuestionCount; ++q) {
        // Every question's text is on screen, from the real lesson files.
        EXPECT_FALSE(main->RichEdit->toPlainText().trimmed().isEmpty()) << q;
        main->AnswerEdit->setText(QString::number(AnswerKey(q).Answer));
        QTest::mouseClick(q < QuestionCount ? main->NextQuestionButton : main->CloseButton, Qt::LeftButton);
    }
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts()[0].startsWith(QStringLiteral("Общее количествво набраных баллов:  12.   Тест пройден.")));
    EXPECT_FALSE(main->isVisible());
}

} // namespace
