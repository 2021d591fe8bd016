// SPDX-License-Identifier: GPL-3.0-or-later
// The student's lab report: every run of an experiment the student started,
// with the parameters it was drawn with, and every attempt at the test, kept
// in memory for the whole run and written on request as an OpenDocument text
// or a PDF. The plots' own menu also copies a plot to the clipboard or saves
// it as a PNG.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <utility>

class QTextDocument;
class QWidget;

namespace ock {

class TImage;

// The experiments a report holds, in lesson order.
enum class TReportPlot { Signal, AIM1, ReMaking, Quantization, Code, ChPI, AChH, AH, TP };

// One drawing the student asked for, with what it was drawn from, read when it
// was drawn: a later run or a page drawing over the same control changes nothing.
struct TReportRun {
    explicit TReportRun(TReportPlot plot = TReportPlot::Signal, QString parameters = {})
        : Plot(plot), Parameters(std::move(parameters))
    {
    }

    TReportPlot Plot;
    QImage Pixels; // as the student saw it, at the plot's own size
    QString Parameters; // for the caption: «вариант 5, N = 2 (fд = 1 кГц)»
    QStringList Lines; // said under the plot
    QList<QStringList> Table; // rows of cells, the header row first; may be empty
    bool Forced = false; // the program made the student take this step
};

struct TReportAnswer {
    QString Given; // as typed
    bool Right = false;
    bool Offered = true; // one of the numbers the question offers
    double Points = 0; // what the question is worth
};

struct TTestAttempt {
    QDateTime Started;
    QList<TReportAnswer> Answers; // in question order
    std::optional<double> Score; // set once the attempt is finished
    bool Passed = false;
};

struct TReportRecord;

// Who did the lab, as typed before saving. Name may hold the patronymic too.
struct TStudent {
    QString Surname;
    QString Name;
    QString Group;

    friend bool operator==(const TStudent&, const TStudent&) = default;
};

// A report saved in this run, what was written there and what it held then.
struct TSavedReport {
    QString Name;
    qint64 Size = 0;
    QByteArray Sha256;
    std::shared_ptr<const TReportRecord> Content;
};

struct TReportRecord {
    QList<TReportRun> Runs; // in the order made
    std::map<TReportPlot, int> Dropped; // earlier runs left out to keep a report small
    QList<TTestAttempt> Attempts;

    std::optional<TStudent> Student; // asked before every save; not yet asked: none
    std::optional<QDateTime> Dated; // when first saved; a saved report keeps its date
    QList<TSavedReport> SavedFiles; // their test section is brought up to date when the test ends
};

// How many distinct runs of one experiment a report keeps, the latest ones.
constexpr int KeptRuns = 12;

// The one record of this run.
TReportRecord& Report();

// Keeps a run the student started with the plot's pixels as the image now
// shows them. A run with the same parameters as an earlier one replaces it.
void RecordRun(TReportRun run, const TImage& image);
// A new attempt at the test.
void RecordTestStart();
void RecordAnswer(const QString& given, bool right, bool offered, double points);
void RecordTestEnd(double total, bool passed);

// The report as a document, in lesson order; an experiment not done is «не выполнено».
void BuildReport(const TReportRecord& record, QTextDocument& doc);

// The report as OpenDocument (".odt") or PDF (".pdf"), by the name's suffix.
QByteArray ReportBytes(const TReportRecord& record, const QString& fileName);
// Writes the report whole or not at all. Returns why when it could not be written.
std::optional<QString> WriteReport(const TReportRecord& record, const QString& fileName);
// The same, and the record remembers what it wrote there, to bring it up to
// date when the test ends.
std::optional<QString> SaveReport(TReportRecord& record, const QString& fileName);

// «Фамилия Имя Отчество», or empty when the record names no student.
QString StudentFullName(const TReportRecord& record);

// The name a report is proposed under: «ОЦК — Фамилия И. О. — группа —
// 2026-12-17.odt», what a file name may not hold on Windows replaced by «_».
QString ProposedReportName(const std::optional<TStudent>& student, const QDate& date);

// Asks for the student's name and group, then where to save, and saves; a
// failure is named in a box and the save dialog comes again.
void SaveReportAsked(QWidget* parent);
// Brings the test section of every report saved in this run up to date (at
// the end of the test); the rest stays what it was when saved. A report the
// student has changed since is left as it is, and the result goes into a new
// file beside it; a failure is named in a box and the save dialog offers
// another place. Returns what the closing message should add (where a result
// went other than its report), or an empty string.
QString UpdateSavedReports(QWidget* parent);

// Gives a plot image its menu: copy, save the plot, save the report.
void InstallPlotMenu(TImage& image);

} // namespace ock
