// Language files: their block syntax, read into a tree of items.
#include "lang/Parlex.h"

#include "lang/LanguageTemplate.h"
#include "platform/FileSystem.h"

#include <cerrno>
#include <charconv>
#include <iterator>

TParlex ActiveLanguage;
std::string LanguageFileName;

namespace {

thread_local TParlexItem::LookupObserver t_observer;

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x += 32;
        if (y >= 'A' && y <= 'Z')
            y += 32;
        if (x != y)
            return false;
    }
    return true;
}

std::string_view Trim(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32)
        --e;
    return s.substr(b, e - b);
}

std::string Undouble(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        out += s[i];
        if (s[i] == '"' && i + 1 < s.size() && s[i + 1] == '"')
            ++i;
    }
    return out;
}

int LineAt(std::string_view text, size_t pos)
{
    int line = 1;
    for (size_t i = 0; i < pos && i < text.size(); ++i) {
        if (text[i] == '\n')
            ++line;
        else if (text[i] == '\r' && !(i + 1 < text.size() && text[i + 1] == '\n'))
            ++line;
    }
    return line;
}

// Reads a value starting right after its "=". Returns the position where the value ended; closesBlock
// tells that its last character was a "}" that also closes the block holding the key.
size_t ReadValue(std::string_view s, size_t start, std::string& value, bool& closesBlock)
{
    std::vector<std::string> pieces;
    bool quoted = false;
    int depth = 0;
    size_t pieceStart = start;
    size_t j = start;
    size_t end = s.size();
    closesBlock = false;
    while (j < s.size()) {
        char c = s[j];
        if (c == '"') {
            if (!quoted) {
                quoted = true;
                pieceStart = ++j;
            } else if (j + 1 < s.size() && s[j + 1] == '"') {
                j += 2;
            } else {
                pieces.push_back(Undouble(s.substr(pieceStart, j - pieceStart)));
                ++j;
                if (depth == 0) {
                    end = j;
                    break;
                }
                quoted = false;
                pieceStart = j;
            }
        } else if (c == '{' && !quoted) {
            ++depth;
            pieceStart = ++j;
        } else if (c == '}' && !quoted) {
            if (depth == 0) {
                pieces.emplace_back(Trim(s.substr(pieceStart, j - pieceStart)));
                closesBlock = true;
                end = j + 1;
                break;
            }
            ++j;
            if (--depth == 0) {
                end = j;
                break;
            }
            pieceStart = j;
        } else if (c == '\r' || c == '\n') {
            size_t len = (c == '\r' && j + 1 < s.size() && s[j + 1] == '\n') ? 2 : 1;
            if (depth == 0) {
                pieces.emplace_back(Trim(s.substr(pieceStart, j - pieceStart)));
                end = j + len;
                break;
            }
            j += len;
            pieceStart = j;
        } else {
            ++j;
        }
    }
    value.clear();
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            value += "\r\n";
        value += pieces[i];
    }
    return end;
}

// The block scan shared by the whole-text reader and the one-block reader. With a section name, only that
// top-level block is built and the scan stops when it closes. Returns whether the section was entered.
bool Scan(std::string_view s, TParlexItem& root, const std::string* section)
{
    std::vector<TParlexItem*> stack{&root};
    bool entered = false;
    size_t nameStart = 0;
    size_t i = 0;
    auto rootClosed = [&](size_t pos) {
        throw EParlexError("a block, key or brace follows the \"}\" that closed the whole text", LineAt(s, pos));
    };
    while (i < s.size()) {
        char c = s[i];
        if (c == '{') {
            if (stack.empty())
                rootClosed(i);
            std::string_view name = Trim(s.substr(nameStart, i - nameStart));
            if (!section || entered || (stack.size() == 1 && name == *section)) {
                if (section && stack.size() == 1)
                    entered = true;
                stack.push_back(&stack.back()->AddChild(std::string(name)));
            }
            nameStart = ++i;
        } else if (c == '}') {
            if (stack.empty())
                rootClosed(i);
            stack.pop_back();
            nameStart = ++i;
            if (section && entered && stack.size() == 1)
                return true;
        } else if (c == '=') {
            if (stack.empty())
                rootClosed(i);
            std::string key(Trim(s.substr(nameStart, i - nameStart)));
            std::string value;
            bool closes = false;
            i = ReadValue(s, i + 1, value, closes);
            if (!section || entered)
                stack.back()->AddValue(key, value);
            if (closes) {
                stack.pop_back();
                if (section && entered && stack.size() == 1)
                    return true;
            }
            nameStart = i;
        } else {
            ++i;
        }
    }
    return entered;
}

}  // namespace

TParlexItem::~TParlexItem()
{
    Clear();
}

void TParlexItem::Clear()
{
    // Deeply nested files must not unwind recursively: flatten the tree before it is destroyed.
    std::vector<std::unique_ptr<TParlexItem>> work = std::move(m_children);
    m_children.clear();
    m_values.clear();
    while (!work.empty()) {
        std::unique_ptr<TParlexItem> item = std::move(work.back());
        work.pop_back();
        for (auto& child : item->m_children)
            work.push_back(std::move(child));
        item->m_children.clear();
    }
}

void TParlexItem::Swap(TParlexItem& other)
{
    m_children.swap(other.m_children);
    m_values.swap(other.m_values);
    for (auto& child : m_children)
        child->m_parent = this;
    for (auto& child : other.m_children)
        child->m_parent = &other;
}

TParlexItem& TParlexItem::AddChild(const std::string& name)
{
    auto child = std::make_unique<TParlexItem>();
    child->m_name = name;
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return *m_children.back();
}

void TParlexItem::AddValue(const std::string& name, const std::string& text)
{
    m_values.emplace_back(name, std::string(text.c_str()));
}

const TParlexItem* TParlexItem::FindChild(const std::string& name) const
{
    for (const auto& child : m_children)
        if (SameName(child->m_name, name))
            return child.get();
    return nullptr;
}

TParlexItem& TParlexItem::Child(const std::string& name)
{
    TParlexItem* found = const_cast<TParlexItem*>(FindChild(name));
    if (!found)
        found = &AddChild(name);
    Notify(*found, std::string());
    return *found;
}

TParlexItem& TParlexItem::ChildOfKind(const std::string& kindPrefix, const std::string& componentName)
{
    return Child(kindPrefix + componentName);
}

const std::pair<std::string, std::string>* TParlexItem::FindEntry(const std::string& name) const
{
    Notify(*this, name);
    for (const auto& value : m_values)
        if (SameName(value.first, name))
            return &value;
    return nullptr;
}

const std::string* TParlexItem::FindValue(const std::string& name) const
{
    const auto* entry = FindEntry(name);
    return entry ? &entry->second : nullptr;
}

bool TParlexItem::GetValue(const std::string& name, std::string& text) const
{
    const std::string* value = FindValue(name);
    if (value)
        text = *value;
    return value != nullptr;
}

bool TParlexItem::GetInteger(const std::string& name, int& number) const
{
    const std::string* value = FindValue(name);
    if (!value)
        return false;
    std::string_view t = Trim(*value);
    int n = 0;
    const char* first = t.data();
    if (!t.empty() && t[0] == '+')
        ++first;
    auto [ptr, ec] = std::from_chars(first, t.data() + t.size(), n);
    number = (ec == std::errc() && ptr == t.data() + t.size() && !t.empty()) ? n : 0;
    return true;
}

std::string TParlexItem::Path() const
{
    std::vector<const TParlexItem*> chain;
    for (const TParlexItem* item = this; item && item->m_parent; item = item->m_parent)
        chain.push_back(item);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty())
            path += '/';
        path += (*it)->m_name;
    }
    return path;
}

void TParlexItem::SetLookupObserver(LookupObserver observer)
{
    t_observer = std::move(observer);
}

void TParlexItem::Notify(const TParlexItem& block, const std::string& key)
{
    if (t_observer)
        t_observer(block, key);
}

void ParseLanguageText(std::string_view text, TParlexItem& root)
{
    root.Clear();
    Scan(text, root, nullptr);
}

std::string ReadLanguageFile(const std::string& fileName)
{
    // Only regular files: opening a pipe or a device would wait or never end.
    int err = 0;
    const auto status = fsys::StatusOf(fileName, &err);
    if (!status)
        throw EParlexError("Cannot read " + fileName + ": " + fsys::ErrnoText(err), 0);
    if (status->Kind == fsys::TFileStatus::TKind::Folder)
        throw EParlexError("Cannot read " + fileName + ": it is a folder", 0);
    if (status->Kind != fsys::TFileStatus::TKind::Regular)
        throw EParlexError("Cannot read " + fileName + ": it is not a regular file", 0);
    if (status->Size > MaxLanguageFileBytes)
        throw EParlexError(fileName + " is too large for a language file", 0);
    std::string bytes, error;
    if (!fsys::ReadFile(fileName, bytes, &error))
        throw EParlexError("Cannot read " + fileName + ": " + error, 0);
    if (bytes.size() > MaxLanguageFileBytes)
        throw EParlexError(fileName + " is too large for a language file", 0);
    return bytes;
}

void TParlex::LoadFromFile(const std::string& fileName)
{
    std::string bytes = ReadLanguageFile(fileName);
    ParseLanguageText(bytes, Root);
}

void TParlex::LoadFromResource()
{
    ParseLanguageText(ParlexTemplateText(), Root);
}

void TParlex::LoadFromStream(std::istream& stream)
{
    std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    ParseLanguageText(bytes, Root);
}

bool LoadLanguageInto(TParlex& target, const std::string& fileName, std::string* error)
{
    TParlex fresh;
    try {
        fresh.LoadFromFile(fileName);
    } catch (const EParlexError& e) {
        if (error)
            *error = e.Line() > 0 ? fileName + ", line " + std::to_string(e.Line()) + ": " + e.what() : e.what();
        return false;
    }
    target.Root.Swap(fresh.Root);
    target.Loaded = true;
    return true;
}

std::unique_ptr<TParlexItem> ReadSectionText(std::string_view text, const std::string& blockName)
{
    auto root = std::make_unique<TParlexItem>();
    try {
        if (!Scan(text, *root, &blockName))
            return nullptr;
    } catch (const EParlexError&) {
        // The block was not the first one: such files are not offered.
        return nullptr;
    }
    return root;
}

std::unique_ptr<TParlexItem> ReadSection(const std::string& fileName, const std::string& blockName)
{
    std::string bytes;
    try {
        bytes = ReadLanguageFile(fileName);
    } catch (const EParlexError&) {
        return nullptr;
    }
    return ReadSectionText(bytes, blockName);
}

namespace {

bool IsValidUtf8(const std::string& s)
{
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = s[i];
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size())
            return false;
        unsigned cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (size_t k = 1; k < len; ++k) {
            unsigned char d = s[i + k];
            if ((d >> 6) != 2)
                return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        static const unsigned minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

void AppendUtf8(std::string& out, unsigned cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string LanguageTextToUtf8(const std::string& text)
{
    if (IsValidUtf8(text))
        return text;
    // Windows-1252 0x80..0x9F; the five unassigned bytes keep their C1 code points so that none is lost.
    static const unsigned short high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (unsigned char c : text)
        AppendUtf8(out, c >= 0x80 && c < 0xA0 ? high[c - 0x80] : c);
    return out;
}
