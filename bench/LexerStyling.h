#pragma once
// Pieces the lexer benchmarks share: generated text, styling a whole document, medians.
#include "editor/qt/QsciHeaders.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace lexerbench {

// A text of at most a given number of lines, added a line at a time.
class TGeneratedText {
public:
    explicit TGeneratedText(int lines) : m_left(lines) { m_text.reserve(static_cast<size_t>(lines) * 40); }
    void Add(const std::string& line)
    {
        if (m_left <= 0)
            return;
        m_text += line;
        m_text += '\n';
        --m_left;
    }
    bool Full() const { return m_left <= 0; }
    int LinesSoFar(int total) const { return total - m_left; }
    const std::string& Text() const { return m_text; }

private:
    int m_left;
    std::string m_text;
};

// Styles the whole document once with the editor's lexer: the time in seconds, or a negative time when
// the styling stopped short of the end.
inline double StyleAll(QsciScintilla& editor)
{
    const long length = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const auto t0 = std::chrono::steady_clock::now();
    editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return editor.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED) < length ? -1 : took;
}

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace lexerbench
