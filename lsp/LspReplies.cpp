#include "lsp/LspReplies.h"

#include "lsp/LspUris.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace lsp {

using nlohmann::json;

namespace {

constexpr size_t MaxLabel = 400;
constexpr size_t MaxHover = 8000;
constexpr size_t MaxMessage = 2000;
constexpr int MaxDepth = 64;

const json* Field(const json& object, const char* name)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

std::string StringField(const json& object, const char* name)
{
    const json* value = Field(object, name);
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

int IntField(const json& object, const char* name, int fallback = -1)
{
    const json* value = Field(object, name);
    if (!value || !value->is_number_integer())
        return fallback;
    const auto number = value->get<int64_t>();
    return number < 0 || number > INT_MAX ? fallback : static_cast<int>(number);
}

// A protocol Position; false when it is not one.
bool PositionOf(const json* position, int& line, int& character)
{
    if (!position)
        return false;
    line = IntField(*position, "line");
    character = IntField(*position, "character");
    return line >= 0 && character >= 0;
}

bool RangeOf(const json* range, int& line, int& character, int& endLine, int& endCharacter)
{
    if (!range || !PositionOf(Field(*range, "start"), line, character))
        return false;
    if (!PositionOf(Field(*range, "end"), endLine, endCharacter) || endLine < line)
        endLine = line, endCharacter = character;
    return true;
}

std::optional<TPlace> PlaceOf(const json& location, const std::string& folder)
{
    // A LocationLink names its target; a Location its uri.
    const bool link = Field(location, "targetUri") != nullptr;
    const auto path = ProjectPathOfUri(StringField(location, link ? "targetUri" : "uri"), folder);
    if (!path)
        return std::nullopt;
    const json* range = Field(location, link ? "targetSelectionRange" : "range");
    if (link && !range)
        range = Field(location, "targetRange");
    TPlace place;
    place.Path = *path;
    int endLine, endCharacter;
    if (!RangeOf(range, place.Line, place.Character, endLine, endCharacter))
        return std::nullopt;
    return place;
}

std::string MarkedText(const json& content)
{
    if (content.is_string())
        return content.get<std::string>();
    return StringField(content, "value");  // MarkupContent or {language, value}
}

ESymbolKind KindOf(int kind)
{
    // The protocol's SymbolKind numbers.
    switch (kind) {
    case 2: return ESymbolKind::Module;
    case 3: case 4: return ESymbolKind::Program;  // namespace, package: fortls's program units
    case 5: case 23: return ESymbolKind::Type;    // class, struct
    case 6: case 12: return ESymbolKind::Function;
    case 9: return ESymbolKind::Subroutine;       // constructor
    case 11: return ESymbolKind::Interface;
    case 7: case 8: case 13: case 14: return ESymbolKind::Variable;
    default: return ESymbolKind::Other;
    }
}

void AddDocumentSymbols(const json& list, int depth, std::vector<TSymbol>& out, size_t limit)
{
    if (!list.is_array() || depth > MaxDepth)
        return;
    for (const json& item : list) {
        if (out.size() >= limit)
            return;
        TSymbol symbol;
        symbol.Name = CleanText(StringField(item, "name"), MaxLabel, false);
        int character, endCharacter;
        const json* range = Field(item, "range");
        if (symbol.Name.empty() || !RangeOf(range, symbol.Line, character, symbol.EndLine, endCharacter))
            continue;
        symbol.Kind = KindOf(IntField(item, "kind", 0));
        symbol.Depth = depth;
        out.push_back(symbol);
        if (const json* children = Field(item, "children"))
            AddDocumentSymbols(*children, depth + 1, out, limit);
    }
}

}  // namespace

std::string CleanText(const std::string& text, size_t maxBytes, bool keepNewlines)
{
    std::string out;
    out.reserve(std::min(text.size(), maxBytes));
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u == '\r')
            continue;
        out += (u < 0x20 && !(keepNewlines && u == '\n')) || u == 0x7f ? ' ' : c;
        if (out.size() >= maxBytes)
            break;
    }
    // Never end in the middle of a UTF-8 sequence.
    if (out.size() >= maxBytes) {
        size_t end = out.size();
        while (end > 0 && (static_cast<unsigned char>(out[end - 1]) & 0xC0) == 0x80)
            --end;
        if (end > 0 && static_cast<unsigned char>(out[end - 1]) >= 0xC0)
            --end;
        else
            end = out.size();
        out.resize(end);
    }
    return out;
}

std::vector<TPlace> PlacesOf(const json& result, const std::string& folder, size_t limit)
{
    std::vector<TPlace> places;
    if (result.is_object()) {
        if (auto place = PlaceOf(result, folder))
            places.push_back(*place);
    } else if (result.is_array()) {
        for (const json& item : result) {
            if (places.size() >= limit)
                break;
            if (auto place = PlaceOf(item, folder))
                places.push_back(*place);
        }
    }
    return places;
}

std::string HoverTextOf(const json& result)
{
    const json* contents = Field(result, "contents");
    if (!contents)
        return {};
    std::string text;
    if (contents->is_array()) {
        for (const json& part : *contents) {
            const std::string piece = MarkedText(part);
            if (piece.empty())
                continue;
            if (!text.empty())
                text += "\n";
            text += piece;
            if (text.size() > MaxHover)
                break;
        }
    } else {
        text = MarkedText(*contents);
    }
    // Markdown fences are no use in a plain tooltip.
    std::string plain;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        if (!line.starts_with("```")) {
            if (!plain.empty())
                plain += "\n";
            plain += line;
        }
        start = end + 1;
    }
    while (!plain.empty() && (plain.back() == '\n' || plain.back() == ' '))
        plain.pop_back();
    return CleanText(plain, MaxHover, true);
}

std::vector<TCompletion> CompletionsOf(const json& result, size_t limit)
{
    const json* items = result.is_array() ? &result : Field(result, "items");
    std::vector<TCompletion> completions;
    if (!items || !items->is_array())
        return completions;
    for (const json& item : *items) {
        if (completions.size() >= limit)
            break;
        TCompletion completion;
        completion.Label = CleanText(StringField(item, "label"), MaxLabel, false);
        if (completion.Label.empty())
            continue;
        std::string insert = StringField(item, "insertText");
        if (const json* edit = Field(item, "textEdit"))
            insert = StringField(*edit, "newText");
        // A snippet's placeholders are not for plain text: its label is then what goes in.
        if (insert.empty() || (IntField(item, "insertTextFormat", 1) == 2 && insert.find('$') != std::string::npos))
            insert = completion.Label;
        completion.Insert = CleanText(insert, MaxLabel, false);
        completion.Detail = CleanText(StringField(item, "detail"), MaxLabel, false);
        completions.push_back(std::move(completion));
    }
    return completions;
}

std::optional<TSignature> SignatureOf(const json& result)
{
    const json* signatures = Field(result, "signatures");
    if (!signatures || !signatures->is_array() || signatures->empty())
        return std::nullopt;
    int active = IntField(result, "activeSignature", 0);
    if (active >= static_cast<int>(signatures->size()))
        active = 0;
    const json& chosen = (*signatures)[static_cast<size_t>(active)];
    TSignature signature;
    signature.Label = CleanText(StringField(chosen, "label"), MaxLabel, false);
    if (signature.Label.empty())
        return std::nullopt;
    int parameter = IntField(chosen, "activeParameter", -1);
    if (parameter < 0)
        parameter = IntField(result, "activeParameter", -1);
    const json* parameters = Field(chosen, "parameters");
    if (parameter < 0 || !parameters || !parameters->is_array() || parameter >= static_cast<int>(parameters->size()))
        return signature;
    const json* label = Field((*parameters)[static_cast<size_t>(parameter)], "label");
    if (!label)
        return signature;
    if (label->is_string()) {
        // The parameter's first whole-word match after the opening parenthesis.
        const std::string name = label->get<std::string>();
        const size_t open = signature.Label.find('(');
        for (size_t at = signature.Label.find(name, open == std::string::npos ? 0 : open);
             !name.empty() && at != std::string::npos; at = signature.Label.find(name, at + 1)) {
            const auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
            const size_t end = at + name.size();
            if ((at == 0 || !word(signature.Label[at - 1])) && (end >= signature.Label.size() || !word(signature.Label[end]))) {
                signature.ActiveStart = static_cast<int>(at);
                signature.ActiveEnd = static_cast<int>(end);
                break;
            }
        }
    } else if (label->is_array() && label->size() == 2 && (*label)[0].is_number_integer() &&
               (*label)[1].is_number_integer()) {
        // Offsets in UTF-16 units; Fortran signatures are ASCII, anything else is left unmarked.
        const auto start = (*label)[0].get<int64_t>(), end = (*label)[1].get<int64_t>();
        const bool ascii = std::all_of(signature.Label.begin(), signature.Label.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (ascii && start >= 0 && start <= end && end <= static_cast<int64_t>(signature.Label.size())) {
            signature.ActiveStart = static_cast<int>(start);
            signature.ActiveEnd = static_cast<int>(end);
        }
    }
    return signature;
}

std::vector<TSymbol> SymbolsOf(const json& result, size_t limit)
{
    std::vector<TSymbol> symbols;
    if (!result.is_array())
        return symbols;
    const bool flat = !result.empty() && Field(result[0], "location") != nullptr;
    if (!flat) {
        AddDocumentSymbols(result, 0, symbols, limit);
    } else {
        for (const json& item : result) {
            if (symbols.size() >= limit)
                break;
            TSymbol symbol;
            symbol.Name = CleanText(StringField(item, "name"), MaxLabel, false);
            const json* location = Field(item, "location");
            int character, endCharacter;
            if (symbol.Name.empty() || !location ||
                !RangeOf(Field(*location, "range"), symbol.Line, character, symbol.EndLine, endCharacter))
                continue;
            symbol.Kind = KindOf(IntField(item, "kind", 0));
            symbols.push_back(symbol);
        }
        // A flat list says nothing of nesting but the ranges: a symbol inside another's lines is its child.
        std::stable_sort(symbols.begin(), symbols.end(), [](const TSymbol& a, const TSymbol& b) {
            return a.Line != b.Line ? a.Line < b.Line : a.EndLine > b.EndLine;
        });
        std::vector<const TSymbol*> open;
        for (TSymbol& symbol : symbols) {
            while (!open.empty() && open.back()->EndLine < symbol.Line)
                open.pop_back();
            symbol.Depth = static_cast<int>(std::min<size_t>(open.size(), MaxDepth));
            open.push_back(&symbol);
        }
        return symbols;
    }
    std::stable_sort(symbols.begin(), symbols.end(), [](const TSymbol& a, const TSymbol& b) { return a.Line < b.Line; });
    return symbols;
}

std::optional<TDiagnosticReport> DiagnosticsOf(const json& params, const std::string& folder, size_t limit)
{
    const auto path = ProjectPathOfUri(StringField(params, "uri"), folder);
    const json* list = Field(params, "diagnostics");
    if (!path || !list || !list->is_array())
        return std::nullopt;
    TDiagnosticReport report;
    report.Path = *path;
    for (const json& item : *list) {
        if (report.Diagnostics.size() >= limit)
            break;
        TDiagnostic diagnostic;
        if (!RangeOf(Field(item, "range"), diagnostic.Line, diagnostic.Character, diagnostic.EndLine,
                     diagnostic.EndCharacter))
            continue;
        const int severity = IntField(item, "severity", 1);
        diagnostic.Severity = severity >= 1 && severity <= 4 ? static_cast<ESeverity>(severity) : ESeverity::Error;
        diagnostic.Message = CleanText(StringField(item, "message"), MaxMessage, true);
        if (diagnostic.Message.empty())
            continue;
        report.Diagnostics.push_back(std::move(diagnostic));
    }
    return report;
}

int SyncKindOf(const json& capabilities)
{
    const json* sync = Field(capabilities, "textDocumentSync");
    if (!sync)
        return 1;
    const int kind = sync->is_object() ? IntField(*sync, "change", 1) : sync->is_number_integer() ? sync->get<int>() : 1;
    return kind == 2 ? 2 : 1;
}

std::string TriggerCharactersOf(const json& capabilities, const char* provider)
{
    std::string characters;
    const json* options = Field(capabilities, provider);
    const json* triggers = options ? Field(*options, "triggerCharacters") : nullptr;
    if (!triggers || !triggers->is_array())
        return characters;
    for (const json& t : *triggers)
        if (t.is_string() && t.get<std::string>().size() == 1 && characters.size() < 16) {
            const char c = t.get<std::string>()[0];
            if (static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x7f)
                characters += c;
        }
    return characters;
}

}  // namespace lsp
