// SPDX-License-Identifier: GPL-3.0-or-later
// The ways students really go: back to change the variant, N or the step, as
// the lesson tells them to, then on to the stages that build on them. Whatever
// the way, every plot, the quantization table and every figure of the report
// are those of a fresh run with the parameters in force.
#include "ClassUnit.h"
#include "Conversions.h"
#include "MainUnitFixture.h"
#include "ReportUnit.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace ock;
using ocktest::CodeFirst;
using ocktest::MainWindow;
using ocktest::QuantizeFirst;

struct TParameters {
    int Variant;
    int N; // as typed: twice Fd
    double Step; // mV
};

// What the student saw on the way from page 9 to page 17.
struct TSeen {
    std::map<std::string, QImage> Plots;
    QStringList Table; // the quantization table, every row it holds
    QStringList Boxes;
};

// The experiments whose figures depend on the stages that a change leaves behind.
bool BuildsOnTheStages(TReportPlot plot)
{
    switch (plot) {
    case TReportPlot::Quantization:
    case TReportPlot::Code:
    case TReportPlot::ChPI:
    case TReportPlot::AChH:
    case TReportPlot::AH:
    case TReportPlot::TP:
        return true;
    default:
        return false;
    }
}

class StudentPath : public MainWindow {
protected:
    void SetVariant(int variant)
    {
        GoTo(3);
        WhenModalOpens([variant](QWidget*) {
            EnterSignalForm->EnterSignalEdit->setText(QString::number(variant));
            QTest::mouseClick(EnterSignalForm->EnterSignalButton, Qt::LeftButton);
        });
        QTest::mouseClick(form->EnterSignalButton, Qt::LeftButton);
        ASSERT_EQ(Signal->Variant, variant);
    }

    void SetN(int n)
    {
        GoTo(5);
        WhenModalOpens([n](QWidget*) {
            EnterFdForm->EnterFdEdit->setText(QString::number(n));
            QTest::mouseClick(EnterFdForm->EnterFdButton, Qt::LeftButton);
        });
        QTest::mouseClick(form->EnterFdButton, Qt::LeftButton);
        ASSERT_EQ(Signal->Fd, n / 2.0);
    }

    void Quantize(double step)
    {
        GoTo(8);
        WhenModalOpens([step](QWidget*) {
            EnterDeltaForm->DeltaEdit->setText(FloatToStr(step));
            QTest::mouseClick(EnterDeltaForm->EnterDeltaButton, Qt::LeftButton);
        });
        QTest::mouseClick(form->EnterDeltaButton, Qt::LeftButton);
    }

    void Code()
    {
        GoTo(9);
        QTest::mouseClick(form->CodeButton, Qt::LeftButton);
    }

    void Prepare(const TParameters& p)
    {
        SetVariant(p.Variant);
        SetN(p.N);
        Quantize(p.Step);
    }

    // From a page before 9 on to page 17, running every experiment on the way.
    TSeen WalkOn(bool pressCode, bool forcedStep)
    {
        TSeen seen;
        ocktest::BoxRecorder boxes;
        if (forcedStep)
            WhenModalOpens([](QWidget* modal) { EXPECT_EQ(modal, EnterDeltaForm); });
        GoTo(9);
        for (int r = 0; r <= 15; ++r)
            for (int c = 0; c < 5; ++c)
                seen.Table << form->StringGrid1->Cell(c, r);
        if (pressCode) {
            QTest::mouseClick(form->CodeButton, Qt::LeftButton);
            seen.Plots["page 9, code"] = form->ImageGrafDown->Bitmap();
        }
        GoTo(11);
        seen.Plots["page 11, PCM"] = form->ImageGrafDown->Bitmap();
        QTest::mouseClick(form->ChPIButton, Qt::LeftButton);
        seen.Plots["page 11, AMI"] = form->ImageGrafDown->Bitmap();
        GoTo(13);
        TakeBothKinds(form->AChHButton, *AChHForm->RadioGroup1, *AChHForm->GrafImage, seen, "page 13, response");
        seen.Plots["page 13, below"] = form->ImageGrafDown->Bitmap();
        GoTo(15);
        TakeBothKinds(form->AHButton, *AHForm->RadioGroup1, *AHForm->Image1, seen, "page 15, characteristic");
        GoTo(17);
        seen.Plots["page 17, code word"] = form->ImageGrafUp->Bitmap();
        QTest::mouseClick(form->TPButton, Qt::LeftButton);
        for (QCheckBox* box :
             {ErrorForm->IPCheckBox, ErrorForm->DCheckBox, ErrorForm->FNCHCheckBox, ErrorForm->ISCheckBox})
            box->click();
        seen.Plots["page 17, every part"] = form->ImageGrafUp->Bitmap();
        seen.Boxes = boxes.Texts();
        return seen;
    }

    // Opens a channel window by its button and takes what it draws for each kind.
    static void TakeBothKinds(QPushButton* button, TRadioGroup& kinds, const TImage& image, TSeen& seen,
                              const std::string& name)
    {
        WhenModalOpens([&](QWidget*) {
            for (int kind = 0; kind < 2; ++kind) {
                kinds.SetItemIndex(kind);
                seen.Plots[name + ", kind " + std::to_string(kind + 1)] = image.Bitmap();
            }
        });
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The program started again and taken the straight way with these parameters.
    TSeen Fresh(const TParameters& p)
    {
        ocktest::StopProgram();
        Report() = TReportRecord();
        Start();
        Prepare(p);
        TSeen seen = WalkOn(true, false);
        EXPECT_TRUE(seen.Boxes.isEmpty()) << seen.Boxes.join('\n').toStdString();
        freshRuns_ << Report().Runs;
        return seen;
    }

    static void ExpectSame(const TSeen& path, const TSeen& fresh)
    {
        EXPECT_EQ(path.Table, fresh.Table);
        for (const auto& [name, pixels] : path.Plots) {
            ASSERT_TRUE(fresh.Plots.count(name)) << name;
            EXPECT_TRUE(pixels == fresh.Plots.at(name)) << name;
        }
    }

    // Every figure of the path's report that builds on the stages is the
    // figure of a fresh run with exactly the parameters its caption names.
    void ExpectFiguresOfFreshRuns(const QList<TReportRun>& pathRuns) const
    {
        int compared = 0;
        for (const TReportRun& run : pathRuns) {
            if (!BuildsOnTheStages(run.Plot))
                continue;
            SCOPED_TRACE(run.Parameters.toStdString());
            const auto same = std::find_if(freshRuns_.begin(), freshRuns_.end(), [&run](const TReportRun& fresh) {
                return fresh.Plot == run.Plot && fresh.Parameters == run.Parameters;
            });
            ASSERT_NE(same, freshRuns_.end()) << "no fresh run of plot " << int(run.Plot);
            EXPECT_TRUE(run.Pixels == same->Pixels);
            EXPECT_EQ(run.Table, same->Table);
            EXPECT_EQ(run.Lines, same->Lines);
            ++compared;
        }
        EXPECT_GT(compared, 0);
    }

    QList<TReportRun> freshRuns_;
};

// A change made on the way back, and what the walk on from there must show.
struct TChange {
    const char* Name;
    TParameters Before;
    bool WalkFirst; // all the way to page 17 before going back; otherwise coded on page 9, or only quantized
    bool CodedFirst;
    std::function<void()> Change;
    TParameters After;
    bool PressCode; // on page 9 after the change
    QStringList Boxes; // the lesson's messages on the walk on
};

// A pulse of a row that a smaller N no longer has, drawn at the column-0
// instant left of the voltage axis: red, off the zero line.
bool StrayPulseAtColumnZero(const QImage& code)
{
    for (int y = 0; y < code.height(); ++y)
        for (int x = 0; x <= 5; ++x)
            if (y != ZeroY && code.pixel(x, y) == clRed)
                return true;
    return false;
}

TEST_F(StudentPath, EveryPlotAfterAChangeIsThatOfAFreshRun)
{
    const TChange changes[] = {
        {"variant after coding", {2, 8, 1}, true, true, [this] { SetVariant(7); }, {7, 8, 1}, true, {QuantizeFirst}},
        {"N after quantizing", {2, 7, 1}, false, false, [this] { SetN(2); }, {2, 2, 1}, true, {QuantizeFirst}},
        {"step after coding, the code made again by page 11",
         {2, 8, 1},
         false,
         true,
         [this] { Quantize(0.5); },
         {2, 8, 0.5},
         false,
         {CodeFirst}},
        {"N 8, then 2, then 8 again",
         {2, 8, 1},
         false,
         true,
         [this] {
             SetN(2);
             SetN(8);
         },
         {2, 8, 1},
         true,
         {}},
    };
    for (const TChange& change : changes) {
        SCOPED_TRACE(change.Name);
        Report() = TReportRecord();
        freshRuns_.clear();
        Start();
        Prepare(change.Before);
        if (change.WalkFirst)
            WalkOn(true, false);
        else if (change.CodedFirst)
            Code();
        change.Change();
        GoTo(8);
        const TSeen path = WalkOn(change.PressCode, change.Boxes.contains(QuantizeFirst));
        EXPECT_EQ(path.Boxes, change.Boxes);
        if (path.Plots.count("page 9, code")) {
            EXPECT_FALSE(StrayPulseAtColumnZero(path.Plots.at("page 9, code")));
        }
        const QList<TReportRun> pathRuns = Report().Runs;

        Fresh(change.Before);
        ExpectSame(path, Fresh(change.After));
        ExpectFiguresOfFreshRuns(pathRuns);
        ocktest::StopProgram();
    }
}

// Two runs of the amplitude characteristic for two variants are two runs,
// each captioned with the variant it shows.
TEST_F(StudentPath, RunsForTwoVariantsAreBothKept)
{
    Report() = TReportRecord();
    Start();
    Prepare({6, 8, 1});
    WalkOn(true, false);
    SetVariant(2);
    GoTo(8);
    WalkOn(true, true);
    QStringList linear;
    for (const TReportRun& run : Report().Runs)
        if (run.Plot == TReportPlot::AH && run.Parameters.endsWith(QStringLiteral("АХ линейна")))
            linear << run.Parameters;
    EXPECT_EQ(linear, (QStringList{QStringLiteral("вариант 6, АХ линейна"), QStringLiteral("вариант 2, АХ линейна")}));
}

// The lesson's page 17 asks to compare N = 4, 3 and 2, set on page 5 after
// the first walk through at 8.
TEST_F(StudentPath, TheLessonsOwnComparisonOfN)
{
    Report() = TReportRecord();
    Start();
    Prepare({2, 8, 1});
    WalkOn(true, false);
    const int ns[] = {4, 3, 2};
    std::vector<TSeen> paths;
    for (int n : ns) {
        SetN(n);
        GoTo(8);
        paths.push_back(WalkOn(true, true));
        EXPECT_EQ(paths.back().Boxes, QStringList{QuantizeFirst});
    }
    const QList<TReportRun> pathRuns = Report().Runs;
    Fresh({2, 8, 1});
    for (std::size_t i = 0; i < std::size(ns); ++i) {
        SCOPED_TRACE(ns[i]);
        ExpectSame(paths[i], Fresh({2, ns[i], 1}));
    }
    ExpectFiguresOfFreshRuns(pathRuns);
}

} // namespace
