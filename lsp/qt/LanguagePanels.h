#pragma once
// The Outline panel (the page's program units, procedures, derived types, interfaces and COMMON blocks,
// following the caret) and the References panel (every use of a name, by file); a double click on an entry
// goes there.
#include "lsp/LspReplies.h"

#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

class TOutlinePanel : public QTreeWidget {
    Q_OBJECT
public:
    explicit TOutlinePanel(QWidget* parent = nullptr);
    void SetOutline(const std::vector<lsp::TSymbol>& outline);
    const std::vector<lsp::TSymbol>& Entries() const { return m_outline; }
    // Selects the innermost entry holding the 0-based line.
    void FollowLine(int line);
    static QString KindName(lsp::ESymbolKind kind);

Q_SIGNALS:
    void Chosen(int line);  // 0-based

private:
    std::vector<lsp::TSymbol> m_outline;
    std::vector<QTreeWidgetItem*> m_items;
};

class TReferencesPanel : public QTreeWidget {
    Q_OBJECT
public:
    explicit TReferencesPanel(QWidget* parent = nullptr);
    // lineText gives the text of a 0-based line of a file, for the entries.
    void SetPlaces(const QString& name, const std::vector<lsp::TPlace>& places,
                   const std::function<QString(const std::string& path, int line)>& lineText);
    int PlaceCount() const { return int(m_places.size()); }
    const lsp::TPlace& Place(int index) const { return m_places.at(size_t(index)); }
    // Goes to the index'th place as a double click does.
    void Choose(int index);

Q_SIGNALS:
    void Chosen(const lsp::TPlace& place);

private:
    std::vector<lsp::TPlace> m_places;
};
