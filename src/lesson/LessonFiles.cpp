// SPDX-License-Identifier: GPL-3.0-or-later
#include "LessonFiles.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>

#include <array>

namespace ock {

namespace {

// Answers two questions about a lesson's contents: where each page picture goes, and which answers
// a question text offers. The picture rows form a compile-time table checked against TPagePicture;
// on first use they are copied into one shared list, which both the lookup by enumerator and the
// listing by page read. Answers take a separate path: a document is walked paragraph by paragraph,
// and each line is tried against a single pattern.
struct TPictureRow {
    TPagePicture Picture;
    const char* Name;
    int Page;
    QSize Room;
    bool Clipped = false;
};

// The picture sits 4 pixels inside the box on each side: 360 - 356 = 4, so 281 - 2 * 4 = 273 and
// 201 - 2 * 4 = 193.
constexpr QSize Upper(273, 193); // (360, 12) in the raised box (356, 8, 281 x 201)
constexpr QSize Lower(273, 193); // (360, 220) in the raised box (356, 216, 281 x 201)
constexpr QSize TopLeft(325, 121); // the fixed image (20, 12, 325 x 121)

using enum TPagePicture;

constexpr std::array PictureRows{
    TPictureRow{Page1, "Page1Image.jpg", 1, QSize(233, 397)}, // (389, 17) in (376, 8, 250 x 410)
    TPictureRow{Page2, "Page2Image.jpg", 2, QSize(625, 194)}, // (15, 8), above the text at row 202
    TPictureRow{Page3e, "Page3eImage.jpg", 3, TopLeft, true},
    TPictureRow{Page3, "Page3Image.jpg", 3, QSize(189, 193)}, // (404, 220) in (400, 216, 197 x 201)
    TPictureRow{Page4Up, "Page4UpImage.jpg", 4, QSize(273, 233)}, // (360, 12) in (356, 8, 281 x 241)
    TPictureRow{Page4Down, "Page4DownImage.jpg", 4, QSize(273, 152)}, // (360, 260) in (356, 256, 281 x 160)
    TPictureRow{Page5e, "Page5eImage.jpg", 5, TopLeft, true},
    TPictureRow{Page6e, "Page6eImage.jpg", 6, TopLeft, true},
    TPictureRow{Page7, "Page7Image.jpg", 7, Lower},
    TPictureRow{Page9Up, "Page9UpImage.jpg", 9, QSize(273, 137)}, // (360, 12) in (356, 8, 281 x 145)
    TPictureRow{Page10Up, "Page10UpImage.jpg", 10, Upper},
    TPictureRow{Page10Down, "Page10DownImage.jpg", 10, Lower},
    TPictureRow{Page11Up, "Page11UpImage.jpg", 11, Upper},
    TPictureRow{Page12Up, "Page12UpImage.jpg", 12, Upper},
    TPictureRow{Page12Down, "Page12DownImage.jpg", 12, Lower},
    TPictureRow{Page13Up, "Page13UpImage.jpg", 13, Upper},
    TPictureRow{Page14Up, "Page14UpImage.jpg", 14, Upper},
    TPictureRow{Page14Down, "Page14DownImage.jpg", 14, Lower},
    TPictureRow{Page15Up, "Page15UpImage.jpg", 15, Upper},
    TPictureRow{Page16Up, "Page16UpImage.jpg", 16, Upper},
    TPictureRow{Page16Down, "Page16DownImage.jpg", 16, QSize(273, 192)}, // (360, 220) in (356, 216, 281 x 200)
    TPictureRow{Page17e, "Page17eImage.jpg", 17, TopLeft, true},
};

// PagePicturePlace indexes the rows by the enumeration.
constexpr bool RowsInEnumOrder()
{
    for (std::size_t i = 0; i < PictureRows.size(); ++i)
        if (static_cast<std::size_t>(PictureRows[i].Picture) != i)
            return false;
    // The loop alone would pass a table that lacks its last rows. Page17e must stay the last
    // enumerator, since its value plus one, 21 + 1 = 22, stands for the number of pictures.
    return PictureRows.size() == static_cast<std::size_t>(Page17e) + 1;
}
static_assert(RowsInEnumOrder(), "one picture row for each TPagePicture, in its order");

} // namespace

const QList<TPicturePlace>& PagePicturePlaces()
{
    // Built on the first call and then kept, so the references handed out stay good until the
    // program ends.
    static const QList<TPicturePlace> places = [] {
        QList<TPicturePlace> list;
        for (const TPictureRow& row : PictureRows)
            list.append({QString::fromLatin1(row.Name), row.Page, row.Room, row.Clipped});
        return list;
    }();
    return places;
}

const TPicturePlace& PagePicturePlace(TPagePicture picture)
{
    return PagePicturePlaces()[static_cast<qsizetype>(picture)];
}

QStringList PagePictureNames(int page)
{
    QStringList names;
    // Page 3 gives Page3eImage.jpg, then Page3Image.jpg; page 8 has no row and gives an empty
    // list.
    for (const TPicturePlace& place : PagePicturePlaces())
        if (page == 0 || place.Page == page)
            names << place.Name;
    return names;
}

std::optional<TOfferedAnswer> OfferedAnswer(const QString& line)
{
    // At most two digits may stand before the mark, so "123." is no answer. The option lets the
    // text run over a newline inside it, which would otherwise make the match fail.
    static const QRegularExpression numbered(QStringLiteral("^\\s*(\\d{1,2})\\s*[.):\\-\u2013\u2014]\\s*(.*)$"),
                                             QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = numbered.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    // "12) Yes" gives 12 and "Yes"; "3." alone still counts, with an empty text.
    return TOfferedAnswer{m.captured(1).toInt(), m.captured(2).trimmed()};
}

QList<TOfferedAnswer> OfferedAnswers(const QTextDocument& doc)
{
    QList<TOfferedAnswer> answers;
    // Lines without a number are dropped, not joined to the answer before them, and a repeated
    // number gives a second entry.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // A line break inside a paragraph starts a new line for the reader too.
        for (const QString& line : block.text().split(QChar::LineSeparator))
            if (std::optional<TOfferedAnswer> answer = OfferedAnswer(line))
                answers.append(*std::move(answer));
    }
    return answers;
}

} // namespace ock
