// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversions.h"
#include "Errors.h"
#include "Round.h"
#include "TestSupport.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace ock;

namespace {

// A decimal fraction as the 80-bit type rounds it: one division of exact
// integers is rounded once, as the literal is, whatever long double is here.
Extended Ratio(std::int64_t numerator, std::int64_t denominator) { return Extended(numerator) / denominator; }

} // namespace

// A tie goes to the even integer on either side of zero: 94.5 gives 94 and 157.5 gives 158, where
// rounding halves away from zero would turn 94.5 into 95. Off a tie the nearest integer wins, so
// -2.6 gives -3.
TEST(Round, HalvesGoToTheEvenNeighbour)
{
    // The inputs are Extended because the near-half cases need a 64-bit significand, whose last
    // place between 2 and 4 is worth 2^-62. Held in a double, 3.5 - 2^-62 would become 3.5 and
    // round to 4, and 2.5 + 2^-62 would become 2.5 and round to 2; both must give 3.
    const struct {
        Extended in;
        std::int64_t out;
    } cases[] = {
        {31.5, 32},
        {94.5, 94},
        {157.5, 158},
        {220.5, 220},
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {Ratio(24999, 10000), 2},
        {Ratio(25001, 10000), 3},
        {Ratio(-26, 10), -3},
        {0.0, 0},
        {4000000000.5, 4000000000LL},
        {0.25, 0},
        {0.75, 1},
        {-0.75, -1},
        // Just either side of a half: 2.5 less or more one unit of the last place.
        {Extended(2.5) - Extended(1) / (std::int64_t(1) << 62), 2},
        {Extended(3.5) - Extended(1) / (std::int64_t(1) << 62), 3},
        {Extended(2.5) + Extended(1) / (std::int64_t(1) << 62), 3},
        {Extended(std::int64_t(1) << 62) + 0.5, std::int64_t(1) << 62},
        {9.1e18, 9100000000000000000LL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Round(c.in), c.out) << static_cast<double>(c.in);
}

TEST(Round, ValuesOutsideSixtyFourBitsAreAnError)
{
    // Infinity and NaN have no integer to return, and a plain C++ cast of either is undefined
    // behaviour, so the caller must get an exception instead of a number.
    EXPECT_THROW(Round(std::numeric_limits<double>::infinity()), EError);
    EXPECT_THROW(Round(std::numeric_limits<double>::quiet_NaN()), EError);
    EXPECT_THROW(Round(1e30), EError);
    EXPECT_THROW(Round(-9.2e18), EError);
}

TEST(StrToInt, AcceptsDecimalAndHexadecimal)
{
    // Hexadecimal text is taken as a 32-bit pattern, so $FFFFFFFF is -1, while decimal text is
    // held to the signed range. The lowest value needs care: its magnitude, 2^31, does not fit a
    // positive int32, so the digits cannot be read into one and negated afterwards.
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"0", 0},
        {"7", 7},
        {"-1", -1},
        {"+12", 12},
        {"  42", 42},
        {"007", 7},
        {"300", 300},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"$10", 16},
        {"0x1F", 31},
        {"$FFFFFFFF", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToInt(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(StrToInt, RejectsWithTheQuotedText)
{
    // Leading blanks are accepted but a trailing one is not. $1FFFFFFFF needs 33 bits, and the
    // last entry is a Unicode digit outside ASCII, which QChar::isDigit would let through.
    for (const char* text : {"", "-", "+", "abc", "1a", "1 ", "2147483648", "-2147483649", "99999999999999999999",
                             "1,5", "$", "0x", "$1FFFFFFFF", "٣"}) {
        // EXPECT_THROW would not show the message, hence the explicit try. ADD_FAILURE does not
        // throw, so the remaining texts are still tried.
        try {
            StrToInt(QString::fromUtf8(text));
            ADD_FAILURE() << "accepted " << text;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid integer value").arg(QString::fromUtf8(text)));
        }
    }
}

// Each conversion under the real settings of a desktop: the C library's locale
// as the application object sets it, and the regional settings to match.
class RegionalConversions : public ::testing::TestWithParam<const char*> { };

TEST_P(RegionalConversions, StrToFloatReadsOnlyTheRegionalSeparator)
{
    const ocktest::RegionalSettings settings(GetParam());
    // One side of the separator may be empty, and blanks may stand at both ends. Leading zeros in
    // an exponent do not count, so 1e0000001 is 10, and a value too small to hold becomes 0
    // without an error.
    const struct {
        const char* text;
        Extended value;
    } cases[] = {
        {"0,5", 0.5},
        {" -2,25 ", -2.25},
        {"8", 8},
        {"8,01", Ratio(801, 100)},
        {"1,5E-5", Ratio(15, 1000000)},
        {",5", 0.5},
        {"5,", 5},
        {"0,75", 0.75},
        {"2e3", 2000},
        {"+1,99", Ratio(199, 100)},
        {"5,6", Ratio(56, 10)},
        {"2,4", Ratio(24, 10)},
        {"0,0000000001", Ratio(1, 10000000000LL)},
        {"1e0000001", 10},
        {"123456789012345678000000000000", Extended(123456789012345678LL) * 1000000000000LL},
        {"1e-99999", 0},
    };
    for (const auto& c : cases) {
        const QString text = settings.Number(c.text);
        // The comparison is exact, so parsing must round correctly to the last bit: "2,4" has to
        // equal 24 / 10 divided once in Extended.
        EXPECT_EQ(StrToFloat(text), c.value) << text;
    }
    const QChar other = settings.Separator() == u',' ? u'.' : u',';
    EXPECT_THROW(StrToFloat(QStringLiteral("0") + other + QStringLiteral("5")), EConvertError);
    EXPECT_THROW(StrToFloat(settings.Number("1,,5")), EConvertError);
}

TEST_P(RegionalConversions, FloatToStrWritesTheGeneralFormatWithFifteenDigits)
{
    const ocktest::RegionalSettings settings(GetParam());
    // Fixed notation holds up to fifteen integer digits and down to 0,0001; 1e15 and 0,000015
    // switch to an exponent. Rounding can carry through every digit, as 99.99999999999999 becomes
    // 100. The 1e300 factors are applied one at a time from the left, keeping each step in
    // Extended, since 1e300 * 1e300 alone would overflow a double.
    const struct {
        Extended value;
        const char* text;
    } cases[] = {
        {8, "8"},
        {2.5, "2,5"},
        {Ratio(7, 10), "0,7"},
        {6.5, "6,5"},
        {7, "7"},
        {0.0, "0"},
        {-0.0, "0"},
        {-3.25, "-3,25"},
        {0.1 + 0.2, "0,3"},
        {Ratio(1, 3), "0,333333333333333"},
        {Ratio(271846153846154LL, 10000000000000LL), "27,1846153846154"},
        {Ratio(1, 10000), "0,0001"},
        {Ratio(15, 100000), "0,00015"},
        {Ratio(15, 1000000), "1,5E-5"},
        {Ratio(-1, 100000), "-1E-5"},
        {123456789012345LL, "123456789012345"},
        {1e15, "1E15"},
        {1234567890123456789LL, "1,23456789012346E18"},
        {100, "100"},
        {Ratio(9999999999999999LL, 100000000000000LL), "100"},
        // Exact ties at the fifteenth digit go to the even one, as printf writes them.
        {1000000000000005LL, "1E15"},
        {1000000000000015LL, "1,00000000000002E15"},
        {Ratio(200000000000003LL, 2), "100000000000002"},
        {Ratio(200000000000005LL, 2), "100000000000002"},
        {Ratio(-2, 3), "-0,666666666666667"},
        {Ratio(4, 3) * 1e300 * 1e300, "1,33333333333333E600"},
        {Ratio(1, 7) / 1e300 / 1e300, "1,42857142857143E-601"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStr(c.value), settings.Number(c.text)) << double(c.value);
    // What a window writes, it reads back to the same number.
    for (const Extended v :
         {Ratio(65, 100) * 10 / 13, Extended(8), Extended(2.5), Ratio(271846153846154LL, 10000000000000LL)})
        EXPECT_EQ(double(StrToFloat(FloatToStr(v))), double(v)) << double(v);
}

// Both TEST_P bodies run once for each entry of RegionalLocales; without this line they would not
// run at all.
INSTANTIATE_TEST_SUITE_P(Desktops, RegionalConversions, ::testing::ValuesIn(ocktest::RegionalLocales),
                         ocktest::LocaleTestName);

// The C library's locale and the regional settings can disagree (a Russian
// desktop with English number settings, or the reverse): the regional
// settings alone decide.
TEST(Conversions, FollowTheRegionalSettingsNotTheCLibrary)
{
    {
        // The settings object comes first so that the setDefault after it has the last word,
        // leaving a comma in the C library and a point in QLocale. The block ends its lifetime
        // before the opposite pair is set up.
        const ocktest::RegionalSettings russianDesktop("ru_RU.UTF-8");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(FloatToStr(2.5), QStringLiteral("2.5"));
        EXPECT_EQ(StrToFloat(QStringLiteral("0.5")), 0.5);
        EXPECT_THROW(StrToFloat(QStringLiteral("0,5")), EConvertError);
    }
    {
        const ocktest::RegionalSettings englishDesktop("en_US.UTF-8");
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        EXPECT_EQ(FloatToStr(2.5), QStringLiteral("2,5"));
        EXPECT_EQ(StrToFloat(QStringLiteral("0,5")), 0.5);
        EXPECT_THROW(StrToFloat(QStringLiteral("0.5")), EConvertError);
    }
}

TEST(StrToFloat, RejectsWithTheQuotedText)
{
    // With the comma as separator, "1,2,3" and "," fail for their shape and not for an unknown
    // character.
    const ocktest::RegionalSettings russian("ru_RU.UTF-8");
    // "inf" and "nan" are words that strtod accepts, so they need refusing separately. 1e99999 is
    // an error, unlike the underflowing 1e-99999.
    for (const char* text : {"", " ", "-", "abc", "1,2,3", "1e", "1e+", "e5", ",", "1 2", "inf", "nan", "1e99999"}) {
        try {
            StrToFloat(QString::fromUtf8(text));
            ADD_FAILURE() << "accepted " << text;
        } catch (const EConvertError& e) {
            // The message quotes the input untrimmed, so the single blank appears between the
            // quotes.
            EXPECT_EQ(e.Message(),
                      QStringLiteral("'%1' is not a valid floating point value").arg(QString::fromUtf8(text)));
        }
    }
}
