// Feeds arbitrary lines through the machine-interface parser: each must be parsed or refused, never crash,
// and what parses must hold together (streams have text and no class, others a class).
#include "debug/MiRecord.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TMiRecord record;
    if (!ParseMiRecord(text, record))
        return 0;
    using EType = TMiRecord::EType;
    const bool stream = record.Type == EType::Console || record.Type == EType::Target || record.Type == EType::Log;
    if (stream && (!record.Class.empty() || record.Token))
        __builtin_trap();
    if (!stream && record.Type != EType::Prompt && record.Class.empty())
        __builtin_trap();
    // Quoting any text and reading it back gives the text again.
    TMiRecord back;
    if (!ParseMiRecord("~" + MiQuote(record.Text), back) || back.Text != record.Text)
        __builtin_trap();
    return 0;
}
