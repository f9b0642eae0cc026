#pragma once
// The checks of the numbers typed into the options dialog, Qt-free.
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

// Numbers typed into the options dialog's boxes. A box accepts only digits (and the locale's decimal
// separator for margins), but pasting can bring anything, so every text is checked before a value is stored.

// A whole number of decimal digits from min to max; none for an empty text, any other character, or a value
// out of the range (also one too large for 32 bits).
std::optional<int32_t> ParseWholeNumber(std::string_view text, int32_t min = 0,
                                        int32_t max = std::numeric_limits<int32_t>::max());

// A non-negative decimal number: digits with at most one decimal separator (the locale's), digits needed on
// at least one side of it. None for anything else, or a value above max.
std::optional<double> ParseDecimalNumber(std::string_view text, char decimalSeparator,
                                         double max = std::numeric_limits<double>::max());

// Key filters of the boxes: the characters a box lets through as typed. Control characters (backspace,
// Enter, Escape) always pass.
bool IsDigitBoxChar(char32_t c);                    // 0-9
bool IsColumnListChar(char32_t c);                  // 0-9 and ","
bool IsDecimalBoxChar(char32_t c, char32_t decimalSeparator);  // 0-9 and the separator
