// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramRun.h"

#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace ocktest {

TProgramRun RunBuiltProgram(const QString& pathInBuild, const QStringList& args, const QString& workingDir)
{
    QString program = QStringLiteral(OCK_BINARY_DIR "/") + pathInBuild;
#ifdef Q_OS_WIN
    program += QStringLiteral(".exe");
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
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

} // namespace ocktest
