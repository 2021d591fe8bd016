// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportUnit.h"

#include "Conversions.h"
#include "Dialogs.h"
#include "FileWrite.h"
#include "Image.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QPageSize>
#include <QPdfWriter>
#include <QSet>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>
#include <QUrl>

#include <functional>

namespace ock {

namespace {

const QString LabTitle = QStringLiteral("Лабораторная работа «Исследование характеристик ОЦК»");
const QString NotDone = QStringLiteral("не выполнен");
// Plots go in at a whole multiple of their pixels, without smoothing, so that
// they print sharp at the size they have on the screen.
constexpr int PlotScale = 3;

QString PlotTitle(TReportPlot plot)
{
    switch (plot) {
    case TReportPlot::Signal:
        return QStringLiteral("Испытательный сигнал");
    case TReportPlot::AIM1:
        return QStringLiteral("Сигнал АИМ-1");
    case TReportPlot::AIM2:
        return QStringLiteral("Сигнал АИМ-2");
    case TReportPlot::ReMaking:
        return QStringLiteral("Восстановление сигнала");
    case TReportPlot::Quantization:
        return QStringLiteral("Квантование");
    case TReportPlot::Code:
        return QStringLiteral("Кодирование (ИКМ)");
    case TReportPlot::ChPI:
        return QStringLiteral("Код ЧПИ");
    case TReportPlot::AChH:
        return QStringLiteral("АЧХ канала");
    case TReportPlot::AH:
        return QStringLiteral("АХ канала");
    case TReportPlot::TP:
        return QStringLiteral("Тракт приёма");
    }
    return {};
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

// The plot at PlotScale times its pixels. A plot has a few flat colours; as a
// palette image the OpenDocument writer's PNG takes half the time (the PDF
// writer converts a palette back, so it gets the plain pixels).
QImage PrintedPixels(const QImage& pixels, bool palette)
{
    QImage scaled = pixels.scaled(pixels.size() * PlotScale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!palette)
        return scaled;
    const QImage rgb = pixels.convertToFormat(QImage::Format_RGB32);
    QList<QRgb> colours;
    QSet<QRgb> seen;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            if (seen.contains(line[x]))
                continue;
            if (seen.size() == 256)
                return scaled; // more colours than a palette holds: as it is
            seen.insert(line[x]);
            colours.append(line[x]);
        }
    }
    return scaled.convertToFormat(QImage::Format_Indexed8, colours, Qt::ThresholdDither | Qt::AvoidDither);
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
        QTextCharFormat title;
        title.setFontPointSize(16);
        title.setFontWeight(QFont::Bold);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        c_.setBlockFormat(centred);
        c_.setCharFormat(title);
        c_.insertText(QStringLiteral("Отчёт"));
        c_.insertBlock(centred, title);
        c_.insertText(LabTitle);
        Paragraph(QStringLiteral("Студент, группа: ") + r_.Student.value_or(QString()));
        Paragraph(QStringLiteral("Дата: ") + QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));

        Heading(QStringLiteral("1. Испытательный сигнал"));
        if (Done({TReportPlot::Signal})) {
            Paragraph(QStringLiteral("Вариант: %1").arg(r_.Variant));
            Plot(TReportPlot::Signal);
        }

        Heading(QStringLiteral("2. Дискретизация и восстановление"));
        if (Done({TReportPlot::AIM1, TReportPlot::AIM2, TReportPlot::ReMaking})) {
            if (!r_.Fd.isEmpty())
                Paragraph(QStringLiteral("Частота дискретизации (введена): ") + r_.Fd);
            Plot(TReportPlot::AIM1);
            Plot(TReportPlot::AIM2);
            Plot(TReportPlot::ReMaking);
        }

        Heading(QStringLiteral("3. Квантование"));
        if (Done({TReportPlot::Quantization})) {
            Paragraph(QStringLiteral("Шаг квантования: ") + r_.Step + QStringLiteral(" мВ"));
            Plot(TReportPlot::Quantization);
            Table(r_.QuantizationTable);
        }

        Heading(QStringLiteral("4. Кодирование ИКМ и код ЧПИ"));
        if (Done({TReportPlot::Code, TReportPlot::ChPI})) {
            if (!r_.CodeWords.isEmpty())
                Paragraph(QStringLiteral("Кодовое слово: ") + r_.CodeWords.join(QStringLiteral(", ")));
            Plot(TReportPlot::Code);
            Plot(TReportPlot::ChPI);
        }

        Heading(QStringLiteral("5. АЧХ и АХ канала"));
        if (Done({TReportPlot::AChH, TReportPlot::AH})) {
            if (!r_.AChHKind.isEmpty())
                Paragraph(QStringLiteral("АЧХ: ") + r_.AChHKind);
            Plot(TReportPlot::AChH);
            if (!r_.AHKind.isEmpty())
                Paragraph(QStringLiteral("АХ: ") + r_.AHKind);
            Plot(TReportPlot::AH);
        }

        Heading(QStringLiteral("6. Тракт приёма"));
        if (Done({TReportPlot::TP})) {
            Paragraph(QStringLiteral("Показаны: ")
                      + (r_.Stages.isEmpty() ? QStringLiteral("ничего") : r_.Stages.join(QStringLiteral(", "))));
            Plot(TReportPlot::TP);
        }

        Heading(QStringLiteral("7. Итоговый тест"));
        if (r_.Answers.isEmpty()) {
            Paragraph(NotDone);
        } else {
            QList<QStringList> rows{
                {QStringLiteral("Вопрос"), QStringLiteral("Ответ"), QStringLiteral("Верно"), QStringLiteral("Баллы")}};
            for (const TReportAnswer& a : r_.Answers)
                rows.append({QString::number(a.Question), a.Given,
                             a.Right ? QStringLiteral("да") : QStringLiteral("нет"), FloatToStr(a.Points)});
            Table(rows);
            if (r_.Total)
                Paragraph(QStringLiteral("Набрано баллов: ") + FloatToStr(*r_.Total)
                          + (r_.Passed ? QStringLiteral(". Тест пройден.") : QStringLiteral(". Тест не пройден.")));
            else
                Paragraph(QStringLiteral("Тест не закончен."));
        }

        Heading(QStringLiteral("Выводы"));
        Paragraph(QString());
        Paragraph(QString());
    }

private:
    void Heading(const QString& text)
    {
        QTextCharFormat f;
        f.setFontPointSize(13);
        f.setFontWeight(QFont::Bold);
        QTextBlockFormat b;
        b.setTopMargin(12);
        b.setBottomMargin(4);
        b.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        c_.insertBlock(b, f);
        c_.insertText(text);
    }

    void Paragraph(const QString& text)
    {
        c_.insertBlock(QTextBlockFormat(), QTextCharFormat());
        c_.insertText(text);
    }

    // False, and «не выполнен» written, when none of the plots was drawn.
    bool Done(std::initializer_list<TReportPlot> plots)
    {
        for (TReportPlot p : plots)
            if (r_.Plots.count(p) != 0)
                return true;
        Paragraph(NotDone);
        return false;
    }

    void Plot(TReportPlot plot)
    {
        const auto it = r_.Plots.find(plot);
        if (it == r_.Plots.end()) {
            Paragraph(PlotTitle(plot) + QStringLiteral(": ") + NotDone);
            return;
        }
        const QImage& pixels = it->second;
        const QString name = QStringLiteral("plot-%1.png").arg(int(plot));
        doc_.addResource(QTextDocument::ImageResource, QUrl(name), PrintedPixels(pixels, palette_));
        Paragraph(PlotTitle(plot));
        QTextImageFormat image;
        image.setName(name);
        image.setWidth(pixels.width());
        image.setHeight(pixels.height());
        c_.insertBlock(QTextBlockFormat(), QTextCharFormat());
        c_.insertImage(image);
    }

    void Table(const QList<QStringList>& rows)
    {
        if (rows.isEmpty())
            return;
        int columns = 0;
        for (const QStringList& row : rows)
            columns = std::max(columns, int(row.size()));
        c_.insertBlock(QTextBlockFormat(), QTextCharFormat());
        QTextTableFormat format;
        format.setBorder(1);
        format.setCellPadding(3);
        format.setCellSpacing(0);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setHeaderRowCount(1);
        QTextTable* table = c_.insertTable(int(rows.size()), columns, format);
        for (int r = 0; r < rows.size(); ++r)
            for (int col = 0; col < rows[r].size(); ++col)
                table->cellAt(r, col).firstCursorPosition().insertText(rows[r][col]);
        c_.movePosition(QTextCursor::End);
    }

    const TReportRecord& r_;
    QTextDocument& doc_;
    QTextCursor c_;
    bool palette_;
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
void Remember(TReportRecord& record, const QString& fileName, const QByteArray& bytes)
{
    Forget(record, fileName);
    record.SavedFiles.append({fileName, bytes.size(), Sha256(bytes)});
}

// The save dialog for the report, from proposed on; remembers what it wrote.
QString SaveReportFrom(QWidget* parent, TReportRecord& record, const QString& proposed)
{
    QByteArray written;
    QString fileName
        = SaveFileAsked(parent, QStringLiteral("Сохранить отчёт"), proposed, ReportTypes, [&](const QString& name) {
              written = ReportBytes(record, name);
              return written;
          });
    if (!fileName.isEmpty())
        Remember(record, fileName, written);
    return fileName;
}

} // namespace

TReportRecord& Report()
{
    static TReportRecord record;
    return record;
}

void RecordPlot(TReportPlot plot, const TImage& image) { Report().Plots[plot] = image.Picture().copy(); }

void RecordTestStart()
{
    Report().Answers.clear();
    Report().Total.reset();
    Report().Passed = false;
}

void RecordAnswer(int question, const QString& given, bool right, double points)
{
    Report().Answers.append({question, given, right, points});
}

void RecordTestEnd(double total, bool passed)
{
    Report().Total = total;
    Report().Passed = passed;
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
            doc.print(&pdf);
            return true;
        });
    }
    return Written([&](QIODevice& out) {
        QTextDocumentWriter writer(&out, "odf");
        return writer.write(&doc);
    });
}

std::optional<QString> WriteReport(const TReportRecord& record, const QString& fileName)
{
    return WriteFileWhole(fileName, ReportBytes(record, fileName));
}

std::optional<QString> SaveReport(TReportRecord& record, const QString& fileName)
{
    const QByteArray bytes = ReportBytes(record, fileName);
    if (auto failure = WriteFileWhole(fileName, bytes))
        return failure;
    Remember(record, fileName, bytes);
    return std::nullopt;
}

void SaveReportAsked(QWidget* parent)
{
    TReportRecord& record = Report();
    if (!record.Student) {
        bool ok = false;
        const QString name = QInputDialog::getText(parent, QStringLiteral("Отчёт"),
                                                   QStringLiteral("Фамилия, имя и группа (можно оставить пустым):"),
                                                   QLineEdit::Normal, QString(), &ok);
        if (!ok)
            return;
        record.Student = name.trimmed();
    }
    SaveReportFrom(parent, record,
                   QDir(DefaultFolder())
                       .filePath(QStringLiteral("Отчёт ОЦК %1.odt").arg(QDate::currentDate().toString(Qt::ISODate))));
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
        if (const auto failure = SaveReport(record, target)) {
            ShowErrorBox(SaveFailedText(target, *failure));
            target = SaveReportFrom(parent, record, target);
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
