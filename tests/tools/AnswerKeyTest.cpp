// The test's key against the question texts the student reads: a key answer
// that the text does not offer can never be scored, and a gap or a repeat in the
// numbering leaves the student guessing which number to type.
#include "LessonFiles.h"
#include "RtfReader.h"

#include <QDir>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>


namespace {

using namespace ock;

const QString LessonDir = QStringLiteral(OCK_SOURCE_DIR "/lesson");

struct TOfferedAnswer {
    int Number = 0;
    QString Text; // what follows the number
};

// The numbered answers of a question text, in reading order: the lines that
// start with a number and a full stop, as "3. 8 кбит/с.".
QList<TOfferedAnswer> OfferedAnswers(const QTextDocument& doc)
{
    static const QRegularExpression numbered(QStringLiteral("^\\s*(\\d+)\\.\\s*(.*)$"));
    QList<TOfferedAnswer> answers;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (const QString& line : block.text().split(QChar::LineSeparator)) {
            const QRegularExpressionMatch m = numbered.match(line);
            if (m.hasMatch())
                answers.append({m.captured(1).toInt(), m.captured(2).trimmed()});
        }
    }
    return answers;
}

} // namespace

// The key of the lesson's test, as the teacher's answer sheet gives it; the
// question texts are written to it.
TEST(AnswerKey, IsTheLessonsKey)
{
    const struct {
        int answer;
        double points;
    } expected[QuestionCount] = {
        {1, 0.5}, {2, 1}, {3, 1}, {1, 1},   {5, 1}, {3, 0.5}, {1, 0.5}, {2, 1},
        {2, 0.5}, {2, 0.5}, {3, 0.5}, {1, 1}, {2, 1}, {2, 1}, {1, 1},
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
        SCOPED_TRACE(testing::Message() << "question " << q << ", " << name.toStdString());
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
