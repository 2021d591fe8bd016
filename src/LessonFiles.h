// The files of a lesson folder, by the names the program opens them with.
#pragma once

#include <QString>
#include <QStringList>

namespace ock {

constexpr int PageCount = 18;
constexpr int QuestionCount = 15;

// "страница N.rtf"
inline QString PageFileName(int page) { return QStringLiteral("страница %1.rtf").arg(page); }

// "вопрос N.rtf", N = 2..15 (question 1 is the text of the last page)
inline QString QuestionFileName(int question) { return QStringLiteral("вопрос %1.rtf").arg(question); }

// Every picture a page loads, in page order.
inline QStringList PagePictureNames()
{
    return {QStringLiteral("Page1Image.jpg"),      QStringLiteral("Page2Image.jpg"),
            QStringLiteral("Page3eImage.jpg"),     QStringLiteral("Page3Image.jpg"),
            QStringLiteral("Page4UpImage.jpg"),    QStringLiteral("Page4DownImage.jpg"),
            QStringLiteral("Page5eImage.jpg"),     QStringLiteral("Page6eImage.jpg"),
            QStringLiteral("Page7Image.jpg"),      QStringLiteral("Page9UpImage.jpg"),
            QStringLiteral("Page10UpImage.jpg"),   QStringLiteral("Page10DownImage.jpg"),
            QStringLiteral("Page11UpImage.jpg"),   QStringLiteral("Page12UpImage.jpg"),
            QStringLiteral("Page12DownImage.jpg"), QStringLiteral("Page13UpImage.jpg"),
            QStringLiteral("Page14UpImage.jpg"),   QStringLiteral("Page14DownImage.jpg"),
            QStringLiteral("Page15UpImage.jpg"),   QStringLiteral("Page16UpImage.jpg"),
            QStringLiteral("Page16DownImage.jpg"), QStringLiteral("Page17eImage.jpg")};
}

} // namespace ock
