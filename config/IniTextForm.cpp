// The text forms of setting values in INI, project and desktop files.
#include "config/IniTextForm.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>

namespace initext {

static char g_separatorOverride = '\0';

char LocaleDecimalSeparator()
{
    if (g_separatorOverride)
        return g_separatorOverride;
    static const char separator = [] {
        char sep = '.';
        locale_t loc = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
        if (loc != static_cast<locale_t>(0)) {
            const char* radix = ::nl_langinfo_l(RADIXCHAR, loc);
            if (radix && radix[0] && !radix[1])
                sep = radix[0];
            ::freelocale(loc);
        }
        return sep;
    }();
    return separator;
}

void SetDecimalSeparatorForTesting(char separator)
{
    g_separatorOverride = separator;
}

std::string FormatBool(bool value)
{
    return value ? "1" : "0";
}

std::string FormatInt(int32_t value)
{
    return std::to_string(value);
}

namespace {

// printf and strtod follow LC_NUMERIC, which the GUI sets to the user's locale: work in the C locale.
class CNumericLocale {
public:
    CNumericLocale() : m_old(::uselocale(Locale())) {}
    ~CNumericLocale() { ::uselocale(m_old); }

private:
    static locale_t Locale()
    {
        static locale_t c = ::newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
        return c;
    }
    locale_t m_old;
};

}  // namespace

std::string FormatFloat(double value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0";
    std::string digits;
    int exponent = 0;
    {
        CNumericLocale c;
        // The fewest significant digits that read back as the value rounded to 15 significant digits.
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.14E", value);
        const double target = std::strtod(buf, nullptr);
        for (int n = 1; n <= 15; ++n) {
            std::snprintf(buf, sizeof buf, "%.*E", n - 1, value);
            if (std::strtod(buf, nullptr) == target)
                break;
        }
        // buf is "-d.dddE+xx": collect the digits and the decimal exponent.
        const char* p = buf;
        if (*p == '-')
            ++p;
        for (; *p && *p != 'E'; ++p)
            if (*p != '.')
                digits += *p;
        exponent = std::atoi(p + 1);
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = value < 0 ? "-" : "";
    const char sep = LocaleDecimalSeparator();
    // The general format: fixed notation while the integer part has at most 15 digits and the value is at
    // least 0.00001, scientific otherwise ("1E15", "1,5E-6").
    if (exponent > 14 || exponent < -5) {
        out += digits[0];
        if (digits.size() > 1) {
            out += sep;
            out += digits.substr(1);
        }
        out += 'E';
        out += std::to_string(exponent);
        return out;
    }
    if (exponent < 0) {
        out += '0';
        out += sep;
        out += std::string(static_cast<size_t>(-exponent - 1), '0');
        out += digits;
        return out;
    }
    const size_t whole = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= whole) {
        out += digits + std::string(whole - digits.size(), '0');
    } else {
        out += digits.substr(0, whole);
        out += sep;
        out += digits.substr(whole);
    }
    return out;
}

std::optional<int32_t> ParseInt(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= text.size())
        return std::nullopt;
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        int d;
        char c = text[i];
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * base + d;
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    if (base == 10) {
        // Decimal text must fit a 32-bit signed integer.
        if (value > (negative ? 2147483648ull : 2147483647ull))
            return std::nullopt;
        return negative ? static_cast<int32_t>(-static_cast<int64_t>(value)) : static_cast<int32_t>(value);
    }
    // Hexadecimal text covers all 32 bits, as colours such as $80000008 need.
    auto bits = static_cast<uint32_t>(value);
    if (negative)
        bits = 0u - bits;
    return static_cast<int32_t>(bits);
}

std::optional<bool> ParseBool(const std::string& text)
{
    auto v = ParseInt(text);
    if (!v)
        return std::nullopt;
    return *v != 0;
}

std::optional<double> ParseFloat(const std::string& text)
{
    std::string t;
    const char sep = LocaleDecimalSeparator();
    for (char c : text) {
        if (c == sep || c == '.')
            t += '.';
        else if (c == ',')
            return std::nullopt;  // a comma that is not this locale's separator
        else
            t += c;
    }
    size_t b = t.find_first_not_of(' ');
    size_t e = t.find_last_not_of(' ');
    if (b == std::string::npos)
        return std::nullopt;
    t = t.substr(b, e - b + 1);
    // Only plain decimal forms: no hexadecimal floats, no "inf"/"nan" words other than our own.
    for (char c : t)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt;
    CNumericLocale c;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(t.c_str(), &end);
    if (end == t.c_str() || *end != '\0' || errno == ERANGE)
        return std::nullopt;
    return v;
}

}  // namespace initext
