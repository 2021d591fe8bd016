// SPDX-License-Identifier: GPL-3.0-or-later
#include "Errors.h"

namespace ock {

// Joins the quoted file name and any reason, adding no closing full stop itself.
QString CannotOpenText(const QString& fileName, const QString& reason)
{
    QString text = QStringLiteral("Cannot open file \"%1\"").arg(fileName);
    // With an empty reason the text would end in a dangling separator.
    if (!reason.isEmpty())
        text += QStringLiteral(". ") + reason;
    return text;
}

} // namespace ock
