#include "editor/FreeFormScanner.h"

#include <algorithm>
#include <cstring>

namespace {

inline bool IsBlank(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\f' || c == '\v';
}
inline bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}
inline bool IsLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool IsNameChar(unsigned char c)
{
    return IsLetter(c) || IsDigit(c) || c == '_';
}
inline char Lower(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : static_cast<char>(c);
}

// What a word can be, and which words may follow it as the second half of one keyword.
enum TRole : uint16_t {
    kStatement = 1 << 0,   // may begin a statement
    kTypeSpec = 1 << 1,    // names an intrinsic type (begins a declaration)
    kPrefix = 1 << 2,      // a procedure prefix: the statement still begins after it
    kAttribute = 1 << 3,   // a declaration attribute after a comma, before "::"
    kEndWhat = 1 << 4,     // may follow END
    kAfterDouble = 1 << 5, // PRECISION, COMPLEX
    kAfterSelect = 1 << 6, // CASE, TYPE, RANK
    kAfterDo = 1 << 7,     // WHILE, CONCURRENT
    kAfterSync = 1 << 8,   // ALL, IMAGES, MEMORY
    kIntent = 1 << 9,      // IN, OUT, INOUT inside INTENT( )
    kCondition = 1 << 10,  // a parenthesised condition follows (IF, WHERE, FORALL, ELSE IF)
};

struct TWord {
    const char* Text;
    uint16_t Roles;
};

const TWord kWords[] = {
    // Program units and their parts.
    {"program", kStatement | kEndWhat}, {"module", kStatement | kEndWhat | kPrefix},
    {"submodule", kStatement | kEndWhat}, {"subroutine", kStatement | kEndWhat}, {"function", kStatement | kEndWhat},
    {"contains", kStatement}, {"interface", kStatement | kEndWhat}, {"abstract", kStatement | kAttribute},
    {"procedure", kStatement | kEndWhat}, {"generic", kStatement}, {"final", kStatement},
    {"block", kStatement | kEndWhat}, {"blockdata", kStatement | kEndWhat}, {"entry", kStatement},
    {"use", kStatement}, {"import", kStatement}, {"implicit", kStatement}, {"include", kStatement},
    {"enum", kStatement | kEndWhat}, {"enumerator", kStatement},
    // Prefixes.
    {"pure", kStatement | kPrefix}, {"impure", kStatement | kPrefix}, {"elemental", kStatement | kPrefix},
    {"recursive", kStatement | kPrefix}, {"non_recursive", kStatement | kPrefix},
    // Types.
    {"integer", kStatement | kTypeSpec}, {"real", kStatement | kTypeSpec}, {"complex", kStatement | kTypeSpec | kAfterDouble},
    {"logical", kStatement | kTypeSpec}, {"character", kStatement | kTypeSpec}, {"byte", kStatement | kTypeSpec},
    {"doubleprecision", kStatement | kTypeSpec}, {"doublecomplex", kStatement | kTypeSpec},
    {"double", kStatement}, {"precision", kAfterDouble}, {"type", kStatement | kEndWhat | kAfterSelect},
    {"class", kStatement},
    // Attributes, also as statements of their own.
    {"allocatable", kStatement | kAttribute}, {"pointer", kStatement | kAttribute}, {"target", kStatement | kAttribute},
    {"optional", kStatement | kAttribute}, {"intent", kStatement | kAttribute}, {"parameter", kStatement | kAttribute},
    {"save", kStatement | kAttribute}, {"dimension", kStatement | kAttribute}, {"codimension", kStatement | kAttribute},
    {"public", kStatement | kAttribute}, {"private", kStatement | kAttribute}, {"protected", kStatement | kAttribute},
    {"external", kStatement | kAttribute}, {"intrinsic", kStatement | kAttribute}, {"value", kStatement | kAttribute},
    {"volatile", kStatement | kAttribute}, {"asynchronous", kStatement | kAttribute},
    {"contiguous", kStatement | kAttribute}, {"bind", kStatement | kAttribute}, {"extends", kAttribute},
    {"sequence", kStatement}, {"pass", kAttribute}, {"nopass", kAttribute}, {"deferred", kAttribute},
    {"non_overridable", kAttribute}, {"kind", kAttribute}, {"len", kAttribute},
    {"in", kIntent}, {"out", kIntent}, {"inout", kIntent},
    // Executable statements and constructs.
    {"if", kStatement | kEndWhat | kCondition}, {"elseif", kStatement | kCondition}, {"else", kStatement},
    {"then", 0}, {"endif", kStatement}, {"do", kStatement | kEndWhat}, {"enddo", kStatement},
    {"while", kAfterDo}, {"concurrent", kAfterDo}, {"select", kStatement | kEndWhat}, {"selectcase", kStatement},
    {"selecttype", kStatement}, {"case", kStatement | kAfterSelect}, {"rank", kAfterSelect},
    {"default", 0}, {"is", 0}, {"endselect", kStatement}, {"where", kStatement | kEndWhat | kCondition},
    {"elsewhere", kStatement}, {"endwhere", kStatement}, {"forall", kStatement | kEndWhat | kCondition},
    {"endforall", kStatement}, {"associate", kStatement | kEndWhat}, {"endassociate", kStatement},
    {"critical", kStatement | kEndWhat}, {"endcritical", kStatement}, {"endblock", kStatement},
    {"call", kStatement}, {"return", kStatement}, {"stop", kStatement}, {"error", kStatement},
    {"errorstop", kStatement}, {"cycle", kStatement}, {"exit", kStatement}, {"continue", kStatement},
    {"goto", kStatement}, {"go", kStatement}, {"to", 0}, {"pause", kStatement}, {"assign", kStatement},
    {"allocate", kStatement}, {"deallocate", kStatement}, {"nullify", kStatement}, {"print", kStatement},
    {"read", kStatement}, {"write", kStatement}, {"open", kStatement}, {"close", kStatement},
    {"inquire", kStatement}, {"rewind", kStatement}, {"backspace", kStatement}, {"endfile", kStatement},
    {"flush", kStatement}, {"wait", kStatement}, {"format", kStatement}, {"data", kStatement},
    {"common", kStatement}, {"equivalence", kStatement}, {"namelist", kStatement}, {"sync", kStatement},
    {"all", kAfterSync}, {"images", kAfterSync}, {"memory", kAfterSync}, {"lock", kStatement},
    {"unlock", kStatement}, {"none", 0}, {"only", 0}, {"non_intrinsic", 0}, {"operator", 0},
    {"assignment", 0}, {"result", 0}, {"end", kStatement}, {"endprogram", kStatement},
    {"endmodule", kStatement}, {"endsubmodule", kStatement}, {"endsubroutine", kStatement},
    {"endfunction", kStatement}, {"endinterface", kStatement}, {"endtype", kStatement},
    {"endprocedure", kStatement}, {"endenum", kStatement},
};

// Keywords are short: a word longer than this is a name.
constexpr size_t kLongestWord = 15;
constexpr size_t kSlots = 1024;

struct TWordTable {
    struct TSlot {
        const char* Text = nullptr;
        uint8_t Length = 0;
        uint16_t Roles = 0;
    };
    TSlot Slots[kSlots];

    static size_t Hash(const char* lower, size_t n)
    {
        uint32_t h = 2166136261u;
        for (size_t i = 0; i < n; ++i)
            h = (h ^ static_cast<unsigned char>(lower[i])) * 16777619u;
        return h & (kSlots - 1);
    }

    TWordTable()
    {
        for (const TWord& w : kWords) {
            const size_t n = std::strlen(w.Text);
            size_t s = Hash(w.Text, n);
            while (Slots[s].Text)
                s = (s + 1) & (kSlots - 1);
            Slots[s] = {w.Text, static_cast<uint8_t>(n), w.Roles};
        }
    }

    // The word's slot (lower case in lower), or nullptr when it is no keyword.
    const TSlot* Find(const char* lower, size_t n) const
    {
        for (size_t s = Hash(lower, n); Slots[s].Text; s = (s + 1) & (kSlots - 1))
            if (Slots[s].Length == n && std::memcmp(Slots[s].Text, lower, n) == 0)
                return &Slots[s];
        return nullptr;
    }
};

const TWordTable g_words;

// How far ahead a statement's first word looks for the "=" that would make it a variable.
constexpr size_t kLookAhead = 8192;

// One line's scan: hands out tokens one by one and keeps track of where in a statement it stands.
class TLineScan {
public:
    TLineScan(const char* text, size_t length, int startRange, size_t from, bool preprocessed)
        : m_p(text), m_n(length), m_i(from), m_preprocessed(preprocessed)
    {
        if (from > 0) {
            m_range = frContinued;
            m_atStart = false;
            m_kind = Other;
            return;
        }
        m_range = startRange;
        switch (startRange) {
        case frApostrophe:
        case frQuote:
            m_inString = startRange == frApostrophe ? '\'' : '"';
            m_stringLead = LeadBlanks;
            m_atStart = false;
            break;
        case frContinued: m_atStart = false; m_kind = Other; break;
        case frContinuedAttributes: m_atStart = false; m_kind = Declaration; m_seenComma = true; break;
        case frDirectiveContinued: m_directive = true; break;
        default: break;
        }
        if (startRange != frDirectiveContinued && (startRange < 0 || startRange > frContinuedAttributes))
            m_range = frStatementStart;
    }

    // The next token: false at the line's end.
    bool Next(int& kind, size_t& start, size_t& run)
    {
        if (m_i >= m_n)
            return false;
        start = m_i;
        kind = Token();
        run = m_i - start;
        if (kind != tkSpace && kind != tkComment)
            m_lastWasAmpersand = m_ampersandToken;
        m_ampersandToken = false;
        return true;
    }

    // The range the next line starts with, once every token has been handed out.
    int EndRange() const
    {
        if (m_stringContinues || (m_inString && m_stringLead != NoLead))
            return m_inString == '\'' ? frApostrophe : frQuote;
        if (m_directive)
            return m_directiveContinues ? frDirectiveContinued : frStatementStart;
        if (!m_lastWasAmpersand)
            return frStatementStart;
        return m_kind == Declaration && m_seenComma && !m_seenColons ? frContinuedAttributes : frContinued;
    }

private:
    enum TStatementKind : uint8_t { Other, Declaration, TypeDefinition, Procedure, Use, Implicit, Interface };
    enum TFollow : uint8_t { None, AfterEnd, AfterDouble, AfterGo, AfterElse, AfterSelect, AfterCase, AfterClass,
                             AfterType, AfterDo, AfterBlock, AfterImplicit, AfterError, AfterSync, AfterModule,
                             AfterAbstract };

    unsigned char At(size_t i) const { return i < m_n ? static_cast<unsigned char>(m_p[i]) : 0; }

    size_t SkipBlanks(size_t i) const
    {
        while (i < m_n && IsBlank(static_cast<unsigned char>(m_p[i])))
            ++i;
        return i;
    }

    // Whether only blanks, a comment or a statement's end follow position i.
    bool StatementEndsAt(size_t i) const
    {
        i = SkipBlanks(i);
        return i >= m_n || m_p[i] == '!' || m_p[i] == ';';
    }

    void NewStatement()
    {
        m_atStart = true;
        m_kind = Other;
        m_follow = None;
        m_depth = 0;
        m_seenComma = m_seenColons = false;
        m_awaitCondition = m_inCondition = m_intentOpen = false;
        m_lastSymbol = 0;
    }

    int Token()
    {
        if (m_directive)
            return DirectiveToken();
        if (m_stringLead == LeadBlanks)
            return ContinuedStringStart();
        if (m_stringLead == LeadBody) {
            m_stringLead = NoLead;
            return StringRest();
        }
        const unsigned char c = At(m_i);
        if (IsBlank(c)) {
            m_i = SkipBlanks(m_i + 1);
            return tkSpace;
        }
        if (m_i == 0 && m_preprocessed && m_range == frStatementStart && c == '#') {
            m_directive = true;
            return DirectiveToken();
        }
        if (c == '!') {
            m_i = m_n;
            return tkComment;
        }
        if (c == '\'' || c == '"') {
            m_follow = None;
            m_atStart = false;
            m_inString = static_cast<char>(c);
            ++m_i;
            return StringRest();
        }
        if (IsDigit(c))
            return Number();
        if (IsLetter(c))
            return Word();
        if (c == '.')
            return Dot();
        return Symbol(c);
    }

    // A string continued from the line before: blanks and an '&' may come first, then the string goes on.
    int ContinuedStringStart()
    {
        const size_t i = SkipBlanks(m_i);
        if (i < m_n && m_p[i] == '&') {
            if (i > m_i) {
                m_i = i;
                return tkSpace;
            }
            ++m_i;
            m_stringLead = LeadBody;
            return tkSymbol;
        }
        m_stringLead = NoLead;
        return StringRest();
    }

    // The rest of a string whose quote is m_inString: to its closing quote or, continued by a last '&', to the
    // line's end.
    int StringRest()
    {
        const size_t body = m_i;
        const char q = m_inString;
        while (m_i < m_n) {
            const char* hit = static_cast<const char*>(std::memchr(m_p + m_i, q, m_n - m_i));
            if (!hit)
                break;
            m_i = static_cast<size_t>(hit - m_p) + 1;
            if (At(m_i) == static_cast<unsigned char>(q)) {
                ++m_i;
                continue;
            }
            m_inString = 0;
            m_lastSymbol = 0;
            return tkString;
        }
        // Unclosed on this line: continued when its last character other than a blank is an '&'.
        size_t e = m_n;
        while (e > body && IsBlank(static_cast<unsigned char>(m_p[e - 1])))
            --e;
        m_i = m_n;
        if (e > body && m_p[e - 1] == '&')
            m_stringContinues = true;
        else
            m_inString = 0;  // unterminated: the statement ends with the line
        return tkString;
    }

    int Number()
    {
        if (m_atStart && m_kind == Other && m_follow == None && m_depth == 0 && !m_labelSeen) {
            // A statement label.
            size_t i = m_i;
            while (IsDigit(At(i)))
                ++i;
            if (i >= m_n || IsBlank(At(i))) {
                m_i = i;
                m_labelSeen = true;
                return tkNumber;
            }
        }
        m_atStart = false;
        m_follow = None;
        m_lastSymbol = 0;
        while (IsDigit(At(m_i)))
            ++m_i;
        if (At(m_i) == '.' && !OperatorAfterDot(m_i + 1)) {
            ++m_i;
            while (IsDigit(At(m_i)))
                ++m_i;
        }
        Exponent();
        KindSuffix();
        return tkNumber;
    }

    void Exponent()
    {
        const char e = Lower(At(m_i));
        if (e != 'e' && e != 'd' && e != 'q')
            return;
        size_t i = m_i + 1;
        if (At(i) == '+' || At(i) == '-')
            ++i;
        if (!IsDigit(At(i)))
            return;
        while (IsDigit(At(i)))
            ++i;
        m_i = i;
    }

    void KindSuffix()
    {
        if (At(m_i) == '_' && IsNameChar(At(m_i + 1))) {
            ++m_i;
            while (IsNameChar(At(m_i)))
                ++m_i;
        }
    }

    // The length of an operator or logical constant's word after a dot at pos, ending in a dot; 0 if none.
    size_t OperatorAfterDot(size_t pos) const
    {
        static const char* const words[] = {"and", "or", "not", "eqv", "neqv", "eq", "ne", "lt", "le",
                                            "gt", "ge", "true", "false", "xor"};
        for (const char* w : words) {
            const size_t n = std::strlen(w);
            size_t k = 0;
            while (k < n && Lower(At(pos + k)) == w[k])
                ++k;
            if (k == n && At(pos + n) == '.')
                return n + 1;
        }
        return 0;
    }

    int Dot()
    {
        m_follow = None;
        m_atStart = false;
        if (size_t n = OperatorAfterDot(m_i + 1)) {
            m_i += 1 + n;
            KindSuffix();  // .true._lk
            m_lastSymbol = 0;
            return tkKey;
        }
        if (IsDigit(At(m_i + 1))) {
            ++m_i;
            while (IsDigit(At(m_i)))
                ++m_i;
            Exponent();
            KindSuffix();
            m_lastSymbol = 0;
            return tkNumber;
        }
        ++m_i;
        m_lastSymbol = '.';
        return tkSymbol;
    }

    int Symbol(unsigned char c)
    {
        m_follow = None;
        if (c < 0x20 || c >= 0x7F) {
            ++m_i;
            m_atStart = false;
            return tkUnknown;
        }
        ++m_i;
        switch (c) {
        case '&':
            m_ampersandToken = true;
            return tkSymbol;
        case ';':
            NewStatement();
            m_labelSeen = false;
            return tkSymbol;
        case '(':
            ++m_depth;
            if (m_awaitCondition && m_depth == 1) {
                m_awaitCondition = false;
                m_inCondition = true;
            }
            break;
        case ')':
            if (m_depth > 0)
                --m_depth;
            if (m_depth == 0)
                m_intentOpen = false;
            if (m_inCondition && m_depth == 0) {
                // An IF's, WHERE's or FORALL's condition: a statement may follow on the same line.
                m_inCondition = false;
                m_atStart = true;
                m_kind = Other;
                m_lastSymbol = ')';
                return tkSymbol;
            }
            break;
        case ',':
            if (m_depth == 0)
                m_seenComma = true;
            break;
        case ':':
            if (At(m_i) == ':') {
                ++m_i;
                if (m_depth == 0)
                    m_seenColons = true;
            } else if (m_constructColon) {
                m_constructColon = false;
                m_atStart = true;
                m_lastSymbol = c;
                return tkSymbol;
            }
            break;
        case '=':
            if (At(m_i) == '=' || At(m_i) == '>')
                ++m_i;
            break;
        case '*':
        case '/':
            if (At(m_i) == c)
                ++m_i;
            else if (c == '/' && At(m_i) == '=')
                ++m_i;
            break;
        case '<':
        case '>':
            if (At(m_i) == '=')
                ++m_i;
            break;
        default: break;
        }
        m_atStart = false;
        m_lastSymbol = c;
        return tkSymbol;
    }

    // At a statement's start, whether the word ending at end is a variable being assigned (x = ..., x(i) = ...,
    // x%y = ...) or a construct's name (name: DO ...): then it is no keyword.
    enum TLead { Keywordish, Assigned, ConstructName };
    TLead LeadOf(size_t end) const
    {
        size_t i = SkipBlanks(end);
        const size_t limit = std::min(m_n, end + kLookAhead);
        if (At(i) == '(') {
            int depth = 0;
            for (; i < limit; ++i) {
                const char c = m_p[i];
                if (c == '(') {
                    ++depth;
                } else if (c == ')') {
                    if (--depth == 0)
                        break;
                } else if (c == '\'' || c == '"') {
                    const char* q = static_cast<const char*>(std::memchr(m_p + i + 1, c, limit - i - 1));
                    if (!q)
                        return Keywordish;
                    i = static_cast<size_t>(q - m_p);
                } else if (c == '!' || c == ';') {
                    return Keywordish;
                }
            }
            if (i >= limit)
                return Keywordish;
            i = SkipBlanks(i + 1);
            if (At(i) == '(') // a substring after an element: x(i)(1:2) = ...
                return LeadOf(i);
        }
        const unsigned char c = At(i);
        if (c == '%')
            return Assigned;
        if (c == '=' && At(i + 1) != '=' && At(i + 1) != '>')
            return Assigned;
        if (c == ':' && At(i + 1) != ':')
            return ConstructName;
        return Keywordish;
    }

    int Word()
    {
        const size_t start = m_i;
        while (IsNameChar(At(m_i)))
            ++m_i;
        const size_t n = m_i - start;
        // A BOZ constant: B'0101', O'17', Z'FF'.
        if (n == 1 && (At(m_i) == '\'' || At(m_i) == '"')) {
            const char l = Lower(At(start));
            if (l == 'b' || l == 'o' || l == 'z') {
                const char q = static_cast<char>(At(m_i));
                const char* e = static_cast<const char*>(std::memchr(m_p + m_i + 1, q, m_n - m_i - 1));
                m_i = e ? static_cast<size_t>(e - m_p) + 1 : m_n;
                m_atStart = false;
                m_follow = None;
                m_lastSymbol = 0;
                return tkNumber;
            }
        }
        const TWordTable::TSlot* slot = nullptr;
        if (n <= kLongestWord) {
            char lower[kLongestWord];
            for (size_t k = 0; k < n; ++k)
                lower[k] = Lower(static_cast<unsigned char>(m_p[start + k]));
            slot = g_words.Find(lower, n);
        }
        const int kind = Classify(slot, start);
        m_lastSymbol = 0;
        return kind;
    }

    bool Is(const TWordTable::TSlot* slot, const char* text) const { return slot && std::strcmp(slot->Text, text) == 0; }

    // The word from start to m_i, its keyword slot (or nullptr): key or identifier, and what it does to the
    // statement.
    int Classify(const TWordTable::TSlot* slot, size_t start)
    {
        const uint16_t roles = slot ? slot->Roles : 0;
        const TFollow follow = m_follow;
        m_follow = None;

        if (follow != None && slot && Follows(follow, slot)) {
            AfterFollower(follow, slot);
            return tkKey;
        }
        if (Is(slot, "then") && m_lastSymbol == ')' && m_depth == 0 && StatementEndsAt(m_i)) {
            m_atStart = false;
            return tkKey;
        }
        if (m_atStart) {
            m_atStart = false;
            const TLead lead = LeadOf(m_i);
            if (lead == ConstructName) {
                m_constructColon = true;  // the construct's keyword comes after the colon
                return tkIdentifier;
            }
            if (lead == Assigned || !(roles & kStatement)) {
                m_kind = Other;
                return tkIdentifier;
            }
            StartStatement(slot);
            return tkKey;
        }
        if (!slot)
            return tkIdentifier;
        switch (m_kind) {
        case Declaration:
        case TypeDefinition:
            if (m_depth == 0 && m_seenComma && !m_seenColons && (roles & kAttribute)) {
                if (Is(slot, "intent"))
                    m_intentOpen = true;
                return tkKey;
            }
            if (m_intentOpen && m_depth == 1 && (roles & kIntent))
                return tkKey;
            if (m_kind == Declaration && m_depth == 0 && !m_seenComma && !m_seenColons &&
                (Is(slot, "function") || Is(slot, "subroutine"))) {
                m_kind = Procedure;
                return tkKey;
            }
            if (m_depth == 1 && (Is(slot, "kind") || Is(slot, "len")) && At(SkipBlanks(m_i)) == '=')
                return tkIdentifier;
            break;
        case Procedure:
            if (m_depth == 0 && (Is(slot, "result") || Is(slot, "bind")))
                return tkKey;
            break;
        case Use:
            if (m_depth == 0 && m_seenComma && !m_seenColons && (Is(slot, "intrinsic") || Is(slot, "non_intrinsic")))
                return tkKey;
            if (m_depth == 0 && Is(slot, "only") && At(SkipBlanks(m_i)) == ':')
                return tkKey;
            [[fallthrough]];
        case Interface:
            if ((Is(slot, "operator") || Is(slot, "assignment")) && At(SkipBlanks(m_i)) == '(')
                return tkKey;
            break;
        case Implicit:
            if (m_depth == 0 && ((roles & kTypeSpec) || Is(slot, "type") || Is(slot, "none") ||
                                 Is(slot, "double") || Is(slot, "precision")))
                return tkKey;
            break;
        default:
            if (m_intentOpen && m_depth == 1 && (roles & kIntent))
                return tkKey;
            break;
        }
        return tkIdentifier;
    }

    bool Follows(TFollow follow, const TWordTable::TSlot* slot) const
    {
        switch (follow) {
        case AfterEnd: return slot->Roles & kEndWhat;
        case AfterDouble: return slot->Roles & kAfterDouble;
        case AfterGo: return Is(slot, "to");
        case AfterElse: return Is(slot, "if") || Is(slot, "where");
        case AfterSelect: return slot->Roles & kAfterSelect;
        case AfterCase: return Is(slot, "default");
        case AfterClass: return Is(slot, "is") || Is(slot, "default");
        case AfterType: return Is(slot, "is");
        case AfterDo: return slot->Roles & kAfterDo;
        case AfterBlock: return Is(slot, "data");
        case AfterImplicit: return Is(slot, "none");
        case AfterError: return Is(slot, "stop");
        case AfterSync: return slot->Roles & kAfterSync;
        case AfterModule: return Is(slot, "procedure") || Is(slot, "function") || Is(slot, "subroutine");
        case AfterAbstract: return Is(slot, "interface");
        default: return false;
        }
    }

    void AfterFollower(TFollow follow, const TWordTable::TSlot* slot)
    {
        switch (follow) {
        case AfterDouble: m_kind = Declaration; break;
        case AfterElse:
            m_awaitCondition = Is(slot, "if") || Is(slot, "where");
            break;
        case AfterModule:
            m_kind = Is(slot, "procedure") ? Declaration : Procedure;
            break;
        case AfterAbstract: m_kind = Interface; break;
        case AfterEnd:
        default: break;
        }
    }

    // A statement's first keyword: what may follow it.
    void StartStatement(const TWordTable::TSlot* slot)
    {
        const uint16_t roles = slot->Roles;
        m_kind = Other;
        if (roles & kCondition)
            m_awaitCondition = true;
        if (roles & kTypeSpec) {
            m_kind = Declaration;
            return;
        }
        if (roles & kPrefix) {
            // PURE FUNCTION ..., MODULE SUBROUTINE ...: the statement's keyword is still to come; MODULE alone
            // names a module.
            if (Is(slot, "module")) {
                m_kind = Procedure;
                m_follow = AfterModule;
            } else {
                m_atStart = true;
            }
            return;
        }
        const char* w = slot->Text;
        static const struct {
            const char* Word;
            TFollow Follow;
        } follows[] = {{"end", AfterEnd},     {"double", AfterDouble}, {"go", AfterGo},         {"else", AfterElse},
                       {"select", AfterSelect}, {"case", AfterCase},  {"do", AfterDo},          {"block", AfterBlock},
                       {"error", AfterError}, {"sync", AfterSync},    {"abstract", AfterAbstract}};
        for (const auto& f : follows)
            if (std::strcmp(w, f.Word) == 0)
                m_follow = f.Follow;
        if (Is(slot, "type") || Is(slot, "class")) {
            const bool declaration = At(SkipBlanks(m_i)) == '(';
            m_kind = declaration ? Declaration : TypeDefinition;
            if (!declaration)
                m_follow = Is(slot, "type") ? AfterType : AfterClass;
        } else if (Is(slot, "implicit")) {
            m_kind = Implicit;
            m_follow = AfterImplicit;
        } else if (Is(slot, "use")) {
            m_kind = Use;
        } else if (Is(slot, "function") || Is(slot, "subroutine") || Is(slot, "program") || Is(slot, "submodule")) {
            m_kind = Procedure;
        } else if (Is(slot, "interface") || Is(slot, "generic")) {
            m_kind = Interface;
        } else if (Is(slot, "procedure") || Is(slot, "final") || Is(slot, "enum") || Is(slot, "enumerator")) {
            m_kind = Declaration;
        } else if (Is(slot, "intent")) {
            m_intentOpen = true;
        }
    }

    // A preprocessor line: the directive's word is a keyword, strings and numbers keep their kinds, a
    // trailing backslash continues the line.
    int DirectiveToken()
    {
        const unsigned char c = At(m_i);
        if (m_i == 0 && c == '#' && m_range != frDirectiveContinued) {
            size_t i = SkipBlanks(m_i + 1);
            while (IsNameChar(At(i)))
                ++i;
            m_i = i;
            UpdateDirectiveEnd();
            return tkKey;
        }
        if (IsBlank(c)) {
            m_i = SkipBlanks(m_i + 1);
            return tkSpace;
        }
        if (c == '"' || c == '\'') {
            const char* e = static_cast<const char*>(std::memchr(m_p + m_i + 1, c, m_n - m_i - 1));
            m_i = e ? static_cast<size_t>(e - m_p) + 1 : m_n;
            return tkString;
        }
        if (IsDigit(c)) {
            while (IsNameChar(At(m_i)))
                ++m_i;
            return tkNumber;
        }
        if (IsLetter(c) || c == '_') {
            while (IsNameChar(At(m_i)))
                ++m_i;
            return tkIdentifier;
        }
        ++m_i;
        return (c < 0x20 || c >= 0x7F) ? tkUnknown : tkSymbol;
    }

    void UpdateDirectiveEnd()
    {
        size_t e = m_n;
        while (e > 0 && IsBlank(static_cast<unsigned char>(m_p[e - 1])))
            --e;
        m_directiveContinues = e > 0 && m_p[e - 1] == '\\';
    }

public:
    void PrepareDirective()
    {
        if (m_directive)
            UpdateDirectiveEnd();
    }

private:
    const char* m_p;
    size_t m_n;
    size_t m_i;
    bool m_preprocessed;
    int m_range = frStatementStart;

    bool m_atStart = true;
    bool m_labelSeen = false;
    bool m_constructColon = false;
    TStatementKind m_kind = Other;
    TFollow m_follow = None;
    int m_depth = 0;
    bool m_seenComma = false;
    bool m_seenColons = false;
    bool m_awaitCondition = false;
    bool m_inCondition = false;
    bool m_intentOpen = false;
    unsigned char m_lastSymbol = 0;

    char m_inString = 0;
    enum TStringLead : uint8_t { NoLead, LeadBlanks, LeadBody };
    TStringLead m_stringLead = NoLead;  // a line that starts inside a string: before its '&', or just after
    bool m_stringContinues = false;
    bool m_ampersandToken = false;
    bool m_lastWasAmpersand = false;
    bool m_directive = false;
    bool m_directiveContinues = false;
};

}  // namespace

template <class OnToken>
TFreeFormScanner::TScan TFreeFormScanner::Scan(const char* text, size_t length, int startRange, size_t from,
                                               size_t stopAt, OnToken onToken) const
{
    if (const void* nul = std::memchr(text, 0, length))
        length = static_cast<size_t>(static_cast<const char*>(nul) - text);
    from = std::min(from, length);
    TLineScan line(text, length, startRange, from, m_preprocessed);
    line.PrepareDirective();
    int kind = 0;
    size_t start = 0, run = 0;
    while (line.Next(kind, start, run)) {
        if (start >= stopAt)
            return {false, rsUnknown, start, 0};
        onToken(kind, start, run);
    }
    return {true, line.EndRange(), length, 0};
}

int TFreeFormScanner::ScanLine(const char* text, size_t length, int startRange, std::vector<TToken>& tokens) const
{
    return Scan(text, length, startRange, 0, SIZE_MAX,
                [&tokens](int kind, size_t start, size_t run) {
                    tokens.push_back({kind, static_cast<int>(start), static_cast<int>(run)});
                })
        .EndRange;
}

TFreeFormScanner::TScan TFreeFormScanner::ScanLineKinds(const char* text, size_t length, int startRange,
                                                        char* kinds, size_t stopAt, size_t from,
                                                        size_t boundaryBefore) const
{
    const size_t limit = std::min(length, stopAt);
    size_t boundary = std::min(from, length);
    size_t written = boundary;  // the end of the last token's kinds
    TScan scan = Scan(text, length, startRange, from, stopAt, [&](int kind, size_t at, size_t run) {
        if (at <= boundaryBefore)
            boundary = std::max(boundary, at);
        if (at < limit) {
            std::memset(kinds + (at - from), kind, std::min(run, limit - at));
            written = std::max(written, at + std::min(run, limit - at));
        }
    });
    // Text after an embedded NUL is no token: it is Unknown.
    if (scan.Complete && written < limit)
        std::memset(kinds + (written - from), tkUnknown, limit - written);
    scan.Boundary = boundary;
    return scan;
}

int TFreeFormScanner::ScanLineRange(const char* text, size_t length, int startRange, size_t resumeAt) const
{
    return Scan(text, length, startRange, resumeAt, SIZE_MAX, [](int, size_t, size_t) {}).EndRange;
}
