// The Messages panel's tree below its window.
#include "ui/panels/MessageList.h"

#include <algorithm>
#include <functional>

int TMessageList::Compare(const TMessageRecord& a, const TMessageRecord& b, const TActive& active)
{
    if (a.Kind > KindMaybe || b.Kind > KindMaybe)
        return 0;
    if (a.Kind != b.Kind)
        return int(a.Kind) - int(b.Kind);
    // A message that names a file belongs to that file; one that names none to its editor window.
    const bool aFile = !a.FileName.empty(), bFile = !b.FileName.empty();
    const bool sameTarget = aFile && bFile ? a.FileName == b.FileName : (!aFile && !bFile && a.Editor == b.Editor);
    if (!sameTarget) {
        const auto isActive = [&](const TMessageRecord& r) {
            return !r.FileName.empty() ? !active.FileName.empty() && r.FileName == active.FileName
                                       : active.Editor && r.Editor == active.Editor;
        };
        const bool aActive = isActive(a), bActive = isActive(b);
        if (aActive != bActive)
            return aActive ? -1 : 1;
        if (aFile != bFile)
            return aFile ? -1 : 1;
        if (aFile)
            return a.FileName < b.FileName ? -1 : 1;
        return std::less<EditorHandle>()(a.Editor, b.Editor) ? -1 : 1;
    }
    return a.Line < b.Line ? -1 : (a.Line > b.Line ? 1 : 0);
}

int TMessageList::InsertPosition(int parent, const TMessageRecord& record) const
{
    const std::vector<int>& siblings = Children(parent);
    int pos = static_cast<int>(siblings.size());
    while (pos > 0 && Compare(record, m_nodes[static_cast<size_t>(siblings[pos - 1])].Record, m_active) < 0)
        --pos;
    return pos;
}

int TMessageList::Add(int parent, const TMessageRecord& record)
{
    const int id = static_cast<int>(m_nodes.size());
    const int pos = Updating() ? static_cast<int>(Children(parent).size()) : InsertPosition(parent, record);
    m_nodes.push_back(TNode{record, parent, pos, {}});
    std::vector<int>& siblings = ChildrenOf(parent);
    siblings.insert(siblings.begin() + pos, id);
    Renumber(siblings, static_cast<size_t>(pos));
    if (Updating())
        m_unsorted = true;
    return id;
}

bool TMessageList::EndUpdate()
{
    if (m_updates <= 0 || --m_updates > 0 || !m_unsorted)
        return false;
    m_unsorted = false;
    SortSiblings(m_top);
    Renumber(m_top);
    for (TNode& node : m_nodes)
        if (node.Children.size() > 1) {
            SortSiblings(node.Children);
            Renumber(node.Children);
        }
    return true;
}

// A bottom-up merge sort: stable, and safe with the panel's order, which is no strict weak order (the
// lines that compare equal to everything).
void TMessageList::SortSiblings(std::vector<int>& ids)
{
    const size_t n = ids.size();
    std::vector<int> buffer(n);
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi)
                buffer[k++] = Compare(m_nodes[ids[j]].Record, m_nodes[ids[i]].Record, m_active) < 0 ? ids[j++] : ids[i++];
            while (i < mid)
                buffer[k++] = ids[i++];
            while (j < hi)
                buffer[k++] = ids[j++];
        }
        ids.swap(buffer);
    }
}

void TMessageList::Clear()
{
    m_nodes.clear();
    m_top.clear();
    m_unsorted = false;
}

void TMessageList::Renumber(const std::vector<int>& ids, size_t from)
{
    for (size_t i = from; i < ids.size(); ++i)
        m_nodes[static_cast<size_t>(ids[i])].Row = static_cast<int>(i);
}

std::string TMessageList::CopyText() const
{
    std::string out;
    std::function<void(int, int)> walk = [&](int parent, int level) {
        for (int id : Children(parent)) {
            out.append(static_cast<size_t>(4 * level), ' ');
            out += m_nodes[static_cast<size_t>(id)].Record.Text;
            out += "\r\n";
            walk(id, level + 1);
        }
    };
    walk(Root, 0);
    return out;
}
