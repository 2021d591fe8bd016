// SPDX-License-Identifier: GPL-3.0-or-later
// The student's lab report: what each experiment of this run drew and with which
// parameters, and the test, kept in memory for the whole run and written on
// request as an OpenDocument text or a PDF. The plots' own menu also copies a
// plot to the clipboard or saves it as a PNG.
#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

class QTextDocument;
class QWidget;

namespace ock {

class TImage;

// The plots a report holds, in lesson order.
enum class TReportPlot { Signal, AIM1, AIM2, ReMaking, Quantization, Code, ChPI, AChH, AH, TP };

struct TReportAnswer {
    int Question = 0;
    QString Given; // as typed
    bool Right = false;
    double Points = 0; // what the question is worth
};

// A report saved in this run, and what was written there.
struct TSavedReport {
    QString Name;
    qint64 Size = 0;
    QByteArray Sha256;
};

struct TReportRecord {
    // The exact pixels of each plot as last drawn; a later experiment drawing
    // over the same control does not change them.
    std::map<TReportPlot, QImage> Plots;
    int Variant = 0;
    QString Fd; // the sampling frequency as the field shows it
    QString Step; // the quantization step in mV, as the field shows it
    QList<QStringList> QuantizationTable; // rows of cells, the header row first
    QStringList CodeWords; // one string of digits a sample
    QString AChHKind;
    QString AHKind;
    QStringList Stages; // the reception path's stages shown
    QList<TReportAnswer> Answers;
    std::optional<double> Total; // set once the test is finished
    bool Passed = false;

    std::optional<QString> Student; // asked once a run; may be empty
    QList<TSavedReport> SavedFiles; // brought up to date when the test ends
};

// The one record of this run.
TReportRecord& Report();

// Keeps the plot's pixels as the image now shows them.
void RecordPlot(TReportPlot plot, const TImage& image);
// The test from its first question again (a failed test starts over).
void RecordTestStart();
void RecordAnswer(int question, const QString& given, bool right, double points);
void RecordTestEnd(double total, bool passed);

// The report as a document, in lesson order; an experiment not done is «не выполнен».
void BuildReport(const TReportRecord& record, QTextDocument& doc);

// The report as OpenDocument (".odt") or PDF (".pdf"), by the name's suffix.
QByteArray ReportBytes(const TReportRecord& record, const QString& fileName);
// Writes the report whole or not at all. Returns why when it could not be written.
std::optional<QString> WriteReport(const TReportRecord& record, const QString& fileName);
// The same, and the record remembers what it wrote there, to bring it up to
// date when the test ends.
std::optional<QString> SaveReport(TReportRecord& record, const QString& fileName);

// Asks for the student's name once a run, then where to save, and saves; a
// failure is named in a box and the save dialog comes again.
void SaveReportAsked(QWidget* parent);
// Brings every report saved in this run up to date (at the end of the test).
// A report the student has changed since is left as it is, and the result
// goes into a new file beside it; a failure is named in a box and the save
// dialog offers another place. Returns what the closing message should add
// (where a result went other than its report), or an empty string.
QString UpdateSavedReports(QWidget* parent);

// Gives a plot image its menu: copy, save the plot, save the report.
void InstallPlotMenu(TImage& image);

} // namespace ock
