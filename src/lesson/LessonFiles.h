// SPDX-License-Identifier: GPL-3.0-or-later
// The files of a lesson folder, by the names the program opens them with.
#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

class QTextDocument;

namespace ock {

constexpr int PageCount = 18;
constexpr int QuestionCount = 15;

// "страница N.rtf"
inline QString PageFileName(int page) { return QStringLiteral("страница %1.rtf").arg(page); }

// "вопрос N.rtf", N = 2..15 (question 1 is the text of the last page)
inline QString QuestionFileName(int question) { return QStringLiteral("вопрос %1.rtf").arg(question); }

// The pictures the pages show, one for each slot that loads one.
enum class TPagePicture {
    Page1,
    Page2,
    Page3e,
    Page3,
    Page4Up,
    Page4Down,
    Page5e,
    Page6e,
    Page7,
    Page9Up,
    Page10Up,
    Page10Down,
    Page11Up,
    Page12Up,
    Page12Down,
    Page13Up,
    Page14Up,
    Page14Down,
    Page15Up,
    Page16Up,
    Page16Down,
    Page17e,
};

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
const QList<TPicturePlace>& PagePicturePlaces();

const TPicturePlace& PagePicturePlace(TPagePicture picture);

// The file the program opens for a picture.
inline QString PagePictureName(TPagePicture picture) { return PagePicturePlace(picture).Name; }

// Every page picture's name; with a page number, those of that page.
QStringList PagePictureNames(int page = 0);

// The test's key: the number of the correct answer to each question and what it
// scores. Question 1 is the text of the last page.
struct TAnswerKey {
    int Answer = 0;
    double Points = 0.0;
};

inline TAnswerKey AnswerKey(int question)
{
    static constexpr TAnswerKey Key[QuestionCount] = {
        {1, 0.5}, {2, 1},   {3, 1},   {1, 1}, {5, 1}, {3, 0.5}, {1, 0.5}, {2, 1},
        {2, 0.5}, {2, 0.5}, {3, 0.5}, {1, 1}, {2, 1}, {2, 1},   {1, 1},
    };
    return question >= 1 && question <= QuestionCount ? Key[question - 1] : TAnswerKey{};
}

// An answer a question text offers the student: a line that starts with its
// number.
struct TOfferedAnswer {
    int Number = 0;
    QString Text; // what follows the number and its mark
};

// A line of a question text as an offered answer: one or two digits, then a
// full stop, a bracket, a colon or a dash ("2.", "2)", "2 -"), spaces allowed
// before and after. Teachers' files number their answers in all these ways.
std::optional<TOfferedAnswer> OfferedAnswer(const QString& line);

// The offered answers of a question text, in reading order.
QList<TOfferedAnswer> OfferedAnswers(const QTextDocument& doc);

// The file that holds a question's text.
inline QString QuestionTextFileName(int question)
{
    return question == 1 ? PageFileName(PageCount) : QuestionFileName(question);
}

} // namespace ock
