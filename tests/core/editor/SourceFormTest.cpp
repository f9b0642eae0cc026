#include "editor/SourceForm.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

TEST(SourceForm, FollowsTheFileNameEnding)
{
    const struct {
        const char* Name;
        TSourceForm Form;
        bool Preprocessed;
    } rows[] = {
        {"prog.f", TSourceForm::Fixed, false},         {"dir/PROG.F", TSourceForm::Fixed, true},
        {"a.for", TSourceForm::Fixed, false},          {"a.FOR", TSourceForm::Fixed, true},
        {"a.ftn", TSourceForm::Fixed, false},          {"a.f77", TSourceForm::Fixed, false},
        {"a.fpp", TSourceForm::Fixed, true},           {"m.f90", TSourceForm::Free, false},
        {"m.F90", TSourceForm::Free, true},            {"m.f95", TSourceForm::Free, false},
        {"m.f03", TSourceForm::Free, false},           {"/x.y/m.F08", TSourceForm::Free, true},
        {"Source1.f", TSourceForm::Fixed, false},      {"notes.txt", TSourceForm::Fixed, false},
        {"dir.f90/plain", TSourceForm::Fixed, false},  {".f90", TSourceForm::Fixed, false},
        {"", TSourceForm::Fixed, false},
    };
    for (const auto& row : rows) {
        const TSourceKind kind = SourceKindOfFile(row.Name);
        EXPECT_EQ(kind.Form, row.Form) << row.Name;
        EXPECT_EQ(kind.Preprocessed, row.Preprocessed) << row.Name;
    }
    EXPECT_TRUE(IsFortranFileName("x.F03"));
    EXPECT_FALSE(IsFortranFileName("x.c"));
    // Every pattern offered to the file dialogs names a Fortran file.
    std::istringstream patterns(FortranFilePatterns());
    for (std::string p; patterns >> p;)
        EXPECT_TRUE(IsFortranFileName("name" + p.substr(1))) << p;
}
