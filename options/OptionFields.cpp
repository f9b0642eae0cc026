// The checks of the numbers typed into the options dialog, Qt-free.
#include "options/OptionFields.h"

#include <charconv>
#include <cmath>
#include <string>

std::optional<int32_t> ParseWholeNumber(std::string_view text, int32_t min, int32_t max)
{
    if (text.empty())
        return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
        if (value > max)
            return std::nullopt;
    }
    if (value < min)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<double> ParseDecimalNumber(std::string_view text, char decimalSeparator, double max)
{
    std::string plain;
    bool separator = false;
    int digits = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            plain += c;
            ++digits;
        } else if (c == decimalSeparator && !separator) {
            separator = true;
            plain += '.';
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0)
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value) || value > max)
        return std::nullopt;
    return value;
}

namespace {
bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F; }
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
}  // namespace

bool IsDigitBoxChar(char32_t c) { return IsControl(c) || IsDigit(c); }
bool IsColumnListChar(char32_t c) { return IsDigitBoxChar(c) || c == U','; }
bool IsDecimalBoxChar(char32_t c, char32_t decimalSeparator) { return IsDigitBoxChar(c) || c == decimalSeparator; }
