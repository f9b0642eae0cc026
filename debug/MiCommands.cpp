#include "debug/MiCommands.h"

#include <cstdlib>

namespace {

int ToInt(const std::string& text)
{
    return std::atoi(text.c_str());
}

void SetError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

// A location "file:line" for gdb, quoted as one argument.
std::string Location(const std::string& file, int line)
{
    return MiQuote(file + ":" + std::to_string(line));
}

std::string FrameOption(int frame)
{
    return " --thread 1 --frame " + std::to_string(frame);
}

TDebugBreakpoint BreakpointFrom(const TMiValue& bkpt)
{
    TDebugBreakpoint b;
    b.Number = ToInt(bkpt.Get("number"));
    b.Enabled = bkpt.Get("enabled") != "n";
    b.Hits = ToInt(bkpt.Get("times"));
    b.Condition = bkpt.Get("cond");
    b.IgnoreCount = ToInt(bkpt.Get("ignore"));
    b.Pending = bkpt.Find("pending") != nullptr;
    const TMiValue* where = &bkpt;
    // A breakpoint with several places (mi3) names them in a list; the first one stands for all.
    if (bkpt.Get("line").empty())
        if (const TMiValue* locations = bkpt.Find("locations"); locations && !locations->Items.empty())
            where = &locations->Items.front();
    b.File = where->Get("file");
    b.FullName = where->Get("fullname");
    b.Line = ToInt(where->Get("line"));
    return b;
}

TDebugVarObject VarObjectFrom(const TMiValue& v)
{
    TDebugVarObject o;
    o.Id = v.Get("name");
    o.Expression = v.Get("exp");
    o.Type = v.Get("type");
    o.Value = v.Get("value");
    o.Children = ToInt(v.Get("numchild"));
    return o;
}

}  // namespace

namespace gdbmi {

std::string BreakInsert(const std::string& file, int line, const std::string& condition)
{
    std::string command = "-break-insert -f";
    if (!condition.empty())
        command += " -c " + MiQuote(condition);
    return command + " " + Location(file, line);
}

std::string BreakDelete(int number)
{
    return "-break-delete " + std::to_string(number);
}

std::string BreakEnable(int number, bool enabled)
{
    return (enabled ? "-break-enable " : "-break-disable ") + std::to_string(number);
}

std::string BreakCondition(int number, const std::string& condition)
{
    return "-break-condition " + std::to_string(number) + " " + condition;
}

std::string BreakAfter(int number, int ignoreCount)
{
    return "-break-after " + std::to_string(number) + " " + std::to_string(ignoreCount < 0 ? 0 : ignoreCount);
}

std::string BreakList()
{
    return "-break-list";
}

std::string ExecUntil(const std::string& file, int line)
{
    return "-exec-until " + Location(file, line);
}

std::string StackFrames()
{
    return "-stack-list-frames --thread 1";
}

std::string StackLocals(int frame)
{
    return "-stack-list-variables" + FrameOption(frame) + " --simple-values";
}

std::string Evaluate(const std::string& expression, int frame)
{
    return "-data-evaluate-expression" + FrameOption(frame) + " " + MiQuote(expression);
}

std::string VarCreate(const std::string& expression, int frame)
{
    return "-var-create" + FrameOption(frame) + " - * " + MiQuote(expression);
}

std::string VarChildren(const std::string& id, int from, int to)
{
    return "-var-list-children --simple-values " + MiQuote(id) + " " + std::to_string(from) + " " +
           std::to_string(to);
}

std::string VarDelete(const std::string& id)
{
    return "-var-delete " + MiQuote(id);
}

std::optional<TDebugBreakpoint> ReadBreakpoint(const TMiReply& reply, std::string* error)
{
    const TMiValue* bkpt = reply.Results.Find("bkpt");
    if (!reply.Ok || !bkpt) {
        SetError(error, reply.Ok ? "gdb set no breakpoint" : reply.Error);
        return std::nullopt;
    }
    return BreakpointFrom(*bkpt);
}

std::vector<TDebugBreakpoint> ReadBreakpoints(const TMiReply& reply)
{
    std::vector<TDebugBreakpoint> out;
    const TMiValue* table = reply.Results.Find("BreakpointTable");
    if (const TMiValue* body = table ? table->Find("body") : nullptr)
        for (const TMiValue& bkpt : body->Items)
            out.push_back(BreakpointFrom(bkpt));
    return out;
}

std::vector<TDebugFrame> ReadFrames(const TMiReply& reply)
{
    std::vector<TDebugFrame> out;
    if (const TMiValue* stack = reply.Results.Find("stack"))
        for (const TMiValue& frame : stack->Items) {
            TDebugFrame f;
            f.Level = ToInt(frame.Get("level"));
            f.Function = frame.Get("func");
            f.File = frame.Get("file");
            f.FullName = frame.Get("fullname");
            f.Line = ToInt(frame.Get("line"));
            out.push_back(std::move(f));
        }
    return out;
}

std::vector<TDebugVariable> ReadLocals(const TMiReply& reply)
{
    std::vector<TDebugVariable> out;
    if (const TMiValue* variables = reply.Results.Find("variables"))
        for (const TMiValue& v : variables->Items) {
            TDebugVariable var;
            var.Name = v.Get("name");
            var.Type = v.Get("type");
            var.Value = v.Get("value");
            var.Argument = v.Get("arg") == "1";
            out.push_back(std::move(var));
        }
    return out;
}

std::optional<std::string> ReadValue(const TMiReply& reply, std::string* error)
{
    if (!reply.Ok) {
        SetError(error, reply.Error);
        return std::nullopt;
    }
    return reply.Results.Get("value");
}

std::optional<TDebugVarObject> ReadVarObject(const TMiReply& reply, const std::string& expression,
                                             std::string* error)
{
    if (!reply.Ok) {
        SetError(error, reply.Error);
        return std::nullopt;
    }
    TDebugVarObject o = VarObjectFrom(reply.Results);
    o.Expression = expression;
    return o;
}

std::vector<TDebugVarObject> ReadChildren(const TMiReply& reply, std::string* error)
{
    std::vector<TDebugVarObject> out;
    if (!reply.Ok)
        SetError(error, reply.Error);
    if (const TMiValue* children = reply.Results.Find("children"))
        for (const TMiValue& child : children->Items)
            out.push_back(VarObjectFrom(child));
    return out;
}

}  // namespace gdbmi

std::vector<TArrayDimension> FortranArrayDimensions(const std::string& type)
{
    std::vector<TArrayDimension> dims;
    const size_t open = type.rfind('(');
    const size_t close = type.rfind(')');
    // "real(kind=4)" alone is no array: its last parentheses hold a kind, not bounds.
    if (open == std::string::npos || close != type.size() - 1 || open == 0 || type[open - 1] != ' ')
        return dims;
    const std::string inside = type.substr(open + 1, close - open - 1);
    size_t pos = 0;
    while (pos <= inside.size()) {
        size_t comma = inside.find(',', pos);
        if (comma == std::string::npos)
            comma = inside.size();
        const std::string dim = inside.substr(pos, comma - pos);
        pos = comma + 1;
        TArrayDimension d;
        if (dim == "*") {
            d.Known = false;
            dims.push_back(d);
            continue;
        }
        char* end = nullptr;
        long value = std::strtol(dim.c_str(), &end, 10);
        if (end == dim.c_str())
            return {};  // a deferred shape (":") of an array not allocated: nothing to show
        d.High = value;
        if (*end == ':') {
            d.Low = value;
            const char* rest = end + 1;
            if (std::string(rest) == "*") {
                d.Known = false;
                dims.push_back(d);
                continue;
            }
            d.High = std::strtol(rest, &end, 10);
            if (end == rest)
                return {};
        }
        if (*end != '\0')
            return {};
        dims.push_back(d);
    }
    return dims;
}

std::vector<std::pair<long, long>> FortranArrayBounds(const std::string& type)
{
    std::vector<std::pair<long, long>> bounds;
    for (const TArrayDimension& d : FortranArrayDimensions(type)) {
        if (!d.Known)
            return {};
        bounds.emplace_back(d.Low, d.High);
    }
    return bounds;
}
