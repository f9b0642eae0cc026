#pragma once
// The Fortran highlighter: token kinds, their attributes and the scanner over a line.
#include "config/Items.h"
#include "editor/SynHighlighterAttributes.h"

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TDefaultConfig;

// Token kinds, numbered as the editor and the exporters see them.
enum TtkTokenKind : int {
    tkComment = 0,
    tkIdentifier = 1,
    tkKey = 2,
    tkNull = 3,
    tkNumber = 4,
    tkSpace = 5,
    tkString = 6,
    tkSymbol = 7,
    tkUnknown = 8,
};
constexpr int TokenKindCount = 9;
// The editor's style for fixed-form text past the last column: no token kind, the style after them.
constexpr int PastLastColumnStyle = TokenKindCount;

// The state carried from one line to the next: inside a string continued by a trailing backslash
// (opened with an apostrophe or with a quotation mark), or none.
enum TRangeState : int { rsApostrophe = 0, rsQuote = 1, rsUnknown = 2 };

// Default-attribute roles the editor asks for.
enum TSynAttributeRole : int {
    SYN_ATTR_COMMENT = 0,
    SYN_ATTR_IDENTIFIER = 1,
    SYN_ATTR_KEYWORD = 2,
    SYN_ATTR_STRING = 3,
    SYN_ATTR_WHITESPACE = 4,
    SYN_ATTR_SYMBOL = 5,
};

// Fortran scanner: splits one NUL-terminated line into tokens. It knows nothing of fixed-form columns
// beyond column 1; keywords are matched without regard to case.
class TSynFortranSyn {
public:
    struct TToken {
        int Kind;
        int Start;
        int Length;
        bool operator==(const TToken&) const = default;
    };

    TSynFortranSyn();
    TSynFortranSyn(const TSynFortranSyn&) = delete;
    TSynFortranSyn& operator=(const TSynFortranSyn&) = delete;

    // The editor's line protocol. The caller keeps line alive (and NUL-terminated) while it is scanned.
    void SetLine(const char* line, int lineNumber);
    void Next();
    bool GetEol() const { return m_tokenKind == tkNull; }
    std::string_view GetToken() const { return {m_line + m_tokenPos, static_cast<size_t>(m_run - m_tokenPos)}; }
    int GetTokenPos() const { return m_tokenPos; }
    int GetTokenKind() const { return m_tokenKind; }
    TSynHighlighterAttributes* GetTokenAttribute() const { return AttributeOfKind(m_tokenKind); }
    int GetLineNumber() const { return m_lineNumber; }

    int GetRange() const { return m_range; }
    void SetRange(int range) { m_range = range; }
    void ResetRange() { m_range = rsUnknown; }

    TSynHighlighterAttributes* GetDefaultAttribute(int role) const;
    TSynHighlighterAttributes* AttributeOfKind(int kind) const;

    // Scans a whole line of length bytes (line ends excluded) from startRange: appends its tokens, Null
    // excluded, and gives the range the next line starts with. An embedded NUL ends the line's text,
    // as it would for the editor.
    int ScanLine(const char* text, size_t length, int startRange, std::vector<TToken>& tokens);
    // The same scan, each token's kind written over its bytes in kinds (the first min(length, stopAt) bytes
    // of the line; in a complete scan the bytes after an embedded NUL are Unknown, in one that stops early
    // the bytes after its last token are left as they were): a line of megabytes needs no list of millions
    // of tokens. It stops before the first token that starts at or after stopAt: the range is then unknown,
    // and ResumeAt is where a later scan of the same text can go on (ScanLineRange).
    // A scan may also start at from, a token boundary of an earlier scan of the same text before from (kinds
    // then holds the bytes from there on, kinds[0] being the byte at from), and it gives in Boundary the
    // start of the last token that starts at or before boundaryBefore, a place later scans can start at.
    // terminated says that text[length] may be read and is a line end or a NUL, and that a line end there
    // has one more readable byte after it: the line is then scanned where it lies, not copied.
    struct TScan {
        bool Complete = true;
        int EndRange = rsUnknown;
        size_t ResumeAt = 0;
        size_t Boundary = 0;
    };
    TScan ScanLineKinds(const char* text, size_t length, int startRange, char* kinds, size_t stopAt = SIZE_MAX,
                        size_t from = 0, size_t boundaryBefore = 0, bool terminated = false);
    // The range the next line starts with, scanning the line from its start or from a ResumeAt of an
    // earlier scan of the same text (startRange then plays no part).
    int ScanLineRange(const char* text, size_t length, int startRange, size_t resumeAt = 0);

    static bool IsWordChar(unsigned char c);
    static const char* WordCharacters();  // every word character, in code order
    static const char* GetLanguageName() { return "Fortran"; }
    std::string DefaultFilter = "Fortran Files (*.for)|*.for";

    // The seven attributes, in the order of their kinds' table.
    TSynHighlighterAttributes CommentAttri{"Comment", "Comment", fsItalic};
    TSynHighlighterAttributes IdentifierAttri{"Identifier", "Identifier", 0};
    TSynHighlighterAttributes KeyAttri{"Reserved Word", "Key", fsBold};
    TSynHighlighterAttributes NumberAttri{"Number", "Number", 0};
    TSynHighlighterAttributes SpaceAttri{"Space", "Space", 0};
    TSynHighlighterAttributes StringAttri{"String", "String", 0};
    TSynHighlighterAttributes SymbolAttri{"Symbol", "Symbol", 0};
    static constexpr int FirstAttributeItem = Item::HighlightComment;  // one item each, in the order above
    std::array<TSynHighlighterAttributes*, 7> Attributes();
    // Text a fixed-form compiler ignores (Item::HighlightPastLastColumn); AttributeOfKind(PastLastColumnStyle).
    TSynHighlighterAttributes PastLastColumnAttri{"Past last column", "Past last column", 0};

    // Reads the attributes from the settings items; the store-less form uses IniConfig when it exists
    // and the table defaults otherwise.
    void LoadAttributes(TDefaultConfig& config);
    void LoadAttributes();
    void SaveAttributes(TDefaultConfig& config);

    // Called on any attribute change, so that every editor using the highlighter repaints.
    int AddChangeListener(std::function<void()> listener);
    void RemoveChangeListener(int id);

private:
    using Proc = void (TSynFortranSyn::*)();

    template <class OnToken>
    TScan ScanTokens(const char* text, size_t length, int startRange, size_t from, size_t stopAt, bool terminated,
                     OnToken onToken);

    void InitDispatch();
    void Dispatch();

    void NullProc();
    void LFProc();
    void CRProc();
    void SpaceProc();
    void CommentProc();
    void ColumnOneProc();  // '*' and '#'
    void StringProc();
    void SymbolProc();
    void LowerProc();
    void EqualProc();
    void GreaterProc();
    void DotProc();
    void NumberProc();
    void BProc();
    void DProc();
    void GProc();
    void FProc();
    void NProc();
    void TProc();
    void IdentProc();
    void UnknownProc();

    int KeyHash(int pos);
    int IdentKind(int pos);
    int OperatorWordLength(int pos) const;
    bool MatchesAt(int pos, const char* word) const;
    bool IsTerminator(int pos) const;
    bool TwoWordAt(const char* first, std::initializer_list<const char*> seconds);
    bool PrecededBy(int pos, const char* word, bool digitsBetween) const;
    void LookBehindKey(const char* word, const char* before, bool digitsBetween);

    std::array<Proc, 256> m_procTable{};
    const char* m_line = "";
    int m_end = INT_MAX;  // where the line's text ends: a NUL there or before it, or a line end when scanned in place
    int m_lineNumber = 0;
    int m_run = 0;
    int m_tokenPos = 0;
    int m_tokenKind = tkNull;
    int m_range = rsUnknown;
    int m_stringLen = 0;
    std::string m_scratch;
    std::vector<std::pair<int, std::function<void()>>> m_listeners;
    int m_nextListener = 1;
};
