// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the background texture and the page pictures into the source tree.
//
//   ocklab-pictures                  every picture, under the source tree
//   ocklab-pictures --root DIR       every picture, under DIR (forms/ and lesson/ are created)
//   ocklab-pictures ... NAME...      only the pictures whose file name is given
//   ocklab-pictures --list           names and sizes
#include "Pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>

namespace {

void Print(FILE* stream, const QString& text) { std::fputs(qPrintable(text + u'\n'), stream); }

} // namespace

int main(int argc, char** argv)
{
    // A drawing tool: no display needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QString root = QStringLiteral(OCK_SOURCE_DIR);
    QStringList only;
    bool list = false;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == u"--root" && i + 1 < args.size()) {
            root = args[++i];
        } else if (args[i] == u"--list") {
            list = true;
        } else if (args[i].startsWith(u"-")) {
            Print(stderr, QStringLiteral("usage: ocklab-pictures [--root DIR] [--list] [NAME...]"));
            return 2;
        } else {
            only << args[i];
        }
    }

    int status = 0;
    QStringList found;
    for (const ock::gen::PictureEntry& entry : ock::gen::Pictures()) {
        const QString name = QFileInfo(entry.Path).fileName();
        if (list) {
            Print(stdout, QStringLiteral("%1 %2x%3").arg(entry.Path).arg(entry.Size.width()).arg(entry.Size.height()));
            continue;
        }
        if (!only.isEmpty() && !only.contains(name))
            continue;
        found << name;
        const QString path = QDir(root).filePath(entry.Path);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImageWriter writer(path, "jpeg");
        writer.setQuality(92);
        writer.setOptimizedWrite(true);
        if (!writer.write(entry.Draw(entry.Size))) {
            Print(stderr, QStringLiteral("%1: %2").arg(path, writer.errorString()));
            status = 1;
            continue;
        }
        Print(stdout, path);
    }
    for (const QString& name : only) {
        if (found.contains(name))
            continue;
        Print(stderr, QStringLiteral("%1: no such picture").arg(name));
        status = 1;
    }
    return status;
}
