// The files of a lesson folder, by the names the program opens them with.
#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

namespace ock {

constexpr int PageCount = 18;
constexpr int QuestionCount = 15;

// "страница N.rtf"
inline QString PageFileName(int page) { return QStringLiteral("страница %1.rtf").arg(page); }

// "вопрос N.rtf", N = 2..15 (question 1 is the text of the last page)
inline QString QuestionFileName(int question) { return QStringLiteral("вопрос %1.rtf").arg(question); }

// Where a page shows a picture, and the room it has there in pixels: inside the
// frame around its slot, from the picture's top-left corner to the frame's inner
// edge. A larger picture covers the frame or what lies beside it; in a clipped
// slot (the fixed image at the top left) it is cut off instead.
struct TPicturePlace {
    QString Name;
    int Page = 0;
    QSize Room;
    bool Clipped = false;
};

// Every picture a page loads, in page order.
inline QList<TPicturePlace> PagePicturePlaces()
{
    const QSize upper(273, 193);    // (360, 12) in the raised box (356, 8, 281 x 201)
    const QSize lower(273, 193);    // (360, 220) in the raised box (356, 216, 281 x 201)
    const QSize topLeft(325, 121);  // the fixed image (20, 12, 325 x 121)
    return {
        {QStringLiteral("Page1Image.jpg"), 1, QSize(233, 397)},     // (389, 17) in (376, 8, 250 x 410)
        {QStringLiteral("Page2Image.jpg"), 2, QSize(625, 194)},     // (15, 8), above the text at row 202
        {QStringLiteral("Page3eImage.jpg"), 3, topLeft, true},
        {QStringLiteral("Page3Image.jpg"), 3, QSize(189, 193)},     // (404, 220) in (400, 216, 197 x 201)
        {QStringLiteral("Page4UpImage.jpg"), 4, QSize(273, 233)},   // (360, 12) in (356, 8, 281 x 241)
        {QStringLiteral("Page4DownImage.jpg"), 4, QSize(273, 152)}, // (360, 260) in (356, 256, 281 x 160)
        {QStringLiteral("Page5eImage.jpg"), 5, topLeft, true},
        {QStringLiteral("Page6eImage.jpg"), 6, topLeft, true},
        {QStringLiteral("Page7Image.jpg"), 7, lower},
        {QStringLiteral("Page9UpImage.jpg"), 9, QSize(273, 137)},   // (360, 12) in (356, 8, 281 x 145)
        {QStringLiteral("Page10UpImage.jpg"), 10, upper},
        {QStringLiteral("Page10DownImage.jpg"), 10, lower},
        {QStringLiteral("Page11UpImage.jpg"), 11, upper},
        {QStringLiteral("Page12UpImage.jpg"), 12, upper},
        {QStringLiteral("Page12DownImage.jpg"), 12, lower},
        {QStringLiteral("Page13UpImage.jpg"), 13, upper},
        {QStringLiteral("Page14UpImage.jpg"), 14, upper},
        {QStringLiteral("Page14DownImage.jpg"), 14, lower},
        {QStringLiteral("Page15UpImage.jpg"), 15, upper},
        {QStringLiteral("Page16UpImage.jpg"), 16, upper},
        {QStringLiteral("Page16DownImage.jpg"), 16, QSize(273, 192)}, // (360, 220) in (356, 216, 281 x 200)
        {QStringLiteral("Page17eImage.jpg"), 17, topLeft, true},
    };
}

// Every page picture's name; with a page number, those of that page.
inline QStringList PagePictureNames(int page = 0)
{
    QStringList names;
    for (const TPicturePlace& place : PagePicturePlaces())
        if (page == 0 || place.Page == page)
            names << place.Name;
    return names;
}

// The test's key: the number of the correct answer to each question and what it
// scores. Question 1 is the text of the last page.
struct TAnswerKey {
    int Answer = 0;
    double Points = 0.0;
};

inline TAnswerKey AnswerKey(int question)
{
    static constexpr TAnswerKey Key[QuestionCount] = {
        {1, 0.5}, {2, 1}, {3, 1}, {1, 1},   {5, 1}, {3, 0.5}, {1, 0.5}, {2, 1},
        {2, 0.5}, {2, 0.5}, {3, 0.5}, {1, 1}, {2, 1}, {2, 1}, {1, 1},
    };
    return question >= 1 && question <= QuestionCount ? Key[question - 1] : TAnswerKey{};
}

// The file that holds a question's text.
inline QString QuestionTextFileName(int question)
{
    return question == 1 ? PageFileName(PageCount) : QuestionFileName(question);
}

} // namespace ock
