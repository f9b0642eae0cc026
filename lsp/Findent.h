#pragma once
#include "editor/SourceForm.h"

#include <string>
#include <vector>

// Re-indenting a Fortran text and converting fixed form to free form with findent. findent's output is
// outside input: it only replaces a text once it has been checked to hold the same statements.
namespace findent {

enum class EJob { Reindent, ToFreeForm };

struct TSettings {
    int Indent = 3;              // columns per level
    std::string ExtraOptions;    // further findent options, blank-separated
};

inline const char* Program = "findent";

// True when findent can be started; else *why says so for the user.
bool Installed(std::string* why = nullptr);
std::vector<std::string> Arguments(EJob job, TSourceKind form, const TSettings& settings);

// The ways findent's output may differ from the input: a re-indent changes only blanks, a conversion also the
// comment and continuation marks. The reason it is unfit, or empty when it is fit.
std::string CheckOutput(EJob job, TSourceKind form, const std::string& input, const std::string& output);

struct TResult {
    bool Ok = false;
    std::string Text;   // the new text (UTF-8), when Ok
    std::string Error;  // why not, for the user
};
// Runs findent on the text (UTF-8) and checks its output.
TResult Run(EJob job, TSourceKind form, const std::string& text, const TSettings& settings, int timeoutMs = 30000);

}  // namespace findent
