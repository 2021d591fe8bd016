#include "Conversions.h"
#include "Errors.h"
#include "Round.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <limits>

using namespace ock;

namespace {

// Puts a locale with the given decimal separator in place for one test.
class LocaleScope {
public:
    explicit LocaleScope(QLocale::Language language, QLocale::Territory territory) : saved_(QLocale())
    {
        QLocale::setDefault(QLocale(language, territory));
    }
    ~LocaleScope() { QLocale::setDefault(saved_); }

private:
    QLocale saved_;
};

} // namespace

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

TEST(StrToFloat, ReadsOnlyTheRegionalSeparator)
{
    {
        LocaleScope russian(QLocale::Russian, QLocale::Russia);
        ASSERT_EQ(DecimalSeparator(), QChar(u','));
        EXPECT_DOUBLE_EQ(double(StrToFloat("0,5")), 0.5);
        EXPECT_DOUBLE_EQ(double(StrToFloat(" -2,25 ")), -2.25);
        EXPECT_DOUBLE_EQ(double(StrToFloat("8")), 8.0);
        EXPECT_DOUBLE_EQ(double(StrToFloat("1,5E-5")), 1.5e-5);
        EXPECT_DOUBLE_EQ(double(StrToFloat(",5")), 0.5);
        EXPECT_THROW(StrToFloat("0.5"), EConvertError);
    }
    {
        LocaleScope english(QLocale::English, QLocale::UnitedStates);
        EXPECT_DOUBLE_EQ(double(StrToFloat("0.5")), 0.5);
        EXPECT_DOUBLE_EQ(double(StrToFloat("2e3")), 2000.0);
        EXPECT_THROW(StrToFloat("0,5"), EConvertError);
    }
}

TEST(StrToFloat, RejectsWithTheQuotedText)
{
    LocaleScope russian(QLocale::Russian, QLocale::Russia);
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

TEST(FloatToStr, GeneralFormatWithFifteenDigits)
{
    LocaleScope russian(QLocale::Russian, QLocale::Russia);
    const struct { long double value; const char* text; } cases[] = {
        {8.0L, "8"}, {2.5L, "2,5"}, {0.7L, "0,7"}, {6.5L, "6,5"}, {7.0L, "7"}, {0.0L, "0"}, {-0.0L, "0"},
        {-3.25L, "-3,25"}, {0.1 + 0.2, "0,3"}, {1.0L / 3.0L, "0,333333333333333"},
        {27.1846153846154L, "27,1846153846154"}, {0.0001L, "0,0001"}, {0.00015L, "0,00015"},
        {0.000015L, "1,5E-5"}, {-0.00001L, "-1E-5"}, {123456789012345.0L, "123456789012345"},
        {1e15L, "1E15"}, {1234567890123456789.0L, "1,23456789012346E18"}, {100.0L, "100"},
        {99.99999999999999L, "100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStr(c.value).toStdString(), std::string(c.text)) << double(c.value);
}

TEST(FloatToStr, UsesThePointUnderEnglishSettings)
{
    LocaleScope english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(FloatToStr(2.5L), QStringLiteral("2.5"));
    EXPECT_EQ(FloatToStr(0.000015L), QStringLiteral("1.5E-5"));
    EXPECT_EQ(StrToFloat(FloatToStr(0.65L)), StrToFloat(QStringLiteral("0.65")));
}
