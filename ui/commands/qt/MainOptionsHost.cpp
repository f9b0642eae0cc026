// The Options menu's commands and the options dialog's host over the main window.
#include "ui/commands/qt/MainOptionsHost.h"

#include "config/Config.h"
#include "editor/qt/FrmEditor.h"
#include "editor/qt/StreakSynEdit.h"
#include "options/qt/FrmOptions.h"
#include "printing/qt/FrmPrintPreview.h"
#include "printing/qt/PrintCommands.h"
#include "project/ProjectModel.h"
#include "project/qt/DesktopManager.h"
#include "ui/commands/qt/CommandCatalogue.h"
#include "ui/panels/qt/ConsolePanel.h"
#include "ui/panels/qt/MessagesPanel.h"
#include "ui/panels/qt/OutputPanel.h"
#include "app/qt/Themes.h"

#include <QAction>
#include <QDockWidget>
#include <QMainWindow>

TSynFortranSyn* TMainOptionsHost::FortranHighlighter() { return m_main.FortranHighlighter(); }

QStringList TMainOptionsHost::ThemeNames() { return themes::Names(); }

QString TMainOptionsHost::CurrentTheme() { return themes::Current(); }

void TMainOptionsHost::SetTheme(const QString& name)
{
    // The desktop keeps the theme (Item::ThemeName), as the Options menu's theme box does.
    if (TDesktopManager* desktops = m_main.DesktopManager())
        desktops->SetTheme(name);
    else
        m_main.SwitchTheme(name);
}

bool TMainOptionsHost::SetAutoExpandMessages(bool on)
{
    // The tree takes the option at once; Item::AutoExpandMessages keeps it for the next start.
    QDockWidget* dock = m_main.PanelDock("tbrMessages");
    if (auto* messages = dock ? dynamic_cast<TMessagesPanel*>(dock->widget()) : nullptr)
        messages->SetAutoExpand(on);
    return false;
}

void TMainOptionsHost::SetPanelLineLimit(int lines)
{
    QDockWidget* outputDock = m_main.PanelDock("tbrOutput");
    if (auto* output = outputDock ? dynamic_cast<TOutputPanel*>(outputDock->widget()) : nullptr)
        output->SetLineLimit(lines);
    if (QDockWidget* dock = m_main.PanelDock("tbrConsoleEmulator"))
        if (auto* console = dynamic_cast<TConsolePanel*>(dock->widget()))
            console->SetLineLimit(lines);
}

void TMainOptionsHost::ApplyEditorSettingsToAll()
{
    for (TStreakSynEdit* page : m_main.Pages())
        if (page->Entry && EditorWindow(page->Entry))
            EditorWindow(page->Entry)->ApplyEditorSettings(page);
}

TPrintSettings* TMainOptionsHost::PrintSettings() { return &m_main.Printing().SynEditPrint1.Settings; }

QSizeF TMainOptionsHost::PaperSize()
{
    return m_main.Printing().Printer().pageLayout().fullRect(QPageLayout::Millimeter).size();
}

void TMainOptionsHost::RefreshPrintPreview()
{
    if (TfrmPrintPreview* preview = TfrmPrintPreview::Current())
        preview->UpdatePreview();
}

QString FontSampleText(const TStreakSynEdit& page)
{
    int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
    page.getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    if (page.hasSelectedText() && lineFrom == lineTo)
        return page.selectedText().trimmed();
    int line = 0, index = 0;
    page.getCursorPosition(&line, &index);
    return page.text(line).trimmed();
}

void ShowOptionsDialog(IMainCore& main, int page)
{
    if (!IniConfig)
        return;
    TMainOptionsHost host(main);
    TStreakSynEdit* active = main.ActiveEditorControl();
    TfrmOptions dialog(*IniConfig, host, active, main.Window());
    dialog.SelectPage(page);
    if (active)
        dialog.SetSampleText(FontSampleText(*active));
    dialog.exec();
}

void ConnectOptionsCommands(TCommandCatalogue& catalogue)
{
    for (const char* id : {"actEnvironmentOptions", "actEditorOptions", "actCompilationOptions", "actProjectOptions",
                           "actPrintOptions", "actToolsOptions"})
        if (QAction* action = catalogue.Action(id))
            QObject::connect(action, &QAction::triggered, &catalogue, [&catalogue, action] {
                ShowOptionsDialog(catalogue.Main(), action->data().toInt());  // the page is the command's tag
            });
}
