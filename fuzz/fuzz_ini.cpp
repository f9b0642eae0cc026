// The INI reader and every typed read on arbitrary bytes: nothing may crash, and a document written out
// must read back as the same document.
#include "config/Config.h"
#include "config/IniFile.h"
#include "config/IniTextForm.h"
#include "config/Items.h"

#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

struct NoHeader : IStoredStream {
    std::string bytes;
    std::string SaveToStream() const override { return bytes; }
    void LoadFromStream(const std::string& b) override { bytes = b; }
};

// A store whose file cannot be written, so that fuzzing never leaves files behind.
TIniConfig& Store()
{
    static TIniConfig* store = new TIniConfig("/proc/velmo-fuzz/none/velmo.ini");
    return *store;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    TIniConfig& cfg = Store();
    cfg.File().Parse(text);

    const std::string written = cfg.File().Text();
    TIniFile again;
    again.Parse(written);
    if (again.Text() != written)
        std::abort();

    for (int item = 0; item < ConfigItemCount; ++item) {
        SettingValue v = cfg.ReadValue(item);
        (void)v.AsString();
        if (v.Kind() == ConfigKind::Float) {
            // The written form of any float that reads must read again.
            if (!initext::ParseFloat(initext::FormatFloat(v.AsFloat())) && std::isfinite(v.AsFloat()))
                std::abort();
        }
    }
    StringList list;
    for (int item : {33, 37, 38, 39, 58, 59})
        cfg.ReadStrings(item, list);
    for (int item = 173; item <= 191; ++item) {
        cfg.ReadStored(item, list);
        cfg.WriteStored(item, list);
    }
    NoHeader header;
    cfg.ReadStored(Item::PrintHeaderText, header);
    cfg.WriteStored(Item::PrintFooterText, header);
    for (const auto& s : cfg.File().Sections())
        for (const auto& e : s.Entries) {
            (void)initext::ParseInt(e.Value);
            (void)initext::ParseFloat(e.Value);
        }
    return 0;
}
