#include "debug/qt/DebugDocks.h"

#include "debug/qt/ArrayView.h"
#include "debug/qt/DebugController.h"
#include "debug/qt/DebugPanels.h"

#include <QDockWidget>
#include <QInputDialog>
#include <QMainWindow>

TDebugDocks::TDebugDocks(QMainWindow& window, TDebugController& controller, TDockMaker makeDock)
    : QObject(&window),
      m_controller(controller),
      m_makeDock(std::move(makeDock)),
      m_stack(new TCallStackPanel(controller)),
      m_locals(new TLocalsPanel(controller)),
      m_watches(new TWatchesPanel(controller)),
      m_breakpoints(new TBreakpointsPanel(controller))
{
    m_stackDock = AddDock(window, tr("Call Stack"), "tbrCallStack", m_stack);
    m_localsDock = AddDock(window, tr("Locals"), "tbrLocals", m_locals);
    m_watchesDock = AddDock(window, tr("Watches"), "tbrWatches", m_watches);
    m_breakpointsDock = AddDock(window, tr("Breakpoints"), "tbrBreakpoints", m_breakpoints);

    connect(&controller, &TDebugController::Stopped, this, [this] {
        m_frame = 0;
        const TDebugStop stop = m_controller.LastStop();
        auto show = [this, stop](const TDebugSnapshot& snapshot) {
            m_stack->Show(snapshot.Frames);
            m_locals->Show(snapshot.Locals, m_frame);
            m_watches->Refresh(m_frame);
            // A step changes no hit count: the list is asked for again only when a breakpoint was hit.
            if (stop.Reason != "end-stepping-range" || m_breakpoints->topLevelItemCount() == 0)
                m_breakpoints->Refresh();
            if (ShowLine)
                ShowLine(QString::fromStdString(stop.FullName.empty() ? stop.File : stop.FullName), stop.Line);
        };
        if (stop.Snapshot)
            show(*stop.Snapshot);
        else
            m_controller.Snapshot(m_frame, this, show);
    });
    connect(&controller, &TDebugController::Ended, this, [this] {
        m_stack->Clear();
        m_locals->Clear();
        m_watches->Refresh();
        m_breakpoints->Clear();
        if (ShowLine)
            ShowLine(QString(), 0);
    });
    connect(m_stack, &TCallStackPanel::FrameChosen, this, [this](int level, const QString& file, int line) {
        m_frame = level;
        m_locals->Refresh(level);
        m_watches->Refresh(level);
        if (ShowLine)
            ShowLine(file, line);
    });
    // A double click on the empty part of the Watches panel asks for a new expression.
    m_watches->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* add = new QAction(tr("Add Watch..."), m_watches);
    m_watches->addAction(add);
    connect(add, &QAction::triggered, this, [this] {
        bool ok = false;
        const QString e = QInputDialog::getText(m_watches, tr("Add Watch"), tr("Expression:"), QLineEdit::Normal,
                                                QString(), &ok);
        if (ok)
            m_watches->AddWatch(e);
    });
    // The row under the cursor of Locals or Watches opens in an Array view of its own.
    m_locals->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (QTreeWidget* tree : {static_cast<QTreeWidget*>(m_locals), static_cast<QTreeWidget*>(m_watches)}) {
        auto* show = new QAction(tr("Show in Array View"), tree);
        tree->addAction(show);
        connect(show, &QAction::triggered, this, [this, tree, &window] {
            if (QTreeWidgetItem* row = tree->currentItem(); row && !row->parent())
                OpenArrayView(window, row->text(0));
        });
    }
}

TArrayView* TDebugDocks::OpenArrayView(QMainWindow& window, const QString& expression)
{
    auto* view = new TArrayView(m_controller, expression, m_frame, &window);
    view->setWindowFlag(Qt::Tool);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->resize(640, 480);
    // Read again at every stop; the view goes with the session.
    connect(&m_controller, &TDebugController::Stopped, view, [view] { view->Refresh(); });
    connect(&m_controller, &TDebugController::Ended, view, &QWidget::close);
    view->show();
    view->Refresh();
    return view;
}

QDockWidget* TDebugDocks::AddDock(QMainWindow& window, const QString& title, const char* name, QWidget* panel)
{
    QDockWidget* dock = m_makeDock ? m_makeDock(name, title) : nullptr;
    if (!dock) {
        dock = new QDockWidget(title, &window);
        dock->setObjectName(name);
        window.addDockWidget(Qt::BottomDockWidgetArea, dock);
    }
    QWidget* placeholder = dock->widget();
    dock->setWidget(panel);
    if (placeholder && placeholder != panel)
        placeholder->deleteLater();
    return dock;
}
