// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramRun.h"

#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace ocktest {

TProgramRun RunBuiltProgram(const QString& pathInBuild, const QStringList& args, const QString& workingDir)
{
#ifdef Q_OS_WIN
    // Every program of a Windows build is written to the top of the build,
    // beside the DLLs it needs.
    const QString program
        = QStringLiteral(OCK_BINARY_DIR "/") + QFileInfo(pathInBuild).fileName() + QStringLiteral(".exe");
#else
    const QString program = QStringLiteral(OCK_BINARY_DIR "/") + pathInBuild;
#endif
    const QString name = QFileInfo(program).completeBaseName();
    if (!QFileInfo::exists(program)) {
        ADD_FAILURE() << "build the target " << name << " first: " << program;
        return {};
    }
    QProcess process;
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.start(program, args);
    if (!process.waitForFinished(60000)) {
        ADD_FAILURE() << name << " did not finish";
        return {};
    }
    // A console program on Windows ends its lines with CR LF; the tests read lines.
    const auto text = [](const QByteArray& bytes) {
        return QString::fromUtf8(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    };
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            text(process.readAllStandardOutput()), text(process.readAllStandardError())};
}

} // namespace ocktest
