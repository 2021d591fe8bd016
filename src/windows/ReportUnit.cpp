// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportUnit.h"

#include "Conversions.h"
#include "Dialogs.h"
#include "FileRead.h"
#include "FileWrite.h"
#include "Image.h"
#include "LessonFiles.h"
#include "Limits.h"
#include "OdtWriter.h"
#include "RtfReader.h"
#include "StudentUnit.h"
#include "TitlePage.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <functional>

namespace ock {

namespace {

const QString LabName = QStringLiteral("«Исследование характеристик ОЦК»");
const QString LabTitle = QStringLiteral("Лабораторная работа ") + LabName;
const QString NotDone = QStringLiteral("не выполнено");
// Plots go in at a whole multiple of their pixels, without smoothing, so that
// they print sharp.
constexpr int PlotScale = 3;
// The document's units are pixels of 96 to the inch. A plot prints at 5/3 of
// its screen pixels (a 273-pixel plot 120 mm wide), so that its 8-pixel labels
// read on paper, and never wider than the text: A4 less 2 cm margins.
constexpr qreal DocumentDpi = 96;
constexpr qreal PrintedScale = 5.0 / 3;
constexpr qreal TextWidth = (210 - 2 * 20) / 25.4 * DocumentDpi;

// What the report says of each experiment: its name, and the lesson page that
// explains it and ends with what to write in the conclusions.
struct TPlotFacts {
    TReportPlot Plot;
    QString Title;
    int Page;
};

const TPlotFacts& Facts(TReportPlot plot)
{
    static const TPlotFacts facts[] = {
        {TReportPlot::Signal, QStringLiteral("Испытательный сигнал"), 3},
        {TReportPlot::AIM1, QStringLiteral("Сигнал АИМ-1"), 5},
        {TReportPlot::ReMaking, QStringLiteral("Восстановление сигнала"), 5},
        {TReportPlot::Quantization, QStringLiteral("Квантование"), 8},
        {TReportPlot::Code, QStringLiteral("Кодирование (ИКМ)"), 9},
        {TReportPlot::ChPI, QStringLiteral("Код с ЧПИ"), 11},
        {TReportPlot::AChH, QStringLiteral("АЧХ канала"), 13},
        {TReportPlot::AH, QStringLiteral("АХ канала"), 15},
        {TReportPlot::TP, QStringLiteral("Тракт приёма"), 17},
    };
    return *std::find_if(std::begin(facts), std::end(facts), [plot](const TPlotFacts& f) { return f.Plot == plot; });
}

QString PlotTitle(TReportPlot plot) { return Facts(plot).Title; }

// The report's sections, in lesson order, and the experiments each holds.
struct TSection {
    QString Title;
    QList<TReportPlot> Plots;
};

const QList<TSection>& Sections()
{
    static const QList<TSection> sections{
        {QStringLiteral("1. Испытательный сигнал"), {TReportPlot::Signal}},
        {QStringLiteral("2. Дискретизация и восстановление"), {TReportPlot::AIM1, TReportPlot::ReMaking}},
        {QStringLiteral("3. Квантование"), {TReportPlot::Quantization}},
        {QStringLiteral("4. Кодирование ИКМ и код ЧПИ"), {TReportPlot::Code, TReportPlot::ChPI}},
        {QStringLiteral("5. АЧХ и АХ канала"), {TReportPlot::AChH, TReportPlot::AH}},
        {QStringLiteral("6. Тракт приёма"), {TReportPlot::TP}},
    };
    return sections;
}

// A vertical pixel of the plots is 10/13 mV.
QString Millivolts(const QString& pixels) { return QLocale().toString(double(StrToFloat(pixels)) * 10 / 13, 'f', 2); }

// The quantization table as the screen shows it (№, №кв, Uаим2, Uкв, S in the
// plot's pixels), with units and each value in mV beside it. A row the grid
// keeps past the last sample (all its values 0) is no sample and is left out.
QList<QStringList> QuantizationRows(const QList<QStringList>& screen)
{
    QList<QStringList> samples = screen.mid(1);
    while (!samples.isEmpty() && samples.last().mid(1) == QStringList(samples.last().size() - 1, QStringLiteral("0")))
        samples.removeLast();
    QList<QStringList> rows{{QStringLiteral("№"), QStringLiteral("№ уровня"), QStringLiteral("Uаим2, дел."),
                             QStringLiteral("Uаим2, мВ"), QStringLiteral("Uкв, дел."), QStringLiteral("Uкв, мВ"),
                             QStringLiteral("S, дел."), QStringLiteral("S, мВ")}};
    for (const QStringList& cells : samples) {
        if (cells.size() < 5)
            continue;
        rows.append({cells[0], cells[1], cells[2], Millivolts(cells[2]), cells[3], Millivolts(cells[3]), cells[4],
                     Millivolts(cells[4])});
    }
    return rows;
}

// A lesson page's paragraphs, blanks made single; none when a teacher's
// folder has no such page. Read once a run: every report built reads them.
const QStringList& PageParagraphs(int page)
{
    static std::map<int, QStringList> read;
    if (const auto known = read.find(page); known != read.end())
        return known->second;
    QStringList paragraphs;
    if (QFileInfo(PageFileName(page)).isFile()) {
        QTextDocument doc;
        LoadRichTextFile(PageFileName(page), doc);
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
            paragraphs << block.text().simplified();
    }
    return read[page] = paragraphs;
}

// The paragraph under the first page's heading «Цель работы»; empty when a
// teacher's first page has none.
QString LabAim()
{
    const QStringList& paragraphs = PageParagraphs(1);
    auto at = std::find(paragraphs.begin(), paragraphs.end(), QStringLiteral("Цель работы"));
    if (at == paragraphs.end())
        return {};
    at = std::find_if(std::next(at), paragraphs.end(), [](const QString& p) { return !p.isEmpty(); });
    return at == paragraphs.end() ? QString() : *at;
}

// What the page asks the student to conclude, from its closing paragraph; empty
// when a teacher's page has no such paragraph or is not there.
QString ConclusionHint(int page)
{
    const QString mark = QStringLiteral("Что записать в выводы:");
    QString hint;
    for (const QString& text : PageParagraphs(page))
        if (text.startsWith(mark))
            hint = text.mid(mark.size()).trimmed();
    return hint;
}

// «1 попытка», «2 попытки», «5 попыток»: the count's own case.
QString Counted(int n, const QString& one, const QString& few, const QString& many)
{
    const int tens = n % 100;
    const int units = n % 10;
    const QString& word = tens >= 11 && tens <= 14 ? many : units == 1 ? one : units >= 2 && units <= 4 ? few : many;
    return QStringLiteral("%1 %2").arg(n).arg(word);
}

// The writers close the device they are given, which a file written whole
// does not allow, so they write to memory.
QByteArray Written(const std::function<bool(QIODevice&)>& write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!write(buffer))
        throw EError(QStringLiteral("Не удалось составить документ отчёта"));
    return bytes;
}

// The plot for the OpenDocument writer, at PlotScale times its pixels, since
// word processors smooth a picture they enlarge. A plot has a few flat
// colours; as a palette image the writer's PNG takes half the time. The PDF
// gets the plot's own pixels: it is drawn without smoothing, so a reader
// enlarges it pixel for pixel, and there are a ninth as many to compress.
QImage PrintedPixels(const QImage& pixels, bool palette)
{
    if (!palette)
        return pixels;
    const QImage rgb = pixels.convertToFormat(QImage::Format_RGB32);
    QList<QRgb> colours;
    QSet<QRgb> seen;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            if (seen.contains(line[x]))
                continue;
            if (seen.size() == 256)
                // more colours than a palette holds: as it is
                return pixels.scaled(pixels.size() * PlotScale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            seen.insert(line[x]);
            colours.append(line[x]);
        }
    }
    // Mapped to the palette before it is enlarged: the mapping looks up every
    // pixel, and there are a ninth as many. Enlarged here, since Qt's scaling
    // of a palette image adds a transparent colour, which a word processor
    // then exports as a mask beside each plot.
    const QImage small = rgb.convertToFormat(QImage::Format_Indexed8, colours, Qt::ThresholdDither | Qt::AvoidDither);
    QImage large(small.size() * PlotScale, QImage::Format_Indexed8);
    large.setColorTable(small.colorTable());
    for (int y = 0; y < small.height(); ++y) {
        const uchar* from = small.constScanLine(y);
        uchar* to = large.scanLine(y * PlotScale);
        for (int x = 0; x < small.width(); ++x)
            std::memset(to + x * PlotScale, from[x], PlotScale);
        for (int copy = 1; copy < PlotScale; ++copy)
            std::memcpy(large.scanLine(y * PlotScale + copy), to, large.width());
    }
    return large;
}

// The teacher's title page, read at every report so that an edit applies at
// once. Without the file the title page names the lab alone; a file that
// cannot be read is named in a box, and the report goes on without it.
TTitlePage ReadTitlePage()
{
    const QFileInfo file(TitlePageFileName());
    if (!file.exists() && !file.isSymLink())
        return {};
    TTitlePage page;
    Guarded([&page] {
        page = ParseTitlePage(
            ReadRegularFile(TitlePageFileName(), limits::MaxTitlePageBytes, QStringLiteral("a title page")));
    });
    return page;
}

class TReportBuilder {
public:
    TReportBuilder(const TReportRecord& record, QTextDocument& doc, bool palette)
        : r_(record), doc_(doc), c_(&doc), palette_(palette)
    {
    }

    void Build()
    {
        doc_.clear();
        // The program's font is sized in screen pixels, which on a 300 dpi page
        // would be a tenth of the size; a report is read at 11 points.
        QFont body = doc_.defaultFont();
        body.setPointSizeF(11);
        doc_.setDefaultFont(body);
        TitleBlock();
        Aim();
        Summary();

        for (const TSection& section : Sections()) {
            Heading(section.Title);
            bool done = false;
            for (TReportPlot plot : section.Plots) {
                const auto dropped = r_.Dropped.find(plot);
                if (dropped != r_.Dropped.end())
                    Paragraph(QStringLiteral("%1: ранние опыты не вошли в отчёт (%2), показаны последние %3.")
                                  .arg(PlotTitle(plot), Counted(dropped->second, QStringLiteral("опыт"),
                                                                QStringLiteral("опыта"), QStringLiteral("опытов")))
                                  .arg(KeptRuns));
                for (const TReportRun& run : r_.Runs)
                    if (run.Plot == plot) {
                        Run(run);
                        done = true;
                    }
            }
            if (!done)
                Paragraph(NotDone);
        }

        Heading(QStringLiteral("7. Итоговый тест"));
        if (r_.Attempts.isEmpty())
            Paragraph(NotDone);
        for (int i = 0; i < r_.Attempts.size(); ++i)
            Attempt(i + 1, r_.Attempts[i]);

        Heading(QStringLiteral("Выводы"));
        QList<int> pages;
        for (const TReportRun& run : r_.Runs)
            if (!pages.contains(Facts(run.Plot).Page))
                pages << Facts(run.Plot).Page;
        std::sort(pages.begin(), pages.end());
        for (int page : pages)
            if (const QString hint = ConclusionHint(page); !hint.isEmpty())
                Paragraph(QStringLiteral("По странице %1 запишите: %2").arg(page).arg(hint));
        Paragraph(QString());
        Paragraph(QString());
    }

private:
    // The lab's aim as its first page states it; left out where a teacher's
    // first page has none.
    void Aim()
    {
        const QString aim = LabAim();
        if (aim.isEmpty())
            return;
        Heading(QStringLiteral("Цель работы"));
        Paragraph(aim);
    }

    // What was done at a glance, so that a teacher sees a missing experiment
    // before reading the plots.
    void Summary()
    {
        Heading(QStringLiteral("Сводка"));
        QList<QStringList> rows{{QStringLiteral("Опыт"), QStringLiteral("Выполнен"), QStringLiteral("Опытов"),
                                 QStringLiteral("Параметры")}};
        for (const TSection& section : Sections())
            for (TReportPlot plot : section.Plots) {
                int runs = 0;
                QStringList parameters;
                for (const TReportRun& run : r_.Runs)
                    if (run.Plot == plot) {
                        ++runs;
                        if (!run.Parameters.isEmpty() && !parameters.contains(run.Parameters))
                            parameters << run.Parameters;
                    }
                if (const auto dropped = r_.Dropped.find(plot); dropped != r_.Dropped.end())
                    runs += dropped->second;
                rows.append({PlotTitle(plot), runs > 0 ? QStringLiteral("да") : QStringLiteral("нет"),
                             QString::number(runs), parameters.join(QStringLiteral("; "))});
            }
        Table(rows, {28, 12, 10, 50}, 10);
    }

    // Centred, compact, each line only when it has something to say; the
    // first experiment follows on the same page.
    void TitleBlock()
    {
        const TTitlePage page = ReadTitlePage();
        bool first = true;
        const auto line = [&](const QString& text, qreal points, bool bold, qreal topMargin = 0) {
            if (text.isEmpty())
                return;
            QTextBlockFormat centred;
            centred.setAlignment(Qt::AlignHCenter);
            centred.setTopMargin(topMargin);
            QTextCharFormat chars;
            chars.setFontPointSize(points);
            chars.setFontWeight(bold ? QFont::Bold : QFont::Normal);
            if (first) {
                c_.setBlockFormat(centred);
                c_.setCharFormat(chars);
            } else {
                c_.insertBlock(centred, chars);
            }
            first = false;
            c_.insertText(text);
        };
        const auto given = [](const QString& format, const QString& value) {
            return value.isEmpty() ? QString() : format.arg(value);
        };
        line(page.University, 11, false);
        line(page.Department, 11, false);
        line(QStringLiteral("Отчёт"), 16, true, first ? 0 : 18);
        line(page.WorkNumber.isEmpty() ? QStringLiteral("о лабораторной работе")
                                       : QStringLiteral("о лабораторной работе №%1").arg(page.WorkNumber),
             13, false);
        line(LabName, 16, true);
        line(given(QStringLiteral("по дисциплине «%1»"), page.Discipline), 11, false);
        if (r_.Student) {
            const QString group = r_.Student->Group;
            line(group.isEmpty() ? QStringLiteral("Выполнил: студент %1").arg(StudentFullName(r_))
                                 : QStringLiteral("Выполнил: студент группы %1 %2").arg(group, StudentFullName(r_)),
                 11, false, 12);
        }
        line(given(QStringLiteral("Проверил: %1"), page.Teacher), 11, false, r_.Student ? 0 : 12);
        // In Russian whatever the desktop's language, as the whole report is.
        line(QLocale(QLocale::Russian)
                 .toString(r_.Dated.value_or(QDateTime::currentDateTime()).date(), QStringLiteral("d MMMM yyyy 'г.'")),
             11, false, 6);
    }

    void Heading(const QString& text)
    {
        QTextCharFormat f;
        f.setFontPointSize(13);
        f.setFontWeight(QFont::Bold);
        QTextBlockFormat b;
        b.setTopMargin(12);
        b.setBottomMargin(4);
        b.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        b.setProperty(KeepWithNextProperty, true);
        c_.insertBlock(b, f);
        c_.insertText(text);
    }

    // Marked to keep with the next block where it introduces it.
    void Paragraph(const QString& text, bool keepWithNext = false)
    {
        QTextBlockFormat format;
        if (keepWithNext)
            format.setProperty(KeepWithNextProperty, true);
        c_.insertBlock(format, QTextCharFormat());
        c_.insertText(text);
    }

    void Run(const TReportRun& run)
    {
        const QString name = QStringLiteral("plot-%1.png").arg(++figures_);
        doc_.addResource(QTextDocument::ImageResource, QUrl(name), PrintedPixels(run.Pixels, palette_));
        QTextImageFormat image;
        image.setName(name);
        const qreal scale = std::min(PrintedScale, TextWidth / run.Pixels.width());
        image.setWidth(run.Pixels.width() * scale);
        image.setHeight(run.Pixels.height() * scale);
        // The plot's paragraph is kept with its caption's, so that a page
        // never ends between them.
        QTextBlockFormat figure;
        figure.setAlignment(Qt::AlignHCenter);
        figure.setTopMargin(6);
        figure.setProperty(KeepWithNextProperty, true);
        c_.insertBlock(figure, QTextCharFormat());
        c_.insertImage(image);
        QString caption = QStringLiteral("Рисунок %1 — %2").arg(figures_).arg(PlotTitle(run.Plot));
        if (!run.Parameters.isEmpty())
            caption += QStringLiteral(": ") + run.Parameters;
        if (run.Forced)
            caption += QStringLiteral(" (шаг, которого потребовала программа)");
        QTextBlockFormat captionFormat;
        captionFormat.setAlignment(Qt::AlignHCenter);
        captionFormat.setBottomMargin(6);
        c_.insertBlock(captionFormat, QTextCharFormat());
        c_.insertText(caption);
        for (const QString& line : run.Lines)
            Paragraph(line);
        if (!run.Table.isEmpty()) {
            Paragraph(QStringLiteral("Таблица квантования (дел. — деления графика, 1 дел. = 10/13 мВ)"), true);
            // Widths in proportion to what the columns hold, so that no number wraps.
            Table(QuantizationRows(run.Table), {6, 8, 22, 10, 6, 10, 28, 10}, 9);
        }
    }

    // An attempt's score and outcome, and no answer: a report handed round
    // must not give the key away.
    void Attempt(int number, const TTestAttempt& attempt)
    {
        QString text = QStringLiteral("Попытка %1 (%2): ")
                           .arg(number)
                           .arg(QLocale().toString(attempt.Started, QLocale::ShortFormat));
        if (!attempt.Score) {
            Paragraph(text
                      + QStringLiteral("не закончена, дан ответ на %1 из %2.")
                            .arg(attempt.Answers.size())
                            .arg(QuestionCount));
        } else {
            const auto right = std::count_if(attempt.Answers.begin(), attempt.Answers.end(),
                                             [](const TReportAnswer& a) { return a.Right; });
            Paragraph(
                text
                + QStringLiteral("набрано баллов: %1 из %2, верных ответов: %3 из %4. %5")
                      .arg(FloatToStr(*attempt.Score), FloatToStr(MaxScore()))
                      .arg(right)
                      .arg(QuestionCount)
                      .arg(attempt.Passed ? QStringLiteral("Тест пройден.") : QStringLiteral("Тест не пройден.")));
        }
        QStringList outside;
        for (int q = 0; q < attempt.Answers.size(); ++q)
            if (!attempt.Answers[q].Offered)
                outside << QStringLiteral("на вопрос %1 введено «%2»").arg(q + 1).arg(attempt.Answers[q].Given);
        if (!outside.isEmpty())
            Paragraph(QStringLiteral("Ответы не из предложенных вариантов: ") + outside.join(QStringLiteral("; "))
                      + u'.');
    }

    static double MaxScore()
    {
        double total = 0;
        for (int q = 1; q <= QuestionCount; ++q)
            total += AnswerKey(q).Points;
        return total;
    }

    void Table(const QList<QStringList>& rows, const QList<int>& percentWidths, qreal pointSize)
    {
        if (rows.isEmpty())
            return;
        int columns = 0;
        for (const QStringList& row : rows)
            columns = std::max(columns, int(row.size()));
        // The table's own paragraph, before it, goes with it.
        QTextBlockFormat before;
        before.setProperty(KeepWithNextProperty, true);
        c_.insertBlock(before, QTextCharFormat());
        QTextTableFormat format;
        format.setBorder(1);
        format.setCellPadding(3);
        format.setCellSpacing(0);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setHeaderRowCount(1);
        QList<QTextLength> widths;
        for (int percent : percentWidths)
            widths << QTextLength(QTextLength::PercentageLength, percent);
        format.setColumnWidthConstraints(widths);
        QTextCharFormat text;
        if (pointSize > 0)
            text.setFontPointSize(pointSize);
        QTextTable* table = c_.insertTable(int(rows.size()), columns, format);
        for (int r = 0; r < rows.size(); ++r)
            for (int col = 0; col < rows[r].size(); ++col)
                table->cellAt(r, col).firstCursorPosition().insertText(rows[r][col], text);
        c_.movePosition(QTextCursor::End);
    }

    const TReportRecord& r_;
    QTextDocument& doc_;
    QTextCursor c_;
    bool palette_;
    int figures_ = 0;
};

// The user's documents folder, or the home folder where there is none: a save
// dialog asked for a folder that does not exist opens in the working
// directory, which is the lesson folder (read-only when installed).
QString DefaultFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

const QList<TFileType> ReportTypes{{QStringLiteral("OpenDocument (*.odt)"), QStringLiteral("odt")},
                                   {QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf")}};

void SavePlotAsked(QWidget* parent, const QImage& pixels)
{
    SaveFileAsked(parent, QStringLiteral("Сохранить график"),
                  QDir(DefaultFolder()).filePath(QStringLiteral("График.png")),
                  {{QStringLiteral("PNG (*.png)"), QStringLiteral("png")}},
                  [&](const QString&) { return Written([&](QIODevice& out) { return pixels.save(&out, "PNG"); }); });
}

QByteArray Sha256(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

// True when the file holds exactly the bytes the program wrote there: the
// student has not opened and saved it since.
bool StillAsWritten(const TSavedReport& saved)
{
    const QFileInfo info(saved.Name);
    if (!info.isFile() || info.size() != saved.Size)
        return false;
    QFile file(saved.Name);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return false;
    return hash.result() == saved.Sha256;
}

// A name beside the edited report for the test's result, taken by no file.
QString ResultFileName(const QString& edited)
{
    const QFileInfo info(edited);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    for (int n = 1;; ++n) {
        const QString mark = n == 1 ? QStringLiteral(" (итог теста)") : QStringLiteral(" (итог теста %1)").arg(n);
        QString candidate = info.dir().filePath(base + mark + suffix);
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
}

void Forget(TReportRecord& record, const QString& fileName)
{
    record.SavedFiles.removeIf([&](const TSavedReport& saved) { return saved.Name == fileName; });
}

// Keeps what was written under fileName, so that the end of the test can tell
// whether the student has changed the file since.
// and what the report held, which stays in it when its test section is
// brought up to date.
void Remember(TReportRecord& record, const QString& fileName, const QByteArray& bytes,
              std::shared_ptr<const TReportRecord> content)
{
    Forget(record, fileName);
    record.SavedFiles.append({fileName, bytes.size(), Sha256(bytes), std::move(content)});
}

// What a report about to be saved holds, dated now unless saved before.
std::shared_ptr<const TReportRecord> Held(const TReportRecord& content)
{
    auto held = std::make_shared<TReportRecord>(content);
    held->SavedFiles.clear();
    if (!held->Dated)
        held->Dated = QDateTime::currentDateTime();
    return held;
}

// The save dialog for content, from proposed on; the record remembers what it wrote.
QString SaveReportFrom(QWidget* parent, TReportRecord& record, const TReportRecord& content, const QString& proposed)
{
    const auto held = Held(content);
    QByteArray written;
    QString fileName
        = SaveFileAsked(parent, QStringLiteral("Сохранить отчёт"), proposed, ReportTypes, [&](const QString& name) {
              written = ReportBytes(*held, name);
              return written;
          });
    if (!fileName.isEmpty())
        Remember(record, fileName, written, held);
    return fileName;
}

// Writes content under fileName; the record remembers it.
std::optional<QString> SaveContent(TReportRecord& record, const TReportRecord& content, const QString& fileName)
{
    const auto held = Held(content);
    const QByteArray bytes = ReportBytes(*held, fileName);
    if (auto failure = WriteFileWhole(fileName, bytes))
        return failure;
    Remember(record, fileName, bytes, held);
    return std::nullopt;
}

// Two runs are the same when the same experiment was drawn from the same parameters.
bool SameRun(const TReportRun& a, const TReportRun& b)
{
    return a.Plot == b.Plot && a.Parameters == b.Parameters && a.Lines == b.Lines && a.Table == b.Table;
}

// A page break the report's printing set itself, and may take back.
constexpr int MovedToNextPageProperty = QTextFormat::UserProperty + 100;

// The layout has no notion of keeping a block with the next one, nor a
// paragraph's lines together; where a page ends between them, the block starts
// the next page instead. A paragraph must not be parted at all: the layout
// draws the last line above a page's top again on that page, in the text a
// reader copies or searches too.
void KeepWithFollowing(QTextDocument& doc, qreal pageHeight)
{
    // The page of a line, by its middle: a line moved to the next page starts
    // a rounding error above that page's top.
    const auto pageOfLine = [&](const QTextBlock& block, bool last) {
        qreal y = doc.documentLayout()->blockBoundingRect(block).top();
        if (block.layout() && block.layout()->lineCount() > 0) {
            const QTextLine line = block.layout()->lineAt(last ? block.layout()->lineCount() - 1 : 0);
            y += line.y() + line.height() / 2;
        }
        return int(y / pageHeight);
    };
    const auto setBreak = [](const QTextBlock& block, bool on) {
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(on ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
        if (on)
            format.setProperty(MovedToNextPageProperty, true);
        else
            format.clearProperty(MovedToNextPageProperty);
        QTextCursor(block).setBlockFormat(format);
    };
    // A block moved may leave the one kept with it behind: again until none
    // moves. Each pass moves one more block to the top of a page, so the
    // passes are bounded by the blocks; the bound guards against a cycle.
    int passesLeft = 2 * doc.blockCount() + 2;
    for (bool moved = true; moved && passesLeft-- > 0;) {
        moved = false;
        for (QTextBlock block = doc.begin(); block.isValid() && !moved; block = block.next()) {
            const QTextBlockFormat format = block.blockFormat();
            if (format.pageBreakPolicy().testFlag(QTextFormat::PageBreak_AlwaysBefore))
                continue;
            const bool inTable = QTextCursor(block).currentTable() != nullptr;
            const bool keptWithNext = format.boolProperty(KeepWithNextProperty) && block.next().isValid();
            const bool parted = keptWithNext && pageOfLine(block, true) != pageOfLine(block.next(), false);
            const bool split = !inTable && pageOfLine(block, false) != pageOfLine(block, true);
            if (!parted && !split)
                continue;
            // One already at the top of a page gains nothing from a new page.
            const qreal top = doc.documentLayout()->blockBoundingRect(block).top();
            if (top - pageOfLine(block, false) * pageHeight < 2)
                continue;
            setBreak(block, true);
            // What it was kept with went to the next page before it; now that
            // it goes there too, they need no break between them.
            for (QTextBlock kept = block;
                 kept.blockFormat().boolProperty(KeepWithNextProperty) && kept.next().isValid();) {
                kept = kept.next();
                if (kept.blockFormat().boolProperty(MovedToNextPageProperty))
                    setBreak(kept, false);
            }
            // The layout redoes only the changed block and leaves what follows a
            // table unplaced; all from the block on is laid out again.
            doc.markContentsDirty(block.position(), doc.characterCount() - block.position());
            moved = true;
        }
    }
}

// QTextDocument::print gives the PDF writer its plots to store as JPEG, which
// turns a plot's few flat colours into thousands; a painter told to keep
// images lossless stores them exactly. The pages are laid out at 96 dpi with
// 2 cm margins, and numbered at the foot.
void PrintLossless(QTextDocument& doc, QPdfWriter& pdf)
{
    QImage layoutDevice(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(DocumentDpi / 0.0254);
    layoutDevice.setDotsPerMeterX(dotsPerMeter);
    layoutDevice.setDotsPerMeterY(dotsPerMeter);
    doc.documentLayout()->setPaintDevice(&layoutDevice);
    const qreal toDevice = pdf.resolution() / DocumentDpi;
    const qreal margin = 20 / 25.4 * DocumentDpi;
    const QSizeF paper = QPageSize(QPageSize::A4).size(QPageSize::Inch) * DocumentDpi;
    const qreal footer = 2 * QFontMetricsF(doc.defaultFont(), &layoutDevice).height();
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QTextFrameFormat root = doc.rootFrame()->frameFormat();
    root.setMargin(0);
    doc.rootFrame()->setFrameFormat(root);
    const QSizeF body(paper.width() - 2 * margin, paper.height() - 2 * margin - footer);
    doc.setPageSize(body);
    KeepWithFollowing(doc, body.height());
    QPainter painter(&pdf);
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The page number is drawn on the writer's own scale, where the font's
    // points are the writer's.
    painter.setFont(doc.defaultFont());
    const QRectF number(margin * toDevice, (paper.height() - margin - footer / 2) * toDevice, body.width() * toDevice,
                        footer * toDevice);
    const int pages = doc.pageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            pdf.newPage();
        painter.save();
        painter.scale(toDevice, toDevice);
        painter.translate(margin, margin - page * body.height());
        // A line moved to the next page starts on this page's lower edge; a
        // clip that took the edge in would draw it here too, unseen but in the
        // text a reader copies or searches.
        doc.drawContents(&painter, QRectF(0, page * body.height(), body.width(), body.height() - 1));
        painter.restore();
        painter.drawText(number, Qt::AlignHCenter | Qt::AlignTop, QString::number(page + 1));
    }
}

} // namespace

TReportRecord& Report()
{
    static TReportRecord record;
    return record;
}

void RecordRun(TReportRun run, const TImage& image)
{
    // The control may hold more rows than it shows, left over from a taller
    // plot on another page: the student saw only what the control shows.
    const QImage& picture = image.Picture();
    run.Pixels = picture.copy(QRect(QPoint(0, 0), image.size()).intersected(picture.rect()));
    TReportRecord& record = Report();
    record.Runs.removeIf([&](const TReportRun& earlier) { return SameRun(earlier, run); });
    const TReportPlot plot = run.Plot;
    record.Runs.append(std::move(run));
    const auto kept
        = std::count_if(record.Runs.begin(), record.Runs.end(), [plot](const TReportRun& r) { return r.Plot == plot; });
    if (kept > KeptRuns) {
        record.Runs.erase(std::find_if(record.Runs.begin(), record.Runs.end(),
                                       [plot](const TReportRun& r) { return r.Plot == plot; }));
        ++record.Dropped[plot];
    }
}

void RecordTestStart() { Report().Attempts.append({QDateTime::currentDateTime(), {}, std::nullopt, false}); }

void RecordAnswer(const QString& given, bool right, bool offered, double points)
{
    if (Report().Attempts.isEmpty())
        RecordTestStart();
    Report().Attempts.last().Answers.append({given, right, offered, points});
}

void RecordTestEnd(double total, bool passed)
{
    if (Report().Attempts.isEmpty())
        RecordTestStart();
    Report().Attempts.last().Score = total;
    Report().Attempts.last().Passed = passed;
}

void BuildReport(const TReportRecord& record, QTextDocument& doc) { TReportBuilder(record, doc, false).Build(); }

QByteArray ReportBytes(const TReportRecord& record, const QString& fileName)
{
    const bool pdf = QFileInfo(fileName).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0;
    QTextDocument doc;
    TReportBuilder(record, doc, !pdf).Build();
    if (pdf) {
        return Written([&](QIODevice& out) {
            QPdfWriter pdf(&out);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            pdf.setResolution(300);
            pdf.setTitle(LabTitle);
            pdf.setCreator(QStringLiteral("ocklab"));
            PrintLossless(doc, pdf);
            return true;
        });
    }
    return OdtBytes(doc, {LabTitle, StudentFullName(record), QStringLiteral("ru-RU"),
                          record.Dated.value_or(QDateTime::currentDateTime())});
}

std::optional<QString> WriteReport(const TReportRecord& record, const QString& fileName)
{
    return WriteFileWhole(fileName, ReportBytes(record, fileName));
}

std::optional<QString> SaveReport(TReportRecord& record, const QString& fileName)
{
    return SaveContent(record, record, fileName);
}

QString StudentFullName(const TReportRecord& record)
{
    if (!record.Student)
        return {};
    return (record.Student->Surname + u' ' + record.Student->Name).simplified();
}

QString ProposedReportName(const std::optional<TStudent>& student, const QDate& date)
{
    QStringList parts{QStringLiteral("ОЦК")};
    if (student) {
        QString initials;
        for (const QString& word : student->Name.split(u' ', Qt::SkipEmptyParts))
            initials += u' ' + word.left(1).toUpper() + u'.';
        parts << (student->Surname.simplified() + initials).trimmed() << student->Group.simplified();
    }
    parts << date.toString(Qt::ISODate);
    parts.removeAll(QString());
    QString name = parts.join(QStringLiteral(" — "));
    for (QChar& c : name)
        if (c.category() == QChar::Other_Control || QStringLiteral("<>:\"/\\|?*").contains(c))
            c = u'_';
    return name.trimmed() + QStringLiteral(".odt");
}

void SaveReportAsked(QWidget* parent)
{
    TReportRecord& record = Report();
    // Only this run's own name is offered again: on a class computer an
    // earlier run is another student's, whose name Enter would save under.
    const std::optional<TStudent> student = AskStudent(record.Student.value_or(TStudent{}));
    if (!student)
        return;
    record.Student = student;
    SaveReportFrom(parent, record, record,
                   QDir(DefaultFolder()).filePath(ProposedReportName(student, QDate::currentDate())));
}

QString UpdateSavedReports(QWidget* parent)
{
    TReportRecord& record = Report();
    QStringList notes;
    const QList<TSavedReport> saved = record.SavedFiles;
    for (const TSavedReport& report : saved) {
        QString target = report.Name;
        const bool edited = !StillAsWritten(report);
        if (edited) {
            // The student's file from now on: it is never written again.
            Forget(record, report.Name);
            target = ResultFileName(report.Name);
        }
        // What the report held when saved stays; only its test section is new.
        TReportRecord content = *report.Content;
        content.Attempts = record.Attempts;
        if (const auto failure = SaveContent(record, content, target)) {
            ShowErrorBox(SaveFailedText(target, *failure));
            target = SaveReportFrom(parent, record, content, target);
            if (target.isEmpty())
                continue;
        }
        const QString shown = QDir::toNativeSeparators(target);
        if (edited)
            notes << QStringLiteral("Отчёт «%1» изменён после сохранения, поэтому результат теста записан в новый "
                                    "файл «%2».")
                         .arg(QDir::toNativeSeparators(report.Name), shown);
        else if (target != report.Name)
            notes << QStringLiteral("Результат теста записан в файл «%1».").arg(shown);
    }
    return notes.join(u'\n');
}

void InstallPlotMenu(TImage& image)
{
    image.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&image, &QWidget::customContextMenuRequested, &image, [&image](const QPoint& at) {
        Guarded([&] {
            QMenu menu(&image);
            QAction* copy = menu.addAction(QStringLiteral("Копировать график"));
            QAction* save = menu.addAction(QStringLiteral("Сохранить график…"));
            QAction* report = menu.addAction(QStringLiteral("Сохранить отчёт…"));
            const bool drawn = image.HasBitmap() && !image.Picture().isNull();
            copy->setEnabled(drawn);
            save->setEnabled(drawn);
            QAction* chosen = menu.exec(image.mapToGlobal(at));
            if (chosen == copy)
                QGuiApplication::clipboard()->setImage(image.Picture());
            else if (chosen == save)
                SavePlotAsked(image.window(), image.Picture().copy());
            else if (chosen == report)
                SaveReportAsked(image.window());
        });
    });
}

} // namespace ock
