// Number texts: shortest round-trip floats and strict integer and float parsing.
#include "platform/text/Numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <random>

namespace plat {
namespace {

// Checks the conversions between numbers and text in both directions, by fixed tables and by a
// random sweep that feeds the output of formatFloat to parseFloat. Parsing returns an optional
// that is empty unless the whole text is a number, so a failure can be told from a parsed zero.
TEST(Numbers, FormatsFloatsShortestWithADot) {
    const std::pair<float, const char*> cases[] = {
        {0.1f, "0.1"},
        {1.0f, "1"},
        {-0.5f, "-0.5"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1e-5f, "1e-05"},
        {3.4028235e38f, "3.4028235e+38"},
        {0.33333334f, "0.33333334"},
        {123456.7f, "123456.7"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(Numbers::formatFloat(value), text);
}

TEST(Numbers, FloatTextsRoundTrip) {
    // The fixed seed makes a failure repeatable. Drawing bit patterns instead of values spreads
    // the samples over all exponents and both signs.
    std::mt19937 rng(11);
    for (int i = 0; i < 20000; ++i) {
        float value = std::bit_cast<float>(std::uint32_t(rng()));
        // Infinities and NaNs are skipped because parseFloat refuses their names, as the next test
        // shows.
        if (!std::isfinite(value))
            continue;
        auto back = Numbers::parseFloat(Numbers::formatFloat(value));
        // Subnormals below the smallest normal may be reported out of range by from_chars.
        if (std::fabs(value) >= 1.1754944e-38f || value == 0) {
            ASSERT_TRUE(back) << Numbers::formatFloat(value);
            // Comparing bits tells -0 from 0, which == on floats would not.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(*back), std::bit_cast<std::uint32_t>(value));
        }
    }
}

TEST(Numbers, ParsesFloats) {
    // Outer white space and a single leading plus are accepted. 1e50 is beyond the float range and
    // gives no value instead of infinity.
    const std::pair<const char*, std::optional<float>> cases[] = {
        {"1.5", 1.5f}, {" 1.5 ", 1.5f}, {"+2", 2.f},  {"-.5", -0.5f}, {"5.", 5.f}, {"1e3", 1000.f},
        {"-0", -0.f},  {"", {}},        {" ", {}},    {"abc", {}},    {"1,5", {}}, {"1.5x", {}},
        {"inf", {}},   {"nan", {}},     {"1e50", {}}, {"+-1", {}},    {"- 1", {}}, {"0x10", {}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Numbers::parseFloat(text), expected) << text;
}

TEST(Numbers, ParsesIntegers) {
    // One past either end of the int range gives no value instead of wrapping round. Leading zeros
    // do not mean octal, and "1e3", though fine as a float, is not an integer.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"7", 7},
        {" 7 ", 7},
        {"\t-1\n", -1},
        {"+3", 3},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", {}},
        {"-2147483649", {}},
        {"7.5", {}},
        {"x", {}},
        {"", {}},
        {" ", {}},
        {"+-1", {}},
        {"- 1", {}},
        {"1 2", {}},
        {"+", {}},
        {"1e3", {}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Numbers::parseInt(text), expected) << text;
    EXPECT_EQ(Numbers::formatInt(-42), "-42");
}

} // namespace
} // namespace plat
