#include "editor/SourceForm.h"

#include <cctype>
#include <string>

namespace {

struct TEnding {
    const char* Lower;
    TSourceForm Form;
};

const TEnding kEndings[] = {
    {"f", TSourceForm::Fixed},     {"for", TSourceForm::Fixed},   {"ftn", TSourceForm::Fixed},
    {"f77", TSourceForm::Fixed},   {"fpp", TSourceForm::Fixed},   {"f90", TSourceForm::Free},
    {"f95", TSourceForm::Free},    {"f03", TSourceForm::Free},    {"f08", TSourceForm::Free},
};

// The ending after the last dot of the last path component, or empty.
std::string_view Ending(std::string_view name)
{
    const size_t slash = name.find_last_of('/');
    if (slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos || dot == 0)
        return {};
    return name.substr(dot + 1);
}

const TEnding* Find(std::string_view ending)
{
    if (ending.size() > 3)
        return nullptr;
    std::string lower;
    for (char c : ending)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const TEnding& e : kEndings)
        if (lower == e.Lower)
            return &e;
    return nullptr;
}

}  // namespace

TSourceKind SourceKindOfFile(std::string_view fileName)
{
    const std::string_view ending = Ending(fileName);
    const TEnding* e = Find(ending);
    if (!e)
        return {};
    const bool upper = std::isupper(static_cast<unsigned char>(ending[0]));
    const bool fpp = e->Lower == std::string_view("fpp");
    return {e->Form, upper || fpp};
}

bool IsFortranFileName(std::string_view fileName)
{
    return Find(Ending(fileName)) != nullptr;
}

const char* FortranFilePatterns()
{
    return "*.f *.for *.ftn *.f77 *.fpp *.F *.FOR *.FTN *.F77 *.FPP "
           "*.f90 *.f95 *.f03 *.f08 *.F90 *.F95 *.F03 *.F08";
}
