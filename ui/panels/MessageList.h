#pragma once
// The Messages panel's tree below its window: one value record per node, siblings kept in the panel's
// order. Built for many nodes: inside an update nodes are only appended and each sibling list is sorted
// once at its end.
#include "build/BuildNotify.h"

#include <string>
#include <vector>

class TMessageList {
public:
    static constexpr int Root = -1;

    struct TNode {
        TMessageRecord Record;
        int Parent = Root;
        int Row = 0;  // its place among its siblings
        std::vector<int> Children;
    };

    // What the order puts first: messages of the active page's file (or, for a message that names no
    // file, of the active editor window).
    struct TActive {
        std::string FileName;
        EditorHandle Editor = nullptr;
    };

    // Negative when a goes before b. Kinds above 2 (details, sub-messages, unclassified lines) compare
    // equal to everything, so they keep the order they came in; then errors, warnings, possible problems;
    // then the active file first, the other files in an order that stays the same; then the line.
    static int Compare(const TMessageRecord& a, const TMessageRecord& b, const TActive& active);

    void SetActive(TActive active) { m_active = std::move(active); }
    const TActive& Active() const { return m_active; }

    // Where a record would go among the parent's children outside an update: after every sibling that
    // does not come after it.
    int InsertPosition(int parent, const TMessageRecord& record) const;
    // Adds a node: at its place in order outside an update, at the end inside one. Returns its id.
    int Add(int parent, const TMessageRecord& record);
    void BeginUpdate() { ++m_updates; }
    // Ends an update; the outermost end sorts every sibling list (stably). True when it sorted.
    bool EndUpdate();
    bool Updating() const { return m_updates > 0; }
    void Clear();

    const std::vector<int>& Children(int parent) const { return parent == Root ? m_top : m_nodes[parent].Children; }
    const TNode& Node(int id) const { return m_nodes[static_cast<size_t>(id)]; }
    int TopLevelCount() const { return static_cast<int>(m_top.size()); }
    int NodeCount() const { return static_cast<int>(m_nodes.size()); }
    int RowOf(int id) const { return Node(id).Row; }
    // Every node in tree order (each node, then its children), four blanks per level below the top, each
    // line ended by CR LF.
    std::string CopyText() const;

private:
    std::vector<int>& ChildrenOf(int parent) { return parent == Root ? m_top : m_nodes[parent].Children; }
    void SortSiblings(std::vector<int>& ids);
    void Renumber(const std::vector<int>& ids, size_t from = 0);

    std::vector<TNode> m_nodes;
    std::vector<int> m_top;
    TActive m_active;
    int m_updates = 0;
    bool m_unsorted = false;
};
