#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

// What the editor takes from the language server's replies. The replies are outside input: every field is
// checked for its type, texts are cut to a sane length and stripped of control characters, lists are capped,
// and a place in a file is only kept when its URI names a file inside the project folder.
namespace lsp {

// A place in a file, 0-based as the protocol counts: the line, and the column in UTF-16 code units.
struct TPlace {
    std::string Path;
    int Line = 0;
    int Character = 0;
};

struct TCompletion {
    std::string Label;   // shown in the list
    std::string Insert;  // what choosing it inserts in place of the word typed so far
    std::string Detail;
};

struct TSignature {
    std::string Label;
    // The byte range of the active parameter within Label; both -1 when none can be marked.
    int ActiveStart = -1, ActiveEnd = -1;
};

enum class ESymbolKind { Module, Program, Subroutine, Function, Type, Interface, Common, Variable, Other };

struct TSymbol {
    std::string Name;
    ESymbolKind Kind = ESymbolKind::Other;
    int Line = 0;     // 0-based
    int EndLine = 0;  // the last line of its range
    int Depth = 0;    // 0 at the top; one more inside the symbol that contains it
};

enum class ESeverity { Error = 1, Warning = 2, Information = 3, Hint = 4 };

struct TDiagnostic {
    int Line = 0, Character = 0, EndLine = 0, EndCharacter = 0;
    ESeverity Severity = ESeverity::Error;
    std::string Message;
};

struct TDiagnosticReport {
    std::string Path;
    std::vector<TDiagnostic> Diagnostics;
};

// Location, Location[] or LocationLink[], as definition and references answer.
std::vector<TPlace> PlacesOf(const nlohmann::json& result, const std::string& folder, size_t limit = 5000);
// The text of a hover: MarkupContent, a MarkedString or an array of them; empty when there is none.
std::string HoverTextOf(const nlohmann::json& result);
// CompletionItem[] or a CompletionList.
std::vector<TCompletion> CompletionsOf(const nlohmann::json& result, size_t limit = 500);
std::optional<TSignature> SignatureOf(const nlohmann::json& result);
// DocumentSymbol[] (nested) or SymbolInformation[] (flat, nested here by their ranges), in line order.
std::vector<TSymbol> SymbolsOf(const nlohmann::json& result, size_t limit = 20000);
// The params of textDocument/publishDiagnostics; nullopt for a file outside the folder or a malformed report.
std::optional<TDiagnosticReport> DiagnosticsOf(const nlohmann::json& params, const std::string& folder,
                                               size_t limit = 2000);

// How the server wants document changes: 1 the whole text, 2 the changed range (0: none, taken as 1).
int SyncKindOf(const nlohmann::json& capabilities);
// The characters that make the server offer completions or signature help at once.
std::string TriggerCharactersOf(const nlohmann::json& capabilities, const char* provider);

// A line of text with control characters made blanks and cut to at most maxBytes (at a character boundary).
std::string CleanText(const std::string& text, size_t maxBytes, bool keepNewlines);

}  // namespace lsp
