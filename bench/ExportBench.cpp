// Exports a source file to a complete HTML document as the export command does: the file's bytes as the
// editor shows them (ANSI code page), the Fortran highlighter's tokens, the document written whole.
// Usage: bench_export SOURCE TARGET
#include "printing/Exporters.h"
#include "platform/CodePages.h"
#include "platform/FileSystem.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_export SOURCE TARGET\n");
        return 2;
    }
    std::string bytes, error;
    if (!fsys::ReadFile(argv[1], bytes, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    TSynFortranSyn syn;
    TSynExporterHTML html;
    html.Highlighter = &syn;
    html.Title = fsys::FileNameOf(argv[2]);
    html.ExportAll(TSourceText(codepage::ToUtf8(codepage::CodePage::Ansi1252, bytes)));
    if (!html.SaveToFile(argv[2], &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
