// SPDX-License-Identifier: GPL-3.0-or-later
// The test's key against the question texts the student reads: a key answer
// that the text does not offer can never be scored, and a gap or a repeat in the
// numbering leaves the student guessing which number to type.
#include "LessonFiles.h"
#include "QtPrinters.h"
#include "RtfReader.h"

#include <QDir>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

using namespace ock;

const QString LessonDir = QStringLiteral(OCK_SOURCE_DIR "/lesson");

} // namespace

// The key of the lesson's test, as the teacher's answer sheet gives it; the
// question texts are written to it.
TEST(AnswerKey, IsTheLessonsKey)
{
    const struct {
        int answer;
        double points;
    } expected[QuestionCount] = {
        {1, 0.5}, {2, 1},   {3, 1},   {1, 1}, {5, 1}, {3, 0.5}, {1, 0.5}, {2, 1},
        {2, 0.5}, {2, 0.5}, {3, 0.5}, {1, 1}, {2, 1}, {2, 1},   {1, 1},
    };
    double total = 0;
    for (int q = 1; q <= QuestionCount; ++q) {
        SCOPED_TRACE(testing::Message() << "question " << q);
        EXPECT_EQ(AnswerKey(q).Answer, expected[q - 1].answer);
        EXPECT_DOUBLE_EQ(AnswerKey(q).Points, expected[q - 1].points);
        total += AnswerKey(q).Points;
    }
    // The pass mark is "more than 6" of these 12.
    EXPECT_DOUBLE_EQ(total, 12.0);
    EXPECT_EQ(AnswerKey(0).Answer, 0);
    EXPECT_EQ(AnswerKey(QuestionCount + 1).Answer, 0);
}

TEST(AnswerKey, EveryQuestionOffersItsKeyAnswerInAnUnbrokenList)
{
    for (int q = 1; q <= QuestionCount; ++q) {
        const QString name = QuestionTextFileName(q);
        SCOPED_TRACE(testing::Message() << "question " << q << ", " << name);
        QTextDocument doc;
        ASSERT_NO_THROW(LoadRichTextFile(QDir(LessonDir).filePath(name), doc));

        const QList<TOfferedAnswer> answers = OfferedAnswers(doc);
        ASSERT_GE(answers.size(), 2) << "a question needs a choice of answers";
        for (qsizetype i = 0; i < answers.size(); ++i) {
            EXPECT_EQ(answers[i].Number, i + 1) << "the answers are numbered 1, 2, 3 ... in order";
            EXPECT_FALSE(answers[i].Text.isEmpty()) << "answer " << answers[i].Number << " has no text";
        }
        const int key = AnswerKey(q).Answer;
        EXPECT_LE(key, answers.size()) << "the key takes answer " << key << ", which the text does not offer";

        // Two answers worded alike would both be right or both be wrong.
        QStringList texts;
        for (const TOfferedAnswer& a : answers)
            texts << a.Text.simplified().toCaseFolded();
        texts.removeDuplicates();
        EXPECT_EQ(texts.size(), answers.size()) << "two answers read the same";
    }
}

// The one rule for a numbered answer, which the lint and the tests share: the
// ways teachers' files number their answers, and the lines that only look so.
TEST(AnswerKey, AnAnswerLineIsANumberAndItsMark)
{
    const struct {
        const char16_t* line;
        int number; // 0: no answer
        const char16_t* text;
    } cases[] = {
        {u"3. 8 кбит/с.", 3, u"8 кбит/с."},
        {u"2) 64 кбит/с", 2, u"64 кбит/с"},
        {u"2 - 64 кбит/с", 2, u"64 кбит/с"},
        {u"2: ИКМ", 2, u"ИКМ"},
        {u"2 \u2013 ИКМ", 2, u"ИКМ"},
        {u"2\u2014ИКМ", 2, u"ИКМ"},
        {u"  \t12.\tдвенадцать ", 12, u"двенадцать"},
        {u"1.", 1, u""},
        // Three digits are no answer number, nor a number without its mark.
        {u"123. много", 0, u""},
        {u"2 кбит/с", 0, u""},
        {u"2,5 кГц", 0, u""},
        {u"Ответ 2.", 0, u""},
        {u"", 0, u""},
    };
    for (const auto& c : cases) {
        const QString line = QString::fromUtf16(c.line);
        SCOPED_TRACE(line);
        const std::optional<TOfferedAnswer> answer = OfferedAnswer(line);
        ASSERT_EQ(answer.has_value(), c.number != 0);
        if (!answer)
            continue;
        EXPECT_EQ(answer->Number, c.number);
        EXPECT_EQ(answer->Text, QString::fromUtf16(c.text));
    }
}

// The reader finds the numbering as the student sees it, also when an answer
// wraps onto a second source line or the question itself holds numbers.
TEST(AnswerKey, OfferedAnswersAreTheNumberedLines)
{
    const struct {
        const char* rtf;
        QList<int> numbers;
    } cases[] = {
        {"{\\rtf1\\ansi {\\b 1.} X\\par 2.\\tab Y\\par 3.\\tab Z\\par}", {1, 2, 3}},
        // A number inside the question or an answer is no answer of its own.
        {"{\\rtf1\\ansi Q 12. ok?\\par 1.\\tab 64 kbit/s\\par 2.\\tab 2048 kbit/s.\\par}", {1, 2}},
        // A line break inside a paragraph starts a new line for the reader.
        {"{\\rtf1\\ansi Q\\line 1. a\\line 2. b\\par}", {1, 2}},
        {"{\\rtf1\\ansi 1.\\tab a\\par 3.\\tab c\\par}", {1, 3}},
        {"{\\rtf1\\ansi no answers here, 2,5 kHz\\par}", {}},
    };
    for (const auto& c : cases) {
        QTextDocument doc;
        ReadRtf(QByteArray(c.rtf), doc);
        QList<int> numbers;
        for (const TOfferedAnswer& a : OfferedAnswers(doc))
            numbers << a.Number;
        EXPECT_EQ(numbers, c.numbers) << c.rtf;
    }
}
