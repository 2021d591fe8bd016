// SPDX-License-Identifier: GPL-3.0-or-later
// Speed figures of the lab, each a median and each set against a floor measured
// in the same run, printed as one table.
//
//   ocklab-bench --lesson DIR --probe PROBE --bare BARE [--runs N] [benchmark flags]
//
// Runs on Qt's offscreen platform; DIR is the lesson folder the pages read.
#include "Application.h"
#include "ClassUnit.h"
#include "Dialogs.h"
#include "LessonFiles.h"
#include "MainUnit.h"
#include "ReportUnit.h"
#include "RtfReader.h"
#include "Screen.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace ock;
using Clock = std::chrono::steady_clock;

namespace {

// About 16.67 ms, one frame at 60 Hz. The page verdict multiplies it by 1000, because the medians
// it is compared with are in microseconds.
constexpr double FrameMs = 1000.0 / 60.0;

// Medians in microseconds, by benchmark name.
std::map<std::string, double> Medians;

// Collects the results that main turns into the table. Register asks for nine repetitions and
// aggregates only, so the library hands over mean, median and spread per benchmark; the median
// goes into Medians and the rest is dropped.
class TMedianReporter : public benchmark::BenchmarkReporter {
public:
    // Returning false here would stop the library from running the benchmarks.
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // An error does not cut the remaining benchmarks short, but the flag makes main leave
            // with 1 before a table is printed.
            if (run.error_occurred) {
                std::fprintf(stderr, "%s: %s\n", run.benchmark_name().c_str(), run.error_message.c_str());
                failed = true;
                continue;
            }
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                // function_name is the name as given to Register, without the suffixes the library
                // adds for fixed iterations or manual time, so main can look up "page/3" as it
                // registered it. The time is per iteration, in the unit Register sets.
                Medians[run.run_name.function_name] = run.GetAdjustedRealTime();
                std::fprintf(stderr, ".");
            }
        }
    }
    bool failed = false;
};

// Takes its values by copy, so sorting leaves the caller's order alone. {3, 1, 2} gives 2, and {4,
// 1, 3, 2} gives (2 + 3) / 2 = 2.5. No values give 0, which Verdict reports as not measured.
double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Gives the benchmarks their common settings; callers chain MinTime, Iterations or UseManualTime
// onto the returned pointer, which the library owns. The unit must stay microseconds, since Ms, Us
// and the page verdict count on it. Nothing runs yet: body is kept until RunSpecifiedBenchmarks,
// so whatever it captures has to live that long.
benchmark::internal::Benchmark* Register(const std::string& name, std::function<void(benchmark::State&)> body)
{
    return benchmark::RegisterBenchmark(name.c_str(), [body](benchmark::State& state) { body(state); })
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(9)
        ->ReportAggregatesOnly(true);
}

// ---------------------------------------------------------------- start-up

struct TStartup {
    // RunOnce appends to both lists or to neither, so the two stay the same length.
    std::vector<double> Ms;
    std::vector<double> PeakKB;
};

// One run: from just before the process is started to the first complete frame
// its window reports. False when the run did not report.
bool RunOnce(const QString& program, const QString& workDir, TStartup& into)
{
    QProcess process;
    // The program path has to be absolute by now, because the child runs in the lesson folder and
    // not where the bench was started.
    process.setWorkingDirectory(workDir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    // Standard output stays captured for the two figures, while the child's complaints still reach
    // the terminal.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The child prints its own steady clock reading, so the subtraction below rests on both
    // processes sharing that clock's epoch.
    const auto started = Clock::now();
    process.start(program, {});
    // The 30 s limit lies above the 20 s after which TFirstPaintExit gives up with exit code 2, so
    // a program that does not paint normally ends by itself and says why.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s did not report its first frame\n", qPrintable(program));
        return false;
    }
    // One line such as "5000000000 40960": the nanoseconds of the first frame, then the peak
    // memory in KB. Another number of fields counts as a failed run.
    const QList<QByteArray> fields = process.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 2)
        return false;
    const auto painted = Clock::time_point(std::chrono::nanoseconds(fields[0].toLongLong()));
    into.Ms.push_back(Seconds(painted - started) * 1000.0);
    into.PeakKB.push_back(fields[1].toDouble());
    return true;
}

// ---------------------------------------------------------------- pages

int PreviousPage(int page) { return page == 1 ? PageCount : page - 1; }

// Main for the page, reached from the page before it (page 1 from the test's
// page, as after a failed test); with paint, up to the finished frame.
void PageSwitch(benchmark::State& state, int page, bool paint)
{
    // Going back to the previous page and draining its events happens before the clock is read, so
    // the paints queued by that step are not charged to the switch being measured.
    for (auto _ : state) {
        PageNumber = static_cast<std::uint8_t>(PreviousPage(page));
        MainForm->Main();
        QCoreApplication::processEvents();
        PageNumber = static_cast<std::uint8_t>(page);
        const auto start = Clock::now();
        MainForm->Main();
        // repaint draws at once, where an update would only queue the work and let the clock stop
        // before the frame exists.
        if (paint)
            MainForm->repaint();
        // Hands the library the measured span, which is what UseManualTime makes it report in
        // place of the whole loop body.
        state.SetIterationTime(Seconds(Clock::now() - start));
    }
    // Clears what the last iteration left queued, so that it does not run inside the next
    // benchmark.
    QCoreApplication::processEvents();
}

// What a page cannot do with less: read its text's bytes and decode its pictures.
void PageFloor(benchmark::State& state, int page)
{
    // The names are worked out before the loop, so the floor holds file reading and decoding
    // alone.
    const QString text = PageFileName(page);
    const QStringList pictures = PagePictureNames(page);
    for (auto _ : state) {
        QFile file(text);
        if (!file.open(QIODevice::ReadOnly)) {
            // The message arrives in ReportRuns as a failed run, which in turn keeps main from
            // printing a table.
            state.SkipWithError("page text missing");
            break;
        }
        const QByteArray bytes = file.readAll();
        // Keeps the optimizer from treating the bytes as unused; the decoded pictures below get
        // the same treatment.
        benchmark::DoNotOptimize(bytes.constData());
        for (const QString& name : pictures) {
            QImage image(name);
            if (image.isNull()) {
                state.SkipWithError("page picture missing");
                break;
            }
            benchmark::DoNotOptimize(image.constBits());
        }
    }
}

// ---------------------------------------------------------------- plots

struct TPlot {
    // Key names the benchmark and finds its median again; Label is what the table shows.
    std::string Key;
    QString Label;
    // Besides sizing the canvas, this picks the floor: ClearKey turns it into the name of the
    // clearing benchmark the plot is compared with.
    QSize Size;
    std::function<void(TImage&)> Draw;
};

// The order is part of the contract, since main picks the report's plots by position in this list.
// The lambdas reach for Signal and MainForm when called, so the list can be built early but drawn
// from only once the windows exist.
std::vector<TPlot> Plots()
{
    // The tall canvas has room for the second pair of axes that DrawQuantization and DrawCode
    // place around row 218, below the 193 rows of the ordinary one.
    const QSize graf(273, 193), tall(273, 245), tp(275, 400), ah(313, 213);
    std::vector<TPlot> plots = {
        {"plot/Signal", QStringLiteral("DrawSignal"), graf, [](TImage& i) { Signal->DrawSignal(i); }},
        {"plot/AIM1", QStringLiteral("DrawAIM1"), graf, [](TImage& i) { Signal->DrawAIM1(i); }},
        {"plot/AIM2", QStringLiteral("DrawAIM2"), graf, [](TImage& i) { Signal->DrawAIM2(i); }},
        {"plot/ReMaking", QStringLiteral("DrawReMaking"), graf, [](TImage& i) { Signal->DrawReMaking(i); }},
        {"plot/Quantization", QStringLiteral("DrawQuantization"), tall,
         [](TImage& i) { Signal->DrawQuantization(i, *MainForm->StringGrid1); }},
        {"plot/Code", QStringLiteral("DrawCode"), tall, [](TImage& i) { Signal->DrawCode(i); }},
        {"plot/ChPI1", QStringLiteral("DrawChPI mode 1"), graf, [](TImage& i) { Signal->DrawChPI(i, 1); }},
        {"plot/ChPI2", QStringLiteral("DrawChPI mode 2"), graf, [](TImage& i) { Signal->DrawChPI(i, 2); }},
        {"plot/AChH1", QStringLiteral("DrawAChH kind 1"), graf, [](TImage& i) { Signal->DrawAChH(i, 1); }},
        {"plot/AChH2", QStringLiteral("DrawAChH kind 2"), graf, [](TImage& i) { Signal->DrawAChH(i, 2); }},
        {"plot/AH1", QStringLiteral("DrawAH kind 1"), ah, [](TImage& i) { Signal->DrawAH(i, 1); }},
        {"plot/AH2", QStringLiteral("DrawAH kind 2"), ah, [](TImage& i) { Signal->DrawAH(i, 2); }},
    };
    // Walks the 16 combinations of the four switches of DrawTP, appended after the twelve plots
    // above, so combination f sits at index 12 + f.
    for (int flags = 0; flags < 16; ++flags) {
        // Bit 3 is ip, bit 2 d, bit 1 fnch and bit 0 is. For flags = 10, binary 1010, that gives
        // 1, 0, 1, 0.
        const std::uint8_t ip = flags >> 3 & 1, d = flags >> 2 & 1, fnch = flags >> 1 & 1, is = flags & 1;
        plots.push_back({"plot/TP" + std::to_string(flags),
                         QStringLiteral("DrawTP IP%1 D%2 FNCH%3 IS%4").arg(ip).arg(d).arg(fnch).arg(is), tp,
                         [=](TImage& i) { Signal->DrawTP(i, ip, d, fnch, is); }});
    }
    return plots;
}

// Plots of equal size get the same key, such as "clear/273x193", and so share one floor
// measurement.
std::string ClearKey(QSize size)
{
    return "clear/" + std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// Images are kept for the whole run: a plot's canvas lives as long as its window.
std::vector<std::unique_ptr<TImage>> Canvases;

// The returned pointer is borrowed and Canvases stays the owner. Because the vector holds
// unique_ptr, growing it moves the owners and not the images, so pointers captured by earlier
// benchmarks remain valid.
TImage* NewCanvas(QSize size)
{
    Canvases.push_back(std::make_unique<TImage>());
    Canvases.back()->resize(size);
    return Canvases.back().get();
}

// ---------------------------------------------------------------- RTF

// A lesson-like document of at least the given size: Cyrillic text in the
// Windows code page, bold and italic runs, one paragraph per line.
QByteArray GeneratedRtf(int bytes, int* paragraphs)
{
    // The tables are closed here but the outer group is left open; the brace added after the loop
    // closes it.
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049\n"
                     "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset204 Times New Roman;}"
                     "{\\f1\\fswiss\\fprq2\\fcharset204 Arial;}}\n"
                     "{\\colortbl;\\red0\\green0\\blue128;}\n\\viewkind4\\uc1\n";
    // "Дискретизация сигнала по времени" and a digit run, in hex escapes.
    const QByteArray word = "\\'c4\\'e8\\'f1\\'ea\\'f0\\'e5\\'f2\\'e8\\'e7\\'e0\\'f6\\'e8\\'ff "
                            "\\'f1\\'e8\\'e3\\'ed\\'e0\\'eb\\'e0 \\'ef\\'ee \\'e2\\'f0\\'e5\\'ec\\'e5\\'ed\\'e8 8000 ";
    int count = 0;
    // The size is tested before a whole paragraph is added, so the result overshoots by up to one
    // paragraph and the closing brace. Callers therefore compute with the real size of the data.
    while (rtf.size() < bytes) {
        rtf += "\\pard\\plain\\fi284\\sa60\\f0\\fs24 ";
        for (int i = 0; i < 6; ++i) {
            // Of the six repeats, the third is bold and the fifth is italic and coloured. Both
            // groups are opened and closed within one pass, which keeps the braces balanced for
            // the UnclosedGroups check in main.
            if (i == 2)
                rtf += "{\\b ";
            if (i == 4)
                rtf += "{\\i\\cf1 ";
            rtf += word;
            if (i == 2 || i == 4)
                rtf += "}";
        }
        rtf += "\\par\n";
        ++count;
    }
    rtf += "}";
    *paragraphs = count;
    return rtf;
}

void ReadRtfBench(benchmark::State& state, const QByteArray& data)
{
    for (auto _ : state) {
        // A new document per iteration, so building and destroying it is part of the figure and no
        // text piles up from one reading to the next.
        QTextDocument doc;
        ReadRtf(data, doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    // Feeds the library's own throughput counter, which TMedianReporter does not read; the table
    // works out MB/s from the median.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * data.size());
}

// ---------------------------------------------------------------- the table

struct TRow {
    // The cells are finished text. A row with both Measured and Floor empty is a section heading,
    // and PrintTable prints just this field.
    QString What;
    QString Measured;
    QString Floor;
    QString Ratio;
    QString Goal;
    QString Verdict;
};

// Expects microseconds, so the start-up figures, kept in milliseconds, are multiplied by 1000 on
// the way in.
QString Ms(double us) { return QString::number(us / 1000.0, 'f', 2) + QStringLiteral(" ms"); }
QString Us(double us) { return QString::number(us, 'f', 1) + QStringLiteral(" us"); }
QString Ratio(double r) { return QString::number(r, 'f', 2) + QStringLiteral("x"); }
// A figure left out of the run (a benchmark filter) meets no goal and misses none.
QString Verdict(bool met, std::initializer_list<double> figures)
{
    // The figures are looked at before the result of the comparison, because comparing with NaN
    // yields false and would show a filtered-out benchmark as MISSED. Zero is refused too, as that
    // is what an empty Median gives.
    for (double f : figures)
        if (!std::isfinite(f) || f <= 0)
            return QStringLiteral("not measured");
    return met ? QStringLiteral("met") : QStringLiteral("MISSED");
}

void PrintTable(const std::vector<TRow>& rows)
{
    const TRow head{QStringLiteral("figure"), QStringLiteral("measured"), QStringLiteral("floor"),
                    QStringLiteral("ratio"),  QStringLiteral("goal"),     QStringLiteral("")};
    int widths[6] = {};
    auto fit = [&](const TRow& r) {
        const QString* cells[6] = {&r.What, &r.Measured, &r.Floor, &r.Ratio, &r.Goal, &r.Verdict};
        for (int i = 0; i < 6; ++i)
            widths[i] = std::max(widths[i], static_cast<int>(cells[i]->size()));
    };
    // Column widths come from the header and all rows, section headings included, so a long
    // heading widens the first column for the whole table.
    fit(head);
    for (const TRow& r : rows)
        fit(r);
    QTextStream out(stdout);
    auto line = [&](const TRow& r) {
        out << r.What.leftJustified(widths[0]) << "  " << r.Measured.rightJustified(widths[1]) << "  "
            << r.Floor.rightJustified(widths[2]) << "  " << r.Ratio.rightJustified(widths[3]) << "  "
            << r.Goal.leftJustified(widths[4]) << "  " << r.Verdict << "\n";
    };
    line(head);
    // Five gaps of two spaces between the six columns.
    int total = 10;
    for (int w : widths)
        total += w;
    out << QString(total, QLatin1Char('-')) << "\n";
    for (const TRow& r : rows) {
        if (r.Measured.isEmpty() && r.Floor.isEmpty())
            out << r.What << "\n";
        else
            line(r);
    }
}

// Returns the word after the first occurrence of name. When name is absent or is the last word,
// fallback is returned, so a trailing "--runs" still means 15.
QString Arg(const QStringList& args, const QString& name, const QString& fallback = QString())
{
    const int i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
}

} // namespace

// Runs in a fixed order: start-up children, windows, registration, one benchmark run, table. A
// failure on the way returns 1 with a message and no table, so a printed table comes from a
// complete pass, apart from benchmarks filtered out on request.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    InitApplication();
    const QStringList args = QCoreApplication::arguments();
    // The three paths are made absolute before setCurrent below changes the folder; relative ones
    // would afterwards be looked up inside the lesson folder.
    const QString lesson
        = QFileInfo(Arg(args, QStringLiteral("--lesson"), QStringLiteral("lesson"))).absoluteFilePath();
    const QString probe = QFileInfo(Arg(args, QStringLiteral("--probe"))).absoluteFilePath();
    const QString bare = QFileInfo(Arg(args, QStringLiteral("--bare"))).absoluteFilePath();
    // Text that is not a number converts to 0 and is raised to 1, so there is at least one counted
    // run for the medians.
    const int runs = std::max(1, Arg(args, QStringLiteral("--runs"), QStringLiteral("15")).toInt());
    if (!QDir::setCurrent(lesson)) {
        std::fprintf(stderr, "no lesson folder at %s\n", qPrintable(lesson));
        return 1;
    }

    // Google Benchmark takes the flags it knows and leaves ours.
    benchmark::Initialize(&argc, argv);

    // Start-up first, while the machine is not yet warm from the rest.
    std::fprintf(stderr, "start-up");
    TStartup bareRuns, probeRuns;
    // The bare window and the lab take turns, so a slow drift in the machine's speed touches both
    // sides of the ratio. With 15 runs asked for, this makes 17 rounds.
    for (int i = 0; i < runs + 2; ++i) {
        // The first two of each warm the file cache and are not counted.
        TStartup warm;
        if (!RunOnce(bare, lesson, i < 2 ? warm : bareRuns) || !RunOnce(probe, lesson, i < 2 ? warm : probeRuns))
            return 1;
        std::fprintf(stderr, ".");
    }
    std::fprintf(stderr, "\n");

    // The windows as the program makes them, on the screen the lab is made for.
    SetScreenWidthOverride(640);
    // A box during the benchmarks would mean a page took another path, so the hook collects the
    // texts and main checks them after the run. The list is captured by reference and has to
    // outlive the windows' work.
    QStringList boxes;
    SetBoxHook([&boxes](TBoxKind, const QString& text) { boxes << text; });
    MainForm = new TMainForm();
    MainForm->showMaximized();
    CreateOtherWindows();
    QCoreApplication::processEvents();
    // The stages below and the plot benchmarks dereference Signal without a check of their own.
    if (!Signal) {
        std::fprintf(stderr, "the main window did not start the lesson\n");
        return 1;
    }
    // Every stage run once, as a student does before page 9, so the pages that
    // force a missing stage find it done.
    Signal->DrawAIM1(*MainForm->ImageGrafUp);
    // The order matters: DrawAIM1 stores the sample columns, quantization turns them into level
    // numbers, and DrawCode makes the code words that DrawChPI later reads.
    Signal->DrawQuantization(*MainForm->ImageGrafUp, *MainForm->StringGrid1);
    Signal->DrawCode(*MainForm->ImageGrafDown);

    // The page number is captured by value because the loop is long over when the benchmarks run.
    // Ten switches in nine repetitions make 90 measured switches per figure; the floor, being
    // plain repeatable work, is run by time instead.
    for (int page = 1; page <= PageCount; ++page) {
        const std::string p = std::to_string(page);
        Register("page/" + p, [page](benchmark::State& s) { PageSwitch(s, page, false); })
            ->UseManualTime()
            ->Iterations(10);
        Register("painted/" + p, [page](benchmark::State& s) { PageSwitch(s, page, true); })
            ->UseManualTime()
            ->Iterations(10);
        Register("floor/" + p, [page](benchmark::State& s) { PageFloor(s, page); })->MinTime(0.05);
    }

    const std::vector<TPlot> plots = Plots();
    // A map, so the 28 plots collapse to their four canvas sizes and each size is cleared in a
    // single benchmark.
    std::map<std::string, QSize> clears;
    for (const TPlot& plot : plots) {
        TImage* canvas = NewCanvas(plot.Size);
        auto draw = plot.Draw;
        Register(plot.Key, [canvas, draw](benchmark::State& s) {
            for (auto _ : s)
                draw(*canvas);
        })->MinTime(0.05);
        clears[ClearKey(plot.Size)] = plot.Size;
    }
    for (const auto& [key, size] : clears) {
        TImage* canvas = NewCanvas(size);
        Register(key, [canvas](benchmark::State& s) {
            for (auto _ : s)
                Signal->ClearImage(*canvas);
        })->MinTime(0.05);
    }

    // The report of a whole run, against writing the same plots as PNG files.
    TReportRecord report;
    report.Student = TStudent{QStringLiteral("Иванов"), QStringLiteral("Иван Иванович"), QStringLiteral("ИКТ-21")};
    // The numbers are positions in Plots(): 3 is DrawReMaking, 7 DrawChPI mode 2, 9 DrawAChH kind
    // 2, 11 DrawAH kind 2, and 27 the DrawTP with all four switches on (12 + 15). Inserting or
    // reordering plots there means changing them here.
    const std::pair<TReportPlot, std::size_t> recorded[]
        = {{TReportPlot::Signal, 0},       {TReportPlot::AIM1, 1}, {TReportPlot::ReMaking, 3},
           {TReportPlot::Quantization, 4}, {TReportPlot::Code, 5}, {TReportPlot::ChPI, 7},
           {TReportPlot::AChH, 9},         {TReportPlot::AH, 11},  {TReportPlot::TP, 27}};
    for (const auto& [kind, index] : recorded) {
        TImage* canvas = NewCanvas(plots[index].Size);
        // Drawing also refreshes what the later entries use: quantization fills StringGrid1, which
        // is read a few lines down.
        plots[index].Draw(*canvas);
        TReportRun run(kind, QStringLiteral("вариант 1, N = 8 (fд = 4 кГц)"));
        run.Pixels = canvas->Picture().copy();
        if (kind == TReportPlot::Quantization)
            for (int r = 0; r <= Signal->SampleCount; ++r) {
                // Row 0 is included because DrawQuantization writes the column titles there; the
                // samples follow from row 1.
                QStringList row;
                for (int c = 0; c < 5; ++c)
                    row << MainForm->StringGrid1->Cell(c, r);
                run.Table.append(row);
            }
        if (kind == TReportPlot::Code)
            run.Lines << QStringLiteral("Кодовое слово первого отсчёта: 1 0110010 (знаковый разряд 1, модуль 0110010)");
        report.Runs.append(run);
    }
    TTestAttempt attempt{QDateTime::currentDateTime(), {}, 12, true};
    // Fills in the key's own answer and points for each question, so the report carries a complete
    // attempt.
    for (int q = 1; q <= QuestionCount; ++q)
        attempt.Answers.append({QString::number(AnswerKey(q).Answer), true, true, AnswerKey(q).Points});
    report.Attempts.append(attempt);
    // The folder is deleted with its QTemporaryDir. The benchmarks share ownership, so it exists
    // for as long as one of them may still write to it.
    auto reportDir = std::make_shared<QTemporaryDir>();
    for (const char* format : {"odt", "pdf"}) {
        const QString name = reportDir->filePath(QStringLiteral("report.") + QLatin1String(format));
        // reportDir is captured just to keep the folder alive. A true result from WriteReport is
        // taken as failure and reported through the library.
        Register(std::string("report/") + format, [report, name, reportDir](benchmark::State& s) {
            for (auto _ : s)
                if (WriteReport(report, name))
                    s.SkipWithError("the report could not be written");
        })->MinTime(0.2);
    }
    // One iteration saves all nine plots of the report, which makes it the floor for writing one
    // whole document.
    Register("report/png", [report, reportDir](benchmark::State& s) {
        for (auto _ : s)
            for (int i = 0; i < report.Runs.size(); ++i)
                report.Runs[i].Pixels.save(reportDir->filePath(QStringLiteral("plot-%1.png").arg(i)), "PNG");
    })->MinTime(0.2);

    struct TRtfFile {
        std::string Key;
        QString Name;
        QByteArray Data;
    };
    std::vector<TRtfFile> rtfFiles;
    for (int page = 1; page <= PageCount; ++page)
        rtfFiles.push_back({"rtf/p" + std::to_string(page), PageFileName(page), {}});
    for (int q = 2; q <= QuestionCount; ++q)
        rtfFiles.push_back({"rtf/q" + std::to_string(q), QuestionFileName(q), {}});
    for (TRtfFile& f : rtfFiles) {
        QFile file(f.Name);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(f.Name));
            return 1;
        }
        // The file is read once here, so the benchmark times the conversion from memory and not
        // the disk.
        f.Data = file.readAll();
        const QByteArray data = f.Data;
        Register(f.Key, [data](benchmark::State& s) { ReadRtfBench(s, data); })->MinTime(0.05);
    }
    const int kb[] = {256, 1024, 4096};
    std::map<int, QByteArray> generated;
    for (int size : kb) {
        int paragraphs = 0;
        const QByteArray data = GeneratedRtf(size * 1024, &paragraphs);
        // A document the reader took for something other than well-formed RTF
        // would measure a different path: refuse to time it.
        QTextDocument doc;
        TRtfNotes notes;
        ReadRtf(data, doc, &notes);
        // Fewer blocks than paragraphs means lost text, while an extra one, such as an empty block
        // after the last \par, is accepted. Looking for the Cyrillic sentence proves that the hex
        // escapes were decoded through the code page.
        if (!notes.IsRtf || notes.UnclosedGroups != 0 || notes.TrailingData || doc.blockCount() < paragraphs
            || !doc.toPlainText().contains(QStringLiteral("Дискретизация сигнала по времени 8000"))) {
            std::fprintf(stderr, "the generated %d KB document does not read as meant\n", size);
            return 1;
        }
        // Kept because the scaling rows divide by the real size, which is a little over the
        // nominal one.
        generated[size] = data;
        Register("gen/" + std::to_string(size), [data](benchmark::State& s) { ReadRtfBench(s, data); })->MinTime(0.05);
    }

    TMedianReporter reporter;
    // The benchmarks run here, on the thread that owns the widgets. A benchmark filter on the
    // command line leaves the others out of Medians.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fprintf(stderr, "\n");
    if (reporter.failed)
        return 1;
    if (!boxes.isEmpty()) {
        std::fprintf(stderr, "a box came up during the run, the figures are not of the plain page path:\n%s\n",
                     qPrintable(boxes.join('\n')));
        return 1;
    }
    auto median = [](const std::string& key) {
        // NaN for a benchmark that did not run passes through the ratios unharmed and is
        // recognised by Verdict.
        const auto it = Medians.find(key);
        return it == Medians.end() ? std::nan("") : it->second;
    };

    std::vector<TRow> rows;
    const double bareMs = Median(bareRuns.Ms), probeMs = Median(probeRuns.Ms);
    const double bareMB = Median(bareRuns.PeakKB) / 1024, probeMB = Median(probeRuns.PeakKB) / 1024;
    rows.push_back({QStringLiteral("Start-up (%1 runs each; floor: bare Qt window)").arg(runs), {}, {}, {}, {}, {}});
    rows.push_back({QStringLiteral("  to page 1 painted"), Ms(probeMs * 1000), Ms(bareMs * 1000),
                    Ratio(probeMs / bareMs), QStringLiteral("<= 1.3x"),
                    Verdict(probeMs <= 1.3 * bareMs, {probeMs, bareMs})});
    // A bare run reports 0 KB where the platform offers no figure, and then the row is left out.
    if (bareMB > 0)
        rows.push_back({QStringLiteral("  peak resident memory"), QString::number(probeMB, 'f', 1) + " MB",
                        QString::number(bareMB, 'f', 1) + " MB",
                        QStringLiteral("+%1 MB").arg(probeMB - bareMB, 0, 'f', 1), QStringLiteral("<= +10 MB"),
                        Verdict(probeMB <= bareMB + 10, {probeMB, bareMB})});

    rows.push_back(
        {QStringLiteral("Page switch, Main (floor: read the page's RTF bytes, decode its JPEGs)"), {}, {}, {}, {}, {}});
    for (int page = 1; page <= PageCount; ++page) {
        const std::string p = std::to_string(page);
        // Two conditions have to hold. With main at 8000 us, floor at 5000 and painted at 12000,
        // the ratio is 1.60x and 12000 is below 16667, so the goal is met.
        const double main = median("page/" + p), painted = median("painted/" + p), floor = median("floor/" + p);
        const int pictures = static_cast<int>(PagePictureNames(page).size());
        rows.push_back(
            {QStringLiteral("  page %1 from %2, %3 picture(s)").arg(page).arg(PreviousPage(page)).arg(pictures),
             Ms(main), Ms(floor), Ratio(main / floor), QStringLiteral("<= 2x; painted %1 < 16.7 ms").arg(Ms(painted)),
             Verdict(main <= 2 * floor && painted < FrameMs * 1000, {main, painted, floor})});
    }

    rows.push_back({QStringLiteral("Plots (floor: one ClearImage of the same canvas)"), {}, {}, {}, {}, {}});
    for (const TPlot& plot : plots) {
        const double t = median(plot.Key), floor = median(ClearKey(plot.Size));
        rows.push_back({QStringLiteral("  %1 %2x%3").arg(plot.Label).arg(plot.Size.width()).arg(plot.Size.height()),
                        Us(t), Us(floor), Ratio(t / floor), QStringLiteral("<= 20x"),
                        Verdict(t <= 20 * floor, {t, floor})});
    }

    rows.push_back(
        {QStringLiteral("Report of a whole run (floor: its plots written as PNG files)"), {}, {}, {}, {}, {}});
    for (const char* format : {"odt", "pdf"}) {
        const double t = median(std::string("report/") + format), floor = median("report/png");
        rows.push_back({QStringLiteral("  %1").arg(QLatin1String(format)), Ms(t), Ms(floor), Ratio(t / floor),
                        QStringLiteral("<= 3x"), Verdict(t <= 3 * floor, {t, floor})});
    }

    rows.push_back({QStringLiteral("RTF reader, bytes to document (MB/s = 10^6 bytes/s)"), {}, {}, {}, {}, {}});
    // Bytes per microsecond are the same number as 10^6 bytes per second: 262144 bytes in 5000 us
    // show as "52.4 MB/s (5.00 ms)".
    auto mbs = [](double bytes, double us) {
        return QStringLiteral("%1 MB/s (%2)").arg(bytes / us, 0, 'f', 1).arg(us >= 1000 ? Ms(us) : Us(us));
    };
    for (const TRtfFile& f : rtfFiles) {
        const double t = median(f.Key);
        // The lesson's own files are listed for information, with no goal and hence no verdict.
        rows.push_back(
            {QStringLiteral("  %1 (%2 B)").arg(f.Name).arg(f.Data.size()), mbs(f.Data.size(), t), {}, {}, {}, {}});
    }
    // Tests that reading time grows in proportion to size. The 256 KB document is the yardstick
    // and gets 1.00x itself; a larger one whose cost per byte is 1.3 times as high misses the
    // goal.
    const double perByte256 = median("gen/256") / generated[256].size();
    for (int size : kb) {
        const double t = median("gen/" + std::to_string(size));
        const double perByte = t / generated[size].size();
        rows.push_back({QStringLiteral("  generated %1 KB").arg(size),
                        mbs(generated[size].size(), t),
                        {},
                        Ratio(perByte / perByte256),
                        QStringLiteral("cost per byte vs 256 KB <= 1.25x"),
                        Verdict(perByte <= 1.25 * perByte256, {perByte, perByte256})});
    }
    PrintTable(rows);

    // Canvases is a global and would otherwise be destroyed after main returns, when the
    // QApplication is already gone.
    Canvases.clear();
    DestroyWindows();
    return 0;
}
