#pragma once
// The project selector dialog.
#include "app/qt/FormBase.h"

class QTreeWidget;
class TProject;
class TProjectManager;

// "Project selector": picks the project to activate; the first row stands for the stand-alone project.
class TfrmProjectSelector : public TfrmDialogBase {
    Q_OBJECT
public:
    TfrmProjectSelector(TProjectManager& manager, QWidget* parent = nullptr);
    TProject* SelectedProject() const;
    QTreeWidget* trvProjects = nullptr;

    // Shows the dialog and, on OK, activates the chosen project.
    static void Choose(TProjectManager& manager, QWidget* parent);

private:
    TProjectManager& m_manager;
};
