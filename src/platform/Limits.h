// SPDX-License-Identifier: GPL-3.0-or-later
// What a lesson folder's files may ask of the program. A teacher's real files
// stay far inside these; a damaged or hostile file meets them before it can
// freeze the program or take the machine's memory. The README's teacher section
// and ocklab-lint's warnings state the same figures.
#pragma once

#include <QtGlobal>

namespace ock::limits {

constexpr qint64 MiB = 1024 * 1024;

// A page text or question, in bytes of file (a 50 MB ordinary RTF page loads
// in about six seconds).
constexpr qint64 MaxTextFileBytes = 64 * MiB;
// A file that is not RTF is shown as plain text only up to this size: random
// bytes have few places to break a line, and laying them out is slow.
constexpr qint64 MaxPlainTextBytes = 256 * 1024;
// A picture file, in bytes.
constexpr qint64 MaxPictureFileBytes = 32 * MiB;
// Megapixels are counted in millions, as cameras count them.
constexpr qint64 Megapixel = 1'000'000;
// One picture, file or embedded, in pixels (a 32-megapixel picture is, for
// example, 6500 x 4900). Qt's own allocation limit for image readers is raised
// to allow this much even at eight bytes a pixel, so that this limit, with its
// clear box, is the one a picture meets.
constexpr qint64 MaxPicturePixels = 32 * Megapixel;
// The pictures embedded in one page text together, in pixels of their files;
// the pictures past it are left out.
constexpr qint64 MaxPagePicturePixels = 64 * Megapixel;
// Pictures embedded in one page text; the ones past it are left out.
constexpr int MaxPagePictures = 64;
// Scans of one JPEG picture: a progressive JPEG has about ten, and each scan
// costs a pass over the whole picture.
constexpr int MaxJpegScans = 50;
// Characters without a place to break the line: past this a break is allowed
// anyway, since laying out one long unbroken line takes time that grows with
// the square of its length.
constexpr int MaxUnbrokenChars = 1000;
// Paragraphs and line breaks of one page text: Qt lays out an empty
// paragraph or line at about the cost of a short one with text, and each
// takes memory for its layout, so a page of nothing but breaks is as costly
// as a page of text. Past either limit the rest of the page is left out.
constexpr int MaxPageParagraphs = 20'000;
constexpr int MaxPageLineBreaks = 20'000;
// Entries of a page text's colour and font tables; past them the rest of the
// table is passed over. Word and LibreOffice write a few dozen.
constexpr int MaxColourTableEntries = 10'000;
constexpr int MaxFontTableEntries = 10'000;
// The report's title page ("титульный лист.txt"), in bytes: a few short
// lines. Each of its values is cut at MaxTitleValueChars (lesson layer).
constexpr qint64 MaxTitlePageBytes = 64 * 1024;

} // namespace ock::limits
