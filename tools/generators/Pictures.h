// SPDX-License-Identifier: GPL-3.0-or-later
// The generated pictures: the windows' backgrounds and the page pictures.
// Each entry knows where its file lives in the source tree and how to draw it,
// so adding a page picture is one drawing function and one table row.
#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

namespace ock::gen {

struct PictureEntry {
    QString Path; // relative to the source tree, e.g. "lesson/Page1Image.jpg"
    QSize Size; // what the picture's slot on its page allows
    QImage (*Draw)(QSize size);
};

const QList<PictureEntry>& Pictures();

// Seeded, so the same texture comes out on every run.
QImage DrawMarble(QSize size, quint32 seed);

} // namespace ock::gen
