// The project selector dialog.
#include "project/qt/FrmProjectSelector.h"

#include "project/ProjectModel.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmProjectSelector::TfrmProjectSelector(TProjectManager& manager, QWidget* parent) : TfrmDialogBase(parent), m_manager(manager)
{
    setWindowTitle("Project selector");
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel("Project Selector", this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    layout->addWidget(new QLabel("Select a project below to activate", this));
    trvProjects = new QTreeWidget(this);
    trvProjects->setHeaderHidden(true);
    trvProjects->setRootIsDecorated(false);
    trvProjects->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* standAlone = new QTreeWidgetItem(trvProjects, QStringList("None (Stand alone files)"));
    standAlone->setData(0, Qt::UserRole, QVariant::fromValue<void*>(manager.StandAloneProject()));
    trvProjects->setCurrentItem(standAlone);
    for (int i = 0; i < manager.ProjectCount(); ++i) {
        TProject* p = manager.ProjectAt(i);
        if (p->StandAlone())
            continue;
        auto* row = new QTreeWidgetItem(trvProjects, QStringList(QString::fromStdString(p->ProjectSource()->DisplayName())));
        row->setData(0, Qt::UserRole, QVariant::fromValue<void*>(p));
        if (p == manager.ActiveProject())
            trvProjects->setCurrentItem(row);
    }
    layout->addWidget(trvProjects);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(trvProjects, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int) { accept(); });
    layout->addWidget(buttons);
    adjustSize();
}

TProject* TfrmProjectSelector::SelectedProject() const
{
    QTreeWidgetItem* item = trvProjects->currentItem();
    return item ? static_cast<TProject*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

void TfrmProjectSelector::Choose(TProjectManager& manager, QWidget* parent)
{
    TfrmProjectSelector dialog(manager, parent);
    if (dialog.exec() == QDialog::Accepted)
        if (TProject* p = dialog.SelectedProject())
            manager.SetActiveProject(p);
}
