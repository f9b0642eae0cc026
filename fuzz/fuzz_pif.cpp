// PIF images of any shape: parsing the heading chain and writing every field must stay inside the image
// and never change its size.
#include "hosting/PIFFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    TPIFFile pif("/nonexistent/fuzz.pif");
    pif.Load(bytes);
    pif.SetParameters("-n 5");
    pif.SetProgram("./prog");
    pif.SetTitle(std::string(40, 'T'));
    pif.SetWorkingFolder("./");
    pif.SetCloseOnExit(false);
    (void)pif.GetNtCommand();
    (void)pif.GetTitle();
    (void)pif.GetWorkingFolder();
    if (pif.Bytes().size() != size)
        std::abort();
    return 0;
}
