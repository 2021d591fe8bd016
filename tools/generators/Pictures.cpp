// SPDX-License-Identifier: GPL-3.0-or-later
#include "Pictures.h"

#include "LessonFiles.h"
#include "PictureDrawings.h"

namespace ock::gen {

namespace {

// Ties the path and pixel size of a generated picture to the function that draws it. Page rows get
// their path from Lesson, which puts the name from PagePictureName under lesson/, while the rows
// for window backgrounds spell out a forms/ path. A row holds a plain function pointer, so
// building the table draws nothing; a user of it passes the row's Size to its Draw.
QString Lesson(TPagePicture picture) { return QStringLiteral("lesson/") + PagePictureName(picture); }

} // namespace

// The order of the rows carries no meaning inside this function. A new row needs a function with
// the signature of PictureEntry::Draw, and its size is what that function receives for its layout.
const QList<PictureEntry>& Pictures()
{
    static const QList<PictureEntry> table = {
        {QStringLiteral("forms/FoneImage.jpg"), QSize(641, 461), DrawBackground},
        {Lesson(TPagePicture::Page1), QSize(224, 390), DrawPage1},
        {Lesson(TPagePicture::Page2), QSize(610, 190), DrawPage2},
        {Lesson(TPagePicture::Page3e), QSize(325, 121), DrawPage3e},
        {Lesson(TPagePicture::Page3), QSize(189, 193), DrawPage3},
        {Lesson(TPagePicture::Page4Up), QSize(273, 233), DrawPage4Up},
        {Lesson(TPagePicture::Page4Down), QSize(273, 152), DrawPage4Down},
        {Lesson(TPagePicture::Page5e), QSize(325, 121), DrawPage5e},
        {Lesson(TPagePicture::Page6e), QSize(325, 121), DrawPage6e},
        {Lesson(TPagePicture::Page7), QSize(273, 193), DrawPage7},
        {Lesson(TPagePicture::Page9Up), QSize(273, 137), DrawPage9Up},
        {Lesson(TPagePicture::Page10Up), QSize(273, 193), DrawPage10Up},
        {Lesson(TPagePicture::Page10Down), QSize(273, 193), DrawPage10Down},
        {Lesson(TPagePicture::Page11Up), QSize(273, 193), DrawPage11Up},
        {Lesson(TPagePicture::Page12Up), QSize(273, 193), DrawPage12Up},
        {Lesson(TPagePicture::Page12Down), QSize(273, 193), DrawPage12Down},
        {Lesson(TPagePicture::Page13Up), QSize(273, 193), DrawPage13Up},
        {Lesson(TPagePicture::Page14Up), QSize(273, 193), DrawPage14Up},
        {Lesson(TPagePicture::Page14Down), QSize(273, 193), DrawPage14Down},
        {Lesson(TPagePicture::Page15Up), QSize(273, 193), DrawPage15Up},
        {Lesson(TPagePicture::Page16Up), QSize(273, 193), DrawPage16Up},
        {Lesson(TPagePicture::Page16Down), QSize(273, 192), DrawPage16Down},
        {Lesson(TPagePicture::Page17e), QSize(325, 121), DrawPage17e},
        // The signal window's, which the two input windows show stretched.
        {QStringLiteral("forms/EnterSignalFone.jpg"), QSize(495, 209), DrawSignalWindowBackground},
        // Shared by the frequency-response and amplitude-characteristic windows.
        {QStringLiteral("forms/AChHFone.jpg"), QSize(580, 266), DrawResponseWindowBackground},
        {QStringLiteral("forms/ErrorFone.jpg"), QSize(327, 292), DrawReceptionWindowBackground},
    };
    // The table is built on the first call and lives until the program ends, so this reference may
    // be kept.
    return table;
}

} // namespace ock::gen
