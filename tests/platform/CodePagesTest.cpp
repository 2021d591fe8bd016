#include "CodePages.h"

#include <gtest/gtest.h>

using namespace ock;

namespace {

QString Decode(const char* bytes, int codePage) { return DecodeCodePage(QByteArrayView(bytes), codePage); }

} // namespace

TEST(CodePages, Cyrillic1251)
{
    // "Привет, ОЦК!" as Windows-1251 bytes.
    EXPECT_EQ(Decode("\xCF\xF0\xE8\xE2\xE5\xF2, \xCE\xD6\xCA!", 1251), QStringLiteral("Привет, ОЦК!"));
    EXPECT_EQ(Decode("\xA8\xB8\xB9", 1251), QStringLiteral("Ёё№"));
}

TEST(CodePages, OtherPagesOfTheSameBytes)
{
    EXPECT_EQ(Decode("\xE0", 1252), QStringLiteral("à"));
    EXPECT_EQ(Decode("\xE0", 1250), QStringLiteral("ŕ"));
    EXPECT_EQ(Decode("\xA0\xAF", 866), QStringLiteral("ап"));
    EXPECT_EQ(Decode("\xC1", 20866), QStringLiteral("а"));
    EXPECT_EQ(Decode("\xE0", 10007), QStringLiteral("а"));
    EXPECT_EQ(Decode("\xE0", 28591), QStringLiteral("à"));
    EXPECT_EQ(Decode("\xD0\xB0", 65001), QStringLiteral("а"));
}

TEST(CodePages, AsciiIsAsciiEverywhere)
{
    for (int codePage : {437, 850, 866, 874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 10000, 10007,
                         20866, 21866, 28591, 65001}) {
        EXPECT_TRUE(IsKnownCodePage(codePage)) << codePage;
        EXPECT_EQ(Decode("Fd = 4,0\t{}\\", codePage), QStringLiteral("Fd = 4,0\t{}\\")) << codePage;
    }
}

TEST(CodePages, ByteWithoutCharacterIsReplacementCharacter)
{
    EXPECT_EQ(Decode("\x98", 1251), QString(QChar::ReplacementCharacter));
    EXPECT_EQ(Decode("\x81", 1252), QString(QChar::ReplacementCharacter));
}

TEST(CodePages, UnknownPageReadsAsTheLessonsOwn)
{
    EXPECT_FALSE(IsKnownCodePage(932));
    EXPECT_FALSE(IsKnownCodePage(0));
    EXPECT_EQ(Decode("\xCE\xD6\xCA", 932), QStringLiteral("ОЦК"));
}

TEST(CodePages, Charsets)
{
    EXPECT_EQ(CodePageOfCharset(0), 1252);
    EXPECT_EQ(CodePageOfCharset(204), 1251);
    EXPECT_EQ(CodePageOfCharset(238), 1250);
    EXPECT_EQ(CodePageOfCharset(161), 1253);
    EXPECT_EQ(CodePageOfCharset(1), 0);
    EXPECT_EQ(CodePageOfCharset(99), 0);
}

TEST(CodePages, EmptyInput)
{
    EXPECT_TRUE(DecodeCodePage(QByteArrayView(), 1251).isEmpty());
}
