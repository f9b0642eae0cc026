// Arbitrary texts through the setting decoders: nothing may crash, and what a decoder reads must write
// back as a text that reads the same again.
#include "config/SettingEncodings.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    TFieldList fields;
    SplitFields(text, fields, 9);

    TFontSpec font;
    TextToFont(font, text);
    TFontSpec font2 = font;
    TextToFont(font2, FontToText(font));
    if (font2.Style != font.Style || font2.Height != font.Height || font2.Color != font.Color ||
        font2.Charset != font.Charset || font2.Pitch != font.Pitch)
        std::abort();

    TAttributeSpec attribute;
    TextToAttribute(attribute, text);
    TAttributeSpec attribute2;
    TextToAttribute(attribute2, AttributeToText(attribute));
    if (!(attribute2 == attribute))
        std::abort();

    std::vector<int32_t> guides, guides2;
    TextToGuides(guides, text);
    TextToGuides(guides2, GuidesToText(guides));
    if (guides2 != guides)
        std::abort();
    return 0;
}
