// Feeds arbitrary toolchain output through the compiler parser: it must never crash, and however long
// a line is, no text it keeps may be longer than the part of a line it reads.
#include "build/CompilerParser.h"
#include "platform/TextLines.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr size_t MostKept = 4096 + 3;  // the bytes read of a line and the mark of a cut
    TCompilerParser parser;
    for (const auto& line : SplitLines(std::string(reinterpret_cast<const char*>(data), size)))
        parser.ParseLine(line);
    parser.Finish();
    for (const auto& m : parser.Messages()) {
        if (m.Message.size() > MostKept || m.Record.FileName.size() > MostKept)
            __builtin_trap();
        for (const auto& d : m.Details)
            if (d.size() > MostKept)
                __builtin_trap();
    }
    return 0;
}
