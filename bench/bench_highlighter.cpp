// Styles a generated 200,000-line fixed-form Fortran file with Velmo's lexer and with QScintilla's built-in
// Fortran 77 lexer (folding off, as ours does not fold) in two offscreen editors holding the same text, round
// by round, and measures the scanner alone and the lines restyled by edits.
// Last line: "ratio <ours/built-in>", the median of the rounds' ratios.
#include "bench/LexerStyling.h"
#include "editor/qt/FortranLexer.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using lexerbench::Median;

double Seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// A block of fixed-form source with every kind of token; numbers vary from block to block.
std::string Generate(int lines, int* continuedLine)
{
    lexerbench::TGeneratedText text(lines);
    int block = 0;
    *continuedLine = -1;
    while (!text.Full()) {
        std::string b = std::to_string(block++);
        text.Add("C     Block " + b + ": comment line in column one");
        text.Add("      SUBROUTINE SUB" + b + "(A, N, X)");
        text.Add("      IMPLICIT NONE");
        text.Add("      INTEGER N, I, J" + b);
        text.Add("      DOUBLE PRECISION A(N), X, Y" + b);
        text.Add("      CHARACTER*40 NAME");
        text.Add("* star comment with 'quotes' inside");
        text.Add("      DO 10 I = 1, N");
        text.Add("         A(I) = 1.5D+" + std::to_string(block % 30) + " * X - 2.0E-3 + " + b);
        text.Add("         IF (A(I) .GT. 0.5 .AND. I .NE. N) THEN");
        text.Add("            Y" + b + " = A(I) ** 2 + .25");
        text.Add("         ELSE IF (X .EQ. 1.0) THEN");
        text.Add("            GO TO 20");
        text.Add("         END IF");
        text.Add("   10 CONTINUE");
        if (*continuedLine < 0 && text.LinesSoFar(lines) > lines / 2)
            *continuedLine = text.LinesSoFar(lines);
        text.Add("      NAME = 'first part of a continued \\");
        text.Add("     &string, it''s still open'");
        text.Add("      WRITE (*, *) 'Result: ', Y" + b + ", \"done\"  ! trailing");
        text.Add("   20 RETURN");
        text.Add("      END");
    }
    return text.Text();
}

// Styles the whole document once with the editor's current lexer and checks that the styling reached its
// end; the time in seconds.
double StyleAll(QsciScintilla& editor)
{
    const double took = lexerbench::StyleAll(editor);
    if (took < 0) {
        std::fprintf(stderr, "styling stopped short of the end\n");
        std::exit(1);
    }
    return took;
}

// One side of the comparison: a view of the same document with a lexer of its own.
struct Side {
    QsciScintilla Editor;
    std::vector<double> Times;
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lineCount = 200000;
    int continued = -1;
    const std::string text = Generate(lineCount, &continued);
    std::printf("file: %d lines, %.1f MB\n", lineCount, text.size() / 1e6);

    // The scanner alone, over every line in order.
    {
        TSynFortranSyn syn;
        std::vector<TSynFortranSyn::TToken> tokens;
        double best = 1e9;
        for (int run = 0; run < 5; ++run) {
            auto t0 = Clock::now();
            int range = rsUnknown;
            size_t pos = 0;
            while (pos < text.size()) {
                size_t eol = text.find('\n', pos);
                tokens.clear();
                range = syn.ScanLine(text.data() + pos, eol - pos, range, tokens);
                pos = eol + 1;
            }
            best = std::min(best, Seconds(t0, Clock::now()));
        }
        std::printf("scanner: %.1f ms, %.0f MB/s\n", best * 1e3, text.size() / 1e6 / best);
    }

    // Two editors with the same text, each with its lexer set once (the lexer and the styles belong to the
    // document): every round styles the text from the top with each, the side that goes first alternating,
    // and the ratio is the median of the rounds'.
    Side builtinSide, oursSide;
    builtinSide.Editor.resize(800, 600);
    builtinSide.Editor.setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    oursSide.Editor.resize(800, 600);
    oursSide.Editor.setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    QsciLexerFortran77 builtin;
    builtinSide.Editor.setLexer(&builtin);
    // The built-in lexer folds unless told not to; ours does not fold, so neither side does.
    builtinSide.Editor.SendScintilla(QsciScintillaBase::SCI_SETPROPERTY, "fold", "0");
    const long folding = builtinSide.Editor.SendScintilla(QsciScintillaBase::SCI_GETPROPERTYINT, "fold", 0L);
    TFortranLexer ours;
    oursSide.Editor.setLexer(&ours);
    QsciScintilla& editor = oursSide.Editor;
    const int rounds = 21;
    std::vector<double> ratios;
    for (int round = -1; round < rounds; ++round) {  // round -1 warms both up and is not counted
        Side* order[2] = {&builtinSide, &oursSide};
        if (round % 2 != 0)
            std::swap(order[0], order[1]);
        double t[2] = {0, 0};
        for (Side* side : order) {
            if (side == &oursSide)
                ours.ResetStyledLines();
            const double took = StyleAll(side->Editor);
            t[side == &oursSide] = took;
            if (round >= 0)
                side->Times.push_back(took);
        }
        if (ours.StyledLines().Count != lineCount) {
            std::fprintf(stderr, "our lexer styled %d of %d lines\n", ours.StyledLines().Count, lineCount);
            return 1;
        }
        if (round >= 0)
            ratios.push_back(t[1] / t[0]);
    }
    std::printf("ours: %.1f ms for the whole document (median of %d rounds)\n", Median(oursSide.Times) * 1e3,
                rounds);
    std::printf("built-in QsciLexerFortran77, folding %s: %.1f ms for the whole document\n",
                folding ? "on" : "off", Median(builtinSide.Times) * 1e3);

    // Typing into the middle: a letter inside a statement, then a backslash that continues a string.
    auto typeAt = [&](int line, int column, const char* what, const char* label) {
        ours.ResetStyledLines();
        long pos = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)) +
                   column;
        editor.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(pos), what);
        editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, static_cast<unsigned long>(pos), -1L);
        const auto& s = ours.StyledLines();
        std::printf("typing %s at line %d: restyled lines %d-%d (%d lines)\n", label, line + 1, s.First + 1,
                    s.Last + 1, s.Count);
    };
    typeAt(lineCount / 2 + 3, 12, "x", "a letter");
    // The continued line ends "...continued \": a quote before the backslash closes the string there.
    const long contLen = editor.lineLength(continued) - 1;
    typeAt(continued, static_cast<int>(contLen - 1), "'", "a closing quote before the continuation");

    // A string opened and continued at the end of the line before: the next lines' ranges change in turn.
    const long before = continued - 1;
    typeAt(static_cast<int>(before), static_cast<int>(editor.lineLength(static_cast<int>(before)) - 1), "'\\",
           "an open continued string");

    std::printf("ratio %.3f\n", Median(ratios));
    return 0;
}
