#pragma once
// The benchmarks' record of a build: each tool the driver ran, written as one shell command a line, so that
// the same build can be run by hand, and as a makefile with the steps' true dependencies, so that make can
// run the same commands in parallel as it sees fit.
#include "build/MutexThread.h"
#include "build/SourceScan.h"

#include <fstream>
#include <map>
#include <string>
#include <vector>

inline std::string ShellQuote(const std::string& s)
{
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

inline std::string CommandOf(const TChildThread& worker)
{
    std::string line = "cd " + ShellQuote(worker.WorkingFolder.empty() ? "/" : worker.WorkingFolder) + " &&";
    for (const auto& a : worker.Arguments)
        line += " " + ShellQuote(a);
    return line;
}

class TBuildRecord {
public:
    void Add(const TChildThread& worker)
    {
        m_steps.push_back({worker.Arguments, CommandOf(worker)});
    }

    void WriteShell(const std::string& file) const
    {
        std::ofstream out(file);
        for (const auto& s : m_steps)
            out << s.Command << " >/dev/null 2>&1\n";
    }

    // Every output is a target of the command that made it. A compile needs its source and the compiles that
    // make the modules it uses; an assembler its compile; the link its objects; the analyser (whose report
    // goes to a file, as the driver keeps it) the sources. The assembler files are intermediate: the driver
    // removes them at the end, and make then does not want them back while the objects are newer.
    void WriteMakefile(const std::string& file) const
    {
        std::map<std::string, std::string> madeBy;  // module -> the assembler file whose compile makes it
        std::vector<TRule> rules;
        std::vector<std::string> goals, intermediate, sources;
        for (const auto& s : m_steps) {
            const std::string& program = s.Arguments.front();
            const std::string output = OutputOf(s.Arguments);
            TRule rule{output, {}, s.Command + " >/dev/null 2>&1", {}};
            if (program.size() >= 7 && program.compare(program.size() - 7, 7, "ftnchek") == 0) {
                rule.Target = m_analysisReport;
                rule.Command = s.Command + " >" + ShellQuote(m_analysisReport) + " 2>&1";
                for (size_t i = 1; i < s.Arguments.size(); ++i)
                    if (s.Arguments[i][0] != '-')
                        rule.Inputs.push_back(s.Arguments[i]);
                goals.push_back(rule.Target);
            } else if (Has(s.Arguments, "-S")) {
                rule.Inputs.push_back(InputOf(s.Arguments));
                std::vector<std::string> included;
                bool complete = false;
                const TSourceFacts facts = ScanSourceFile(rule.Inputs.front(), false, {}, included, complete);
                for (const auto& d : facts.Defines)
                    madeBy[d.Name] = output;
                for (const auto& u : facts.Uses)
                    rule.Modules.push_back(u.Name);
                rule.Inputs.insert(rule.Inputs.end(), included.begin(), included.end());
                intermediate.push_back(output);
            } else if (Has(s.Arguments, "-c") || Has(s.Arguments, "-E")) {
                rule.Inputs.push_back(InputOf(s.Arguments));
            } else {
                for (size_t i = 1; i < s.Arguments.size(); ++i)
                    if (s.Arguments[i].size() > 2 && s.Arguments[i].compare(s.Arguments[i].size() - 2, 2, ".o") == 0)
                        rule.Inputs.push_back(s.Arguments[i]);
                goals.push_back(output);
            }
            rules.push_back(std::move(rule));
        }
        std::ofstream out(file);
        out << "all:";
        for (const auto& g : goals)
            out << " " << Escape(g);
        out << "\n.PHONY: all\n";
        if (!intermediate.empty()) {
            out << ".INTERMEDIATE:";
            for (const auto& i : intermediate)
                out << " " << Escape(i);
            out << "\n";
        }
        for (const auto& r : rules) {
            out << Escape(r.Target) << ":";
            for (const auto& i : r.Inputs)
                out << " " << Escape(i);
            for (const auto& m : r.Modules)
                if (const auto made = madeBy.find(m); made != madeBy.end() && made->second != r.Target)
                    out << " " << Escape(made->second);
            out << "\n\t" << Escape(r.Command) << "\n";
        }
    }

    // Where make's analyser run writes its report.
    std::string AnalysisReport() const { return m_analysisReport; }
    void SetAnalysisReport(std::string file) { m_analysisReport = std::move(file); }

private:
    struct TStep {
        std::vector<std::string> Arguments;
        std::string Command;
    };
    struct TRule {
        std::string Target;
        std::vector<std::string> Inputs;
        std::string Command;
        std::vector<std::string> Modules;  // used; their makers are added as inputs
    };

    static bool Has(const std::vector<std::string>& arguments, const char* option)
    {
        for (const auto& a : arguments)
            if (a == option)
                return true;
        return false;
    }
    static std::string OutputOf(const std::vector<std::string>& arguments)
    {
        for (size_t i = 0; i + 1 < arguments.size(); ++i)
            if (arguments[i] == "-o")
                return arguments[i + 1];
        return {};
    }
    // The one argument that is neither an option nor the output.
    static std::string InputOf(const std::vector<std::string>& arguments)
    {
        for (size_t i = 1; i < arguments.size(); ++i) {
            if (arguments[i] == "-o") {
                ++i;
                continue;
            }
            if (arguments[i][0] != '-')
                return arguments[i];
        }
        return {};
    }
    // Make reads "$" in targets and commands as its own.
    static std::string Escape(const std::string& text)
    {
        std::string out;
        for (char c : text)
            out += c == '$' ? std::string("$$") : std::string(1, c);
        return out;
    }

    std::vector<TStep> m_steps;
    std::string m_analysisReport = "/dev/null";
};
