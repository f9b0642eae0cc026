#pragma once
// A main window stand-in for the build commands: the editor host of the window tests with the Output,
// Messages, Console Emulator and Input Data panels in docks, the installation objects and the Run
// commands, all with the real toolchain.
#include "EditorTestHost.h"
#include "build/qt/FrmProcess.h"
#include "config/Items.h"
#include "config/VelmoPath.h"
#include "editor/qt/FrmEditor.h"
#include "editor/qt/StreakSynEdit.h"
#include "ui/qt/BuildWindow.h"
#include "ui/qt/ConsolePanel.h"
#include "ui/qt/InputPanel.h"
#include "ui/qt/MessageNavigation.h"
#include "ui/qt/MessagesPanel.h"
#include "ui/qt/OutputPanel.h"
#include "ui/qt/RunCommands.h"

#include <QDockWidget>
#include <QLabel>
#include <QTreeView>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

class TBuildTestWindow : public IBuildWindow {
public:
    TBuildTestWindow()
    {
        fsys::CreateDirectories(TestFolder() + "install");
        VelmoPath = new TVelmoPath(*IniConfig, TestFolder() + "install");
        VelmoExtension = new TVelmoExtension(*IniConfig, *VelmoPath);
        VelmoFormat = new TVelmoFormat(*IniConfig);
        const auto dock = [this](const char* name, QWidget* panel, Qt::DockWidgetArea area) {
            auto* d = new QDockWidget(name, &Host.Window);
            d->setObjectName(name);
            d->setWidget(panel);
            Host.Window.addDockWidget(area, d);
            return d;
        };
        Panels.Output = new TOutputPanel;
        Panels.Messages = new TMessagesPanel;
        Panels.Console = new TConsolePanel;
        Panels.Input = new TInputPanel(IniConfig);
        Output = dock("tbrOutput", Panels.Output, Qt::BottomDockWidgetArea);
        Messages = dock("tbrMessages", Panels.Messages, Qt::BottomDockWidgetArea);
        Console = dock("tbrConsoleEmulator", Panels.Console, Qt::RightDockWidgetArea);
        Input = dock("tbrInput", Panels.Input, Qt::RightDockWidgetArea);
        Commands = std::make_unique<TRunCommands>(*this, Panels);
        Commands->WrapperFolder = TestFolder() + "wrapper";
        fsys::CreateDirectories(Commands->WrapperFolder);
        Panels.Console->OnStop = [this] { Commands->StopBuild(); };
        Panels.Messages->ActiveTarget = [this] {
            TStreakSynEdit* page = ActiveEditorControl();
            TMessageList::TActive active;
            if (page && page->Entry) {
                active.FileName = page->Entry->FileName();
                active.Editor = page->Entry->EditorWindow();
            }
            return active;
        };
        Panels.Messages->OnNavigate = [this](const TMessageRecord& r) { ShowMessageSource(r, ActiveEditorControl()); };
    }
    ~TBuildTestWindow() override
    {
        Commands.reset();
        delete VelmoFormat;
        delete VelmoExtension;
        delete VelmoPath;
        VelmoFormat = nullptr;
        VelmoExtension = nullptr;
        VelmoPath = nullptr;
    }

    QWidget* MainWidget() override { return &Host.Window; }
    void SetStatusMessage(const QString& text) override { Status = text; }
    void SetRunningMode(bool running) override { Running = running; }
    bool RunningMode() const override { return Running; }
    TStreakSynEdit* ActiveEditorControl() const override
    {
        QMdiSubWindow* sub = Host.Area->activeSubWindow();
        if (!sub && !Host.Area->subWindowList().isEmpty())
            sub = Host.Area->subWindowList().last();
        auto* window = sub ? qobject_cast<TfrmEditor*>(sub->widget()) : nullptr;
        return window && window->ShownEntry() ? window->ShownEntry()->EditorControl() : nullptr;
    }
    bool HasEditorWindow() const override { return !Host.Area->subWindowList().isEmpty(); }
    QDockWidget* OutputDock() override { return Output; }
    QDockWidget* MessagesDock() override { return Messages; }
    QDockWidget* ConsoleDock() override { return Console; }
    void ShowConsole() override
    {
        Console->show();
        Panels.Console->memConsole->setFocus();
    }

    // Runs a build command to the end of its dialog: whileOpen runs with the open dialog until it returns
    // true, then the dialog's OK is pressed once the driver has ended. The dialog's last message.
    QString RunCommand(const std::function<void()>& command, const std::function<bool(TfrmProcess&)>& whileOpen = {})
    {
        QString last;
        bool done = !whileOpen;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            TfrmProcess* dialog = ProcessDialog;
            if (!dialog || !dialog->isVisible())
                return;
            last = dialog->lblMessage->text();
            if (!done)
                done = whileOpen(*dialog);
            else if (dialog->IsFinished())
                QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
        });
        poll.start(20);
        command();
        return last;
    }
    bool WaitDriversEnded(int ms = 60000)
    {
        return QTest::qWaitFor([&] { return Commands->RunningDrivers() == 0; }, ms);
    }

    TTestHost Host;
    TBuildPanels Panels;
    QDockWidget *Output, *Messages, *Console, *Input;
    std::unique_ptr<TRunCommands> Commands;
    QString Status;
    bool Running = false;
};
