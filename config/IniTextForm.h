#pragma once
// The text forms of setting values in INI, project and desktop files.
#include <cstdint>
#include <optional>
#include <string>

// The text forms of setting values inside INI, project and desktop files.
namespace initext {

std::string FormatBool(bool value);                      // "1" / "0"
std::string FormatInt(int32_t value);                    // decimal
std::string FormatFloat(double value);                   // shortest general form, locale decimal separator

std::optional<int32_t> ParseInt(const std::string& text);  // decimal, or hexadecimal after "$" (or "0x")
std::optional<bool> ParseBool(const std::string& text);    // an integer; non-zero is true
std::optional<double> ParseFloat(const std::string& text); // locale separator (a point is also accepted)

// The decimal separator of the user's numeric locale (LC_NUMERIC from the environment), "." by default.
char LocaleDecimalSeparator();
// Overrides the separator (tests, and the GUI once it knows the user's locale); '\0' restores the default.
void SetDecimalSeparatorForTesting(char separator);

}  // namespace initext
