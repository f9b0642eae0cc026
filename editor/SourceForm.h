#pragma once
// Which form of Fortran a source file holds, by its name: fixed (columns 1-72, FORTRAN 77 and its
// extensions) or free (Fortran 90 and later), and whether it goes through the C preprocessor first.
#include <string_view>

enum class TSourceForm { Fixed, Free };

struct TSourceKind {
    TSourceForm Form = TSourceForm::Fixed;
    bool Preprocessed = false;
    bool operator==(const TSourceKind&) const = default;
};

// .f90, .f95, .f03 and .f08 are free form, their upper-case endings (.F90, ...) preprocessed as well; .f,
// .for, .ftn, .f77, .fpp and .F (in either case) fixed form, .fpp and the upper-case endings preprocessed.
// Any other name (an untitled page, a text file) is taken as fixed form.
TSourceKind SourceKindOfFile(std::string_view fileName);

// Whether the name ends in one of the endings above.
bool IsFortranFileName(std::string_view fileName);

// The endings, each as "*.ext", fixed form first, separated by blanks (for file dialogs).
const char* FortranFilePatterns();
