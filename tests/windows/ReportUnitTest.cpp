// SPDX-License-Identifier: GPL-3.0-or-later
// The student's report: what a run through every experiment and the test
// records, written as OpenDocument and PDF and read back (the PDF with the
// tools a teacher's Linux machine has); the plots' menu; files that cannot be written.
#include "ReportUnit.h"
#include "AChHUnit.h"
#include "AHUnit.h"
#include "ClassUnit.h"
#include "EnterDeltaUnit.h"
#include "EnterFdUnit.h"
#include "EnterSignalUnit.h"
#include "ErrorUnit.h"
#include "LessonFiles.h"
#include "MainUnit.h"
#include "ProgramSupport.h"
#include "Screen.h"
#include "TestSupport.h"

#include <private/qzipreader_p.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>

using namespace ock;

namespace {

// A program's output, or a failure when the tool is missing or fails.
QByteArray Tool(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return process.readAllStandardOutput();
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

TEST_F(ReportRun, KeepsEachExperimentAsItWasDrawn)
{
    ocktest::BoxRecorder boxes;
    DoEveryExperiment();
    const TReportRecord& r = Report();
    for (TReportPlot plot :
         {TReportPlot::Signal, TReportPlot::AIM1, TReportPlot::AIM2, TReportPlot::ReMaking, TReportPlot::Quantization,
          TReportPlot::Code, TReportPlot::ChPI, TReportPlot::AChH, TReportPlot::AH, TReportPlot::TP})
        EXPECT_EQ(r.Plots.count(plot), 1u) << int(plot);
    // The upper plot was drawn over since; the report keeps what the student saw then.
    EXPECT_EQ(r.Plots.at(TReportPlot::Quantization), quantization);
    EXPECT_NE(MainForm->ImageGrafUp->Picture(), quantization);
    EXPECT_EQ(r.Plots.at(TReportPlot::TP), reception);
    EXPECT_EQ(r.Plots.at(TReportPlot::AChH), AChHForm->GrafImage->Picture());
    EXPECT_EQ(r.Variant, 2);
    EXPECT_EQ(r.Fd, QStringLiteral("6"));
    EXPECT_EQ(r.Step, QStringLiteral("1"));
    ASSERT_EQ(r.QuantizationTable.size(), Signal->SampleCount + 1);
    EXPECT_EQ(r.QuantizationTable[1][2], MainForm->StringGrid1->Cell(2, 1));
    ASSERT_EQ(r.CodeWords.size(), 1);
    EXPECT_EQ(r.CodeWords[0].size(), 8);
    EXPECT_EQ(r.AChHKind, QStringLiteral("АЧХ произвольна"));
    EXPECT_EQ(r.AHKind, QStringLiteral("АХ нелинейна"));
    EXPECT_EQ(r.Stages.size(), 2);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('\n');
}

// Every experiment done, a report saved as ODT and as PDF, then the test
// passed: the saved files are brought up to date. Returns the two paths.
std::pair<QString, QString> ReportRun::SaveBothAndPass()
{
    DoEveryExperiment();
    Report().Student = QStringLiteral("Иванов И. И., ИКТ-21");
    const QString odt = dir.filePath(QStringLiteral("Отчёт ОЦК.odt"));
    const QString pdf = dir.filePath(QStringLiteral("Отчёт ОЦК.pdf"));
    EXPECT_FALSE(WriteReport(Report(), odt));
    EXPECT_FALSE(WriteReport(Report(), pdf));
    Report().SavedFiles = {odt, pdf};
    ocktest::BoxRecorder boxes;
    TakeTheTest({5});
    EXPECT_EQ(boxes.Texts().size(), 1);
    return {odt, pdf};
}

// What both files must say after SaveBothAndPass.
QStringList ReportRun::EverySection()
{
    return {QStringLiteral("Иванов И. И., ИКТ-21"),
            QStringLiteral("1. Испытательный сигнал"),
            QStringLiteral("Вариант: 2"),
            QStringLiteral("2. Дискретизация и восстановление"),
            QStringLiteral("Частота дискретизации (введена): 6"),
            QStringLiteral("3. Квантование"),
            QStringLiteral("Шаг квантования: 1 мВ"),
            Report().QuantizationTable[1][4],
            QStringLiteral("4. Кодирование ИКМ и код ЧПИ"),
            QStringLiteral("Кодовое слово: ") + Report().CodeWords[0],
            QStringLiteral("5. АЧХ и АХ канала"),
            QStringLiteral("АЧХ: АЧХ произвольна"),
            QStringLiteral("АХ: АХ нелинейна"),
            QStringLiteral("6. Тракт приёма"),
            QStringLiteral("7. Итоговый тест"),
            QStringLiteral("Набрано баллов: 11. Тест пройден."),
            QStringLiteral("Выводы")};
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

    // Ten plots, each at three times its pixels.
    QStringList pictures;
    for (const QZipReader::FileInfo& entry : zip.fileInfoList())
        if (entry.filePath.startsWith(QStringLiteral("Pictures/")))
            pictures << entry.filePath;
    EXPECT_EQ(pictures.size(), 10) << pictures.join(' ');
    bool quantizationFound = false;
    const QImage expected = Report().Plots.at(TReportPlot::Quantization).convertToFormat(QImage::Format_RGB32);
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
    EXPECT_EQ(images.size(), 10) << images.join('\n');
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
    EXPECT_TRUE(text.contains(QStringLiteral("Вариант: 1")));
    // Sampling, quantization, coding, the channel, the reception path and the test.
    EXPECT_EQ(text.count(QStringLiteral("не выполнен")), 6) << text;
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
    }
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
