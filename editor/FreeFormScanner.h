#pragma once
// The free-form Fortran scanner (Fortran 90 to 2008 sources): the same token kinds, styles and line protocol
// as the fixed-form scanner, with '!' comments, '&' continuation, ';' between statements and keywords
// recognised only where a statement can hold them.
#include "editor/SynFortranSyn.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The states carried from one free-form line to the next. The first three have the fixed-form scanner's
// numbers, so a line the editor has never styled (range rsUnknown) starts a statement in either form.
enum TFreeFormRange : int {
    frApostrophe = rsApostrophe,  // inside a string opened with an apostrophe, continued with '&'
    frQuote = rsQuote,            // the same, opened with a quotation mark
    frStatementStart = rsUnknown, // the next line begins a statement
    frContinued = 3,              // the line before ended with '&': its statement goes on
    frContinuedAttributes = 4,    // the same within a declaration's attribute list (before "::")
    frDirectiveContinued = 5,     // a preprocessor line ended with a backslash
};

class TFreeFormScanner {
public:
    using TToken = TSynFortranSyn::TToken;
    using TScan = TSynFortranSyn::TScan;

    // preprocessed: the file goes through the C preprocessor (.F90 and the other upper-case endings), so a
    // line that starts with '#' is a directive.
    explicit TFreeFormScanner(bool preprocessed = false) : m_preprocessed(preprocessed) {}

    void SetPreprocessed(bool on) { m_preprocessed = on; }
    bool Preprocessed() const { return m_preprocessed; }

    // The calls of the fixed-form scanner, with the same meaning (see editor/SynFortranSyn.h): a whole line
    // of length bytes without its line end, an embedded NUL ending its text. A scan that starts at from > 0
    // takes the text before it as the middle of a statement.
    int ScanLine(const char* text, size_t length, int startRange, std::vector<TToken>& tokens) const;
    TScan ScanLineKinds(const char* text, size_t length, int startRange, char* kinds, size_t stopAt = SIZE_MAX,
                        size_t from = 0, size_t boundaryBefore = 0) const;
    int ScanLineRange(const char* text, size_t length, int startRange, size_t resumeAt = 0) const;

private:
    template <class OnToken>
    TScan Scan(const char* text, size_t length, int startRange, size_t from, size_t stopAt, OnToken onToken) const;

    bool m_preprocessed;
};
