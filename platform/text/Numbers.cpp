// Numbers: float and integer texts through to_chars/from_chars, which ignore the locale.
#include "platform/text/Numbers.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace plat {
namespace {

// from_chars takes no leading '+'; strips one when a digit or '.' follows, so "+-1" still fails.
std::string_view dropPlus(std::string_view text) {
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+')
        return text.substr(1);
    return text;
}

} // namespace

std::string Numbers::formatFloat(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string Numbers::formatInt(long long value) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string_view Numbers::trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<float> Numbers::parseFloat(std::string_view text) {
    text = dropPlus(trimBlanks(text));
    if (text.empty())
        return std::nullopt;
    // from_chars also reads "inf" and "nan"; a stored number is always finite.
    char first = text[0] == '-' && text.size() > 1 ? text[1] : text[0];
    if (first != '.' && (first < '0' || first > '9'))
        return std::nullopt;
    float value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> Numbers::parseInt(std::string_view text) {
    text = dropPlus(trimBlanks(text));
    int value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace plat
