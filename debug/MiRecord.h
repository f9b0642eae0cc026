#pragma once
// Records of gdb's machine interface (MI 3): one line of gdb's output parsed into a result, an
// asynchronous notice or a stream text. gdb is outside input: a malformed line is refused with a reason,
// never half taken.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A value: a c-string, a tuple of named values or a list (of values, or of named values: gdb writes both).
struct TMiValue {
    enum class EKind { Text, Tuple, List };
    EKind Kind = EKind::Tuple;
    // The name of this value in its tuple or list of results; empty for a plain list entry.
    std::string Name;
    std::string Text;
    std::vector<TMiValue> Items;

    // The first item of that name, or null.
    const TMiValue* Find(std::string_view name) const;
    // The text of the item of that name; empty when it is missing or not a text.
    std::string Get(std::string_view name) const;
};

struct TMiRecord {
    enum class EType { Result, ExecAsync, StatusAsync, NotifyAsync, Console, Target, Log, Prompt };
    EType Type = EType::Prompt;
    std::optional<std::uint64_t> Token;
    std::string Class;  // "done", "error", "stopped", "breakpoint-modified", ...
    TMiValue Results;   // the named values after the class, as a tuple
    std::string Text;   // the text of a stream record
};

// Parses one line (without its line end; a trailing "\r" is allowed). False with the reason in *error
// when the line is no record; out then holds nothing of use.
bool ParseMiRecord(std::string_view line, TMiRecord& out, std::string* error = nullptr);

// A c-string for an MI command argument: quoted, with backslash, quote and control bytes escaped, so that
// a file name or an expression stays one argument and cannot end the command line early.
std::string MiQuote(std::string_view text);
