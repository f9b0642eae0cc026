#pragma once
// Language identifiers of the language files, and the user's own language.
#include <string>

// Language files name their languages by Windows language identifiers (1046 Portuguese (Brazil), 2070
// Portuguese (Portugal), 1033 English (United States), ...). The user's language comes from the POSIX
// locale and is mapped to those numbers.

// "pt_BR.UTF-8", "pt_BR", "pt-BR", "pt" -> 1046 ... A language without a known territory gives that
// language's main identifier; an unknown language, "C" or "POSIX" gives 1033.
int LanguageIdFromLocale(const std::string& locale);

// The user's default language identifier: from the first set of LC_ALL, LC_MESSAGES and LANG.
int UserDefaultLanguageId();
