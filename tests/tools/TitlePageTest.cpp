// SPDX-License-Identifier: GPL-3.0-or-later
// The report's title page as teachers write it: in Notepad (a byte order
// mark, Windows line ends), with comments, and with the slips the lint names.
#include "TitlePage.h"
#include "TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace ock;

namespace {

struct TTitleCase {
    const char* What;
    QByteArray Bytes;
    QStringList Fields; // University, Department, Discipline, Teacher, WorkNumber
    QStringList Problems;
};

QStringList Fields(const TTitlePage& page)
{
    return {page.University, page.Department, page.Discipline, page.Teacher, page.WorkNumber};
}

const QString Keys = QStringLiteral("Вуз, Кафедра, Дисциплина, Преподаватель, Работа №");

} // namespace

TEST(TitlePage, ReadAsTheTeacherMeantAndSlipsNamedByLine)
{
    const QString longValue(MaxTitleValueChars + 1, u'я');
    const TTitleCase cases[] = {
        {"every key, Notepad's byte order mark and line ends, comments and blank lines",
         "\xEF\xBB\xBF# comment: not a key\r\n\r\n  Вуз:  Университет связи \r\nКафедра: ТКС\r\n"
         "Дисциплина: Цифровые системы передачи\r\n   # indented comment\r\nПреподаватель: доц. Петрова А. В.\r\n"
         "Работа  №: 3",
         {"Университет связи", "ТКС", "Цифровые системы передачи", "доц. Петрова А. В.", "3"},
         {}},
        {"empty values, and a colon inside a value",
         "Вуз:\nКафедра: ИКТ: связь\nРабота №:\n",
         {"", "ИКТ: связь", "", "", ""},
         {}},
        {"an unknown key, a line without a colon, a key given twice",
         "Университет: МТУСИ\nДисциплина ЦСП\nВуз: первый\nВуз: второй\n",
         {"второй", "", "", "", ""},
         {QStringLiteral("line 1: unknown key \"Университет\"; the keys are ") + Keys,
          "line 2: has no \":\" between a key and its value: \"Дисциплина ЦСП\"",
          "line 4: key \"Вуз\" is given again; the later value is used"}},
        {"a value past the limit is cut there",
         ("Преподаватель: " + longValue).toUtf8(),
         {"", "", "", longValue.left(MaxTitleValueChars), ""},
         {QStringLiteral("line 1: the value of \"Преподаватель\" is longer than %1 characters; it is cut there")
              .arg(MaxTitleValueChars)}},
        {"a byte UTF-8 never has (a Windows-1251 «я»)",
         "Вуз: ok\nКафедра: ТКС \xFF\n",
         {"ok", "ТКС \uFFFD", "", "", ""},
         {"line 2: is not UTF-8 text; save the file as UTF-8"}},
        {"nothing at all", "", {"", "", "", "", ""}, {}},
    };
    for (const TTitleCase& c : cases) {
        SCOPED_TRACE(c.What);
        QStringList problems;
        EXPECT_EQ(Fields(ParseTitlePage(c.Bytes, &problems)), c.Fields);
        EXPECT_EQ(problems, c.Problems);
    }
}

// The lesson's own title page reads without a problem, and prints nothing
// until a teacher fills it in.
TEST(TitlePage, TheShippedFileIsSoundAndEmpty)
{
    QFile file(QStringLiteral(OCK_SOURCE_DIR "/lesson/") + TitlePageFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QStringList problems;
    EXPECT_EQ(Fields(ParseTitlePage(bytes, &problems)), QStringList(5));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n');
    // Every key is there for the teacher to fill in.
    for (const QString& key : TitlePageKeys())
        EXPECT_TRUE(QString::fromUtf8(bytes).contains(u'\n' + key + u':')) << key;
}
