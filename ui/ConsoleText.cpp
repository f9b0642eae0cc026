#include "ui/ConsoleText.h"

#include <algorithm>

namespace {

bool Special(char c) { return c == '\0' || c == '\3' || c == '\b' || c == '\n' || c == '\r'; }

// Removes the last character of the current line: a whole UTF-8 sequence, or one byte of other text.
void RemoveLastCharacter(std::string& tail)
{
    const size_t lineStart = tail.rfind('\n') == std::string::npos ? 0 : tail.rfind('\n') + 1;
    size_t end = tail.size();
    if (end == lineStart)
        return;
    size_t start = end - 1;
    for (int i = 0; i < 3 && start > lineStart && (static_cast<unsigned char>(tail[start]) & 0xC0) == 0x80; ++i)
        --start;
    const auto lead = static_cast<unsigned char>(tail[start]);
    if (start != end - 1 && (lead & 0xC0) != 0xC0)
        start = end - 1;  // no sequence: one byte
    tail.erase(start);
}

}  // namespace

void ApplyConsoleOutput(std::string& tail, std::string_view text)
{
    tail.reserve(tail.size() + text.size());
    size_t i = 0;
    while (i < text.size()) {
        // Runs of ordinary characters go in at once.
        const auto run = std::find_if(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(), Special);
        const size_t stop = static_cast<size_t>(run - text.begin());
        tail.append(text.data() + i, stop - i);
        i = stop;
        if (i >= text.size())
            break;
        switch (text[i]) {
        case '\3':
            tail += "^C";
            break;
        case '\b':
            RemoveLastCharacter(tail);
            break;
        case '\r':
            tail += '\n';
            break;
        default:
            // A line feed ends the line only together with a carriage return, which does it anyway: LF CR
            // ends the line once at the CR, CR LF at the CR and drops the LF.
            break;
        }
        ++i;
    }
}

std::string ConsoleInputOf(std::string_view text)
{
    std::string out;
    for (char c : text)
        if (c == '\b' || c == '\r' || static_cast<unsigned char>(c) >= 32)
            out += c;
    return out;
}
