#include "options/qt/MainOptionsHost.h"

#include "config/Config.h"
#include "editor/qt/FrmEditor.h"
#include "editor/qt/StreakSynEdit.h"
#include "options/qt/FrmOptions.h"
#include "options/qt/FrmPrintPreview.h"
#include "options/qt/PrintCommands.h"
#include "project/ProjectModel.h"
#include "ui/qt/FrmMain.h"

TSynFortranSyn* TMainOptionsHost::FortranHighlighter() { return m_main.FortranHighlighter(); }

QString TMainOptionsHost::CurrentTheme() { return m_main.CurrentTheme(); }

void TMainOptionsHost::SetTheme(const QString& name) { m_main.SwitchTheme(name); }

void TMainOptionsHost::ApplyEditorSettingsToAll()
{
    for (TStreakSynEdit* page : m_main.Pages())
        if (page->Entry && page->Entry->EditorWindow())
            page->Entry->EditorWindow()->ApplyEditorSettings(page);
}

TPrintSettings* TMainOptionsHost::PrintSettings() { return &m_main.Printing().SynEditPrint1.Settings; }

QSizeF TMainOptionsHost::PaperSize()
{
    return m_main.Printing().Printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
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

void ShowOptionsDialog(TfrmMain& main, int page)
{
    if (!IniConfig)
        return;
    TMainOptionsHost host(main);
    TStreakSynEdit* active = main.ActiveEditorControl();
    TfrmOptions dialog(*IniConfig, host, active, &main);
    dialog.SelectPage(page);
    if (active)
        dialog.SetSampleText(FontSampleText(*active));
    dialog.exec();
}
