// SPDX-License-Identifier: GPL-3.0-or-later
// How GoogleTest shows the Qt values the tests compare, so that a failure reads
// «Страница 2» or QRect(16, 8, 337, 409) rather than the object's bytes.
//
// They are in the global namespace, Qt's own, where argument-dependent lookup
// finds them. Every test file that compares or streams these types must
// include this header (TestSupport.h does): a file that instantiates
// GoogleTest's printer for QString without seeing it gets the byte dump, and
// the linker may keep that copy for the whole program.
#pragma once

#include <QStringList>

#include <iosfwd>

class QByteArray;
class QColor;
class QImage;
class QPoint;
class QRect;
class QSize;

void PrintTo(const QString& text, std::ostream* os);
void PrintTo(const QStringList& list, std::ostream* os);
void PrintTo(const QByteArray& bytes, std::ostream* os);
void PrintTo(const QRect& rect, std::ostream* os);
void PrintTo(const QSize& size, std::ostream* os);
void PrintTo(const QPoint& point, std::ostream* os);
void PrintTo(const QColor& colour, std::ostream* os);
// Size and format only: two images that differ are told apart by the test itself.
void PrintTo(const QImage& image, std::ostream* os);

// A text streamed into a failure message or a trace, as it reads (UTF-8, unquoted).
std::ostream& operator<<(std::ostream& os, const QString& text);
