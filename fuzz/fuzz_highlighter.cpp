// Feeds arbitrary lines to the fixed-form and the free-form Fortran scanners. The line sits in a buffer of
// exactly its length plus the NUL, so that the address sanitizer reports any read past its end; every token
// must move forward, except the fixed-form scanner's empty string token of a continued string on an empty
// line, and the scan must end. The free-form scanner's kinds and ranges must agree with its tokens, also
// when its scan stops early and is resumed.
#include "editor/FreeFormScanner.h"
#include "editor/SynFortranSyn.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

void CheckFreeForm(const char* line, size_t length, int startRange, bool preprocessed, size_t stopAt)
{
    TFreeFormScanner scanner(preprocessed);
    std::vector<TFreeFormScanner::TToken> tokens;
    const int end = scanner.ScanLine(line, length, startRange, tokens);
    const size_t textLength = std::strlen(line);
    size_t previousEnd = 0;
    for (const auto& t : tokens) {
        if (size_t(t.Start) != previousEnd || t.Length <= 0 || t.Kind < 0 || t.Kind >= TokenKindCount)
            std::abort();
        previousEnd = size_t(t.Start + t.Length);
    }
    if (previousEnd != textLength || end < 0 || end > frDirectiveContinued)
        std::abort();
    std::string kinds(length, '\xff');
    const auto scan = scanner.ScanLineKinds(line, length, startRange, kinds.data());
    if (!scan.Complete || scan.EndRange != end)
        std::abort();
    for (const auto& t : tokens)
        for (int i = t.Start; i < t.Start + t.Length; ++i)
            if (kinds[size_t(i)] != char(t.Kind))
                std::abort();
    std::string early(length, '\xff');
    const auto stopped = scanner.ScanLineKinds(line, length, startRange, early.data(), stopAt);
    if (stopped.Complete ? stopped.EndRange != end : stopped.ResumeAt < std::min(stopAt, textLength))
        std::abort();
    if (early.compare(0, std::min(stopAt, textLength), kinds, 0, std::min(stopAt, textLength)) != 0)
        std::abort();
    if (!stopped.Complete)
        scanner.ScanLineRange(line, length, startRange, stopped.ResumeAt);
}

}  // namespace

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
    CheckFreeForm(line.get(), length, data[0] % 6, data[0] & 0x80, data[0] * 7u % (length + 1));
    return 0;
}
