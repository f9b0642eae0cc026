#pragma once
// Texts of the program that no language file translates (the splash and About texts).
#include "app/StartupTexts.h"

#include <string>

// The program's own texts that no language file translates: chosen once, by the user's default language
// (Portuguese (Brazil), 1046, or English).
struct TProgramTexts {
    std::string SplashText;  // three lines, each beginning with a blank
    std::string AboutText;
};

// The texts for a language identifier; ProgramTexts() keeps those of the user's default language.
TProgramTexts ProgramTextsFor(int languageId);
const TProgramTexts& ProgramTexts();

// The project's web site, the same in every language.
inline constexpr const char* VelmoWebAddress = starttext::WebAddress;
