#include "editor/LineBreaks.h"

#include <algorithm>
#include <cstring>

namespace linebreaks {

namespace {

// Short lines find their break within the first block; a text without one kind of break is not searched
// to its end for it each time.
constexpr size_t kBlock = 4096;

const char* Found(const void* p) { return static_cast<const char*>(p); }

}  // namespace

size_t Next(std::string_view text, size_t from)
{
    const char* data = text.data();
    for (size_t at = std::min(from, text.size()); at < text.size(); at += kBlock) {
        const size_t n = std::min(kBlock, text.size() - at);
        const char* lf = Found(std::memchr(data + at, '\n', n));
        const size_t lfAt = lf ? size_t(lf - data) : at + n;
        if (const char* cr = Found(std::memchr(data + at, '\r', lfAt - at)))
            return size_t(cr - data);
        if (lf)
            return lfAt;
    }
    return text.size();
}

size_t AfterLast(std::string_view text)
{
    const char* data = text.data();
    for (size_t end = text.size(); end > 0;) {
        const size_t at = end > kBlock ? end - kBlock : 0;
        const char* lf = Found(memrchr(data + at, '\n', end - at));
        const size_t lfAt = lf ? size_t(lf - data) : at;
        if (const char* cr = Found(memrchr(data + lfAt, '\r', end - lfAt)))
            return size_t(cr - data) + 1;
        if (lf)
            return lfAt + 1;
        end = at;
    }
    return 0;
}

}  // namespace linebreaks
