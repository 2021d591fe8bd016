#include "Dialogs.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace ock;

TEST(ErrorBox, AddsAFullStopOnlyAfterALetterOrDigit)
{
    const struct { const char* in; const char* out; } cases[] = {
        {"Floating point division by zero", "Floating point division by zero."},
        {"'abc' is not a valid integer value", "'abc' is not a valid integer value."},
        {"ends with 7", "ends with 7."},
        {"Ошибка ввода", "Ошибка ввода."},
        {"Already ended.", "Already ended."},
        {"Cannot open file \"страница 2.rtf\"", "Cannot open file \"страница 2.rtf\""},
        {"question?", "question?"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorBoxText(QString::fromUtf8(c.in)).toStdString(), std::string(c.out));
}

TEST(Guarded, ReportsTheErrorAndStopsTheHandlerThere)
{
    ocktest::BoxRecorder boxes;
    int steps = 0;
    Guarded([&] {
        ++steps;
        throw EZeroDivide();
        ++steps; // never reached
    });
    Guarded([&] { throw std::runtime_error("plain library error"); });
    Guarded([&] { ++steps; });
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(boxes.Texts(), QStringList({"Floating point division by zero.", "plain library error."}));
    for (const auto& box : boxes.boxes)
        EXPECT_EQ(box.first, TBoxKind::Error);
}

TEST(ApplicationTitle, IsTheProgramNameUpToItsFirstFullStop)
{
    // The test binary is "ocklab-tests" (".exe" elsewhere): the title drops the extension.
    EXPECT_EQ(ApplicationTitle(), QStringLiteral("ocklab-tests"));
}
