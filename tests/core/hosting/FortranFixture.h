#pragma once
// Small Fortran programs for the hosting tests, built with the real gfortran into $TMPDIR.
#include <string>

namespace fixture {

// Compiles the free-form source text to an executable named name in $TMPDIR (once per test program run)
// and returns its path; fails the calling test when gfortran does not build it.
std::string FortranProgram(const std::string& name, const std::string& source);

// The scratch folder of the test run ($TMPDIR, which the test runner points at a fresh folder).
std::string ScratchFolder();

// True when the process no longer exists (or is only left as a zombie for its parent to collect).
bool ProcessGone(int pid);

}  // namespace fixture
