// SPDX-License-Identifier: GPL-3.0-or-later
// The student's report: what a run through every experiment and the test
// records, written as OpenDocument and PDF and read back (the PDF with the
// tools a teacher's Linux machine has); the plots' menu; files that cannot be written.
#include "ReportUnit.h"
#include "AChHUnit.h"
#include "AHUnit.h"
#include "ClassUnit.h"
#include "Conversions.h"
#include "EnterDeltaUnit.h"
#include "EnterFdUnit.h"
#include "EnterSignalUnit.h"
#include "ErrorUnit.h"
#include "FullDisk.h"
#include "LessonFiles.h"
#include "Limits.h"
#include "MainUnit.h"
#include "ProgramSupport.h"
#include "Screen.h"
#include "StudentUnit.h"
#include "TestSupport.h"
#include "TitlePage.h"

#include <private/qzipreader_p.h>

#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>

using namespace ock;

namespace {

// A program's output, or a failure when the tool is missing or fails.
QByteArray Tool(const QString& program, const QStringList& args, int timeoutMs = 60000)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        ADD_FAILURE() << program << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return process.readAllStandardOutput();
}

// Answers the save dialogs as they come, in order: a name typed into it, or an
// empty string for «Отмена». Records the name each one proposed.
class SaveDialogAnswers {
public:
    explicit SaveDialogAnswers(QStringList answers) : answers_(std::move(answers))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible())
                return;
            Proposed << QFileInfo(dialog->selectedFiles().value(0)).fileName();
            if (answers_.isEmpty()) {
                ADD_FAILURE() << "a save dialog more than expected";
                dialog->reject();
                return;
            }
            const QString answer = answers_.takeFirst();
            if (answer.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(answer);
            static_cast<QDialog*>(dialog)->accept(); // the file dialog's own accept, as its button does
        });
        timer_.start();
    }
    ~SaveDialogAnswers() { EXPECT_TRUE(answers_.isEmpty()) << answers_.join(u'|'); }
    SaveDialogAnswers(const SaveDialogAnswers&) = delete;
    SaveDialogAnswers& operator=(const SaveDialogAnswers&) = delete;

    QStringList Proposed;

private:
    QStringList answers_;
    QTimer timer_;
};

// Answers every question box as told, and records it.
class QuestionAnswers {
public:
    explicit QuestionAnswers(bool yes)
    {
        SetQuestionHook([this, yes](const QString& text) {
            Asked << text;
            return yes;
        });
    }
    ~QuestionAnswers() { SetQuestionHook(nullptr); }
    QuestionAnswers(const QuestionAnswers&) = delete;
    QuestionAnswers& operator=(const QuestionAnswers&) = delete;

    QStringList Asked;
};

// Answers the name dialogs as they come: the fields typed over with a
// student, or «Отмена» for none. An answer that leaves «Сохранить…» disabled
// leaves the dialog open for the next one. Records what each showing held.
class StudentDialogAnswers {
public:
    explicit StudentDialogAnswers(QList<std::optional<TStudent>> answers) : answers_(std::move(answers))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* form = qobject_cast<TStudentForm*>(QApplication::activeModalWidget());
            if (form == nullptr || !form->isVisible())
                return;
            if (form != last_)
                Shown << form->Student();
            last_ = form;
            if (answers_.isEmpty()) {
                ADD_FAILURE() << "a name dialog more than expected";
                form->reject();
                return;
            }
            const std::optional<TStudent> answer = answers_.takeFirst();
            if (!answer) {
                form->reject();
                return;
            }
            form->SetStudent(*answer);
            if (!form->OkButton()->isEnabled())
                Refused << answer->Surname + u'|' + answer->Name;
            form->OkButton()->click();
        });
        timer_.start();
    }
    ~StudentDialogAnswers() { EXPECT_TRUE(answers_.isEmpty()) << answers_.size() << " name dialog(s) never came"; }
    StudentDialogAnswers(const StudentDialogAnswers&) = delete;
    StudentDialogAnswers& operator=(const StudentDialogAnswers&) = delete;

    QList<TStudent> Shown; // what each dialog held when it came
    QStringList Refused; // "surname|name" typed with «Сохранить…» disabled

private:
    QList<std::optional<TStudent>> answers_;
    QPointer<TStudentForm> last_;
    QTimer timer_;
};

const TStudent Ivanov{QStringLiteral("Иванов"), QStringLiteral("Иван Иванович"), QStringLiteral("ИКТ-21")};

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot be read)");
}

class ReportRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        Report() = TReportRecord{};
        run_.emplace();
    }

    void TearDown() override
    {
        run_.reset();
        Report() = TReportRecord{};
    }

    void Next() { QTest::mouseClick(MainForm->NextPageButton, Qt::LeftButton); }

    // The plot's menu, «Сохранить график…» or «Сохранить отчёт…».
    static void FromPlotMenu(int action)
    {
        QTimer::singleShot(0, [action] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            menu->setActiveAction(menu->actions().value(action));
            QTest::keyClick(menu, Qt::Key_Return);
        });
        emit MainForm->ImageGrafUp->customContextMenuRequested(QPoint(10, 10));
    }
    static constexpr int SavePlot = 1;
    static constexpr int SaveReportItem = 2;

    // Page 9 makes a student who has not quantized do it first.
    void ToTheTest()
    {
        while (PageNumber < 18) {
            if (PageNumber == 8
                && (!Signal->QuantizationCurrent()
                    || (Signal->LevelNumber[1] == 0 && Signal->LevelNumber[2] == 0 && Signal->LevelNumber[3] == 0)))
                ocktest::WhenModalOpens([] { QTest::mouseClick(EnterDeltaForm->EnterDeltaButton, Qt::LeftButton); });
            Next();
        }
    }

    void Back()
    {
        while (PageNumber > 1)
            QTest::mouseClick(MainForm->PredPageButton, Qt::LeftButton);
    }

    // The signal on page 3: the upper plot drawn, and a small report.
    void DrawSignal()
    {
        Next();
        Next();
        ocktest::WhenModalOpens([] { QTest::mouseClick(EnterSignalForm->EnterSignalButton, Qt::LeftButton); });
        QTest::mouseClick(MainForm->EnterSignalButton, Qt::LeftButton);
    }

    std::pair<QString, QString> SaveBothAndPass();
    QStringList EverySection();

    // Every experiment of the lesson, as a student does them, up to the test's page.
    void DoEveryExperiment()
    {
        TMainForm* main = MainForm;
        Next();
        Next(); // page 3
        ocktest::WhenModalOpens([] {
            EnterSignalForm->EnterSignalUpDown->StepUp();
            QTest::mouseClick(EnterSignalForm->EnterSignalButton, Qt::LeftButton);
        });
        QTest::mouseClick(main->EnterSignalButton, Qt::LeftButton);
        Next();
        Next(); // page 5
        ocktest::WhenModalOpens([] {
            EnterFdForm->EnterFdEdit->setText(QStringLiteral("6"));
            QTest::mouseClick(EnterFdForm->EnterFdButton, Qt::LeftButton);
        });
        QTest::mouseClick(main->EnterFdButton, Qt::LeftButton);
        QTest::mouseClick(main->ReMakingButton, Qt::LeftButton);
        Next();
        Next();
        Next(); // page 8
        ocktest::WhenModalOpens([] { QTest::mouseClick(EnterDeltaForm->EnterDeltaButton, Qt::LeftButton); });
        QTest::mouseClick(main->EnterDeltaButton, Qt::LeftButton);
        quantization = main->ImageGrafUp->Picture().copy();
        Next(); // page 9
        QTest::mouseClick(main->CodeButton, Qt::LeftButton);
        Next();
        Next(); // page 11
        QTest::mouseClick(main->ChPIButton, Qt::LeftButton);
        Next();
        Next(); // page 13
        ocktest::WhenModalOpens([] {
            AChHForm->RadioGroup1->SetItemIndex(1);
            QTest::mouseClick(AChHForm->ReturnButton, Qt::LeftButton);
        });
        QTest::mouseClick(main->AChHButton, Qt::LeftButton);
        Next();
        Next(); // page 15
        ocktest::WhenModalOpens([] {
            AHForm->RadioGroup1->SetItemIndex(1);
            QTest::mouseClick(AHForm->ReturnButton, Qt::LeftButton);
        });
        QTest::mouseClick(main->AHButton, Qt::LeftButton);
        Next();
        Next(); // page 17
        QTest::mouseClick(main->TPButton, Qt::LeftButton);
        ErrorForm->IPCheckBox->click();
        ErrorForm->DCheckBox->click();
        reception = main->ImageGrafUp->Picture().copy();
        Next(); // page 18
        ASSERT_EQ(PageNumber, 18);
    }

    // Answers every question, the right answer but for the ones listed.
    void TakeTheTest(std::initializer_list<int> wrong = {})
    {
        for (int q = 1; q <= QuestionCount; ++q) {
            const int answer = AnswerKey(q).Answer;
            MainForm->AnswerEdit->setText(
                QString::number(std::find(wrong.begin(), wrong.end(), q) != wrong.end() ? answer % 5 + 1 : answer));
            QTest::mouseClick(q < QuestionCount ? MainForm->NextQuestionButton : MainForm->CloseButton, Qt::LeftButton);
        }
    }

    QImage quantization;
    QImage reception;
    QTemporaryDir dir;

private:
    std::optional<ocktest::TLessonRun> run_;
};

// The runs of one experiment, in the order made.
QList<TReportRun> RunsOf(TReportPlot plot)
{
    QList<TReportRun> runs;
    for (const TReportRun& run : Report().Runs)
        if (run.Plot == plot)
            runs << run;
    return runs;
}

TEST_F(ReportRun, KeepsEachExperimentAsItWasDrawn)
{
    ocktest::BoxRecorder boxes;
    DoEveryExperiment();
    // Opening the channel windows draws their first kind: the press of the button is a run.
    const std::pair<TReportPlot, int> counts[]
        = {{TReportPlot::Signal, 1},       {TReportPlot::AIM1, 1}, {TReportPlot::ReMaking, 1},
           {TReportPlot::Quantization, 1}, {TReportPlot::Code, 1}, {TReportPlot::ChPI, 1},
           {TReportPlot::AChH, 2},         {TReportPlot::AH, 2},   {TReportPlot::TP, 2}};
    for (const auto& [plot, count] : counts)
        EXPECT_EQ(RunsOf(plot).size(), count) << int(plot);
    // The upper plot was drawn over since; the report keeps what the student saw then.
    EXPECT_EQ(RunsOf(TReportPlot::Quantization)[0].Pixels, quantization);
    EXPECT_NE(MainForm->ImageGrafUp->Picture(), quantization);
    EXPECT_EQ(RunsOf(TReportPlot::TP).last().Pixels, reception);
    EXPECT_EQ(RunsOf(TReportPlot::AChH).last().Pixels, AChHForm->GrafImage->Picture());
    EXPECT_EQ(RunsOf(TReportPlot::Signal)[0].Parameters, QStringLiteral("вариант 2"));
    EXPECT_EQ(RunsOf(TReportPlot::ReMaking)[0].Parameters, QStringLiteral("вариант 2, N = 6 (fд = 3 кГц)"));
    EXPECT_EQ(RunsOf(TReportPlot::ChPI)[0].Parameters,
              QStringLiteral("вариант 2, N = 6 (fд = 3 кГц), шаг квантования 1 мВ"));
    const QList<QStringList> table = RunsOf(TReportPlot::Quantization)[0].Table;
    ASSERT_EQ(table.size(), Signal->SampleCount + 1);
    EXPECT_EQ(table[1][2], MainForm->StringGrid1->Cell(2, 1));
    ASSERT_EQ(RunsOf(TReportPlot::Code)[0].Lines.size(), 1);
    EXPECT_TRUE(RunsOf(TReportPlot::Code)[0].Lines[0].startsWith(QStringLiteral("Кодовое слово первого отсчёта: ")));
    // The channel and reception runs name what they were drawn from too: the
    // code word of the first sample, as the coding run states it, or the variant.
    EXPECT_TRUE(RunsOf(TReportPlot::Code)[0].Lines[0].contains(QStringLiteral(": 1 0110000 (")));
    EXPECT_EQ(RunsOf(TReportPlot::AChH).last().Parameters,
              QStringLiteral("вариант 2, N = 6 (fд = 3 кГц), шаг квантования 1 мВ, кодовое слово 1 0110000, "
                             "АЧХ произвольна"));
    EXPECT_EQ(RunsOf(TReportPlot::AH).last().Parameters, QStringLiteral("вариант 2, АХ нелинейна"));
    EXPECT_EQ(RunsOf(TReportPlot::TP).last().Parameters,
              QStringLiteral("вариант 2, N = 6 (fд = 3 кГц), шаг квантования 1 мВ, кодовое слово 1 0110000, "
                             "показаны Импульсная помеха, Декодер"));
    for (const TReportRun& run : Report().Runs)
        EXPECT_FALSE(run.Forced) << int(run.Plot);
    // Reopened, the reception window clears its switches: no run, and the ones made stay.
    ErrorForm->close();
    QTest::mouseClick(MainForm->TPButton, Qt::LeftButton);
    ASSERT_EQ(RunsOf(TReportPlot::TP).size(), 2);
    EXPECT_EQ(RunsOf(TReportPlot::TP).last().Pixels, reception);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('\n');
}

// Every experiment done, a report saved as ODT and as PDF, then the test
// passed: the saved files are brought up to date. Returns the two paths.
std::pair<QString, QString> ReportRun::SaveBothAndPass()
{
    DoEveryExperiment();
    Report().Student = Ivanov;
    const QString odt = dir.filePath(QStringLiteral("Отчёт ОЦК.odt"));
    const QString pdf = dir.filePath(QStringLiteral("Отчёт ОЦК.pdf"));
    EXPECT_FALSE(SaveReport(Report(), odt));
    EXPECT_FALSE(SaveReport(Report(), pdf));
    ocktest::BoxRecorder boxes;
    TakeTheTest({5});
    EXPECT_EQ(boxes.Texts().size(), 1);
    return {odt, pdf};
}

// What both files must say after SaveBothAndPass.
QStringList ReportRun::EverySection()
{
    return {QStringLiteral("Выполнил: студент группы ИКТ-21 Иванов Иван Иванович"),
            QStringLiteral("1. Испытательный сигнал"),
            QStringLiteral("Рисунок 1 — Испытательный сигнал: вариант 2"),
            QStringLiteral("2. Дискретизация и восстановление"),
            QStringLiteral("Рисунок 3 — Восстановление сигнала: вариант 2, N = 6 (fд = 3 кГц)"),
            QStringLiteral("3. Квантование"),
            QStringLiteral("Рисунок 4 — Квантование: вариант 2, N = 6 (fд = 3 кГц), шаг квантования 1 мВ"),
            RunsOf(TReportPlot::Quantization)[0].Table[1][4],
            QStringLiteral("4. Кодирование ИКМ и код ЧПИ"),
            RunsOf(TReportPlot::Code)[0].Lines[0],
            QStringLiteral("Рисунок 6 — Код с ЧПИ"),
            QStringLiteral("5. АЧХ и АХ канала"),
            QStringLiteral("Рисунок 8 — АЧХ канала: вариант 2, N = 6 (fд = 3 кГц)"),
            QStringLiteral("Рисунок 10 — АХ канала: вариант 2, АХ нелинейна"),
            QStringLiteral("6. Тракт приёма"),
            QStringLiteral("Рисунок 12 — Тракт приёма: вариант 2, N = 6 (fд = 3 кГц)"),
            QStringLiteral("7. Итоговый тест"),
            QStringLiteral("набрано баллов: 11 из 12, верных ответов: 14 из 15. Тест пройден."),
            QStringLiteral("Выводы"),
            QStringLiteral("По странице 17 запишите: где и почему восстановленный сигнал")};
}

// A PDF's pages as a reader takes them: the text lines of each, and how many pictures it holds.
struct TPdfPage {
    QStringList Lines;
    int Pictures = 0;
};

QList<TPdfPage> PdfPages(const QString& pdf)
{
    QList<TPdfPage> pages;
    for (const QString& page :
         QString::fromUtf8(Tool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})).split(u'\f')) {
        TPdfPage read;
        for (const QString& line : page.split(u'\n'))
            if (!line.trimmed().isEmpty())
                read.Lines << line.trimmed();
        if (!read.Lines.isEmpty())
            pages << read;
    }
    // page num type width height color comp bpc enc interp object ID
    for (const QString& line : QString::fromUtf8(Tool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}))
                                   .split(u'\n', Qt::SkipEmptyParts)
                                   .mid(2))
        if (const int page = line.simplified().section(u' ', 0, 0).toInt(); page >= 1 && page <= pages.size())
            ++pages[page - 1].Pictures;
    return pages;
}

// A printed report keeps each caption on the page of its plot and starts no
// section at a page's foot.
void ExpectPagesHoldTogether(const QString& pdf, const char* reader)
{
    const QList<TPdfPage> pages = PdfPages(pdf);
    ASSERT_GT(pages.size(), 2) << reader;
    static const QRegularExpression caption(QStringLiteral("^Рисунок \\d+ — "));
    static const QRegularExpression pageNumber(QStringLiteral("^\\d+$"));
    const QStringList headings{QStringLiteral("Цель работы"), QStringLiteral("Сводка"), QStringLiteral("Выводы")};
    for (int p = 0; p < pages.size(); ++p) {
        const QStringList& lines = pages[p].Lines;
        EXPECT_EQ(lines.filter(caption).size(), pages[p].Pictures) << reader << ", page " << p + 1 << ":\n"
                                                                   << lines.join(u'\n').toStdString();
        if (p + 1 == pages.size())
            continue;
        QStringList text = lines;
        while (!text.isEmpty() && pageNumber.match(text.last()).hasMatch())
            text.removeLast();
        ASSERT_FALSE(text.isEmpty());
        const QString last = text.last();
        const bool heading = headings.contains(last)
                             || QRegularExpression(QStringLiteral("^\\d\\. \\S")).match(last).hasMatch()
                             || last.startsWith(QStringLiteral("Таблица квантования"));
        EXPECT_FALSE(heading) << reader << ": page " << p + 1 << " ends with «" << last.toStdString() << "»";
    }
}

TEST_F(ReportRun, WrittenAsOpenDocumentWithEverySection)
{
    const QString odt = SaveBothAndPass().first;
    QZipReader zip(odt);
    ASSERT_EQ(zip.status(), QZipReader::NoError) << odt;
    const QString content = QString::fromUtf8(zip.fileData(QStringLiteral("content.xml")));
    for (const QString& expected : EverySection())
        EXPECT_TRUE(content.contains(expected)) << "odt: " << expected;
    EXPECT_FALSE(content.contains(QStringLiteral("не выполнен")));
    // The quantization table's cells are a real table.
    EXPECT_TRUE(content.contains(QStringLiteral("<table:table "))) << content.left(400);

    // Every run's plot, each at three times its pixels.
    QStringList pictures;
    for (const QZipReader::FileInfo& entry : zip.fileInfoList())
        if (entry.filePath.startsWith(QStringLiteral("Pictures/")))
            pictures << entry.filePath;
    EXPECT_EQ(pictures.size(), Report().Runs.size()) << pictures.join(' ');
    bool quantizationFound = false;
    const QImage expected = RunsOf(TReportPlot::Quantization)[0].Pixels.convertToFormat(QImage::Format_RGB32);
    for (const QString& name : pictures) {
        const QImage image = QImage::fromData(zip.fileData(name)).convertToFormat(QImage::Format_RGB32);
        if (image.size() != expected.size() * 3)
            continue;
        quantizationFound = quantizationFound || image == expected.scaled(expected.size() * 3);
    }
    EXPECT_TRUE(quantizationFound);
}

TEST_F(ReportRun, WrittenAsPdfWithEverySection)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "the PDF is read back with poppler's pdftotext and pdfimages, which do not run on Windows; "
                    "tests/wine/desktop-test reads a PDF that the Windows build saved";
#endif
    const QString pdf = SaveBothAndPass().second;
    const QString text = QString::fromUtf8(Tool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})).simplified();
    for (const QString& expected : EverySection())
        EXPECT_TRUE(text.contains(expected)) << "pdf: " << expected;
    const QStringList images = QString::fromUtf8(Tool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}))
                                   .split(u'\n', Qt::SkipEmptyParts)
                                   .mid(2);
    // Each plot drawn once, on one page (a page does not also draw, clipped
    // away, what moved to the next one), losslessly and at its own pixels: its
    // few colours come back exact, and a reader enlarges it without smoothing.
    EXPECT_EQ(images.size(), Report().Runs.size()) << images.join('\n');
    for (const QString& line : images) {
        const QStringList columns = line.simplified().split(u' ');
        EXPECT_NE(columns.value(8), QStringLiteral("jpeg")) << line.toStdString();
        EXPECT_EQ(columns.value(9), QStringLiteral("no")) << "a reader would smooth it: " << line.toStdString();
    }
    // The same for text: what is copied or searched holds each caption once.
    EXPECT_EQ(text.count(QStringLiteral("Рисунок ")), Report().Runs.size()) << text;
    EXPECT_EQ(text.count(QStringLiteral("По странице ")), 8) << text;
    Tool(QStringLiteral("pdfimages"), {QStringLiteral("-png"), pdf, dir.filePath(QStringLiteral("image"))});
    const QImage expected = RunsOf(TReportPlot::Quantization)[0].Pixels.convertToFormat(QImage::Format_RGB32);
    bool quantizationFound = false;
    for (const QString& name : QDir(dir.path()).entryList({QStringLiteral("image-*.png")})) {
        const QImage image = QImage(dir.filePath(name)).convertToFormat(QImage::Format_RGB32);
        quantizationFound = quantizationFound || image == expected;
    }
    EXPECT_TRUE(quantizationFound);
    ExpectPagesHoldTogether(pdf, "ocklab");
}

TEST_F(ReportRun, ExperimentsNotDoneAreNamedSo)
{
    Next();
    Next();
    ocktest::WhenModalOpens([] { QTest::mouseClick(EnterSignalForm->EnterSignalButton, Qt::LeftButton); });
    QTest::mouseClick(MainForm->EnterSignalButton, Qt::LeftButton);
    QTextDocument doc;
    BuildReport(Report(), doc);
    const QString text = doc.toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Рисунок 1 — Испытательный сигнал: вариант 1"))) << text;
    // The aim, in the first page's words.
    EXPECT_TRUE(text.contains(QStringLiteral("Цель работы\nИзучить, как аналоговый сигнал"))) << text;
    // Sampling, quantization, coding, the channel, the reception path and the test.
    EXPECT_EQ(text.count(QStringLiteral("не выполнено")), 6) << text;
}

// The report's text from one heading up to the next one named.
QString Between(const QString& text, const QString& from, const QString& to)
{
    const qsizetype start = text.indexOf(from);
    const qsizetype end = text.indexOf(to, start);
    return start < 0 || end < 0 ? QString() : text.mid(start, end - start);
}

QString ReportText(const TReportRecord& record)
{
    QTextDocument doc;
    BuildReport(record, doc);
    return doc.toPlainText();
}

// Paging through draws plots on pages 6, 7 and 11 and makes the student
// quantize on page 9 and code on page 11: only the steps made the student's count.
TEST_F(ReportRun, WhatPagesDrawByThemselvesIsNoExperiment)
{
    ocktest::BoxRecorder boxes;
    while (PageNumber < 17) {
        if (PageNumber == 8)
            ocktest::WhenModalOpens([] { QTest::mouseClick(EnterDeltaForm->EnterDeltaButton, Qt::LeftButton); });
        Next();
    }
    EXPECT_EQ(boxes.Texts().size(), 2) << boxes.Texts().join('\n');
    ASSERT_EQ(Report().Runs.size(), 2);
    EXPECT_EQ(Report().Runs[0].Plot, TReportPlot::Quantization);
    EXPECT_EQ(Report().Runs[1].Plot, TReportPlot::Code);
    const QString text = ReportText(Report());
    EXPECT_EQ(text.count(QStringLiteral("(шаг, которого потребовала программа)")), 2) << text;
    // The signal, sampling, the channel, the reception path and the test.
    EXPECT_EQ(text.count(QStringLiteral("не выполнено")), 5) << text;
    const QString experiments = Between(text, QStringLiteral("1. Испытательный сигнал"), QStringLiteral("Выводы"));
    for (const QString& absent : {QStringLiteral("АИМ"), QStringLiteral("Код с ЧПИ")})
        EXPECT_FALSE(experiments.contains(absent)) << absent.toStdString();
    // The summary says the same, row by row: experiment, done, runs, parameters.
    const QString summary = Between(text, QStringLiteral("Сводка"), QStringLiteral("1. Испытательный сигнал"));
    for (const QString& row : {QStringLiteral("Сигнал АИМ-1\nнет\n0\n"), QStringLiteral("Код с ЧПИ\nнет\n0\n"),
                               QStringLiteral("Квантование\nда\n1\n"), QStringLiteral("Кодирование (ИКМ)\nда\n1\n")})
        EXPECT_TRUE(summary.contains(row)) << row.toStdString() << "\n" << summary.toStdString();
    // The conclusions ask for what was done, in the lesson's words.
    const QString conclusions = text.mid(text.indexOf(QStringLiteral("Выводы")));
    EXPECT_TRUE(conclusions.contains(QStringLiteral("По странице 8 запишите: наибольшую ошибку"))) << conclusions;
    EXPECT_TRUE(conclusions.contains(QStringLiteral("По странице 9 запишите: кодовое слово первого отсчёта")))
        << conclusions;
    EXPECT_FALSE(conclusions.contains(QStringLiteral("По странице 5"))) << conclusions;
}

// Each sampling run keeps its own parameters, and a plot drawn from an
// earlier one keeps those it was drawn from.
TEST_F(ReportRun, EveryRunKeepsItsOwnParameters)
{
    ocktest::BoxRecorder boxes;
    while (PageNumber < 5)
        Next();
    const auto sample = [](const QString& n) {
        ocktest::WhenModalOpens([n] {
            EnterFdForm->EnterFdEdit->setText(n);
            QTest::mouseClick(EnterFdForm->EnterFdButton, Qt::LeftButton);
        });
        QTest::mouseClick(MainForm->EnterFdButton, Qt::LeftButton);
    };
    sample(QStringLiteral("2"));
    const QImage atTwo = MainForm->ImageGrafUp->Picture().copy(QRect(QPoint(), MainForm->ImageGrafUp->size()));
    QTest::mouseClick(MainForm->ReMakingButton, Qt::LeftButton);
    sample(QStringLiteral("8"));
    sample(QStringLiteral("2")); // the same again: kept once, as the later drawing
    ASSERT_EQ(RunsOf(TReportPlot::AIM1).size(), 2);
    EXPECT_EQ(RunsOf(TReportPlot::AIM1)[0].Parameters, QStringLiteral("вариант 1, N = 8 (fд = 4 кГц)"));
    EXPECT_EQ(RunsOf(TReportPlot::AIM1)[1].Parameters, QStringLiteral("вариант 1, N = 2 (fд = 1 кГц)"));
    EXPECT_EQ(RunsOf(TReportPlot::AIM1)[1].Pixels, atTwo);
    const QString text = ReportText(Report());
    for (const QString& caption : {QStringLiteral("Рисунок 1 — Сигнал АИМ-1: вариант 1, N = 8 (fд = 4 кГц)"),
                                   QStringLiteral("Рисунок 2 — Сигнал АИМ-1: вариант 1, N = 2 (fд = 1 кГц)"),
                                   QStringLiteral("Рисунок 3 — Восстановление сигнала: вариант 1, N = 2 (fд = 1 кГц)")})
        EXPECT_TRUE(text.contains(caption)) << caption.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(
        QStringLiteral("Сигнал АИМ-1\nда\n2\nвариант 1, N = 8 (fд = 4 кГц); вариант 1, N = 2 (fд = 1 кГц)\n")))
        << text.toStdString();
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('\n');
}

// A long session keeps the latest runs of each experiment and says how many it left out.
TEST_F(ReportRun, ManyRunsKeepTheLatest)
{
    TImage image;
    image.resize(20, 10);
    image.Canvas();
    for (int i = 1; i <= KeptRuns + 2; ++i)
        RecordRun(TReportRun(TReportPlot::Signal, QStringLiteral("вариант %1").arg(i)), image);
    ASSERT_EQ(Report().Runs.size(), KeptRuns);
    EXPECT_EQ(Report().Runs.first().Parameters, QStringLiteral("вариант 3"));
    EXPECT_EQ(Report().Runs.first().Pixels.size(), QSize(20, 10));
    EXPECT_TRUE(ReportText(Report()).contains(
        QStringLiteral("Испытательный сигнал: ранние опыты не вошли в отчёт (2 опыта), показаны последние 12.")));
}

// The quantization table: the samples only, each value in mV beside the
// plot's divisions the screen shows, and a header that names the units.
TEST(Report, TheQuantizationTableGivesMillivolts)
{
    TReportRecord record;
    TReportRun run(TReportPlot::Quantization, QStringLiteral("вариант 1"));
    run.Pixels = QImage(4, 4, QImage::Format_RGB32);
    run.Pixels.fill(Qt::white);
    run.Table
        = {{QStringLiteral("№"), QStringLiteral("№кв"), QStringLiteral("Uаим2(t)"), QStringLiteral("Uкв(t)"),
            QStringLiteral("S(t)")},
           {QStringLiteral("1"), QStringLiteral("-5"), FloatToStr(-40.1529364895652), QStringLiteral("-48"),
            FloatToStr(7.8470635104348)},
           {QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
            QStringLiteral("0")}, // a sample at zero between others stays
           {QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("13"), QStringLiteral("13"), QStringLiteral("0")},
           {QStringLiteral("4"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")},
           {QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}};
    record.Runs << run;
    QTextDocument doc;
    BuildReport(record, doc);
    // The last table: the summary comes first.
    QTextTable* table = nullptr;
    for (QTextFrame* frame : doc.rootFrame()->childFrames())
        if (auto* found = qobject_cast<QTextTable*>(frame))
            table = found;
    ASSERT_NE(table, nullptr);
    const auto cell = [table](int r, int c) { return table->cellAt(r, c).firstCursorPosition().block().text(); };
    EXPECT_EQ(table->rows(), 4); // the header and samples 1 to 3
    EXPECT_EQ(table->columns(), 8);
    EXPECT_EQ(cell(0, 3), QStringLiteral("Uаим2, мВ"));
    EXPECT_EQ(cell(1, 2), FloatToStr(-40.1529364895652));
    EXPECT_EQ(cell(1, 3), QLocale().toString(-30.89, 'f', 2));
    EXPECT_EQ(cell(1, 5), QLocale().toString(-36.92, 'f', 2));
    EXPECT_EQ(cell(3, 5), QLocale().toString(10.0, 'f', 2));
    EXPECT_EQ(table->format().headerRowCount(), 1);
}

// Every attempt is listed with its score; no answer is, so that a report
// handed round does not give the key away. A number not offered is named as such.
TEST_F(ReportRun, EveryTestAttemptAndNoKey)
{
    ocktest::BoxRecorder boxes;
    ToTheTest();
    TakeTheTest({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}); // failed: the lesson starts again
    ToTheTest();
    for (int q = 1; q <= QuestionCount; ++q) {
        MainForm->AnswerEdit->setText(q == 2 ? QStringLiteral("257") : QString::number(AnswerKey(q).Answer));
        QTest::mouseClick(q < QuestionCount ? MainForm->NextQuestionButton : MainForm->CloseButton, Qt::LeftButton);
    }
    ASSERT_EQ(Report().Attempts.size(), 2);
    const QString test = Between(ReportText(Report()), QStringLiteral("7. Итоговый тест"), QStringLiteral("Выводы"));
    const QStringList lines = test.split(u'\n', Qt::SkipEmptyParts).mid(1);
    ASSERT_EQ(lines.size(), 3) << test;
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Попытка 1 ("))) << lines[0];
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("Тест не пройден."))) << lines[0];
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Попытка 2 ("))) << lines[1];
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("набрано баллов: 11 из 12, верных ответов: 14 из 15. Тест пройден.")))
        << lines[1];
    EXPECT_EQ(lines[2], QStringLiteral("Ответы не из предложенных вариантов: на вопрос 2 введено «257»."));
}

// A report saved part-way stays part-way: a second pass through the lesson
// changes neither the runs recorded nor the saved report, but its test section.
TEST_F(ReportRun, ASecondPassChangesOnlyTheSavedTestSection)
{
    DoEveryExperiment();
    Report().Student = Ivanov;
    const QString odt = dir.filePath(QStringLiteral("отчёт.odt"));
    ASSERT_EQ(SaveReport(Report(), odt), std::nullopt);
    const QList<TReportRun> firstPass = Report().Runs;
    const auto content = [&odt] {
        QZipReader zip(odt);
        return QString::fromUtf8(zip.fileData(QStringLiteral("content.xml")));
    };
    const QString saved = content();

    ocktest::BoxRecorder boxes;
    TakeTheTest({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}); // failed: the lesson starts again
    while (PageNumber < 5)
        Next();
    ocktest::WhenModalOpens([] {
        EnterFdForm->EnterFdEdit->setText(QStringLiteral("4"));
        QTest::mouseClick(EnterFdForm->EnterFdButton, Qt::LeftButton);
    });
    QTest::mouseClick(MainForm->EnterFdButton, Qt::LeftButton);
    ToTheTest();
    TakeTheTest();

    // The new N left the quantization and the code behind: pages 9 and 11 made
    // the student take them again.
    ASSERT_EQ(Report().Runs.size(), firstPass.size() + 3);
    for (int i = 0; i < firstPass.size(); ++i) {
        EXPECT_EQ(Report().Runs[i].Pixels, firstPass[i].Pixels) << i;
        EXPECT_EQ(Report().Runs[i].Parameters, firstPass[i].Parameters) << i;
    }
    const TReportRun& sampled = Report().Runs[firstPass.size()];
    EXPECT_EQ(sampled.Plot, TReportPlot::AIM1);
    EXPECT_EQ(sampled.Pixels.size(), RunsOf(TReportPlot::AIM1)[0].Pixels.size());
    for (const TReportRun& forced : Report().Runs.mid(firstPass.size() + 1)) {
        EXPECT_TRUE(forced.Forced);
        EXPECT_TRUE(forced.Parameters.contains(QStringLiteral("N = 4"))) << forced.Parameters.toStdString();
    }
    const QString updated = content();
    const QString testHeading = QStringLiteral("7. Итоговый тест");
    ASSERT_GT(saved.indexOf(testHeading), 0);
    EXPECT_EQ(updated.left(updated.indexOf(testHeading)), saved.left(saved.indexOf(testHeading)));
    EXPECT_FALSE(updated.contains(QStringLiteral("N = 4")));
    EXPECT_TRUE(updated.contains(QStringLiteral("Попытка 2 ("))) << updated.right(2000);
}

TEST_F(ReportRun, APlotsMenuCopiesItsExactPixels)
{
    Next();
    Next();
    ocktest::WhenModalOpens([] { QTest::mouseClick(EnterSignalForm->EnterSignalButton, Qt::LeftButton); });
    QTest::mouseClick(MainForm->EnterSignalButton, Qt::LeftButton);
    QStringList offered;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            offered << a->text();
        menu->setActiveAction(menu->actions().value(0));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    emit MainForm->ImageGrafUp->customContextMenuRequested(QPoint(10, 10));
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Копировать график"), QStringLiteral("Сохранить график…"),
                                    QStringLiteral("Сохранить отчёт…")}));
    const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    const QImage plot = MainForm->ImageGrafUp->Picture().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(copied.size(), plot.size());
    EXPECT_EQ(copied, plot) << copied.pixel(0, 0) << " " << plot.pixel(0, 0);
}

// A name typed without its suffix is the file it will be saved as before
// anything is replaced; blanks and dots at its end are not kept.
TEST_F(ReportRun, TheSuffixIsAddedBeforeAskingToReplace)
{
    DrawSignal();
    StudentDialogAnswers names(QList<std::optional<TStudent>>(4, Ivanov));
    const QString report = dir.filePath(QStringLiteral("Мой отчёт.odt"));
    const QString plot = dir.filePath(QStringLiteral("График.png"));
    ocktest::WriteFile(report, "the student's own report");
    ocktest::WriteFile(plot, "a plot kept before");
    ocktest::BoxRecorder boxes;
    {
        QuestionAnswers no(false);
        SaveDialogAnswers dialogs({dir.filePath(QStringLiteral("Мой отчёт")), QString()});
        FromPlotMenu(SaveReportItem);
        EXPECT_EQ(no.Asked, QStringList{QStringLiteral("Файл «Мой отчёт.odt» уже есть. Заменить его?")});
        // Refusing goes back to the dialog, with the full name.
        EXPECT_EQ(dialogs.Proposed.value(1), QStringLiteral("Мой отчёт.odt"));
    }
    {
        QuestionAnswers no(false);
        SaveDialogAnswers dialogs({dir.filePath(QStringLiteral("График")), QString()});
        FromPlotMenu(SavePlot);
        EXPECT_EQ(no.Asked, QStringList{QStringLiteral("Файл «График.png» уже есть. Заменить его?")});
    }
    EXPECT_EQ(Contents(report), QByteArray("the student's own report"));
    EXPECT_EQ(Contents(plot), QByteArray("a plot kept before"));
    {
        QuestionAnswers yes(true);
        SaveDialogAnswers dialogs({dir.filePath(QStringLiteral("Мой отчёт")), dir.filePath(QStringLiteral("отчёт.")),
                                   dir.filePath(QStringLiteral("отчёт.pdf "))});
        FromPlotMenu(SaveReportItem);
        FromPlotMenu(SaveReportItem);
        FromPlotMenu(SaveReportItem);
        EXPECT_EQ(yes.Asked.size(), 1);
    }
    EXPECT_TRUE(Contents(report).startsWith("PK")); // an OpenDocument file is a zip
    EXPECT_TRUE(Contents(dir.filePath(QStringLiteral("отчёт.odt"))).startsWith("PK"));
    EXPECT_TRUE(Contents(dir.filePath(QStringLiteral("отчёт.pdf"))).startsWith("%PDF"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n');
}

// With the disk full to its last byte every save, small or large, new or
// replacing, says so once, offers another place, and loses nothing; the
// report's update at the end of the test too.
TEST_F(ReportRun, AFullDiskLosesNothing)
{
    ocktest::FullDisk disk;
    if (!disk.WhyNot().isEmpty())
        GTEST_SKIP() << disk.WhyNot().toStdString();
    DrawSignal();
    Report().Student = Ivanov;
    const QString small = disk.Path(QStringLiteral("small.odt"));
    const QString plot = disk.Path(QStringLiteral("plot.png"));
    ASSERT_EQ(SaveReport(Report(), small), std::nullopt);
    ocktest::WriteFile(plot, "a plot kept before");
    const QByteArray smallBefore = Contents(small);
    ASSERT_LT(smallBefore.size(), 16 * 1024); // within Qt's buffer, where the fault hid
    disk.Fill();

    const QString full = QStringLiteral("На диске недостаточно места.");
    ocktest::BoxRecorder boxes;
    {
        QuestionAnswers yes(true);
        StudentDialogAnswers names({Ivanov, Ivanov});
        SaveDialogAnswers dialogs({plot, QString(), small, QString(), disk.Path(QStringLiteral("new.odt")), QString()});
        FromPlotMenu(SavePlot);
        FromPlotMenu(SaveReportItem);
        FromPlotMenu(SaveReportItem);
        // After each failure the dialog comes again at the same name.
        const QString proposed
            = QStringLiteral("ОЦК — Иванов И. И. — ИКТ-21 — %1.odt").arg(QDate::currentDate().toString(Qt::ISODate));
        EXPECT_EQ(dialogs.Proposed, (QStringList{QStringLiteral("График.png"), QStringLiteral("plot.png"), proposed,
                                                 QStringLiteral("small.odt"), proposed, QStringLiteral("new.odt")}));
    }
    ASSERT_EQ(boxes.Texts().size(), 3) << boxes.Texts().join(u'\n');
    for (const QString& text : boxes.Texts())
        EXPECT_TRUE(text.contains(full)) << text;

    // A report larger than Qt's buffer, new or over the old one.
    Back();
    DoEveryExperiment();
    for (const QString& name : {disk.Path(QStringLiteral("big.pdf")), small})
        EXPECT_EQ(WriteReport(Report(), name), full);
    EXPECT_GT(ReportBytes(Report(), small).size(), 16 * 1024);

    // The end of the test cannot bring the report up to date: it says so and
    // offers another place.
    boxes.boxes.clear();
    {
        SaveDialogAnswers dialogs({QString()});
        TakeTheTest();
        EXPECT_EQ(dialogs.Proposed, QStringList{QStringLiteral("small.odt")});
    }
    ASSERT_EQ(boxes.Texts().size(), 2) << boxes.Texts().join(u'\n');
    EXPECT_TRUE(boxes.Texts()[0].contains(full));
    EXPECT_TRUE(boxes.Texts()[1].startsWith(QStringLiteral("Общее количествво набраных баллов:  12.")));

    EXPECT_EQ(Contents(small), smallBefore);
    EXPECT_EQ(Contents(plot), QByteArray("a plot kept before"));
    EXPECT_EQ(QDir(disk.Path(QString())).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral(".filler"), QStringLiteral("plot.png"), QStringLiteral("small.odt")}));
}

// A report the student has written into since it was saved is never
// overwritten by the test's result: that goes into a new file beside it, and
// the closing message says where. One left as saved is brought up to date.
TEST_F(ReportRun, AnEditedReportIsKeptAndTheResultGoesBesideIt)
{
    DoEveryExperiment();
    Report().Student = Ivanov;
    const QString edited = dir.filePath(QStringLiteral("отчёт.odt"));
    const QString untouched = dir.filePath(QStringLiteral("отчёт.pdf"));
    ASSERT_EQ(SaveReport(Report(), edited), std::nullopt);
    ASSERT_EQ(SaveReport(Report(), untouched), std::nullopt);
    const QByteArray untouchedBefore = Contents(untouched);
    // The conclusions, written in a word processor, the size kept: only the content tells.
    QByteArray conclusions = Contents(edited);
    conclusions[conclusions.size() / 2] = conclusions[conclusions.size() / 2] ^ 1;
    ocktest::WriteFile(edited, conclusions);
    ocktest::WriteFile(dir.filePath(QStringLiteral("отчёт (итог теста).odt")), "someone else's file");
    const QString result = dir.filePath(QStringLiteral("отчёт (итог теста 2).odt"));

    ocktest::BoxRecorder boxes;
    TakeTheTest({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}); // failed: the lesson starts again
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts()[0].endsWith(
        QStringLiteral("Отчёт «%1» изменён после сохранения, поэтому результат теста записан в новый файл «%2».")
            .arg(QDir::toNativeSeparators(edited), QDir::toNativeSeparators(result))))
        << boxes.Texts()[0];
    EXPECT_EQ(Contents(edited), conclusions);
    EXPECT_EQ(Contents(dir.filePath(QStringLiteral("отчёт (итог теста).odt"))), QByteArray("someone else's file"));
    {
        // Closed before the second attempt: Windows replaces no file that is open.
        QZipReader zip(result);
        EXPECT_TRUE(
            QString::fromUtf8(zip.fileData(QStringLiteral("content.xml"))).contains(QStringLiteral("Тест не пройден")));
    }
    EXPECT_NE(Contents(untouched), untouchedBefore);

    // The second attempt brings the new file up to date, and the edited one stays the student's.
    boxes.boxes.clear();
    ToTheTest();
    TakeTheTest();
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_FALSE(boxes.Texts()[0].contains(QStringLiteral("итог теста"))) << boxes.Texts()[0];
    EXPECT_EQ(Contents(edited), conclusions);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4);
}

// The title block: the teacher's title page read at every report (no
// restart between the cases), a line only for what is given, all centred.
TEST(Report, TheTitlePageTakesTheTeachersFileAtEveryReport)
{
    const ocktest::WorkingDir lesson;
    const QString file = lesson.Path(TitlePageFileName());
    const QString lab = QStringLiteral("«Исследование характеристик ОЦК»");
    const QString date = QStringLiteral("17 декабря 2026 г.");
    const struct {
        const char* What;
        std::optional<QByteArray> Title; // none: no file
        std::optional<TStudent> Student;
        QStringList Lines;
    } cases[] = {
        {"every key given",
         "\xEF\xBB\xBFВуз: Университет связи\r\nКафедра: Кафедра ТКС\r\nДисциплина: Цифровые системы передачи\r\n"
         "Преподаватель: доц. Петрова А. В.\r\nРабота №: 3\r\n",
         Ivanov,
         {QStringLiteral("Университет связи"), QStringLiteral("Кафедра ТКС"), QStringLiteral("Отчёт"),
          QStringLiteral("о лабораторной работе №3"), lab, QStringLiteral("по дисциплине «Цифровые системы передачи»"),
          QStringLiteral("Выполнил: студент группы ИКТ-21 Иванов Иван Иванович"),
          QStringLiteral("Проверил: доц. Петрова А. В."), date}},
        {"the file as shipped: every value empty, and a student without a group",
         "Вуз:\nКафедра:\nДисциплина:\nПреподаватель:\nРабота №:\n",
         TStudent{QStringLiteral("Петрова"), QStringLiteral("Анна"), QString()},
         {QStringLiteral("Отчёт"), QStringLiteral("о лабораторной работе"), lab,
          QStringLiteral("Выполнил: студент Петрова Анна"), date}},
        {"no file, no student yet",
         std::nullopt,
         std::nullopt,
         {QStringLiteral("Отчёт"), QStringLiteral("о лабораторной работе"), lab, date}},
        {"the teacher alone",
         "Преподаватель: Сидоров С. С.",
         std::nullopt,
         {QStringLiteral("Отчёт"), QStringLiteral("о лабораторной работе"), lab,
          QStringLiteral("Проверил: Сидоров С. С."), date}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        QFile::remove(file);
        if (c.Title)
            ocktest::WriteFile(file, *c.Title);
        TReportRecord record;
        record.Student = c.Student;
        record.Dated = QDateTime(QDate(2026, 12, 17), QTime(10, 0));
        QTextDocument doc;
        BuildReport(record, doc);
        QStringList lines;
        // The title block ends where the aim or the summary begins.
        for (QTextBlock block = doc.begin(); block.isValid() && block.text() != QStringLiteral("Цель работы")
                                             && block.text() != QStringLiteral("Сводка");
             block = block.next()) {
            lines << block.text();
            EXPECT_EQ(block.blockFormat().alignment(), Qt::AlignHCenter) << block.text();
        }
        EXPECT_EQ(lines, c.Lines);
    }
    // A file the program cannot take is named, and the report goes on without it.
    ocktest::WriteFile(file, QByteArray(limits::MaxTitlePageBytes + 1, '#'));
    ocktest::BoxRecorder boxes;
    const QString text = ReportText(TReportRecord{});
    EXPECT_TRUE(text.startsWith(QStringLiteral("Отчёт\n"))) << text.left(200);
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts()[0].contains(TitlePageFileName())) << boxes.Texts()[0];
}

// The proposed file name says whose report it is, in letters every file
// system takes; the document's author is the full name.
TEST(Report, TheProposedNameCarriesTheStudent)
{
    const QDate date(2026, 12, 17);
    const struct {
        std::optional<TStudent> Student;
        QString Name;
        QString Author;
    } cases[] = {
        {Ivanov, QStringLiteral("ОЦК — Иванов И. И. — ИКТ-21 — 2026-12-17.odt"),
         QStringLiteral("Иванов Иван Иванович")},
        {TStudent{QStringLiteral("Петрова"), QStringLiteral("анна"), QString()},
         QStringLiteral("ОЦК — Петрова А. — 2026-12-17.odt"), QStringLiteral("Петрова анна")},
        {TStudent{QStringLiteral(" Ким "), QStringLiteral("Мария  Анна   Луиза "), QStringLiteral("  ИКТ 21 ")},
         QStringLiteral("ОЦК — Ким М. А. Л. — ИКТ 21 — 2026-12-17.odt"), QStringLiteral("Ким Мария Анна Луиза")},
        {TStudent{QStringLiteral("a<b>c:d"), QStringLiteral("Ёж"), QStringLiteral("e\"f/g\\h|i?j*k\x01l")},
         QStringLiteral("ОЦК — a_b_c_d Ё. — e_f_g_h_i_j_k_l — 2026-12-17.odt"), QStringLiteral("a<b>c:d Ёж")},
        {std::nullopt, QStringLiteral("ОЦК — 2026-12-17.odt"), QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProposedReportName(c.Student, date), c.Name);
        TReportRecord record;
        record.Student = c.Student;
        EXPECT_EQ(StudentFullName(record), c.Author);
    }
}

// The name is asked before every save, by the plot's menu and by Ctrl+S:
// filled with what this run's record holds, never with an earlier run's;
// «Сохранить…» needs a surname and a name; «Отмена» saves nothing.
TEST_F(ReportRun, TheNameIsAskedBeforeEverySave)
{
    DrawSignal();
    ocktest::BoxRecorder boxes;
    {
        StudentDialogAnswers names({TStudent{QString(), QStringLiteral("Иван"), QStringLiteral("ИКТ-21")},
                                    TStudent{QStringLiteral("Иванов"), QStringLiteral("  "), QString()}, std::nullopt});
        SaveDialogAnswers none({});
        FromPlotMenu(SaveReportItem);
        EXPECT_EQ(names.Shown, QList<TStudent>{TStudent{}});
        EXPECT_EQ(names.Refused, (QStringList{QStringLiteral("|Иван"), QStringLiteral("Иванов|  ")}));
        EXPECT_TRUE(none.Proposed.isEmpty());
    }
    EXPECT_FALSE(Report().Student.has_value());
    {
        StudentDialogAnswers names({Ivanov});
        SaveDialogAnswers dialogs({QString()});
        FromPlotMenu(SaveReportItem);
        EXPECT_EQ(dialogs.Proposed, QStringList{ProposedReportName(Ivanov, QDate::currentDate())});
    }
    const TStudent corrected{QStringLiteral("Иванова"), QStringLiteral("Ирина"), QStringLiteral("ИКТ-22")};
    const QString odt = dir.filePath(QStringLiteral("отчёт.odt"));
    {
        StudentDialogAnswers names({corrected});
        SaveDialogAnswers dialogs({odt});
        QShortcut* save = nullptr;
        for (QShortcut* shortcut : MainForm->findChildren<QShortcut*>())
            if (shortcut->key() == QKeySequence::Save)
                save = shortcut;
        ASSERT_NE(save, nullptr);
        emit save->activated();
        EXPECT_EQ(names.Shown, QList<TStudent>{Ivanov});
    }
    EXPECT_EQ(Report().Student, corrected);
    QZipReader zip(odt);
    EXPECT_TRUE(QString::fromUtf8(zip.fileData(QStringLiteral("content.xml")))
                    .contains(QStringLiteral("Выполнил: студент группы ИКТ-22 Иванова Ирина")));
    // The next run, on the same class computer, may be another student's:
    // the fields are empty.
    Report() = TReportRecord{};
    {
        StudentDialogAnswers names({std::nullopt});
        FromPlotMenu(SaveReportItem);
        EXPECT_EQ(names.Shown, QList<TStudent>{TStudent{}});
    }
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n');
}

// Whole or not at all: a place that cannot be written gives the reason, and
// leaves what was there.
TEST(Report, AFileThatCannotBeWrittenIsLeftAsItWas)
{
    QTemporaryDir dir;
    TReportRecord record;
    const QString old = dir.filePath(QStringLiteral("old.odt"));
    ocktest::WriteFile(old, "the old report");
    // Names no user can write, root included.
    QStringList names{dir.filePath(QStringLiteral("no such folder/report.odt")),
                      old + QStringLiteral("/report.pdf"), // a file where a folder should be
                      dir.filePath(QString(300, u'й') + QStringLiteral(".odt"))}; // longer than a name may be
    // And what permissions forbid, where they hold for this user.
    const QString locked = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(locked));
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QString readOnly = dir.filePath(QStringLiteral("read-only.odt"));
    ASSERT_TRUE(QFile::copy(old, readOnly));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner));
    const bool permissionsHold = !QFile(readOnly).open(QIODevice::WriteOnly | QIODevice::Append);
    if (permissionsHold)
        names << locked + QStringLiteral("/report.odt") << readOnly;
    for (const QString& name : names) {
        SCOPED_TRACE(name);
        const std::optional<QString> failure = WriteReport(record, name);
        ASSERT_TRUE(failure.has_value());
        EXPECT_FALSE(failure->isEmpty());
        // The box is Russian: no reason of Qt's own, which is English, comes into it.
        EXPECT_FALSE(failure->contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << failure->toStdString();
    }
#ifdef Q_OS_LINUX
    // A folder no file can be made in, root or not, on a file system of no
    // size: no full disk is to blame.
    EXPECT_EQ(WriteReport(record, QStringLiteral("/proc/report.odt")),
              QStringLiteral("Файл не удалось создать в этом месте."));
#endif
    for (const QString& kept : {old, readOnly}) {
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("the old report"));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // nothing half-written
    EXPECT_TRUE(QDir(locked).entryList(QDir::Files | QDir::Hidden).isEmpty());
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

// The reader a teacher opens the report with: LibreOffice turns the ODT into
// a PDF and a DOCX. Both say all the report holds, every plot is there, the
// PDF's pages hold together, and the DOCX repeats the table's header on a new page.
TEST_F(ReportRun, ReadByLibreOffice)
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
#ifdef Q_OS_WIN
    GTEST_SKIP() << "the converted PDF is read with poppler, which does not run on Windows";
#endif
    const QString odt = SaveBothAndPass().first;
    // Written again from a teacher's lesson folder, which has a title page.
    {
        const QDir lesson(QDir::currentPath());
        const ocktest::WorkingDir teacher;
        for (const QString& page : lesson.entryList({QStringLiteral("*.rtf")}, QDir::Files))
            ASSERT_TRUE(QFile::copy(lesson.filePath(page), teacher.Path(page)));
        ocktest::WriteFile(teacher.Path(TitlePageFileName()),
                           "Вуз: Университет связи\nПреподаватель: доц. Петрова А. В.\nРабота №: 3\n");
        ASSERT_EQ(WriteReport(Report(), odt), std::nullopt);
    }
    const QString out = dir.filePath(QStringLiteral("office"));
    // A profile of its own, so that a LibreOffice the user has open is not asked to convert.
    const QString profile = QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString();
    for (const QString& format : {QStringLiteral("pdf"), QStringLiteral("docx")})
        Tool(office,
             {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
              QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), out, odt},
             180000);
    const QString base = QFileInfo(odt).completeBaseName();
    const QString pdf = QDir(out).filePath(base + QStringLiteral(".pdf"));
    ASSERT_TRUE(QFileInfo(pdf).isFile()) << pdf.toStdString();

    const QString text = QString::fromUtf8(Tool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})).simplified();
    for (const QString& expected :
         EverySection()
             + QStringList{QStringLiteral("Университет связи"), QStringLiteral("о лабораторной работе №3"),
                           QStringLiteral("Проверил: доц. Петрова А. В.")})
        EXPECT_TRUE(text.contains(expected)) << "LibreOffice's PDF: " << expected;
    int pictures = 0;
    for (const TPdfPage& page : PdfPages(pdf))
        pictures += page.Pictures;
    EXPECT_EQ(pictures, Report().Runs.size());
    ExpectPagesHoldTogether(pdf, "LibreOffice");

    QZipReader docx(QDir(out).filePath(base + QStringLiteral(".docx")));
    ASSERT_EQ(docx.status(), QZipReader::NoError);
    const QString document = QString::fromUtf8(docx.fileData(QStringLiteral("word/document.xml")));
    EXPECT_TRUE(document.contains(QStringLiteral("<w:tblHeader"))) << "the table's header row is not repeated";
    EXPECT_EQ(document.count(QStringLiteral("<pic:pic")), Report().Runs.size());
    EXPECT_TRUE(document.contains(QStringLiteral("Рисунок 4 — Квантование")));
    EXPECT_TRUE(QString::fromUtf8(docx.fileData(QStringLiteral("word/styles.xml"))).contains(QStringLiteral("ru-RU")))
        << "the document's language is not Russian";
}
