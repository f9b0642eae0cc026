#pragma once
// The texts of Edit > Insert and the conversions of Edit > Convert.
#include "editor/CodePageText.h"

#include <ctime>
#include <string>

// The texts of Edit > Insert and the conversions of Edit > Convert, on UTF-8 page text.

// The template of an Insert command's tag (0 header .. 5 STOP..END) with CR LF line breaks. The header is
// the string table's text; the date line uses the given time and separators.
std::string InsertTemplate(int tag, const std::string& headerText, const std::tm& now, char dateSeparator = '/',
                           char timeSeparator = ':');
// "C dd/mm/yy hh:nn".
std::string DateTimeLine(const std::tm& now, char dateSeparator, char timeSeparator);
// The text with every CR LF, CR or LF replaced by eol.
std::string WithLineBreaks(const std::string& text, const std::string& eol);

// Convert tags: 1 upper case, 2 lower case, 3 to ANSI, 4 to OEM.
enum TConversion { cvUpperCase = 1, cvLowerCase = 2, cvToAnsi = 3, cvToOem = 4 };

// The page's characters converted. Case follows the Latin letters of the ANSI character set; a letter
// whose partner the page's code page cannot hold stays as it is. To ANSI and To OEM take the page's bytes
// as text of the OEM (ANSI) code page and give the bytes of the same characters in the ANSI (OEM) code
// page, shown through the page's own code page as before.
std::string ConvertText(int conversion, const std::string& utf8, TextCodePage page);
