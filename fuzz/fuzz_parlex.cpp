// Language files come from anywhere: any bytes must parse (or fail with a line number) without crashing,
// and the one-block reader must agree with the whole-text reader on a first "INFO" block.
#include "lang/Parlex.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    TParlex language;
    bool parsed = true;
    try {
        language.LoadFromText(text);
    } catch (const EParlexError& e) {
        parsed = false;
        if (e.Line() < 1)
            std::abort();
    }
    auto info = ReadSectionText(text, "INFO");
    if (info && parsed && language.Root.ChildCount() > 0 && language.Root.ChildAt(0).Name() == "INFO") {
        // When "INFO" is the text's first block, both readers read the same keys from it.
        const TParlexItem* whole = &language.Root.ChildAt(0);
        const TParlexItem* part = info->FindChild("INFO");
        if (!whole || !part)
            std::abort();
        if (part->ValueCount() != whole->ValueCount())
            std::abort();
        for (size_t i = 0; i < part->ValueCount(); ++i)
            if (part->ValueName(i) != whole->ValueName(i) || part->ValueText(i) != whole->ValueText(i))
                std::abort();
    }
    // Lookups on whatever was read never fail.
    TParlexItem& strings = language.Root.Section("STRINGS");
    std::string value;
    strings.GetValue("strOK", value);
    int number = 0;
    language.Root.Child("INFO").GetInteger("LangID", number);
    (void)LanguageTextToUtf8(value);

    return 0;
}
