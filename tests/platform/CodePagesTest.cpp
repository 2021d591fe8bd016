// SPDX-License-Identifier: GPL-3.0-or-later
#include "CodePages.h"
#include "QtPrinters.h"

#include <QStringDecoder>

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
    for (int codePage : {437, 850, 866, 874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 10000, 10007, 20866,
                         21866, 28591, 65001}) {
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

TEST(CodePages, EmptyInput) { EXPECT_TRUE(DecodeCodePage(QByteArrayView(), 1251).isEmpty()); }

// Every byte of every page against Qt's ICU decoder, where Qt has one: the
// tables differ from it only where they mean to (an unassigned byte is U+FFFD,
// not an invisible C1 control or a private-use character; the DOS pages keep
// 0x1A, 0x1C and 0x7F as they are). A slip in a table shows here.
TEST(CodePages, AgreeWithIcuButForUnassignedBytes)
{
    struct TPage {
        int codePage;
        const char* icuName;
    };
    const TPage pages[]
        = {{437, "IBM437"},        {850, "IBM850"},        {866, "IBM866"},        {874, "windows-874"},
           {1250, "windows-1250"}, {1251, "windows-1251"}, {1252, "windows-1252"}, {1253, "windows-1253"},
           {1254, "windows-1254"}, {1255, "windows-1255"}, {1256, "windows-1256"}, {1257, "windows-1257"},
           {1258, "windows-1258"}};
    int compared = 0;
    for (const TPage& page : pages) {
        if (!IsKnownCodePage(page.codePage) || !QStringDecoder(page.icuName).isValid())
            continue;
        ++compared;
        for (int b = 0; b < 256; ++b) {
            const QByteArray byte(1, char(b));
            const QString ours = DecodeCodePage(byte, page.codePage);
            QStringDecoder icu(page.icuName);
            const QString theirs = icu.decode(byte);
            ASSERT_EQ(ours.size(), 1);
            ASSERT_EQ(theirs.size(), 1);
            const char16_t o = ours[0].unicode(), t = theirs[0].unicode();
            const bool unassigned = o == 0xFFFD && ((t >= 0x80 && t <= 0x9F) || (t >= 0xE000 && t <= 0xF8FF));
            const bool dosControl = page.codePage < 1000 && (b == 0x1A || b == 0x1C || b == 0x7F);
            // Where ICU's table departs from Microsoft's: IBM437 0xE6 is the
            // micro sign (ICU: Greek mu, which looks alike); windows-1253 0xAA
            // is unassigned (ICU: the feminine ordinal).
            const bool microsoft = (page.codePage == 437 && b == 0xE6 && o == 0x00B5 && t == 0x03BC)
                                   || (page.codePage == 1253 && b == 0xAA && o == 0xFFFD && t == 0x00AA);
            if (!unassigned && !dosControl && !microsoft) {
                EXPECT_EQ(o, t) << "code page " << page.codePage << ", byte 0x" << std::hex << b;
            }
        }
    }
    if (compared == 0)
        GTEST_SKIP() << "this Qt has no ICU decoders to compare with";
}
