#include "Conversions.h"
#include "Errors.h"
#include "Round.h"
#include "TestSupport.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace ock;

TEST(Round, HalvesGoToTheEvenNeighbour)
{
    const struct { long double in; std::int64_t out; } cases[] = {
        {31.5L, 32}, {94.5L, 94}, {157.5L, 158}, {220.5L, 220}, {0.5L, 0}, {1.5L, 2}, {2.5L, 2},
        {-0.5L, 0}, {-1.5L, -2}, {-2.5L, -2}, {2.4999L, 2}, {2.5001L, 3}, {-2.6L, -3}, {0.0L, 0},
        {4000000000.5L, 4000000000LL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Round(c.in), c.out) << static_cast<double>(c.in);
}

TEST(Round, ValuesOutsideSixtyFourBitsAreAnError)
{
    EXPECT_THROW(Round(std::numeric_limits<long double>::infinity()), EError);
    EXPECT_THROW(Round(std::numeric_limits<long double>::quiet_NaN()), EError);
    EXPECT_THROW(Round(1e30L), EError);
}

TEST(StrToInt, AcceptsDecimalAndHexadecimal)
{
    const struct { const char* text; std::int32_t value; } cases[] = {
        {"0", 0}, {"7", 7}, {"-1", -1}, {"+12", 12}, {"  42", 42}, {"007", 7}, {"300", 300},
        {"2147483647", 2147483647}, {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"$10", 16}, {"0x1F", 31}, {"$FFFFFFFF", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToInt(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(StrToInt, RejectsWithTheQuotedText)
{
    for (const char* text : {"", "-", "+", "abc", "1a", "1 ", "2147483648", "-2147483649", "99999999999999999999",
                             "1,5", "$", "0x", "$1FFFFFFFF", "٣"}) {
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
class RegionalConversions : public ::testing::TestWithParam<const char*> {};

TEST_P(RegionalConversions, StrToFloatReadsOnlyTheRegionalSeparator)
{
    const ocktest::RegionalSettings settings(GetParam());
    const struct { const char* text; long double value; } cases[] = {
        {"0,5", 0.5L}, {" -2,25 ", -2.25L}, {"8", 8.0L}, {"8,01", 8.01L}, {"1,5E-5", 1.5e-5L}, {",5", 0.5L},
        {"5,", 5.0L}, {"0,75", 0.75L}, {"2e3", 2000.0L}, {"+1,99", 1.99L},
    };
    for (const auto& c : cases) {
        const QString text = settings.Number(c.text);
        EXPECT_EQ(StrToFloat(text), c.value) << text.toStdString();
    }
    const QChar other = settings.Separator() == u',' ? u'.' : u',';
    EXPECT_THROW(StrToFloat(QStringLiteral("0") + other + QStringLiteral("5")), EConvertError);
    EXPECT_THROW(StrToFloat(settings.Number("1,,5")), EConvertError);
}

TEST_P(RegionalConversions, FloatToStrWritesTheGeneralFormatWithFifteenDigits)
{
    const ocktest::RegionalSettings settings(GetParam());
    const struct { long double value; const char* text; } cases[] = {
        {8.0L, "8"}, {2.5L, "2,5"}, {0.7L, "0,7"}, {6.5L, "6,5"}, {7.0L, "7"}, {0.0L, "0"}, {-0.0L, "0"},
        {-3.25L, "-3,25"}, {0.1 + 0.2, "0,3"}, {1.0L / 3.0L, "0,333333333333333"},
        {27.1846153846154L, "27,1846153846154"}, {0.0001L, "0,0001"}, {0.00015L, "0,00015"},
        {0.000015L, "1,5E-5"}, {-0.00001L, "-1E-5"}, {123456789012345.0L, "123456789012345"},
        {1e15L, "1E15"}, {1234567890123456789.0L, "1,23456789012346E18"}, {100.0L, "100"},
        {99.99999999999999L, "100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStr(c.value), settings.Number(c.text)) << double(c.value);
    // What a window writes, it reads back to the same number.
    for (const long double v : {0.65L * 10 / 13, 4.0L * 2, 2.5L, 27.1846153846154L})
        EXPECT_EQ(double(StrToFloat(FloatToStr(v))), double(v)) << double(v);
}

INSTANTIATE_TEST_SUITE_P(Desktops, RegionalConversions, ::testing::ValuesIn(ocktest::RegionalLocales),
                         ocktest::LocaleTestName);

// The C library's locale and the regional settings can disagree (a Russian
// desktop with English number settings, or the reverse): the regional
// settings alone decide.
TEST(Conversions, FollowTheRegionalSettingsNotTheCLibrary)
{
    {
        const ocktest::RegionalSettings russianDesktop("ru_RU.UTF-8");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(FloatToStr(2.5L), QStringLiteral("2.5"));
        EXPECT_EQ(StrToFloat(QStringLiteral("0.5")), 0.5L);
        EXPECT_THROW(StrToFloat(QStringLiteral("0,5")), EConvertError);
    }
    {
        const ocktest::RegionalSettings englishDesktop("en_US.UTF-8");
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        EXPECT_EQ(FloatToStr(2.5L), QStringLiteral("2,5"));
        EXPECT_EQ(StrToFloat(QStringLiteral("0,5")), 0.5L);
        EXPECT_THROW(StrToFloat(QStringLiteral("0.5")), EConvertError);
    }
}

TEST(StrToFloat, RejectsWithTheQuotedText)
{
    const ocktest::RegionalSettings russian("ru_RU.UTF-8");
    for (const char* text : {"", " ", "-", "abc", "1,2,3", "1e", "1e+", "e5", ",", "1 2", "inf", "nan", "1e99999"}) {
        try {
            StrToFloat(QString::fromUtf8(text));
            ADD_FAILURE() << "accepted " << text;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(),
                      QStringLiteral("'%1' is not a valid floating point value").arg(QString::fromUtf8(text)));
        }
    }
}
