// Feeds arbitrary analyser output through the line grammar: it must skip or refuse every line, never crash.
#include "build/MessageGrammar.h"
#include "config/Config.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

class CountingSink : public IMessageSink {
public:
    MessageNode Add(MessageNode parent, TMessageRecord& record, bool) override
    {
        if (record.Text.size() > 1100)
            __builtin_trap();  // message texts are cut at 999 bytes
        return reinterpret_cast<MessageNode>(++m_count);
    }

private:
    intptr_t m_count = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TKeywords keywords{{"ERROR", ""}, {"WARNING", "NONPORTABLE"}, {"POSSIBLY"}};
    static const TKeywords plain{{"ERROR"}, {"WARNING", "NONPORTABLE"}, {"POSSIBLY"}};
    const std::string text(reinterpret_cast<const char*>(data), size);
    CountingSink sink;
    // The first byte picks the keyword lists, so that the empty keyword's path is searched too.
    TMessageGrammar grammar(size && (data[0] & 1) ? keywords : plain, sink);
    for (const auto& line : SplitLines(text))
        if (!grammar.ParseLine(line))
            break;
    return 0;
}
