// Styles a generated 200,000-line free-form Fortran file with Velmo's lexer in free form and with
// QScintilla's built-in free-form Fortran lexer (QsciLexerFortran, folding off, as ours does not fold) in two
// offscreen editors holding the same text, the side that goes first alternating round by round.
// Last line: "ratio <ours/built-in>", the median of the rounds' ratios.
#include "bench/LexerStyling.h"
#include "editor/qt/FortranLexer.h"

#include <Qsci/qscilexerfortran.h>
#include <QApplication>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using lexerbench::Median;
using lexerbench::StyleAll;

// A module with every kind of free-form token; names and numbers vary from block to block.
std::string Generate(int lines)
{
    lexerbench::TGeneratedText text(lines);
    for (int block = 0; !text.Full();) {
        const std::string b = std::to_string(block++);
        text.Add("! Block " + b + ": a module with a derived type and a procedure");
        text.Add("module mod" + b);
        text.Add("  use, intrinsic :: iso_fortran_env, only: real64, int32");
        text.Add("  implicit none");
        text.Add("  integer, parameter :: dp = real64");
        text.Add("  type, public :: point" + b);
        text.Add("     real(kind=dp) :: x = 0.0_dp, y = 1.5d" + std::to_string(block % 30));
        text.Add("  end type point" + b);
        text.Add("contains");
        text.Add("  pure elemental real(dp) function norm" + b + "(p) result(r)");
        text.Add("    type(point" + b + "), intent(in) :: p");
        text.Add("    r = sqrt(p%x**2 + p%y**2) + " + b + ".25e-3_dp");
        text.Add("  end function norm" + b);
        text.Add("  subroutine show" + b + "(n, s)");
        text.Add("    integer, intent(inout) :: n");
        text.Add("    character(len=*), intent(in) :: s");
        text.Add("    outer: do i = 1, n");
        text.Add("      if (i > 3 .and. .not. (n == 2)) then");
        text.Add("        exit outer");
        text.Add("      else if (i == 2) then");
        text.Add("        call log_it('a string ''quoted'' here', &");
        text.Add("                    \"and more\")  ! trailing comment");
        text.Add("      end if");
        text.Add("    end do outer");
        text.Add("    print *, 'continued &");
        text.Add("         &string', z'FF', n; n = n + 1");
        text.Add("  end subroutine show" + b);
        text.Add("end module mod" + b);
    }
    return text.Text();
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lineCount = 200000;
    const std::string text = Generate(lineCount);
    std::printf("file: %d lines, %.1f MB\n", lineCount, text.size() / 1e6);
    const QString shared = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));

    QsciScintilla builtinEditor, oursEditor;
    for (QsciScintilla* e : {&builtinEditor, &oursEditor}) {
        e->resize(800, 600);
        e->setText(shared);
    }
    QsciLexerFortran builtin;
    builtinEditor.setLexer(&builtin);
    builtinEditor.SendScintilla(QsciScintillaBase::SCI_SETPROPERTY, "fold", "0");
    TFortranLexer ours;
    ours.SetSourceKind({TSourceForm::Free, false});
    oursEditor.setLexer(&ours);

    const int rounds = 21;
    std::vector<double> ratios, oursTimes, builtinTimes;
    for (int round = -1; round < rounds; ++round) {  // round -1 warms both up and is not counted
        QsciScintilla* order[2] = {&builtinEditor, &oursEditor};
        if (round % 2 != 0)
            std::swap(order[0], order[1]);
        double t[2] = {0, 0};
        for (QsciScintilla* e : order) {
            if (e == &oursEditor)
                ours.ResetStyledLines();
            t[e == &oursEditor] = StyleAll(*e);
        }
        if (t[0] < 0 || t[1] < 0 || ours.StyledLines().Count != lineCount) {
            std::fprintf(stderr, "styling stopped short of the end\n");
            return 1;
        }
        if (round < 0)
            continue;
        builtinTimes.push_back(t[0]);
        oursTimes.push_back(t[1]);
        ratios.push_back(t[1] / t[0]);
    }
    std::printf("ours (free form): %.1f ms for the whole document (median of %d rounds)\n",
                Median(oursTimes) * 1e3, rounds);
    std::printf("built-in QsciLexerFortran, folding off: %.1f ms\n", Median(builtinTimes) * 1e3);

    // A keystroke that opens a continued string in the middle restyles until the ranges agree again.
    ours.ResetStyledLines();
    const long pos = oursEditor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, lineCount / 2 + 20UL);
    oursEditor.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(pos), "x = '&\n");
    oursEditor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, static_cast<unsigned long>(pos), -1L);
    std::printf("typing an open continued string at line %d: restyled %d lines\n", lineCount / 2 + 21,
                ours.StyledLines().Count);

    std::printf("ratio %.3f\n", Median(ratios));
    return 0;
}
