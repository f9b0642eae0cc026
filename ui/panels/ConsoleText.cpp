// The Console Emulator's terminal rules, Qt-free.
#include "ui/panels/ConsoleText.h"

#include <algorithm>

namespace {

bool Special(char c) { return c == '\0' || c == '\3' || c == '\b' || c == '\n' || c == '\r'; }

bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t LineStart(const std::string& tail)
{
    const size_t lf = tail.rfind('\n');
    return lf == std::string::npos ? 0 : lf + 1;
}

// Appends ordinary characters to the current line, which holds lineLength bytes, wrapping it at
// ConsoleLineLength; the next line starts only with the first byte of a character (at most three bytes
// past the length, so that bytes which are no UTF-8 cannot make the line grow).
void AppendWrapped(std::string& tail, size_t& lineLength, std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        if (lineLength >= ConsoleLineLength && (!Continuation(text[i]) || lineLength >= ConsoleLineLength + 3)) {
            tail += '\n';
            lineLength = 0;
        }
        const size_t n = lineLength < ConsoleLineLength ? std::min(text.size() - i, ConsoleLineLength - lineLength) : 1;
        tail.append(text.data() + i, n);
        lineLength += n;
        i += n;
    }
}

// Removes the last character of the current line: a whole UTF-8 sequence, or one byte of other text.
void RemoveLastCharacter(std::string& tail)
{
    const size_t lineStart = LineStart(tail);
    size_t end = tail.size();
    if (end == lineStart)
        return;
    size_t start = end - 1;
    for (int i = 0; i < 3 && start > lineStart && Continuation(tail[start]); ++i)
        --start;
    const auto lead = static_cast<unsigned char>(tail[start]);
    if (start != end - 1 && (lead & 0xC0) != 0xC0)
        start = end - 1;  // no sequence: one byte
    tail.erase(start);
}

}  // namespace

void ApplyConsoleOutput(std::string& tail, std::string_view text)
{
    tail.reserve(tail.size() + text.size() + text.size() / ConsoleLineLength);
    size_t lineLength = tail.size() - LineStart(tail);
    size_t i = 0;
    while (i < text.size()) {
        // Runs of ordinary characters go in at once.
        const auto run = std::find_if(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(), Special);
        const size_t stop = static_cast<size_t>(run - text.begin());
        AppendWrapped(tail, lineLength, text.substr(i, stop - i));
        i = stop;
        if (i >= text.size())
            break;
        switch (text[i]) {
        case '\3':
            AppendWrapped(tail, lineLength, "^C");
            break;
        case '\b':
            RemoveLastCharacter(tail);
            lineLength = tail.size() - LineStart(tail);
            break;
        case '\r':
            tail += '\n';
            lineLength = 0;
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
