// A source text as lines of highlighted token runs, as the printer and the exporters read it.
#include "printing/TokenWalker.h"

#include <algorithm>

void TSourceText::Assign(std::string utf8)
{
    m_bytes = std::move(utf8);
    m_starts.clear();
    m_ends.clear();
    const size_t n = m_bytes.size();
    size_t start = 0;
    for (size_t i = 0; i < n; ++i) {
        const char c = m_bytes[i];
        if (c != '\n' && c != '\r')
            continue;
        m_starts.push_back(start);
        m_ends.push_back(i);
        if (c == '\r' && i + 1 < n && m_bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n) {
        m_starts.push_back(start);
        m_ends.push_back(n);
    }
}

std::string_view TSourceText::Line(size_t index) const
{
    return std::string_view(m_bytes).substr(m_starts[index], m_ends[index] - m_starts[index]);
}

int WalkTokens(TSynFortranSyn* syn, const TSourceText& text, size_t first, size_t last, int range,
               const TLineRunsSink& onLine, const TFreeFormScanner* freeForm)
{
    std::vector<TSynFortranSyn::TToken> tokens;
    const auto scan = [&](const char* bytes, size_t length) {
        return freeForm ? freeForm->ScanLine(bytes, length, range, tokens) : syn->ScanLine(bytes, length, range, tokens);
    };
    std::vector<TTokenRun> runs;
    std::string scratch;
    last = std::min(last, text.LineCount());
    for (size_t line = first; line < last; ++line) {
        const std::string_view s = text.Line(line);
        runs.clear();
        if (!syn) {
            if (!s.empty())
                runs.push_back({PlainKind, s});
            onLine(line, runs);
            continue;
        }
        tokens.clear();
        // The scanner ends a line at a NUL: let it see another character of no kind there instead.
        if (s.find('\0') == std::string_view::npos) {
            range = scan(s.data(), s.size());
        } else {
            scratch.assign(s);
            std::replace(scratch.begin(), scratch.end(), '\0', '\x01');
            range = scan(scratch.data(), scratch.size());
        }
        for (const auto& t : tokens) {
            if (t.Length <= 0)
                continue;
            const std::string_view piece = s.substr(static_cast<size_t>(t.Start), static_cast<size_t>(t.Length));
            if (!runs.empty() && runs.back().Kind == t.Kind &&
                runs.back().Text.data() + runs.back().Text.size() == piece.data())
                runs.back().Text = std::string_view(runs.back().Text.data(), runs.back().Text.size() + piece.size());
            else
                runs.push_back({t.Kind, piece});
        }
        onLine(line, runs);
    }
    return range;
}

char32_t VisibleCharacter(char32_t c)
{
    if (c < 0x20 && c != '\t')
        return 0x2400 + c;
    if (c == 0x7F)
        return 0x2421;
    return c;
}
