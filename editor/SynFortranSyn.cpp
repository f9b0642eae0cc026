#include "editor/SynFortranSyn.h"

#include "config/Config.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Character tables, built once before any scanner exists.
struct TCharTables {
    bool Identifier[256] = {};
    int LetterValue[256] = {};
    bool Word[256] = {};
    char WordList[256] = {};

    TCharTables()
    {
        for (int c = 0; c < 256; ++c) {
            bool digit = c >= '0' && c <= '9';
            bool upper = c >= 'A' && c <= 'Z';
            bool lower = c >= 'a' && c <= 'z';
            Identifier[c] = digit || upper || lower || c == '_';
            if (upper)
                LetterValue[c] = c - 'A' + 1;
            else if (lower)
                LetterValue[c] = c - 'a' + 1;
            else if (c == '_')
                LetterValue[c] = 31;
            Word[c] = Identifier[c] || (c >= 192 && c != 215 && c != 247);
        }
        int n = 0;
        for (int c = 1; c < 256; ++c)
            if (Word[c])
                WordList[n++] = static_cast<char>(c);
    }
};
const TCharTables g_chars;

// Blanks: every control character and the space, except NUL and the line ends.
struct TBlankTable {
    bool Blank[256] = {};
    TBlankTable()
    {
        for (int c = 1; c <= 32; ++c)
            Blank[c] = c != 10 && c != 13;
    }
};
const TBlankTable g_blanks;

inline bool IsBlank(unsigned char c)
{
    return g_blanks.Blank[c];
}

inline bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

inline char Lower(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : static_cast<char>(c);
}

constexpr int KeySlotCount = 168;

// Keywords in lower case, as stored; each lands in the slot its hash sum names.
const char* const g_keywords[] = {
    "if", "do", "end", "data", "call", "case", "read", "map", "real", "endif", "else", "enddo", "then", "save",
    "cycle", "open", "byte", "close", "endfile", "elseif", "while", "goto", "exit", "logical", "value",
    "backspace", "pause", "record", "select", "type", "include", "allocate", "default", "assign", "blockdata",
    "stop", "union", "common", "format", "rewind", "write", "dowhile", "character", "print", "integer",
    "deallocate", "interface", "entry", "allocatable", "endselect", "program", "complex", "implicit",
    "selectcase", "inquire", "namelist", "return", "parameter", "casedefault", "external", "continue",
    "function", "dimension", "equivalence", "intrinsic", "stucture", "implicitnone", "subroutine", "structure",
    "doublecomplex", "doubleprecision",
};

struct TKeySlot {
    const char* Words[4] = {};
    int Lengths[4] = {};
    int Count = 0;
};

// The keyword table is the same for every instance; each slot's test compares letter values.
struct TKeyTable {
    TKeySlot Slots[KeySlotCount];
    TKeyTable()
    {
        for (const char* w : g_keywords) {
            int sum = 0;
            for (const char* p = w; *p; ++p)
                sum += g_chars.LetterValue[static_cast<unsigned char>(*p)];
            TKeySlot& s = Slots[sum];
            s.Lengths[s.Count] = static_cast<int>(std::strlen(w));
            s.Words[s.Count++] = w;
        }
    }
};

const TKeyTable g_keys;  // after g_chars, which it reads

// How far beyond its stop a scan that stops early looks (see ScanTokens).
constexpr size_t kScanBeyondStop = 4096;

}  // namespace

TSynFortranSyn::TSynFortranSyn()
{
    InitDispatch();
    auto attributes = Attributes();
    std::vector<TSynHighlighterAttributes*> all(attributes.begin(), attributes.end());
    all.push_back(&PastLastColumnAttri);
    for (auto* a : all)
        a->OnChange = [this] {
            auto listeners = m_listeners;  // a listener may remove itself
            for (auto& l : listeners)
                l.second();
        };
}

int TSynFortranSyn::AddChangeListener(std::function<void()> listener)
{
    m_listeners.emplace_back(m_nextListener, std::move(listener));
    return m_nextListener++;
}

void TSynFortranSyn::RemoveChangeListener(int id)
{
    std::erase_if(m_listeners, [id](const auto& l) { return l.first == id; });
}

std::array<TSynHighlighterAttributes*, 7> TSynFortranSyn::Attributes()
{
    return {&CommentAttri, &IdentifierAttri, &KeyAttri, &NumberAttri, &SpaceAttri, &StringAttri, &SymbolAttri};
}

void TSynFortranSyn::InitDispatch()
{
    for (int c = 0; c < 256; ++c) {
        Proc p = &TSynFortranSyn::UnknownProc;
        if (c == 0)
            p = &TSynFortranSyn::NullProc;
        else if (c == 10)
            p = &TSynFortranSyn::LFProc;
        else if (c == 13)
            p = &TSynFortranSyn::CRProc;
        else if (IsBlank(static_cast<unsigned char>(c)))
            p = &TSynFortranSyn::SpaceProc;
        else if (c >= '0' && c <= '9')
            p = &TSynFortranSyn::NumberProc;
        else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') {
            switch (Lower(static_cast<unsigned char>(c))) {
            case 'b': p = &TSynFortranSyn::BProc; break;
            case 'd': p = &TSynFortranSyn::DProc; break;
            case 'g': p = &TSynFortranSyn::GProc; break;
            case 'f': p = &TSynFortranSyn::FProc; break;
            case 'n': p = &TSynFortranSyn::NProc; break;
            case 't': p = &TSynFortranSyn::TProc; break;
            default: p = &TSynFortranSyn::IdentProc; break;
            }
        } else {
            switch (c) {
            case '!': p = &TSynFortranSyn::CommentProc; break;
            case '"':
            case '\'': p = &TSynFortranSyn::StringProc; break;
            case '*':
            case '#': p = &TSynFortranSyn::ColumnOneProc; break;
            case '%':
            case '(':
            case ')':
            case '+':
            case ',':
            case '-':
            case '/':
            case ';': p = &TSynFortranSyn::SymbolProc; break;
            case '<': p = &TSynFortranSyn::LowerProc; break;
            case '=': p = &TSynFortranSyn::EqualProc; break;
            case '>': p = &TSynFortranSyn::GreaterProc; break;
            case '.': p = &TSynFortranSyn::DotProc; break;
            default: break;
            }
        }
        m_procTable[c] = p;
    }
}

void TSynFortranSyn::SetLine(const char* line, int lineNumber)
{
    m_line = line ? line : "";
    m_end = INT_MAX;
    m_lineNumber = lineNumber;
    m_run = 0;
    Next();
}

void TSynFortranSyn::Next()
{
    m_tokenPos = m_run;
    Dispatch();
}

void TSynFortranSyn::Dispatch()
{
    if (m_run == 0 && (m_range == rsApostrophe || m_range == rsQuote))
        StringProc();
    else
        (this->*m_procTable[static_cast<unsigned char>(m_line[m_run])])();
}

template <class OnToken>
TSynFortranSyn::TScan TSynFortranSyn::ScanTokens(const char* text, size_t length, int startRange, size_t from,
                                                 size_t stopAt, bool terminated, OnToken onToken)
{
    // A scan that stops early needs the text only a little beyond its stop, not the rest of a line of
    // megabytes: a token that runs past that is resumed from its start by the next scan.
    const size_t copied = stopAt < length ? std::min(length, stopAt + kScanBeyondStop) : length;
    // A whole line that a line end or a NUL follows is scanned where it lies: its end stands in for the
    // NUL of a copy.
    const bool inPlace = terminated && copied == length;
    if (inPlace) {
        m_line = text;
    } else {
        m_scratch.assign(text, copied);
        m_line = m_scratch.c_str();
    }
    m_end = static_cast<int>(copied);
    // Within a line only column 1 and a range carried into it matter: a scan can go on from any token
    // boundary of an earlier scan of the same text.
    m_range = from > 0 ? rsUnknown : startRange;
    m_lineNumber = 0;
    m_run = static_cast<int>(std::min(from, copied));
    size_t lastStart = static_cast<size_t>(m_run);
    const auto next = [&](bool first) {
        m_tokenPos = m_run;
        if (first && m_run == 0 && (m_range == rsApostrophe || m_range == rsQuote))
            StringProc();  // a string continued from the line before, even on an empty line
        else if (m_run >= m_end)
            NullProc();
        else
            (this->*m_procTable[static_cast<unsigned char>(m_line[m_run])])();
    };
    next(true);
    while (!GetEol()) {
        if (static_cast<size_t>(m_tokenPos) >= stopAt)
            return {false, rsUnknown, static_cast<size_t>(m_tokenPos)};
        lastStart = static_cast<size_t>(m_tokenPos);
        onToken(m_tokenKind, m_tokenPos, m_run - m_tokenPos);
        next(false);
    }
    if (copied < length)
        return {false, rsUnknown, lastStart};
    return {true, m_range, length};
}

int TSynFortranSyn::ScanLine(const char* text, size_t length, int startRange, std::vector<TToken>& tokens)
{
    return ScanTokens(text, length, startRange, 0, SIZE_MAX, false,
                      [&tokens](int kind, int start, int run) { tokens.push_back({kind, start, run}); })
        .EndRange;
}

TSynFortranSyn::TScan TSynFortranSyn::ScanLineKinds(const char* text, size_t length, int startRange, char* kinds,
                                                    size_t stopAt, size_t from, size_t boundaryBefore,
                                                    bool terminated)
{
    const size_t limit = std::min(length, stopAt);
    size_t boundary = std::min(from, length);
    size_t written = boundary;  // the end of the last token's kinds
    TScan scan = ScanTokens(text, length, startRange, from, stopAt, terminated, [&](int kind, int start, int run) {
        const size_t at = static_cast<size_t>(start);
        if (at <= boundaryBefore)
            boundary = std::max(boundary, at);
        const size_t count = std::min(static_cast<size_t>(run), limit - at);
        char* out = kinds + (at - from);
        // Most tokens are a few bytes long: a loop costs less than a call.
        if (count <= 16) {
            for (size_t i = 0; i < count; ++i)
                out[i] = static_cast<char>(kind);
        } else {
            std::memset(out, kind, count);
        }
        written = at + count;
    });
    // Text after an embedded NUL is no token: it is Unknown.
    if (scan.Complete && written < limit)
        std::memset(kinds + (written - from), tkUnknown, limit - written);
    scan.Boundary = boundary;
    return scan;
}

int TSynFortranSyn::ScanLineRange(const char* text, size_t length, int startRange, size_t resumeAt)
{
    return ScanTokens(text, length, startRange, resumeAt, SIZE_MAX, false, [](int, int, int) {}).EndRange;
}

TSynHighlighterAttributes* TSynFortranSyn::AttributeOfKind(int kind) const
{
    auto* self = const_cast<TSynFortranSyn*>(this);
    switch (kind) {
    case tkComment: return &self->CommentAttri;
    case tkIdentifier:
    case tkUnknown: return &self->IdentifierAttri;
    case tkKey: return &self->KeyAttri;
    case tkNumber: return &self->NumberAttri;
    case tkSpace: return &self->SpaceAttri;
    case tkString: return &self->StringAttri;
    case tkSymbol: return &self->SymbolAttri;
    case PastLastColumnStyle: return &self->PastLastColumnAttri;
    default: return nullptr;
    }
}

TSynHighlighterAttributes* TSynFortranSyn::GetDefaultAttribute(int role) const
{
    static const int kinds[] = {tkComment, tkIdentifier, tkKey, tkString, tkSpace, tkSymbol};
    if (role < 0 || role > 5)
        return nullptr;
    return AttributeOfKind(kinds[role]);
}

bool TSynFortranSyn::IsWordChar(unsigned char c)
{
    return g_chars.Word[c];
}

const char* TSynFortranSyn::WordCharacters()
{
    return g_chars.WordList;
}

void TSynFortranSyn::LoadAttributes(TDefaultConfig& config)
{
    int item = FirstAttributeItem;
    for (auto* a : Attributes()) {
        TAttributeSpec spec = a->Spec();
        TextToAttribute(spec, config.ValueString(item++));
        a->Assign(spec);
    }
    TAttributeSpec past = PastLastColumnAttri.Spec();
    TextToAttribute(past, config.ValueString(Item::HighlightPastLastColumn));
    PastLastColumnAttri.Assign(past);
}

void TSynFortranSyn::LoadAttributes()
{
    if (IniConfig) {
        LoadAttributes(*IniConfig);
    } else {
        TDefaultConfig defaults;
        LoadAttributes(defaults);
    }
}

void TSynFortranSyn::SaveAttributes(TDefaultConfig& config)
{
    int item = FirstAttributeItem;
    for (auto* a : Attributes())
        config.WriteValue(item++, SettingValue(AttributeToText(a->Spec())));
    config.WriteValue(Item::HighlightPastLastColumn, SettingValue(AttributeToText(PastLastColumnAttri.Spec())));
}

// ---- token routines ----

void TSynFortranSyn::NullProc()
{
    m_tokenKind = tkNull;
}

void TSynFortranSyn::LFProc()
{
    m_tokenKind = tkSpace;
    ++m_run;
}

void TSynFortranSyn::CRProc()
{
    m_tokenKind = tkSpace;
    ++m_run;
    if (m_line[m_run] == 10)
        ++m_run;
}

void TSynFortranSyn::SpaceProc()
{
    ++m_run;
    m_tokenKind = tkSpace;
    while (IsBlank(static_cast<unsigned char>(m_line[m_run])))
        ++m_run;
}

void TSynFortranSyn::CommentProc()
{
    m_tokenKind = tkComment;
    ++m_run;
    for (;;) {
        char c = m_line[m_run];
        if (c == 0 || c == 10 || c == 13)
            break;
        ++m_run;
    }
}

void TSynFortranSyn::ColumnOneProc()
{
    if (m_run == 0) {
        CommentProc();
    } else {
        ++m_run;
        m_tokenKind = tkSymbol;
    }
}

void TSynFortranSyn::SymbolProc()
{
    ++m_run;
    m_tokenKind = tkSymbol;
}

void TSynFortranSyn::LowerProc()
{
    m_tokenKind = tkSymbol;
    if (m_line[m_run + 1] == '<')
        m_run += m_line[m_run + 2] == '=' ? 3 : 2;
    else if (m_line[m_run + 1] == '=')
        m_run += 2;
    else
        ++m_run;
}

void TSynFortranSyn::EqualProc()
{
    m_tokenKind = tkSymbol;
    m_run += m_line[m_run + 1] == '=' ? 2 : 1;
}

void TSynFortranSyn::GreaterProc()
{
    m_tokenKind = tkSymbol;
    if (m_line[m_run + 1] == '=')
        m_run += 2;
    else if (m_line[m_run + 1] == '>')
        m_run += m_line[m_run + 2] == '=' ? 3 : 2;
    else
        ++m_run;
}

void TSynFortranSyn::UnknownProc()
{
    // Every code page here is single-byte: no lead bytes to step over.
    ++m_run;
    m_tokenKind = tkUnknown;
}

void TSynFortranSyn::StringProc()
{
    m_tokenKind = tkString;
    char quote;
    if (m_range == rsApostrophe) {
        quote = '\'';
    } else if (m_range == rsQuote) {
        quote = '"';
    } else {
        quote = m_line[m_run];
        ++m_run;
    }
    for (;;) {
        char c = m_line[m_run];
        if (c == quote) {
            if (m_line[m_run + 1] == quote) {
                m_run += 2;
                continue;
            }
            ++m_run;
            m_range = rsUnknown;
            return;
        }
        if (c == 0 || c == 10 || c == 13) {
            // The rest of the text (none at a NUL), never past its end when it is scanned in place.
            m_run += static_cast<int>(strnlen(m_line + m_run, static_cast<size_t>(m_end - m_run)));
            m_range = rsUnknown;
            return;
        }
        if (c == '\\') {
            char n = m_line[m_run + 1];
            if (n == quote) {
                m_run += 2;
                continue;
            }
            if (n == 0 || n == 10 || n == 13) {
                m_range = quote == '\'' ? rsApostrophe : rsQuote;
                ++m_run;
                return;
            }
        }
        ++m_run;
    }
}

// Letters compared without regard to case; stops at the first difference, so never past the line's NUL.
bool TSynFortranSyn::MatchesAt(int pos, const char* word) const
{
    for (int i = 0; word[i]; ++i)
        if (Lower(static_cast<unsigned char>(m_line[pos + i])) != word[i])
            return false;
    return true;
}

bool TSynFortranSyn::IsTerminator(int pos) const
{
    unsigned char c = static_cast<unsigned char>(m_line[pos]);
    return pos >= m_end || c == 0 || IsBlank(c);
}

// The operator word after a dot (blanks skipped): its length, or 0 when none follows.
int TSynFortranSyn::OperatorWordLength(int pos) const
{
    static const char* const words[] = {"true", "neqv", "and", "not", "eqv", "xor"};
    for (const char* w : words)
        if (MatchesAt(pos, w))
            return static_cast<int>(std::strlen(w));
    char a = Lower(static_cast<unsigned char>(m_line[pos]));
    if (a == 'g' || a == 'l') {
        char b = Lower(static_cast<unsigned char>(m_line[pos + 1]));
        if (b == 'e' || b == 't')
            return 2;
    }
    static const char* const tail[] = {"ne", "eq", "or", "false"};
    for (const char* w : tail)
        if (MatchesAt(pos, w))
            return static_cast<int>(std::strlen(w));
    return 0;
}

void TSynFortranSyn::DotProc()
{
    int i = m_run + 1;
    while (IsBlank(static_cast<unsigned char>(m_line[i])))
        ++i;
    if (int len = OperatorWordLength(i)) {
        i += len;
        while (IsBlank(static_cast<unsigned char>(m_line[i])))
            ++i;
        if (m_line[i] == '.') {
            m_run = i + 1;
            m_tokenKind = tkKey;
        } else {
            ++m_run;
            m_tokenKind = tkSymbol;
        }
        return;
    }
    if (IsDigit(static_cast<unsigned char>(m_line[i]))) {
        NumberProc();
        return;
    }
    ++m_run;
    m_tokenKind = tkSymbol;
}

void TSynFortranSyn::NumberProc()
{
    ++m_run;
    m_tokenKind = tkNumber;
    bool expLetter = false, expSign = false, dot = false, expDigit = false;
    for (;;) {
        unsigned char c = static_cast<unsigned char>(m_line[m_run]);
        unsigned char next = static_cast<unsigned char>(m_line[m_run + (c ? 1 : 0)]);
        switch (c) {
        case '+':
        case '-':
            if (!expLetter || expDigit || expSign || !IsDigit(next))
                return;
            expSign = true;
            break;
        case '.': {
            if (expLetter || dot)
                return;
            int i = m_run + 1;
            while (IsBlank(static_cast<unsigned char>(m_line[i])))
                ++i;
            if (OperatorWordLength(i))
                return;
            dot = true;
            break;
        }
        case 'D':
        case 'E':
        case 'F':
        case 'X':
        case 'd':
        case 'e':
        case 'f':
        case 'x':
            if (expLetter || !(next == '+' || next == '-' || IsDigit(next)))
                return;
            expLetter = true;
            break;
        default:
            if (!IsDigit(c))
                return;
            if (expLetter)
                expDigit = true;
            break;
        }
        ++m_run;
    }
}

int TSynFortranSyn::KeyHash(int pos)
{
    int sum = 0;
    int i = pos;
    while (g_chars.Identifier[static_cast<unsigned char>(m_line[i])]) {
        sum += g_chars.LetterValue[static_cast<unsigned char>(m_line[i])];
        ++i;
    }
    m_stringLen = i - pos;
    return sum;
}

int TSynFortranSyn::IdentKind(int pos)
{
    int sum = KeyHash(pos);
    if (sum >= KeySlotCount)
        return tkIdentifier;
    const TKeySlot& slot = g_keys.Slots[sum];
    for (int k = 0; k < slot.Count; ++k) {
        const char* w = slot.Words[k];
        if (slot.Lengths[k] != m_stringLen)
            continue;
        int i = 0;
        while (i < m_stringLen && g_chars.LetterValue[static_cast<unsigned char>(m_line[pos + i])] ==
                                      g_chars.LetterValue[static_cast<unsigned char>(w[i])])
            ++i;
        if (i == m_stringLen)
            return tkKey;
    }
    return tkIdentifier;
}

void TSynFortranSyn::IdentProc()
{
    if (m_run == 0 && m_line[0] == 'C') {
        CommentProc();
        return;
    }
    m_tokenKind = IdentKind(m_run);
    m_run += m_stringLen;
    while (g_chars.Identifier[static_cast<unsigned char>(m_line[m_run])])
        ++m_run;
}

// "first", at least one blank, any further blanks, then one of seconds and a terminator: one Key token.
bool TSynFortranSyn::TwoWordAt(const char* first, std::initializer_list<const char*> seconds)
{
    if (!MatchesAt(m_run, first))
        return false;
    int i = m_run + static_cast<int>(std::strlen(first));
    if (!IsBlank(static_cast<unsigned char>(m_line[i])))
        return false;
    while (IsBlank(static_cast<unsigned char>(m_line[i])))
        ++i;
    for (const char* second : seconds) {
        int end = i + static_cast<int>(std::strlen(second));
        if (MatchesAt(i, second) && IsTerminator(end)) {
            m_run = end;
            m_tokenKind = tkKey;
            return true;
        }
    }
    return false;
}

// Looks back from pos: at least one blank, then (with digitsBetween) one or more digits and at least one
// more blank, then word ending there. Never reads before the line's first character.
bool TSynFortranSyn::PrecededBy(int pos, const char* word, bool digitsBetween) const
{
    int i = pos - 1;
    auto skipBlanks = [&] {
        if (i < 0 || !IsBlank(static_cast<unsigned char>(m_line[i])))
            return false;
        while (i >= 0 && IsBlank(static_cast<unsigned char>(m_line[i])))
            --i;
        return true;
    };
    if (!skipBlanks())
        return false;
    if (digitsBetween) {
        if (i < 0 || !IsDigit(static_cast<unsigned char>(m_line[i])))
            return false;
        while (i >= 0 && IsDigit(static_cast<unsigned char>(m_line[i])))
            --i;
        if (!skipBlanks())
            return false;
    }
    int len = static_cast<int>(std::strlen(word));
    if (i < len - 1)
        return false;
    return MatchesAt(i - len + 1, word);
}

void TSynFortranSyn::BProc()
{
    if (!TwoWordAt("block", {"data"}))
        IdentProc();
}

void TSynFortranSyn::DProc()
{
    if (!TwoWordAt("double", {"precision", "complex"}))
        IdentProc();
}

void TSynFortranSyn::GProc()
{
    if (!TwoWordAt("go", {"to"}))
        IdentProc();
}

// word and a terminator at the position, with before (see PrecededBy) ahead of it: a Key of the word alone.
void TSynFortranSyn::LookBehindKey(const char* word, const char* before, bool digitsBetween)
{
    const int len = static_cast<int>(std::strlen(word));
    if (MatchesAt(m_run, word) && IsTerminator(m_run + len) && PrecededBy(m_run, before, digitsBetween)) {
        m_run += len;
        m_tokenKind = tkKey;
    } else {
        IdentProc();
    }
}

void TSynFortranSyn::FProc()
{
    LookBehindKey("file", "end", false);
}

void TSynFortranSyn::NProc()
{
    LookBehindKey("none", "implicit", false);
}

void TSynFortranSyn::TProc()
{
    LookBehindKey("to", "assign", true);
}
