#pragma once
// The main window with its build panels and Run commands, the installation objects and a settings file
// in the test's temporary folder: builds run with the real toolchain.
#include "EditorTestHost.h"
#include "build/qt/FrmBuildProgress.h"
#include "config/Items.h"
#include "config/VelmoPath.h"
#include "editor/qt/FrmEditor.h"
#include "editor/qt/StreakSynEdit.h"
#include "project/qt/DesktopManager.h"
#include "ui/panels/qt/ConsolePanel.h"
#include "ui/frame/qt/FrameBuild.h"
#include "ui/frame/qt/FrmMain.h"
#include "ui/panels/qt/InputPanel.h"
#include "ui/panels/qt/MessagesPanel.h"
#include "ui/panels/qt/OutputPanel.h"
#include "ui/panels/qt/InputPanel.h"
#include "ui/commands/qt/RunCommands.h"

#include <QDockWidget>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

class TBuildTestWindow {
public:
    TBuildTestWindow()
    {
        StartFromDefaultSettings();
        // The tests follow the dialog to its OK; the dialog that closes by itself has tests of its own.
        IniConfig->WriteValue(Item::CloseProgressWhenDone, SettingValue(false));
        fsys::CreateDirectories(TestFolder() + "install");
        VelmoPath = new TVelmoPath(*IniConfig, TestFolder() + "install");
        VelmoExtension = new TVelmoExtension(*IniConfig, *VelmoPath);
        VelmoFormat = new TVelmoFormat(*IniConfig);
        frmMain = new TfrmMain;
        frmMain->resize(900, 700);
        frmMain->show();
        Build = frmMain->findChild<TFrameBuild*>("FrameBuild");
        Commands = &Build->Commands();
        Panels = Build->Panels();
        Output = frmMain->tbrOutput;
        Messages = frmMain->tbrMessages;
        Console = frmMain->tbrConsoleEmulator;
        // Not beside the test programs: the built tarvik lives there.
        Commands->WrapperFolder = TestFolder() + "wrapper";
        fsys::CreateDirectories(Commands->WrapperFolder);
    }
    ~TBuildTestWindow()
    {
        delete frmMain;
        frmMain = nullptr;
        delete VelmoFormat;
        delete VelmoExtension;
        delete VelmoPath;
        VelmoFormat = nullptr;
        VelmoExtension = nullptr;
        VelmoPath = nullptr;
        delete IniConfig;
        IniConfig = nullptr;
    }

    QString Status() const { return frmMain->statusMessage->text(); }
    bool Running() const { return Build->RunningMode(); }
    TStreakSynEdit* ActiveEditorControl() const { return frmMain->ActiveEditorControl(); }

    // Runs a build command to the end of its dialog: whileOpen runs with the open dialog until it returns
    // true, then the dialog's OK is pressed once the driver has ended. The dialog's last message.
    QString RunCommand(const std::function<void()>& command, const std::function<bool(TfrmBuildProgress&)>& whileOpen = {})
    {
        QString last;
        bool done = !whileOpen;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            TfrmBuildProgress* dialog = BuildProgressDialog;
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

    TFrameBuild* Build = nullptr;
    TRunCommands* Commands = nullptr;
    TBuildPanels Panels;
    QDockWidget *Output = nullptr, *Messages = nullptr, *Console = nullptr;
};
