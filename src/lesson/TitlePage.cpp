// SPDX-License-Identifier: GPL-3.0-or-later
#include "TitlePage.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace ock {

namespace {

// Turns the bytes of a title page into a TTitlePage, line by line. One table ties each key to the
// member that takes its value; the parser searches it, and the key list quoted in messages is read
// from it, so the two cannot differ. A line without a known key is reported and skipped, unless it
// is blank or starts with #, and parsing goes on.
struct TTitleKey {
    const char16_t* Key;
    QString TTitlePage::*Field;
};

const std::array TitleKeys{
    TTitleKey{u"Вуз", &TTitlePage::University},        TTitleKey{u"Кафедра", &TTitlePage::Department},
    TTitleKey{u"Дисциплина", &TTitlePage::Discipline}, TTitleKey{u"Преподаватель", &TTitlePage::Teacher},
    TTitleKey{u"Работа №", &TTitlePage::WorkNumber},
};

} // namespace

QStringList TitlePageKeys()
{
    QStringList keys;
    for (const TTitleKey& key : TitleKeys)
        keys << QString::fromUtf16(key.Key);
    return keys;
}

TTitlePage ParseTitlePage(const QByteArray& bytes, QStringList* problems)
{
    // The line number is filled in before the text, so a percent mark quoted from the teacher's
    // file is not taken for a place to fill.
    const auto problem = [problems](int line, const QString& text) {
        if (problems != nullptr)
            problems->append(QStringLiteral("line %1: %2").arg(line).arg(text));
    };
    QByteArray text = bytes;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    TTitlePage page;
    QStringList given;
    int number = 0;
    for (const QByteArray& raw : text.split('\n')) {
        ++number;
        // Each line on its own, so that a wrong byte is named by its line.
        QStringDecoder utf8(QStringDecoder::Utf8);
        // Decoding runs when the result becomes a QString, so hasError must be asked after this
        // line. Trimming also drops the carriage return of a CRLF ending.
        const QString line = QString(utf8.decode(raw)).trimmed();
        if (utf8.hasError())
            problem(number, QStringLiteral("is not UTF-8 text; save the file as UTF-8"));
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // The first colon divides the line, so a value may hold colons of its own.
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0) {
            problem(number, QStringLiteral("has no \":\" between a key and its value: \"%1\"").arg(line));
            continue;
        }
        // Inner runs of spaces shrink to one, so a key typed with extra spaces still matches;
        // letter case must agree.
        const QString key = line.left(colon).simplified();
        QString value = line.mid(colon + 1).trimmed();
        const auto known = std::find_if(TitleKeys.begin(), TitleKeys.end(),
                                        [&key](const TTitleKey& k) { return key == QString::fromUtf16(k.Key); });
        if (known == TitleKeys.end()) {
            problem(number, QStringLiteral("unknown key \"%1\"; the keys are %2")
                                .arg(key, TitlePageKeys().join(QStringLiteral(", "))));
            continue;
        }
        if (given.contains(key))
            problem(number, QStringLiteral("key \"%1\" is given again; the later value is used").arg(key));
        given << key;
        if (value.size() > MaxTitleValueChars) {
            problem(number, QStringLiteral("the value of \"%1\" is longer than %2 characters; it is cut there")
                                .arg(key)
                                .arg(MaxTitleValueChars));
            value.truncate(MaxTitleValueChars);
        }
        // A repeated key overwrites the earlier value, even with an empty one.
        page.*(known->Field) = value;
    }
    return page;
}

} // namespace ock
