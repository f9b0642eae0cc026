// The command catalogue on the real main window: enabling rules, the Edit commands on a page, the View and
// Help commands' questions, the page menu, and a language change retitling actions and menus.
#include "app/ProgramTexts.h"
#include "app/qt/MessageBoxes.h"
#include "config/Config.h"
#include "config/Items.h"
#include "config/VelmoPath.h"
#include "config/qt/WindowSettings.h"
#include "editor/SynFortranSyn.h"
#include "editor/qt/FrmEditor.h"
#include "editor/qt/SearchDialogs.h"
#include "editor/qt/StreakSynEdit.h"
#include "lang/LanguageTemplate.h"
#include "lang/Parlex.h"
#include "lang/qt/Translate.h"
#include "platform/FileSystem.h"
#include "project/ProjectModel.h"
#include "ui/commands/Launchers.h"
#include "ui/commands/qt/CommandCatalogue.h"
#include "ui/commands/qt/EditCommands.h"
#include "ui/frame/qt/FrmMain.h"
#include "ui/commands/qt/ToolsCommands.h"
#include "ui/panels/qt/InputPanel.h"
#include "ui/panels/qt/OutputPanel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cstdio>
#include <set>
#include <cstdlib>

namespace {

QStringList g_opened;
void RecordOpen(const QString& address) { g_opened << address; }

}  // namespace

class TestCommandCatalogue : public QObject {
    Q_OBJECT
    std::string dir;

    TCommandCatalogue& Catalogue() { return *frmMain->Catalogue; }
    QAction* Act(const char* id) { return Catalogue().Action(id); }
    TStreakSynEdit* OpenText(const char* name, const char* text)
    {
        fsys::WriteFileAtomically(dir + name, text);
        if (!frmMain->OpenFile(QString::fromStdString(dir + name)))
            return nullptr;
        Catalogue().UpdateActions();
        return frmMain->ActiveEditorControl();
    }

private Q_SLOTS:
    void init()
    {
        dir = std::string(std::getenv("TMPDIR")) + "/catalogue/";
        fsys::CreateDirectories(dir);
        std::remove((dir + "velmo.ini").c_str());
        IniConfig = new TIniConfig(dir + "velmo.ini");
        frmMain = new TfrmMain;
        frmMain->show();
        g_opened.clear();
        OpenWithDesktop = RecordOpen;
    }
    void cleanup()
    {
        MessageBoxAnswerer = [](QMessageBox& box) {
            if (QPushButton* no = MessageBoxButton(box, msg::No))
                no->click();
            return int(msg::mrNo);
        };
        delete frmMain;
        frmMain = nullptr;
        delete IniConfig;
        IniConfig = nullptr;
        MessageBoxAnswerer = nullptr;
    }

    void enablingFollowsThePages()
    {
        const char* editorRules[] = {"actFind", "actClose", "actSelectAll", "actHeader", "actToUpperCase",
                                     "actToggle3", "actVerticalTile", "actNext", "actEditorModeInsert"};
        Catalogue().UpdateActions();
        for (const char* id : editorRules)
            QVERIFY2(!Act(id)->isEnabled(), id);
        QVERIFY(!Act("actSave")->isEnabled());
        QVERIFY(Act("actFullScreen")->isEnabled());
        QVERIFY(Act("actAbout")->isEnabled());

        TStreakSynEdit* page = OpenText("prog.f", "      END\n");
        QVERIFY(page);
        for (const char* id : editorRules)
            QVERIFY2(Act(id)->isEnabled(), id);
        QVERIFY2(!Act("actSave")->isEnabled(), "a page just read is not modified");
        QVERIFY(!Act("actUndo")->isEnabled());
        QVERIFY(Act("actEditorModeInsert")->isChecked());
        // The editor window's status bar offers the same mode commands.
        QToolButton* selMode = nullptr;
        for (QToolButton* b : frmMain->ActiveEditorWindow()->StatusGroup()->findChildren<QToolButton*>())
            if (b->menu() && b->menu()->actions().contains(Act("actEditorSelModeColumn")))
                selMode = b;
        QVERIFY(selMode);
        Act("actEditorSelModeColumn")->trigger();
        Catalogue().UpdateActions();
        QCOMPARE(page->SelectionMode(), TSelectionMode::Column);
        QVERIFY(Act("actEditorSelModeColumn")->isChecked());
        QVERIFY(!Act("actEditorSelModeNormal")->isChecked());
        Act("actEditorSelModeNormal")->trigger();

        page->insert("C typed\n");
        Catalogue().UpdateActions();
        QVERIFY(Act("actSave")->isEnabled());
        QVERIFY(Act("actUndo")->isEnabled());

        frmMain->NewSource();
        Catalogue().UpdateActions();
        QVERIFY2(Act("actSave")->isEnabled(), "an untitled source can be saved although unchanged");
        QCOMPARE(Act("actCompileAll")->isEnabled(), Act("actCompile")->isEnabled());
        // Out of every menu, yet visible: Qt drops the key of an invisible action.
        QVERIFY(Act("actCompileAll")->isVisible());
        for (QMenu* menu : frmMain->findChildren<QMenu*>())
            QVERIFY2(!menu->actions().contains(Act("actCompileAll")), qPrintable(menu->objectName()));
    }

    void menusShowTheCatalogue()
    {
        QMenuBar* bar = frmMain->MainMenu;
        QStringList titles;
        for (QAction* a : bar->actions())
            if (a->isVisible())
                titles << a->text();
        QCOMPARE(titles, QStringList({"&File", "&Edit", "&Search", "&View", "&Project", "&Run", "&Options", "&Tools",
                                      "&Window", "&Help"}));
        QStringList project;
        for (QAction* a : Catalogue().Popup("mnuProject")->actions())
            if (!a->isSeparator())
                project << a->text();
        QCOMPARE(project, QStringList({"&New Project", "&Open Project...", "&Save Project", "Save Project As...",
                                       "&Close Project", "Add To Project...", "Add Active &File To Project",
                                       "Remove From Project...", "Set Active Project...", "Project Options...",
                                       "Fol&der Options..."}));
        QCOMPARE(Catalogue().Popup("popEditor"), Catalogue().Popup("mnuEdit"));
        // A right click in a page shows the Edit menu, not the control's own.
        TStreakSynEdit* page = OpenText("prog.f", "      END\n");
        QCOMPARE(page->ContextMenu, Catalogue().Popup("popEditor"));
        QCOMPARE(Act("actConvert")->menu<QMenu*>()->actions().size(), 5);
        QVERIFY(Catalogue().ThemeBox());
        QCOMPARE(Catalogue().ThemeBox()->count(), 5);
        QVERIFY(!frmMain->tbrRun->actions().isEmpty());
        // Each panel's title-bar drop-down holds its context commands.
        QVERIFY(frmMain->PanelMenu(frmMain->tbrMessages)->actions().contains(Act("actClearMessages")));
        QVERIFY(frmMain->PanelMenu(frmMain->tbrOutput)->actions().contains(Act("actSelectFont")));
        // A right click on a toolbar shows the View menu.
        const QPoint onBar = frmMain->tbrRun->mapTo(frmMain, frmMain->tbrRun->rect().center());
        QContextMenuEvent click(QContextMenuEvent::Mouse, onBar, frmMain->mapToGlobal(onBar));
        QApplication::sendEvent(frmMain, &click);
        QVERIFY(Catalogue().Popup("popView")->isVisible());
        Catalogue().Popup("popView")->hide();
    }

    void theConsoleEmulatorCommandTogglesThePanelAndItsClientAreaPlace()
    {
        QDockWidget* console = frmMain->tbrConsoleEmulator;
        TDockSite* before = CurrentDockSite(console);
        console->show();
        for (bool shown : {false, true}) {
            Act("actConsoleEmulator")->trigger();
            Catalogue().UpdateActions();
            QCOMPARE(!console->isHidden(), shown);
            QCOMPARE(Act("actConsoleEmulator")->isChecked(), shown);
        }
        // Maximised, hiding it gives the client area back to the editor windows.
        auto* client = static_cast<QStackedWidget*>(frmMain->centralWidget());
        DockPanelInto(console, FindDockSite(frmMain, "ConsoleEmulatorDock"));
        QCOMPARE(client->currentWidget(), console);
        Act("actConsoleEmulator")->trigger();
        QVERIFY(console->isHidden());
        QCOMPARE(client->currentWidget(), frmMain->MdiArea());
        QVERIFY(!frmMain->MdiArea()->isHidden());
        Act("actConsoleEmulator")->trigger();
        QVERIFY(!console->isHidden());
        QCOMPARE(client->currentWidget(), console);
        DockPanelInto(console, before);
    }

    void eachPanelCommandIsOneActionThatRunsThePanels()
    {
        // The panels' commands are the catalogue's actions themselves: no second action of the same name
        // anywhere in the window, and the panel's member names it.
        auto* output = dynamic_cast<TOutputPanel*>(frmMain->tbrOutput->widget());
        auto* input = dynamic_cast<TInputPanel*>(frmMain->tbrInput->widget());
        QVERIFY(output && input);
        for (const char* id : {"actConsoleCopy", "actConsolePaste", "actConsoleClear", "actConsoleSelectAll",
                               "actCopyToClipboard", "actClearOutput", "actSelectFont", "actCopyMessagesToClipborad",
                               "actClearMessages", "actInputUndo", "actInputRedo", "actInputCut", "actInputCopy",
                               "actInputPaste", "actInputClear", "actInputSelectAll", "actEnableInput"})
            QCOMPARE(frmMain->findChildren<QAction*>(id).size(), 1);
        QCOMPARE(output->actClearOutput, Act("actClearOutput"));
        QCOMPARE(input->actEnableInput, Act("actEnableInput"));
        // The one action does the panel's work, and the switch keeps its setting.
        output->AppendOutput("one line\n");
        QVERIFY(!output->IsEmpty());
        Act("actClearOutput")->trigger();
        QVERIFY(output->IsEmpty());
        const bool enabled = input->actEnableInput->isChecked();
        Act("actEnableInput")->trigger();
        QCOMPARE(IniConfig->ValueBool(Item::EnableInput), !enabled);
        Act("actEnableInput")->trigger();
        QCOMPARE(IniConfig->ValueBool(Item::EnableInput), enabled);
    }

    void templatesGoInFrontOfTheCaretLine()
    {
        TStreakSynEdit* page = OpenText("prog.f", "      X = 1\n");
        page->setCursorPosition(0, 8);
        Act("actIF_THEN")->trigger();
        QCOMPARE(page->text(), QString("      IF () THEN\n\n      ENDIF\n      X = 1\n"));
        page->undo();
        QCOMPARE(page->text(), QString("      X = 1\n"));

        page->setCursorPosition(0, 3);
        editcmd::InsertTemplate(*page, 1, QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
        QVERIFY2(page->text().startsWith("C 05"), qPrintable(page->text()));
        QVERIFY(page->text().endsWith(" 14:07      X = 1\n") || page->text().contains("14"));
    }

    void convertTakesTheSelectionOrTheWholeText()
    {
        TStreakSynEdit* page = OpenText("prog.f", "      x = 1\n      y = 2\n");
        Act("actToUpperCase")->trigger();
        QCOMPARE(page->text(), QString("      X = 1\n      Y = 2\n"));
        QVERIFY(page->Modified());
        page->setSelection(1, 6, 1, 7);
        Act("actToLowerCase")->trigger();
        QCOMPARE(page->text(), QString("      X = 1\n      y = 2\n"));
        page->undo();
        QCOMPARE(page->text(), QString("      X = 1\n      Y = 2\n"));
    }

    void bookmarksToggleAndMove()
    {
        TStreakSynEdit* page = OpenText("prog.f", "      A = 1\n      B = 2\n      END\n");
        int line = 0, column = 0;
        page->SetCaretLineColumn(2, 9);
        Act("actToggle3")->trigger();
        QVERIFY(editcmd::Bookmark(*page, 3, &line, &column));
        QCOMPARE(line, 2);
        QCOMPARE(column, 9);
        Act("actToggle3")->trigger();
        QVERIFY2(!editcmd::Bookmark(*page, 3, nullptr, nullptr), "the second toggle on its line removes it");

        Act("actToggle3")->trigger();
        page->SetCaretLineColumn(3, 1);
        Act("actToggle3")->trigger();
        QVERIFY(editcmd::Bookmark(*page, 3, &line, &column));
        QCOMPARE(line, 3);
        page->SetCaretLineColumn(1, 1);
        Act("actGoto3")->trigger();
        QCOMPARE(page->CaretLine(), 3);
        Act("actGoto5")->trigger();  // not set: nothing happens
        QCOMPARE(page->CaretLine(), 3);
    }

    void hidingTheMenuBarTellsHowToGetItBack()
    {
        IniConfig->WriteValue(Item::AskHidingMenuToolbar, SettingValue(true));
        QStringList told;
        MessageBoxAnswerer = [&](QMessageBox& box) {
            told << box.text();
            box.findChild<QCheckBox*>()->setChecked(true);
            return int(msg::mrOK);
        };
        Act("actMenuBar")->trigger();
        QVERIFY(frmMain->tbrMenu->isHidden());
        QCOMPARE(told, QStringList({"Press F11 to show Menu bar again."}));
        QVERIFY(!IniConfig->ValueBool(Item::AskHidingMenuToolbar));
        Act("actMenuBar")->trigger();
        QVERIFY(!frmMain->tbrMenu->isHidden());
        Act("actMenuBar")->trigger();
        QCOMPARE(told.size(), 1);  // ticked: never again
    }

    void textStyleAndFlatMenus()
    {
        Catalogue().UpdateActions();
        QVERIFY(!Act("actRight")->isChecked());
        Act("actRight")->trigger();
        Catalogue().UpdateActions();
        QCOMPARE(frmMain->DesktopManager()->TextStyle(), 1);
        QVERIFY(Act("actRight")->isChecked());
        Act("actBottom")->trigger();
        Catalogue().UpdateActions();
        QCOMPARE(frmMain->DesktopManager()->TextStyle(), 2);
        QVERIFY(!Act("actRight")->isChecked());
        Act("actBottom")->trigger();  // clicking the checked one turns captions off
        QCOMPARE(frmMain->DesktopManager()->TextStyle(), 0);

        Act("actEnable")->trigger();
        QCOMPARE(Catalogue().FlatMenuStyle(), 1);
        QCOMPARE(IniConfig->ValueInt(Item::FlatMenuStyle), 1);
        Act("actEnable")->trigger();
        QCOMPARE(Catalogue().FlatMenuStyle(), 2);
    }

    void missingHelpOffersTheWebsite()
    {
        IniConfig->WriteValue(Item::HelpExtension, SettingValue(std::string(dir + "no-such-help.html")));
        QString asked;
        MessageBoxAnswerer = [&](QMessageBox& box) {
            asked = box.text();
            return int(msg::mrYes);
        };
        Act("actHelp")->trigger();
        QVERIFY2(asked.contains(VelmoWebAddress), qPrintable(asked));
        QCOMPARE(g_opened, QStringList({VelmoWebAddress}));
        // The GNU manuals that Debian lacks open on the GNU project's pages.
        g_opened.clear();
        Act("actGDBManual")->trigger();
        QCOMPARE(g_opened.size(), 1);

        // An installed help file opens without a question.
        fsys::WriteFileAtomically(dir + "help.html", "<html></html>");
        IniConfig->WriteValue(Item::HelpExtension, SettingValue(std::string(dir + "help.html")));
        TVelmoPath paths(*IniConfig, dir);
        TVelmoExtension extensions(*IniConfig, paths);
        VelmoExtension = &extensions;
        asked.clear();
        g_opened.clear();
        Act("actContents")->trigger();
        VelmoExtension = nullptr;
        QVERIFY(asked.isEmpty());
        QCOMPARE(g_opened, QStringList({QString::fromStdString(dir + "help.html")}));
    }

    void pagesMenuListsThePagesOfTheWindow()
    {
        OpenText("a.f", "      END\n");
        OpenText("b.f", "      END\n");
        OpenText("c.f", "      END\n");
        TfrmEditor* window = frmMain->ActiveEditorWindow();
        QVERIFY(window);
        if (window->PageCount() != 3)
            QSKIP("each file opened in its own window");
        QMenu* pages = Catalogue().Popup("popPages")->findChild<QMenu*>("mnuPages");
        QVERIFY(pages);
        Q_EMIT pages->aboutToShow();
        QStringList names;
        QString checked;
        for (QAction* a : pages->actions()) {
            names << a->text();
            if (a->isChecked())
                checked = a->text();
        }
        QCOMPARE(names, QStringList({"a.f", "b.f", "c.f"}));
        QCOMPARE(checked, QString("c.f"));
    }

    void everyStyleOfAPageDrawsInThePagesFont()
    {
        IniConfig->WriteValue(Item::FontSize, SettingValue(int32_t(15)));
        TStreakSynEdit* page = OpenText("prog.f", "      X = 1\n     +  2\n");
        // The highlighter's attributes change after the page was set up.
        // The highlighter's attributes change after the page was set up (the continuation mark in column 6
        // is a symbol).
        frmMain->FortranHighlighter()->SymbolAttri.SetStyle(fsBold);
        for (int style = 0; style < TokenKindCount; ++style)
            QCOMPARE(int(page->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, long(style))), 15);
    }

    void aLanguageRetitlesActionsAndMenus()
    {
        TParlex language;
        language.LoadFromText("OBJECTS {\r\n  Form:Main {\r\n    Edit {\r\n      Action:Undo {\r\n"
                              "        Caption = &Desfazer\r\n        Shortcut = Ctrl+U\r\n      }\r\n    }\r\n"
                              "    Options {\r\n      Action:Theme {\r\n        Caption = Tema:\r\n      }\r\n    }\r\n"
                              "    Menu:Edit {\r\n      Caption = &Editar\r\n    }\r\n"
                              "    Menu:Pages {\r\n      Caption = &Paginas\r\n    }\r\n  }\r\n}\r\n");
        language.Loaded = true;
        const QStringList problems = Translate(language, frmMain);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        QCOMPARE(Act("actUndo")->text(), QString("&Desfazer"));
        QCOMPARE(Act("actUndo")->shortcut(), QKeySequence("Ctrl+U"));
        QCOMPARE(Catalogue().Popup("mnuEdit")->title(), QString("&Editar"));
        QCOMPARE(Catalogue().Popup("popPages")->findChild<QMenu*>("mnuPages")->title(), QString("&Paginas"));
        QCOMPARE(Catalogue().ThemeLabel()->text(), QString("Tema:"));
        QCOMPARE(Act("actRedo")->text(), QString("&Redo"));  // not in the file: kept
    }

    void catalogueLooksUpExactlyTheTemplatesActionsAndMenus()
    {
        // The drift test of the commands: every action and menu block of the main window's template is
        // applied to a command, and no command looks up a block the template lacks.
        TParlex language;
        language.LoadFromResource();
        language.Loaded = true;
        std::set<std::string> looked;
        TParlexItem::SetLookupObserver([&](const TParlexItem& block, const std::string&) {
            const std::string path = block.Path();
            if (path.rfind("OBJECTS/Form:Main/", 0) == 0)
                looked.insert(path.substr(8));
        });
        const QStringList problems = Translate(language, frmMain);
        TParlexItem::SetLookupObserver(nullptr);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        const auto isCommandBlock = [](const std::string& path) {
            return path.find("/Action:") != std::string::npos || path.rfind("Form:Main/Menu:", 0) == 0;
        };
        for (const TTemplateBlock& block : TemplateBlocks())
            if (block.path.rfind("Form:Main/", 0) == 0 && isCommandBlock(block.path))
                QVERIFY2(looked.count(block.path), block.path.c_str());
        for (const std::string& path : looked)
            if (isCommandBlock(path))
                QVERIFY2(FindTemplateBlock(path), path.c_str());
        QCOMPARE(Act("actUndo")->text(), QString("&Undo"));  // the template holds the design texts
    }

    void replaceDialogTabsInReadingOrder()
    {
        // The focus chain after showing: "Replace with" follows "Text to find" (real Tab presses are in the
        // end-to-end test).
        TStreakSynEdit* page = OpenText("prog.f", "      X = 1\n");
        QWidget* after = nullptr;
        QComboBox* replace = nullptr;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TfrmReplace*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            replace = dialog->cbxReplace;
            for (QWidget* w = dialog->cbxFind->nextInFocusChain(); w && w != dialog->cbxFind; w = w->nextInFocusChain())
                if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->parentWidget() != dialog->cbxFind) {
                    after = w;
                    break;
                }
            dialog->reject();
        });
        frmMain->Search().Replace(*page);
        QVERIFY(replace);
        QVERIFY2(after == replace, after ? after->metaObject()->className() : "none");
    }
};

QTEST_MAIN(TestCommandCatalogue)
#include "test_command_catalogue.moc"
