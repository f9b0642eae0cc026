// Project file texts and file bytes of any form: the sources are read without failing, their written form
// reads back to the same file, and every byte survives the trip through both code pages.
#include "editor/CodePageText.h"
#include "project/ProjectPaths.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string project = "/work/p/demo.fpr";
    for (const std::string& path : projpath::ReadSources(text, project)) {
        const std::string written = projpath::RelativeSource(project, path);
        if (projpath::ResolveSource("/work/p/", written) != projpath::Normalize(path))
            std::abort();
    }
    for (TextCodePage page : {TextCodePage::Oem, TextCodePage::Ansi}) {
        std::string back;
        if (!codepage::EncodeFromUtf8(codepage::DecodeToUtf8(text, page), page, back) || back != text)
            std::abort();
    }
    return 0;
}
