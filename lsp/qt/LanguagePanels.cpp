#include "lsp/qt/LanguagePanels.h"

#include "lsp/Outline.h"

#include <QFileInfo>
#include <QHeaderView>

TOutlinePanel::TOutlinePanel(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName("trvOutline");
    setColumnCount(2);
    setHeaderHidden(true);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item, int) {
        Q_EMIT Chosen(item->data(0, Qt::UserRole).toInt());
    });
}

// The Fortran keywords that introduce each kind: they read the same in every language.
QString TOutlinePanel::KindName(lsp::ESymbolKind kind)
{
    switch (kind) {
    case lsp::ESymbolKind::Module: return "MODULE";
    case lsp::ESymbolKind::Program: return "PROGRAM";
    case lsp::ESymbolKind::Subroutine: return "SUBROUTINE";
    case lsp::ESymbolKind::Function: return "FUNCTION";
    case lsp::ESymbolKind::Type: return "TYPE";
    case lsp::ESymbolKind::Interface: return "INTERFACE";
    case lsp::ESymbolKind::Common: return "COMMON";
    default: return QString();
    }
}

void TOutlinePanel::SetOutline(const std::vector<lsp::TSymbol>& outline)
{
    clear();
    m_outline = outline;
    m_items.clear();
    std::vector<QTreeWidgetItem*> parents;  // by depth
    for (const lsp::TSymbol& symbol : outline) {
        parents.resize(std::min<size_t>(parents.size(), size_t(symbol.Depth)));
        QTreeWidgetItem* item = parents.empty() ? new QTreeWidgetItem(this) : new QTreeWidgetItem(parents.back());
        item->setText(0, QString::fromStdString(symbol.Name));
        item->setText(1, KindName(symbol.Kind));
        item->setData(0, Qt::UserRole, symbol.Line);
        item->setToolTip(0, QString("%1 %2 (%3)").arg(KindName(symbol.Kind), QString::fromStdString(symbol.Name)).arg(symbol.Line + 1));
        m_items.push_back(item);
        parents.push_back(item);
    }
    expandAll();
}

void TOutlinePanel::FollowLine(int line)
{
    const int found = lsp::OutlineEntryAt(m_outline, line);
    QTreeWidgetItem* item = found < 0 ? nullptr : m_items[size_t(found)];
    if (item != currentItem()) {
        const QSignalBlocker quiet(this);
        setCurrentItem(item);
        if (item)
            scrollToItem(item);
    }
}

TReferencesPanel::TReferencesPanel(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName("trvReferences");
    setHeaderHidden(true);
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item, int) {
        const QVariant index = item->data(0, Qt::UserRole);
        if (index.isValid())
            Choose(index.toInt());
    });
}

void TReferencesPanel::SetPlaces(const QString& name, const std::vector<lsp::TPlace>& places,
                                 const std::function<QString(const std::string& path, int line)>& lineText)
{
    clear();
    m_places = places;
    QTreeWidgetItem* file = nullptr;
    std::string filePath;
    for (size_t i = 0; i < places.size(); ++i) {
        const lsp::TPlace& place = places[i];
        if (!file || place.Path != filePath) {
            filePath = place.Path;
            file = new QTreeWidgetItem(this);
            file->setText(0, QFileInfo(QString::fromStdString(place.Path)).fileName());
            file->setToolTip(0, QString::fromStdString(place.Path));
        }
        auto* item = new QTreeWidgetItem(file);
        const QString text = lineText ? lineText(place.Path, place.Line) : QString();
        item->setText(0, QString("%1: %2").arg(place.Line + 1).arg(text.isEmpty() ? name : text));
        item->setData(0, Qt::UserRole, int(i));
    }
    expandAll();
}

void TReferencesPanel::Choose(int index)
{
    if (index >= 0 && index < PlaceCount())
        Q_EMIT Chosen(m_places[size_t(index)]);
}
