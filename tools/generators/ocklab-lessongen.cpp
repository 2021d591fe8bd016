// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the UTF-8 page sources into the Windows-1251 RTF files the program loads.
//
//   ocklab-lessongen                        every lesson/src/*.txt -> lesson/*.rtf
//   ocklab-lessongen --src DIR --out DIR    every DIR/*.txt -> DIR/*.rtf
//   ocklab-lessongen IN.txt OUT.rtf         one file
#include "LessonMarkup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cstdio>
#include <stdexcept>

namespace {

// Converts marked-up UTF-8 text files to RTF, either one named pair or a whole folder. Run sorts
// the arguments and calls Convert for each file, which reads, translates and writes it. Errors
// travel as exceptions through Fail to main, which prints them and returns 1, so the first bad
// file ends a folder run and leaves the files already written in place; wrong usage returns 2.
void Print(FILE* stream, const QString& text) { std::fputs(qPrintable(text + u'\n'), stream); }

[[noreturn]] void Fail(const QString& message) { throw std::runtime_error(message.toUtf8().toStdString()); }

QString ReadUtf8(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("%1: cannot open: %2").arg(path, file.errorString()));
    QStringDecoder decode(QStringDecoder::Utf8);
    // Decoding happens as the result becomes a QString, so hasError() has a meaning only after
    // this line.
    QString text = decode(file.readAll());
    if (decode.hasError())
        Fail(QStringLiteral("%1: not valid UTF-8").arg(path));
    return text;
}

void Convert(const QString& in, const QString& out)
{
    QByteArray rtf;
    try {
        // The translation finishes before the output is opened, so a markup error leaves an
        // existing RTF file untouched.
        rtf = ock::gen::MarkupToRtf(ReadUtf8(in));
    } catch (const ock::gen::MarkupError& e) {
        Fail(QStringLiteral("%1:%2: %3").arg(in).arg(e.Line()).arg(QString::fromUtf8(e.what())));
    }
    QFile file(out);
    // Written data may still sit in the buffer; flush() brings out a failure such as a full disk
    // while it can be reported.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(rtf) != rtf.size() || !file.flush())
        Fail(QStringLiteral("%1: cannot write: %2").arg(out, file.errorString()));
    Print(stdout, QStringLiteral("%1 -> %2").arg(in, out));
}

int Run(const QStringList& args)
{
    QString srcDir = QStringLiteral(OCK_SOURCE_DIR "/lesson/src");
    QString outDir = QStringLiteral(OCK_SOURCE_DIR "/lesson");
    QStringList files;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // An option without a value after it fails this test and falls through to the usage
        // message.
        if ((arg == u"--src" || arg == u"--out") && i + 1 < args.size()) {
            (arg == u"--src" ? srcDir : outDir) = args[++i];
        } else if (arg.startsWith(u"-")) {
            Print(stderr, QStringLiteral("usage: ocklab-lessongen [--src DIR] [--out DIR] | IN.txt OUT.rtf"));
            return 2;
        } else {
            files << arg;
        }
    }
    // A named pair takes precedence: --src and --out then have no effect.
    if (files.size() == 2) {
        Convert(files[0], files[1]);
        return 0;
    }
    if (!files.isEmpty()) {
        Print(stderr, QStringLiteral("give both an input and an output file"));
        return 2;
    }
    const QDir src(srcDir);
    const QStringList sources = src.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    if (sources.isEmpty()) {
        Print(stderr, QStringLiteral("%1: no page sources").arg(srcDir));
        return 1;
    }
    for (const QString& name : sources)
        Convert(src.filePath(name), QDir(outDir).filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".rtf")));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        return Run(app.arguments().mid(1));
    } catch (const std::exception& e) {
        Print(stderr, QString::fromUtf8(e.what()));
        return 1;
    }
}
