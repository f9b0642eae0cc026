#include "lsp/Outline.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

namespace lsp {

namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
bool NameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

// The block names of one COMMON statement's text after the keyword: "/a/ x, y /b/ z".
void AddBlockNames(std::string_view rest, int line, std::vector<TSymbol>& out)
{
    size_t at = 0;
    while ((at = rest.find('/', at)) != std::string_view::npos) {
        const size_t close = rest.find('/', at + 1);
        if (close == std::string_view::npos)
            return;
        std::string name;
        for (char c : rest.substr(at + 1, close - at - 1))
            if (c != ' ' && c != '\t')
                name += Lower(c);
        if (!name.empty() && std::all_of(name.begin(), name.end(), NameChar)) {
            TSymbol symbol;
            symbol.Name = name;
            symbol.Kind = ESymbolKind::Common;
            symbol.Line = symbol.EndLine = line;
            out.push_back(symbol);
        }
        at = close + 1;
    }
}

// The kind the line's keyword before the name says; the server's kind when it names none of them.
ESymbolKind UnitKind(std::string_view line, const std::string& name, ESymbolKind kind)
{
    std::string lower;
    for (char c : line)
        lower += Lower(c);
    std::string wanted;
    for (char c : name)
        wanted += Lower(c);
    const size_t at = lower.find(wanted);
    const std::string before = lower.substr(0, at == std::string::npos ? lower.size() : at);
    const auto has = [&](const char* keyword) {
        const std::string k = keyword;
        for (size_t p = before.find(k); p != std::string::npos; p = before.find(k, p + 1)) {
            const size_t end = p + k.size();
            if ((p == 0 || !NameChar(before[p - 1])) && (end >= before.size() || !NameChar(before[end])))
                return true;
        }
        return false;
    };
    if (kind != ESymbolKind::Module && kind != ESymbolKind::Program && kind != ESymbolKind::Function &&
        kind != ESymbolKind::Subroutine)
        return kind;
    if (has("subroutine"))
        return ESymbolKind::Subroutine;
    if (has("function"))
        return ESymbolKind::Function;
    if (has("program"))
        return ESymbolKind::Program;
    if (has("module") || has("submodule"))
        return ESymbolKind::Module;
    return kind;
}

}  // namespace

std::vector<TSymbol> CommonBlocksIn(std::string_view text, bool fixedForm)
{
    std::vector<TSymbol> blocks;
    int line = 0;
    for (size_t start = 0; start < text.size(); ++line) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view row = text.substr(start, end - start);
        start = end + 1;
        if (row.empty())
            continue;
        const char first = Lower(row[0]);
        if (fixedForm && (first == 'c' || first == '*' || first == 'd'))
            continue;
        if (fixedForm)
            row.remove_prefix(std::min<size_t>(row.size(), row.size() > 5 && row[0] != '\t' ? 6 : 0));
        if (const size_t bang = row.find('!'); bang != std::string_view::npos)
            row = row.substr(0, bang);
        size_t i = 0;
        while (i < row.size() && (row[i] == ' ' || row[i] == '\t' || std::isdigit(static_cast<unsigned char>(row[i]))))
            ++i;
        if (row.size() - i < 6)
            continue;
        std::string keyword;
        for (size_t k = i; k < i + 6; ++k)
            keyword += Lower(row[k]);
        if (keyword != "common" || (i + 6 < row.size() && NameChar(row[i + 6]) && row[i + 6] != '/'))
            continue;
        AddBlockNames(row.substr(i + 6), line, blocks);
    }
    return blocks;
}

std::vector<TSymbol> OutlineOf(const std::vector<TSymbol>& symbols, std::string_view text, bool fixedForm)
{
    std::vector<std::string_view> lines;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::vector<TSymbol> outline;
    for (TSymbol symbol : symbols) {
        if (symbol.Kind == ESymbolKind::Variable || symbol.Kind == ESymbolKind::Other)
            continue;
        if (symbol.Line < static_cast<int>(lines.size()))
            symbol.Kind = UnitKind(lines[static_cast<size_t>(symbol.Line)], symbol.Name, symbol.Kind);
        outline.push_back(symbol);
    }
    const std::vector<TSymbol> commons = CommonBlocksIn(text, fixedForm);
    const size_t units = outline.size();
    std::set<std::pair<int, std::string>> seen;
    for (const TSymbol& block : commons) {
        if (!seen.insert({block.Line, block.Name}).second)
            continue;
        TSymbol entry = block;
        entry.Depth = 0;
        for (size_t i = 0; i < units; ++i)
            if (outline[i].Line <= block.Line && block.Line <= outline[i].EndLine)
                entry.Depth = std::max(entry.Depth, outline[i].Depth + 1);
        outline.push_back(entry);
    }
    std::stable_sort(outline.begin(), outline.end(), [](const TSymbol& a, const TSymbol& b) { return a.Line < b.Line; });
    return outline;
}

int OutlineEntryAt(const std::vector<TSymbol>& outline, int line)
{
    int found = -1;
    for (size_t i = 0; i < outline.size(); ++i)
        if (outline[i].Line <= line && line <= outline[i].EndLine &&
            (found < 0 || outline[i].Depth > outline[static_cast<size_t>(found)].Depth))
            found = static_cast<int>(i);
    return found;
}

}  // namespace lsp
