// SPDX-License-Identifier: GPL-3.0-or-later
// The built tools run as a developer or a teacher runs them: as programs, with
// what they print read back.
#pragma once

#include "QtPrinters.h"

#include <QString>
#include <QStringList>

namespace ocktest {

struct TProgramRun {
    int ExitCode = -1; // -1 also when the program is missing, crashed or did not finish
    QString Out; // standard output, as UTF-8
    QString Err; // standard error, as UTF-8
};

// Runs the program the build makes at pathInBuild ("ocklab-lint",
// "tools/generators/ocklab-pictures"), in workingDir when one is given, and
// waits up to a minute for it. A program not built yet, or one that does not
// finish, fails the test.
TProgramRun RunBuiltProgram(const QString& pathInBuild, const QStringList& args, const QString& workingDir = {});

} // namespace ocktest
