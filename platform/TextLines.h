#pragma once
// Splitting text into lines.
#include <string>
#include <vector>

// Splits text into lines at CR LF, CR or LF; a line break at the very end adds no empty line.
std::vector<std::string> SplitLines(const std::string& text);
