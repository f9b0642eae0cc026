#include "lsp/Findent.h"

#include "platform/ChildProcess.h"
#include "platform/Process.h"

#include <algorithm>
#include <cctype>

namespace findent {

namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::string WithoutBlanks(const std::string& line)
{
    std::string out;
    for (char c : line)
        if (c != ' ' && c != '\t')
            out += c;
    return out;
}

bool FixedComment(const std::string& line)
{
    if (line.empty())
        return false;
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(line[0])));
    return c == 'c' || c == '*' || c == '!';
}

// The letters, digits and quoted texts of a text in order: what a conversion must keep. A fixed-form
// comment's marker in column 1 is not part of it, and neither are the continuation marks.
std::string Substance(const std::vector<std::string>& lines, bool fixedInput)
{
    std::string out;
    for (const std::string& line : lines) {
        size_t from = 0;
        if (fixedInput && FixedComment(line))
            from = 1;
        else if (fixedInput && line.size() > 5 && line[0] != '\t' && line[5] != ' ' && line[5] != '0')
            from = 6;  // the continuation column
        for (size_t i = from; i < line.size(); ++i)
            if (std::isalnum(static_cast<unsigned char>(line[i])) || static_cast<unsigned char>(line[i]) >= 0x80)
                out += static_cast<char>(std::tolower(static_cast<unsigned char>(line[i])));
    }
    return out;
}

}  // namespace

bool Installed(std::string* why)
{
    if (CanExecute(Program))
        return true;
    if (why)
        *why = "findent is not installed: install the findent package.";
    return false;
}

std::vector<std::string> Arguments(EJob job, TSourceKind form, const TSettings& settings)
{
    std::vector<std::string> args{Program};
    for (std::string& option : proc::SplitParameters(settings.ExtraOptions))
        if (option.starts_with("-"))  // never a file name: findent reads the text on its input only
            args.push_back(std::move(option));
    args.push_back(form.Form == TSourceForm::Free ? "-ifree" : "-ifixed");
    args.push_back("-i" + std::to_string(std::clamp(settings.Indent, 0, 20)));
    if (job == EJob::ToFreeForm)
        args.push_back("-ofree");
    return args;
}

std::string CheckOutput(EJob job, TSourceKind form, const std::string& input, const std::string& output)
{
    if (output.find('\0') != std::string::npos)
        return "findent's output holds a NUL character";
    const auto in = Lines(input), out = Lines(output);
    if (in.empty())
        return {};
    if (out.empty())
        return "findent gave no text back";
    if (job == EJob::Reindent) {
        if (in.size() != out.size())
            return "findent gave " + std::to_string(out.size()) + " lines back for " + std::to_string(in.size());
        for (size_t i = 0; i < in.size(); ++i)
            if (WithoutBlanks(in[i]) != WithoutBlanks(out[i]))
                return "findent changed more than the indentation of line " + std::to_string(i + 1);
        return {};
    }
    if (Substance(in, form.Form == TSourceForm::Fixed) != Substance(out, false))
        return "findent's free-form text does not hold the same statements";
    return {};
}

TResult Run(EJob job, TSourceKind form, const std::string& text, const TSettings& settings, int timeoutMs)
{
    TResult result;
    if (!Installed(&result.Error))
        return result;
    std::string errors;
    const auto run = proc::RunWithInput(Arguments(job, form, settings), text, timeoutMs, 4 * text.size() + (1u << 20),
                                        &errors);
    if (!run.Started) {
        result.Error = "findent could not be started";
        return result;
    }
    if (run.ExitCode != 0) {
        while (!errors.empty() && (errors.back() == '\n' || errors.back() == '\r'))
            errors.pop_back();
        result.Error = run.ExitCode < 0 ? "findent did not finish" : "findent failed (exit code " +
                                                                      std::to_string(run.ExitCode) + ")";
        if (!errors.empty())
            result.Error += ": " + errors.substr(0, 400);
        return result;
    }
    result.Error = CheckOutput(job, form, text, run.Output);
    if (!result.Error.empty())
        return result;
    result.Ok = true;
    result.Text = run.Output;
    return result;
}

}  // namespace findent
