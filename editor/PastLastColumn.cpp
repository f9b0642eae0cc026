#include "editor/PastLastColumn.h"

#include <cctype>
#include <charconv>

namespace pastcolumn {

std::optional<int> LastColumnOf(std::string_view options)
{
    constexpr std::string_view flag = "-ffixed-line-length-";
    std::optional<int> last = DefaultLastColumn;
    for (size_t at = options.find(flag); at != std::string_view::npos; at = options.find(flag, at + 1)) {
        if (at > 0 && !std::isspace(static_cast<unsigned char>(options[at - 1])))
            continue;
        std::string_view value = options.substr(at + flag.size());
        value = value.substr(0, value.find_first_of(" \t\r\n"));
        if (value == "none") {
            last = std::nullopt;
            continue;
        }
        int n = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        if (ec == std::errc() && end == value.data() + value.size())
            last = n > 0 ? std::optional<int>(n) : std::nullopt;
    }
    return last;
}

size_t IgnoredFrom(std::string_view line, int lastColumn)
{
    int column = 0;  // the columns taken so far
    for (size_t i = 0; i < line.size(); ++i) {
        const int next = line[i] == '\t' ? (column / 8 + 1) * 8 : column + 1;
        if (next > lastColumn)
            return i;
        column = next;
    }
    return std::string_view::npos;
}

namespace {

bool IsCommentLine(std::string_view line)
{
    if (line.empty())
        return true;
    const char c = line[0];
    if (c == 'C' || c == 'c' || c == '*' || c == '!' || c == '#')
        return true;
    const size_t first = line.find_first_not_of(" \t");
    return first == std::string_view::npos || line[first] == '!';
}

// Blanks only, or a sequence number within columns 73 to 80 (the card's last eight columns).
bool OnlyBlanksOrSequence(std::string_view ignored, int firstColumn)
{
    bool sequence = firstColumn >= 73;
    int column = firstColumn;
    for (char c : ignored) {
        if (c == ' ' || c == '\t' || c == '\r') {
            ++column;
            continue;
        }
        if (!sequence || column > 80 || !std::isalnum(static_cast<unsigned char>(c)))
            return false;
        ++column;
    }
    return true;
}

}  // namespace

std::vector<int> LinesWithIgnoredText(std::string_view text, int lastColumn)
{
    std::vector<int> lines;
    int number = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        ++number;
        if (!IsCommentLine(line)) {
            const size_t from = IgnoredFrom(line, lastColumn);
            if (from != std::string_view::npos && !OnlyBlanksOrSequence(line.substr(from), lastColumn + 1))
                lines.push_back(number);
        }
        start = end + 1;
    }
    return lines;
}

}  // namespace pastcolumn
