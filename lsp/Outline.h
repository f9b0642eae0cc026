#pragma once
#include "lsp/LspReplies.h"

#include <string_view>
#include <vector>

// The outline of a page: the server's symbols of the kinds a Fortran programmer looks for (program units,
// procedures, derived types, interfaces) and the COMMON blocks, which the server does not list.
namespace lsp {

// The named COMMON blocks of a text (UTF-8), each at the line of its statement; fixedForm says how comment
// lines look.
std::vector<TSymbol> CommonBlocksIn(std::string_view text, bool fixedForm);
// The symbols worth an outline entry and the COMMON blocks of the text, in line order, each COMMON block one
// deeper than the unit whose lines hold it. A server may give a program the kind of a module and a subroutine
// that of a function (fortls does): the keyword on the symbol's line decides.
std::vector<TSymbol> OutlineOf(const std::vector<TSymbol>& symbols, std::string_view text, bool fixedForm);
// The index of the innermost entry whose lines hold line (0-based); -1 for none.
int OutlineEntryAt(const std::vector<TSymbol>& outline, int line);

}  // namespace lsp
