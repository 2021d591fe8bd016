// SPDX-License-Identifier: GPL-3.0-or-later
// Byte-to-text conversion for the Windows code pages that lesson files use.
// The single-byte pages are tables of our own: Qt 6 decodes them only where it
// was built with ICU (Debian's is; other builds are not), and ICU turns a
// page's unassigned bytes into invisible C1 controls or private-use characters
// where the tables show U+FFFD, and swaps three DOS control codes. The tables give every
// build the same text from the same bytes; a test holds them to ICU elsewhere.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace ock {

// The code page of every lesson text: Cyrillic, Windows.
constexpr int LessonCodePage = 1251;

// True for the pages DecodeCodePage knows: the Windows and DOS single-byte
// pages 437, 850, 866, 874, 1250-1258, Mac Roman (10000), Mac Cyrillic (10007),
// KOI8-R (20866), KOI8-U (21866), Latin-1 (28591) and UTF-8 (65001).
bool IsKnownCodePage(int codePage);

// Decodes bytes in the given code page. Bytes that have no character in it decode
// as U+FFFD; an unknown code page decodes as LessonCodePage.
QString DecodeCodePage(QByteArrayView bytes, int codePage);

// The code page of a Windows font charset (the number after \fcharset in RTF):
// 0 is Western (1252), 204 Cyrillic (1251), 238 Central European (1250), and so
// on. Returns 0 for charsets that mean "the document's own code page" (1, the
// default charset) and for charsets it does not know.
int CodePageOfCharset(int charset);

} // namespace ock
