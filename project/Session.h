#pragma once
// What was open when Velmo ended, kept for the next start and reopened from there.
#include <string>
#include <vector>

class TCustomSource;
class TProjectManager;

// What was open when Velmo ended, for the next start: the named projects (by their files) with the sources
// that had pages, the loose files, each page's caret, the active project and the page in front. One line
// an entry, "<kind>,<front>,<line>,<column>,<file>", the file last so that commas in it need no quoting;
// files not on disk (untitled pages, projects never saved) are left out.
namespace session {

std::vector<std::string> Lines(const TProjectManager& manager, const TCustomSource* front);

struct TRestored {
    bool Opened = false;              // some project or file is open again
    std::vector<std::string> Errors;  // files that are there but could not be read
};
// Opens what the lines name, in order; files that have gone since are passed over without a word.
TRestored Restore(TProjectManager& manager, const std::vector<std::string>& lines);

}  // namespace session
