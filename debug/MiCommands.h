#pragma once
// The requests a debugging session sends to gdb's machine interface and what their replies mean, shared by
// the calls that wait for a reply and by the window, which never waits and takes the replies in callbacks.
#include "debug/MiRecord.h"

#include <optional>
#include <string>
#include <vector>

struct TMiReply {
    bool Ok = false;
    std::string Class;  // "done", "running", "connected", "error", "exit"
    TMiValue Results;
    std::string Error;  // gdb's message, or why no reply came
};

struct TDebugBreakpoint {
    int Number = 0;
    std::string File, FullName;
    int Line = 0;  // the line gdb chose: a line without code moves to the next one with code
    bool Enabled = true;
    bool Pending = false;
    int Hits = 0;
    std::string Condition;
    int IgnoreCount = 0;  // hits passed over before the breakpoint stops the program
    // The source was written after the program was built: its lines may not match the program's.
    bool SourceChanged = false;
};

struct TDebugFrame {
    int Level = 0;
    std::string Function, File, FullName;
    int Line = 0;
};

struct TDebugVariable {
    std::string Name;
    std::string Type;
    std::string Value;  // empty for arrays and derived types: open them through a variable object
    bool Argument = false;
};

// A variable object of gdb: an expression whose children (array elements, components) are fetched in pages.
struct TDebugVarObject {
    std::string Id;  // gdb's name for it
    std::string Expression;
    std::string Type;
    std::string Value;
    int Children = 0;
};

struct TDebugSnapshot {
    std::vector<TDebugFrame> Frames;
    std::vector<TDebugVariable> Locals;
};

namespace gdbmi {

std::string BreakInsert(const std::string& file, int line, const std::string& condition);
std::string BreakDelete(int number);
std::string BreakEnable(int number, bool enabled);
// gdb takes the rest of the line as the condition; a line break in it is refused when it is sent.
std::string BreakCondition(int number, const std::string& condition);
std::string BreakAfter(int number, int ignoreCount);
std::string BreakList();
std::string ExecUntil(const std::string& file, int line);
std::string StackFrames();
std::string StackLocals(int frame);
std::string Evaluate(const std::string& expression, int frame);
std::string VarCreate(const std::string& expression, int frame);
std::string VarChildren(const std::string& id, int from, int to);
std::string VarDelete(const std::string& id);

std::optional<TDebugBreakpoint> ReadBreakpoint(const TMiReply& reply, std::string* error);
std::vector<TDebugBreakpoint> ReadBreakpoints(const TMiReply& reply);
std::vector<TDebugFrame> ReadFrames(const TMiReply& reply);
std::vector<TDebugVariable> ReadLocals(const TMiReply& reply);
std::optional<std::string> ReadValue(const TMiReply& reply, std::string* error);
// The object made by VarCreate, named by the expression it was made of.
std::optional<TDebugVarObject> ReadVarObject(const TMiReply& reply, const std::string& expression,
                                             std::string* error);
std::vector<TDebugVarObject> ReadChildren(const TMiReply& reply, std::string* error = nullptr);

}  // namespace gdbmi

// One dimension of a Fortran array type as gdb writes it; an assumed-size last dimension ("*") has no
// known upper bound.
struct TArrayDimension {
    long Low = 1;
    long High = 0;
    bool Known = true;
};

// The dimensions of a Fortran array type as gdb writes it ("real(kind=4) (0:9,-2:2)", "integer(kind=4)
// (10)", "real(kind=4) (2,*)"); empty when the type is no array.
std::vector<TArrayDimension> FortranArrayDimensions(const std::string& type);
// The bounds of each dimension; empty when the type is no array or a bound is unknown ("(*)").
std::vector<std::pair<long, long>> FortranArrayBounds(const std::string& type);
