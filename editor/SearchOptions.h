#pragma once
// The options of a search and the last search.
#include <string>

// The options of a search, as bit values.
enum TSearchOption {
    soCaseSensitive = 1,
    soWholeWords = 2,
    soBackward = 4,
    soEntireScope = 8,
    soSelectedOnly = 16,
    soReplace = 32,
    soReplaceAll = 64,
    soPrompt = 128,
};

// The last search of the run, repeated by Search Again.
struct TLastSearch {
    std::string FindText;
    std::string ReplaceText;
    int Options = 0;
    // What Search Again runs: from the caret over the whole text.
    int AgainOptions() const { return Options & ~(soEntireScope | soSelectedOnly); }
};
