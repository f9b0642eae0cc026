#pragma once
// A source text as lines of highlighted token runs, as the printer and the exporters read it.
#include "editor/FreeFormScanner.h"
#include "editor/SynFortranSyn.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A source text as the printer and the exporters read it: UTF-8 bytes and where each line starts. Lines end
// at CR LF, CR or LF; a line break at the very end adds no empty line, an empty text has no line.
class TSourceText {
public:
    TSourceText() = default;
    explicit TSourceText(std::string utf8) { Assign(std::move(utf8)); }
    void Assign(std::string utf8);

    size_t LineCount() const { return m_starts.size(); }
    std::string_view Line(size_t index) const;  // without its line break
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
    std::vector<size_t> m_starts;
    std::vector<size_t> m_ends;
};

// A piece of a line in one token kind. Neighbouring tokens of the same kind come as one run, so that a
// character of several bytes is never cut. Kind is PlainKind when the text is not highlighted.
struct TTokenRun {
    int Kind;
    std::string_view Text;
};
constexpr int PlainKind = -1;

// Walks lines first..last-1 of text, starting in range (rsUnknown for the first line of a text), and hands
// each line's runs to onLine. Without a highlighter every line is one plain run; with freeForm the lines are
// free form, read by that scanner. Gives the range the line after the last one starts with. A NUL byte does
// not end a line here.
using TLineRunsSink = std::function<void(size_t line, const std::vector<TTokenRun>& runs)>;
int WalkTokens(TSynFortranSyn* syn, const TSourceText& text, size_t first, size_t last, int range,
               const TLineRunsSink& onLine, const TFreeFormScanner* freeForm = nullptr);

// The characters a page or a document cannot hold as they are (C0 controls but tab, and DEL) are shown by
// their control pictures (U+2400 upward), so that nothing of the source silently disappears.
char32_t VisibleCharacter(char32_t c);
