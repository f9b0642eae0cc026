#include "debug/MiRecord.h"

#include <charconv>

const TMiValue* TMiValue::Find(std::string_view name) const
{
    for (const TMiValue& item : Items)
        if (item.Name == name)
            return &item;
    return nullptr;
}

std::string TMiValue::Get(std::string_view name) const
{
    const TMiValue* value = Find(name);
    return value && value->Kind == EKind::Text ? value->Text : std::string();
}

namespace {

// Deep enough for gdb's nested derived types; a deeper line is refused rather than exhausting the stack.
constexpr int MaxDepth = 200;

class TMiReader {
public:
    explicit TMiReader(std::string_view text) : m_text(text) {}

    bool AtEnd() const { return m_pos >= m_text.size(); }
    char Peek() const { return AtEnd() ? '\0' : m_text[m_pos]; }
    bool Take(char c)
    {
        if (Peek() != c || AtEnd())
            return false;
        ++m_pos;
        return true;
    }
    size_t Position() const { return m_pos; }
    const std::string& Error() const { return m_error; }

    bool Fail(const std::string& what)
    {
        if (m_error.empty())
            m_error = what + " at column " + std::to_string(m_pos + 1);
        return false;
    }

    // A name: a variable or a class ("thread-group-started", "bkpt", "addr_flags").
    bool Name(std::string& out)
    {
        size_t start = m_pos;
        while (!AtEnd()) {
            char c = m_text[m_pos];
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                c == '_')
                ++m_pos;
            else
                break;
        }
        if (m_pos == start)
            return Fail("a name expected");
        out.assign(m_text.substr(start, m_pos - start));
        return true;
    }

    bool CString(std::string& out)
    {
        if (!Take('"'))
            return Fail("a quoted string expected");
        out.clear();
        while (!AtEnd()) {
            char c = m_text[m_pos++];
            if (c == '"')
                return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (AtEnd())
                break;
            char e = m_text[m_pos++];
            switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'a': out += '\a'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'v': out += '\v'; break;
            case 'e': out += '\x1b'; break;
            default:
                if (e >= '0' && e <= '7') {
                    int code = e - '0';
                    for (int i = 0; i < 2 && Peek() >= '0' && Peek() <= '7'; ++i)
                        code = code * 8 + (m_text[m_pos++] - '0');
                    out += static_cast<char>(code & 0xff);
                } else {
                    out += e;  // \" \\ and anything gdb may add
                }
            }
        }
        return Fail("unterminated string");
    }

    bool Value(TMiValue& out, int depth)
    {
        if (depth > MaxDepth)
            return Fail("values nested too deeply");
        if (Peek() == '"') {
            out.Kind = TMiValue::EKind::Text;
            return CString(out.Text);
        }
        if (Take('{')) {
            out.Kind = TMiValue::EKind::Tuple;
            if (Take('}'))
                return true;
            do {
                if (!Result(out, depth + 1))
                    return false;
            } while (Take(','));
            return Take('}') || Fail("'}' expected");
        }
        if (Take('[')) {
            out.Kind = TMiValue::EKind::List;
            if (Take(']'))
                return true;
            do {
                if (Peek() == '"' || Peek() == '{' || Peek() == '[') {
                    out.Items.emplace_back();
                    if (!Value(out.Items.back(), depth + 1))
                        return false;
                } else if (!Result(out, depth + 1)) {
                    return false;
                }
            } while (Take(','));
            return Take(']') || Fail("']' expected");
        }
        return Fail("a value expected");
    }

    bool Result(TMiValue& into, int depth)
    {
        std::string name;
        if (!Name(name))
            return false;
        if (!Take('='))
            return Fail("'=' expected");
        into.Items.emplace_back();
        into.Items.back().Name = std::move(name);
        return Value(into.Items.back(), depth);
    }

private:
    std::string_view m_text;
    size_t m_pos = 0;
    std::string m_error;
};

}  // namespace

bool ParseMiRecord(std::string_view line, TMiRecord& out, std::string* error)
{
    auto refuse = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    out = TMiRecord{};
    // gdb writes its prompt as "(gdb) ", with the blank.
    if (line == "(gdb)" || line == "(gdb) ") {
        out.Type = TMiRecord::EType::Prompt;
        return true;
    }
    size_t digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9')
        ++digits;
    if (digits > 0) {
        std::uint64_t token = 0;
        auto [end, ec] = std::from_chars(line.data(), line.data() + digits, token);
        if (ec != std::errc() || end != line.data() + digits)
            return refuse("token out of range");
        out.Token = token;
    }
    TMiReader reader(line.substr(digits));
    const char kind = reader.Peek();
    if (reader.AtEnd())
        return refuse("empty record");
    reader.Take(kind);
    switch (kind) {
    case '^': out.Type = TMiRecord::EType::Result; break;
    case '*': out.Type = TMiRecord::EType::ExecAsync; break;
    case '+': out.Type = TMiRecord::EType::StatusAsync; break;
    case '=': out.Type = TMiRecord::EType::NotifyAsync; break;
    case '~': out.Type = TMiRecord::EType::Console; break;
    case '@': out.Type = TMiRecord::EType::Target; break;
    case '&': out.Type = TMiRecord::EType::Log; break;
    default: return refuse(std::string("unknown record kind '") + kind + "'");
    }
    if (kind == '~' || kind == '@' || kind == '&') {
        if (out.Token)
            return refuse("a stream record has no token");
        if (!reader.CString(out.Text))
            return refuse(reader.Error());
    } else {
        if (!reader.Name(out.Class))
            return refuse(reader.Error());
        out.Results.Kind = TMiValue::EKind::Tuple;
        // Progress records ("+download,{...}") carry bare values, as the manual's own example shows.
        while (reader.Take(',')) {
            const bool bare = reader.Peek() == '{' || reader.Peek() == '[' || reader.Peek() == '"';
            if (bare)
                out.Results.Items.emplace_back();
            if (!(bare ? reader.Value(out.Results.Items.back(), 0) : reader.Result(out.Results, 0)))
                return refuse(reader.Error());
        }
    }
    if (!reader.AtEnd()) {
        reader.Fail("unexpected text after the record");
        return refuse(reader.Error());
    }
    return true;
}

std::string MiQuote(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                const char oct[] = {'\\', static_cast<char>('0' + ((c >> 6) & 7)),
                                    static_cast<char>('0' + ((c >> 3) & 7)), static_cast<char>('0' + (c & 7)), 0};
                out += oct;
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}
