// Feeds arbitrary lines to the Fortran scanner. The line sits in a buffer of exactly its length plus the
// NUL, so that the address sanitizer reports any read past its end; every token must move forward, except
// the empty string token of a continued string on an empty line, and the scan must end.
#include "editor/SynFortranSyn.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static TSynFortranSyn syn;
    const int startRange = data[0] % 3;
    const size_t length = size - 1;
    std::unique_ptr<char[]> line(new char[length + 1]);
    std::memcpy(line.get(), data + 1, length);
    line[length] = '\0';
    const size_t textLength = std::strlen(line.get());

    syn.SetRange(startRange);
    syn.SetLine(line.get(), 1);
    size_t previousEnd = 0;
    size_t tokens = 0;
    while (!syn.GetEol()) {
        const size_t start = static_cast<size_t>(syn.GetTokenPos());
        const size_t end = start + syn.GetToken().size();
        if (start != previousEnd || end > textLength)
            std::abort();  // tokens must tile the line's text
        const bool emptyContinuation = end == start && start == 0 && tokens == 0 && startRange != rsUnknown &&
                                       syn.GetTokenKind() == tkString;
        if (end == start && !emptyContinuation)
            std::abort();
        if (syn.GetTokenKind() < 0 || syn.GetTokenKind() >= TokenKindCount)
            std::abort();
        previousEnd = end;
        if (++tokens > textLength + 1)
            std::abort();
        syn.Next();
    }
    if (previousEnd != textLength || syn.GetRange() < 0 || syn.GetRange() > 2)
        std::abort();
    return 0;
}
