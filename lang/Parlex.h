#pragma once
// Language files: their block syntax, read into a tree of items.
#include <cstddef>
#include <functional>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A language file that cannot be read or whose text breaks the block syntax. Line is the 1-based line of
// the offending character, 0 when the file itself could not be read.
class EParlexError : public std::runtime_error {
public:
    EParlexError(const std::string& message, int line) : std::runtime_error(message), m_line(line) {}
    int Line() const { return m_line; }

private:
    int m_line;
};

// One block of a loaded language: named child blocks and named text values, both in file order. Names are
// looked up without regard to (ASCII) case; duplicates are kept and a lookup finds the first.
class TParlexItem {
public:
    TParlexItem() = default;
    ~TParlexItem();
    TParlexItem(const TParlexItem&) = delete;
    TParlexItem& operator=(const TParlexItem&) = delete;

    void Clear();
    // Exchanges the contents (children and values) of two blocks.
    void Swap(TParlexItem& other);
    TParlexItem& AddChild(const std::string& name);                  // always appended
    void AddValue(const std::string& name, const std::string& text);  // always appended; cut at a zero byte

    // The first child of that name; when there is none an empty one is appended, so lookups never fail.
    TParlexItem& Child(const std::string& name);
    // Child(kind prefix + component name), e.g. ("Action:", "New") -> "Action:New".
    TParlexItem& ChildOfKind(const std::string& kindPrefix, const std::string& componentName);
    // Child("INFO"), Child("OBJECTS") or Child("STRINGS").
    TParlexItem& Section(const std::string& topLevelName) { return Child(topLevelName); }

    // Sets text when the block has the key, otherwise leaves it unchanged.
    bool GetValue(const std::string& name, std::string& text) const;
    // As GetValue, read as a decimal integer; text that does not convert gives 0.
    bool GetInteger(const std::string& name, int& number) const;
    // The first value of that name, or none (no lookup growth for values).
    const std::string* FindValue(const std::string& name) const;
    // The same with the key as the file spells it.
    const std::pair<std::string, std::string>* FindEntry(const std::string& name) const;
    // The first child of that name without growing the tree.
    const TParlexItem* FindChild(const std::string& name) const;

    size_t ChildCount() const { return m_children.size(); }
    TParlexItem& ChildAt(size_t i) const { return *m_children[i]; }
    size_t ValueCount() const { return m_values.size(); }
    const std::string& ValueName(size_t i) const { return m_values[i].first; }
    const std::string& ValueText(size_t i) const { return m_values[i].second; }

    const std::string& Name() const { return m_name; }
    TParlexItem* Parent() const { return m_parent; }
    // The names from below the root down to this block joined by "/", e.g. "Form:Main/File/Action:New".
    std::string Path() const;

    // Told of every block and key that is looked up (key empty for a block lookup), so that a test can
    // compare what the windows look up with what the template holds. One observer per thread.
    using LookupObserver = std::function<void(const TParlexItem& block, const std::string& key)>;
    static void SetLookupObserver(LookupObserver observer);

private:
    static void Notify(const TParlexItem& block, const std::string& key);

    std::string m_name;
    TParlexItem* m_parent = nullptr;
    std::vector<std::unique_ptr<TParlexItem>> m_children;
    std::vector<std::pair<std::string, std::string>> m_values;
};

// Parses a whole language text into root (cleared first). Throws EParlexError when a block, key or brace
// follows the brace that closed the root; what was read before stays in the tree.
void ParseLanguageText(std::string_view text, TParlexItem& root);

// Language files larger than this are refused rather than read: no real language comes near it.
constexpr size_t MaxLanguageFileBytes = 16u << 20;

// Reads a language file whole. Throws EParlexError (line 0) when it cannot be read or is too large.
std::string ReadLanguageFile(const std::string& fileName);

// One loaded language.
class TParlex {
public:
    TParlexItem Root;
    bool Loaded = false;  // the loaders leave it alone; callers set it after a successful load

    void LoadFromFile(const std::string& fileName);
    void LoadFromResource();  // the template compiled into the program
    void LoadFromStream(std::istream& stream);
    void LoadFromText(std::string_view text) { ParseLanguageText(text, Root); }
};

// Loads a language file completely into a fresh tree and only then replaces target's tree, so that a file
// that cannot be read or parsed leaves target as it was. Sets Loaded on success. False with a readable
// reason (naming the line for a syntax error) in *error.
bool LoadLanguageInto(TParlex& target, const std::string& fileName, std::string* error);

// Parses only the named top-level block of a file. None when the file cannot be read or the block was
// never entered (the block has to be the file's first; a file whose first block is another is skipped).
std::unique_ptr<TParlexItem> ReadSection(const std::string& fileName, const std::string& blockName);
// The same on a text in memory.
std::unique_ptr<TParlexItem> ReadSectionText(std::string_view text, const std::string& blockName);

// Language texts are single bytes as the file holds them. Files written on Linux are UTF-8, older ones
// Windows-1252: valid UTF-8 is kept, anything else is read as Windows-1252. The result is UTF-8.
std::string LanguageTextToUtf8(const std::string& text);

// The language in use (loaded only while a language other than the built-in one is applied) and its
// file, empty for the built-in language.
extern TParlex ActiveLanguage;
extern std::string LanguageFileName;
