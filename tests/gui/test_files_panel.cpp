// The Files panel over real projects and files, and the file commands with their history.
#include "tests/support/WindowTests.h"
#include "app/qt/MessageBoxes.h"
#include "config/Items.h"
#include "editor/qt/EditorPages.h"
#include "editor/qt/StreakSynEdit.h"
#include "project/ProjectModel.h"
#include "ui/commands/qt/CommandCatalogue.h"
#include "ui/commands/qt/FileCommands.h"
#include "ui/panels/qt/FilesPanel.h"

#include <QAction>
#include <QDockWidget>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QFont>
#include <QMenu>
#include <QMimeData>
#include <QPaintEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <sys/stat.h>

namespace {

TFileCommands& Commands() { return *frmMain->Catalogue->findChild<TFileCommands*>("FileCommands"); }
TFilesPanel& Panel() { return *Commands().Panel(); }
TFilesModel& Model() { return Panel().Model(); }
QAction* Action(const char* id) { return frmMain->Catalogue->Action(id); }
// Runs a command as the menu would: with its enabling rule brought up to date.
void Trigger(const char* id)
{
    frmMain->Catalogue->UpdateActions();
    Action(id)->trigger();
}

bool Bold(const QModelIndex& index) { return index.data(Qt::FontRole).value<QFont>().bold(); }
bool Grey(const QModelIndex& index) { return index.data(Qt::ForegroundRole).isValid(); }

// The commands as the panel's menu shows them for the selected node.
QStringList Offered(const QModelIndex& index)
{
    Panel().setCurrentIndex(index);
    frmMain->Catalogue->UpdateActions();
    QStringList ids;
    for (const char* id : {"actOpen2", "actActivate", "actAdd", "actRemove", "actRemoveFromProject2"})
        if (Action(id)->isVisible())
            ids << id;
    return ids;
}

std::string Write(const std::string& path, const std::string& text = "      END\n")
{
    fsys::WriteFileAtomically(path, text);
    return path;
}

std::string Read(const std::string& path)
{
    std::string bytes;
    fsys::ReadFile(path, bytes);
    return bytes;
}

// Answers the next file dialog with the file (accepted as its own button does); the filters it offered.
void ChooseInDialog(const std::string& file, QStringList* filters = nullptr)
{
    WhenModal([file, filters](QWidget* w) {
        auto* dialog = static_cast<QFileDialog*>(w);
        if (filters)
            *filters = dialog->nameFilters();
        // The name as typed into the dialog's name box (a proposed name would otherwise stay selected).
        dialog->setDirectory(QString::fromStdString(fsys::DirectoryOf(file)));
        if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit"))
            edit->setText(QString::fromStdString(fsys::FileNameOf(file)));
        static_cast<QDialog*>(dialog)->accept();
    });
}

// Counts the questions the main window asks while it closes; each is answered No.
int QuestionsOnExit(QStringList* texts = nullptr)
{
    int asked = 0;
    MessageBoxAnswerer = [&](QMessageBox& box) {
        ++asked;
        if (texts)
            *texts << box.text();
        MessageBoxButton(box, msg::No)->click();
        return 0;
    };
    frmMain->close();
    MessageBoxAnswerer = nullptr;
    return asked;
}

}  // namespace

class TestFilesPanel : public QObject {
    Q_OBJECT
    std::string dir;

    // A saved project of one file, prj.fpr with a.f, active; then a new page as Ctrl+N makes it.
    TProject* OpenSavedProjectThenNew()
    {
        Write(dir + "a.f");
        Write(dir + "prj.fpr", "[Sources]\nFILE1=a.f\n");
        Commands().OpenChosen({dir + "prj.fpr"});
        TProject* project = ProjectManager->ActiveProject();
        Trigger("actNew");
        return project;
    }

private Q_SLOTS:
    void init() { dir = StartMainWindow("files"); }
    void cleanup()
    {
        MessageBoxAnswerer = nullptr;
        ClosingSeveral = false;
        EndMainWindow();
    }

    // The panel looks now and then whether what it shows has changed: once painted, it is not painted again
    // until something has.
    void anIdlePanelIsNotPaintedAgain()
    {
        struct TPaints : QObject {  // of the whole panel
            int Count = 0;
            bool eventFilter(QObject* o, QEvent* e) override
            {
                if (e->type() == QEvent::Paint)
                    Count += static_cast<QPaintEvent*>(e)->rect().contains(static_cast<QWidget*>(o)->rect());
                return false;
            }
        } paints;
        Panel().viewport()->installEventFilter(&paints);
        Panel().viewport()->update();
        QTRY_VERIFY(paints.Count > 0);
        auto* check = Panel().findChild<QTimer*>("statesCheck");
        QVERIFY(check);
        QSignalSpy checks(check, &QTimer::timeout);
        paints.Count = 0;
        QVERIFY(checks.wait());
        QVERIFY(checks.wait());
        QApplication::processEvents();
        QCOMPARE(paints.Count, 0);
        Panel().viewport()->removeEventFilter(&paints);
    }

    void projectTreeFollowsTheModel()
    {
        Write(dir + "a.f");
        Write(dir + "b b.f");
        Write(dir + "-c\"q\".f");
        Write(dir + "loose.f");
        Write(dir + "prj.fpr", "[Sources]\nFILE1=a.f\nFILE2=b b.f\nFILE3=-c\"q\".f\n");
        QVERIFY(frmMain->OpenFile(QString::fromStdString(dir + "loose.f")));
        Commands().OpenChosen({dir + "prj.fpr"});

        QCOMPARE(Model().rowCount(), 2);
        const QModelIndex loose = Model().index(0, 0), project = Model().index(1, 0);
        QCOMPARE(loose.data().toString(), QString("loose.f"));
        QCOMPARE(project.data().toString(), QString("prj.fpr"));
        QCOMPARE(Model().rowCount(project), 3);
        QStringList names;
        for (int i = 0; i < 3; ++i)
            names << Model().index(i, 0, project).data().toString();
        QCOMPARE(names, QStringList({"a.f", "b b.f", "-c\"q\".f"}));
        QVERIFY(!project.data(Qt::DecorationRole).value<QIcon>().isNull());
        // The active project is bold, its unopened sources grey; the loose file is neither. The project's own
        // node never has a page, and is drawn as open all the same.
        QVERIFY(Bold(project));
        QVERIFY(!Grey(project));
        QVERIFY(Bold(Model().index(2, 0, project)));
        QVERIFY(!Bold(loose));
        QCOMPARE(QList<bool>({Grey(Model().index(0, 0, project)), Grey(Model().index(1, 0, project)),
                              Grey(Model().index(2, 0, project))}),
                 QList<bool>({false, true, true}));

        QCOMPARE(Offered(project), QStringList({"actAdd", "actRemove"}));
        QCOMPARE(Offered(Model().index(1, 0, project)), QStringList({"actOpen2", "actRemoveFromProject2"}));
        QCOMPARE(Offered(loose), QStringList({"actOpen2", "actActivate"}));

        // A double click opens a grey source: it gets its page and turns black. (The real double click is
        // the end-to-end run's.)
        const QModelIndex grey = Model().index(1, 0, project);
        Panel().scrollTo(grey);
        Q_EMIT Panel().doubleClicked(grey);
        QVERIFY(!Grey(grey));
        QCOMPARE(frmMain->ActiveEntry()->DisplayName(), std::string("b b.f"));

        // Closing a project source keeps its node, grey; closing the loose file removes its node.
        Panel().setCurrentIndex(grey);
        Trigger("actClose2");
        QCOMPARE(Model().rowCount(project), 3);
        QVERIFY(Grey(Model().index(1, 0, project)));
        Panel().setCurrentIndex(Model().index(0, 0));
        Trigger("actClose2");
        QCOMPARE(Model().rowCount(), 1);
        QCOMPARE(Model().index(0, 0).data().toString(), QString("prj.fpr"));

        // Removing a source from its project takes its node; closing the project takes all at once.
        Panel().setCurrentIndex(Model().index(2, 0, Model().index(0, 0)));
        Trigger("actRemoveFromProject2");
        QCOMPARE(Model().rowCount(Model().index(0, 0)), 2);
        MessageBoxAnswerer = [](QMessageBox& box) {
            MessageBoxButton(box, msg::No)->click();
            return 0;
        };
        Panel().setCurrentIndex(Model().index(0, 0));
        Trigger("actClose2");
        QCOMPARE(Model().rowCount(), 0);
    }

    void selectingAnEntryFindsItsNode()
    {
        Write(dir + "one.f");
        Write(dir + "two.f");
        QVERIFY(frmMain->OpenFile(QString::fromStdString(dir + "one.f")));
        QVERIFY(frmMain->OpenFile(QString::fromStdString(dir + "two.f")));
        TCustomSource* one = ProjectManager->StandAloneProject()->SourceAt(0);
        frmMain->SelectInFiles(one);
        QCOMPARE(Panel().SelectedEntry(), one);
        // Only the file in front is bold while the loose files are active.
        QVERIFY(!Bold(Model().index(0, 0)));
        QVERIFY(Bold(Model().index(1, 0)));
        Trigger("actActivate");
        QCOMPARE(frmMain->ActiveEntry(), one);
        QVERIFY(Bold(Model().index(0, 0)));
    }

    void historyMenu()
    {
        QMenu* menu = frmMain->Catalogue->Popup("HistoryGroup");
        frmMain->Catalogue->UpdateActions();
        QCOMPARE(menu->actions().size(), 3);
        QCOMPARE(menu->actions()[0]->text(), QString("(nothing)"));
        QVERIFY(!menu->actions()[0]->isEnabled());
        QVERIFY(menu->actions()[1]->isSeparator());
        QCOMPARE(menu->actions()[2], Action("actClearHistory"));
        QVERIFY(!Action("actClearHistory")->isEnabled());

        std::vector<std::string> names;
        for (int i = 0; i < 40; ++i)
            names.push_back(dir + "h" + std::to_string(i) + (i == 5 ? ".fpr" : ".f"));
        Commands().History().Assign(names);
        QStringList captions;
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a != Action("actClearHistory"))
                captions << a->text();
        QCOMPARE(captions.size(), 36);
        QCOMPARE(captions[0], QString::fromStdString("&0  " + dir + "h5.fpr"));
        QCOMPARE(captions[1], QString::fromStdString("&1  " + dir + "h0.f"));
        QCOMPARE(captions[35], QString::fromStdString("&Z  " + dir + "h35.f"));

        // Saving puts a file first, once; Clear History asks and No keeps the list.
        Write(dir + "saved.f");
        QVERIFY(frmMain->OpenFile(QString::fromStdString(dir + "saved.f")));
        QVERIFY(Commands().SaveEntry(frmMain->ActiveEntry(), false));
        QCOMPARE(Commands().History().Names()[0], dir + "saved.f");
        QCOMPARE(Commands().History().Names().size(), size_t(41));
        IniConfig->WriteValue(Item::AskClearHistory, SettingValue(true));
        int asked = 0;
        MessageBoxAnswerer = [&](QMessageBox& box) {
            ++asked;
            MessageBoxButton(box, msg::No)->click();
            return 0;
        };
        Trigger("actClearHistory");
        QCOMPARE(asked, 1);
        QCOMPARE(Commands().History().Names().size(), size_t(41));
    }

    void reopenAMissingFileReportsItAndOpensNothing()
    {
        const std::string gone = Write(dir + "gone.f");
        Commands().History().Assign({gone});
        std::remove(gone.c_str());
        QString reported;
        MessageBoxAnswerer = [&](QMessageBox& box) {
            reported = box.text();
            return msg::mrOK;
        };
        Commands().Reopen(0);
        QVERIFY2(reported.contains("no longer exists"), qPrintable(reported));
        QVERIFY(Commands().History().Empty());
        QCOMPARE(frmMain->Pages().size(), 0);
    }

    void reopenAProjectOpensTheProject()
    {
        Write(dir + "p.f");
        Write(dir + "p.fpr", "[Sources]\nFILE1=p.f\n");
        Commands().History().Assign({dir + "p.fpr"});
        Commands().Reopen(0);
        QVERIFY(!ProjectManager->ActiveProject()->StandAlone());
        QCOMPARE(ProjectManager->ActiveProject()->SourceCount(), 1);
    }

    void windowCloseAllWithNoToAll()
    {
        for (const char* name : {"m1.f", "m2.f", "m3.f"}) {
            Write(dir + name);
            QVERIFY(frmMain->OpenFile(QString::fromStdString(dir + name)));
            frmMain->ActiveEditorControl()->insert("C edit\n");
        }
        QStringList asked;
        MessageBoxAnswerer = [&](QMessageBox& box) {
            asked << box.text();
            QPushButton* noToAll = MessageBoxButton(box, msg::NoToAll);
            if (!noToAll)
                return int(msg::mrCancel);
            noToAll->click();
            return 0;
        };
        Trigger("actCloseAll2");
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked[0].startsWith("Would you like to save changes?"));
        QVERIFY(asked[0].contains("m3.f"));
        QCOMPARE(frmMain->Pages().size(), 0);
        QVERIFY(!ClosingSeveral);
        QCOMPARE(Read(dir + "m1.f"), std::string("      END\n"));
    }

    void droppedFilesOpenOnlyRegularFilesAndReportRefusalsOnce()
    {
        fsys::CreateDirectories(dir + "folder");
        Write(dir + "drop.f");
        const std::string odd = Write(dir + "caf\xe9 x.f");  // not valid UTF-8
        ::mkfifo((dir + "pipe1").c_str(), 0600);
        ::mkfifo((dir + "pipe2").c_str(), 0600);
        int boxes = 0;
        QString text;
        MessageBoxAnswerer = [&](QMessageBox& box) {
            ++boxes;
            text = box.text();
            return msg::mrOK;
        };
        // As a file manager offers them: a URI list with the names' bytes percent-encoded.
        QByteArray uris;
        for (const std::string& name : {dir + "folder", dir + "drop.f", odd, dir + "pipe1", dir + "pipe2", dir + "missing.f"})
            uris += "file://" + QByteArray::fromStdString(name).toPercentEncoding("/") + "\r\n";
        QMimeData mime;
        mime.setData("text/uri-list", uris);
        const QPoint inside = frmMain->rect().center();
        QDragEnterEvent enter(inside, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frmMain, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(inside), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frmMain, &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(boxes, 1);
        QVERIFY(text.contains("pipe1") && text.contains("pipe2"));
        QCOMPARE(frmMain->Pages().size(), 2);
        // The odd name keeps its bytes: saving writes that very file, and the tree shows it readably.
        TCustomSource* entry = ProjectManager->StandAloneProject()->SourceAt(1);
        QCOMPARE(entry->FileName(), odd);
        QCOMPARE(Model().index(1, 0).data().toString(), QString::fromUtf8("caf\uFFFD x.f"));
        EditorControl(entry)->insert("C x\n");
        QVERIFY(Commands().SaveEntry(entry, false));
        QCOMPARE(Read(odd), std::string("C x\n      END\n"));
    }

    void aFileDroppedOntoAPageOpensInsteadOfBecomingText()
    {
        Write(dir + "host.f");
        const std::string dropped = Write(dir + "dropped.f");
        QVERIFY(frmMain->OpenFile(QString::fromStdString(dir + "host.f")));
        QWidget* page = frmMain->ActiveEditorControl()->viewport();
        // A file manager offers the names as URLs, and often as plain text too.
        for (bool alsoText : {false, true}) {
            QMimeData mime;
            mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(dropped))});
            if (alsoText)
                mime.setText(QString::fromStdString(dropped));
            const QPoint at = page->rect().center();
            QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(page, &enter);
            QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(page, &move);
            QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(page, &drop);
            QCOMPARE(frmMain->ActiveEntry()->FileName(), dropped);
            QVERIFY(!ProjectManager->StandAloneProject()->SourceAt(0)->GetModified());
            bool dontAsk = false;
            QVERIFY(frmMain->ActiveEntry()->Close(dontAsk, true));
            ProjectManager->StandAloneProject()->SourceAt(0)->Open(true);
            page = frmMain->ActiveEditorControl()->viewport();
        }
    }

    void oddNameReopensFromTheHistoryMenu()
    {
        const std::string odd = Write(dir + "-r\xe9sum\xe9 'q' & b.f");
        QVERIFY(frmMain->OpenFileName(odd));
        QCOMPARE(Commands().History().Names()[0], odd);
        bool dontAsk = false;
        QVERIFY(frmMain->ActiveEntry()->Close(dontAsk, true));
        QCOMPARE(frmMain->Pages().size(), 0);
        QAction* first = frmMain->Catalogue->Popup("HistoryGroup")->actions()[0];
        QCOMPARE(first->text(), QString::fromUtf8("&0  ") + QString::fromStdString(dir) +
                                    QString::fromUtf8("-r\uFFFDsum\uFFFD 'q' && b.f"));
        first->trigger();
        QCOMPARE(frmMain->Pages().size(), 1);
        QCOMPARE(frmMain->ActiveEntry()->FileName(), odd);
        // The settings keep the very bytes.
        StringList stored;
        IniConfig->ReadStrings(Item::History, stored);
        QCOMPARE(stored.at(0), odd);
    }

    void openRequestsOpenExistingFilesOnly()
    {
        Write(dir + "asked.f");
        MessageBoxAnswerer = [](QMessageBox&) -> int { qFatal("no box expected"); };
        QCOMPARE(frmMain->OpenFiles({QString::fromStdString(dir + "nothere.f")}), 0);
        QCOMPARE(frmMain->OpenFiles({QString::fromStdString(dir + "asked.f")}), 1);
        QCOMPARE(frmMain->Pages().size(), 1);
    }

    void saveAllStopsAtAFailedSave()
    {
        Write(dir + "s1.f");
        QVERIFY(frmMain->OpenFile(QString::fromStdString(dir + "s1.f")));
        frmMain->ActiveEditorControl()->insert("C one\n");
        frmMain->NewSource();
        frmMain->ActiveEditorControl()->insert("C new\n");
        Write(dir + "s3.f");
        QVERIFY(frmMain->OpenFile(QString::fromStdString(dir + "s3.f")));
        frmMain->ActiveEditorControl()->insert("C three\n");
        // The untitled source asks for a name: Cancel stops Save All there.
        WhenModal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
        Trigger("actSaveAll");
        QCOMPARE(Read(dir + "s1.f"), std::string("C one\n      END\n"));
        QCOMPARE(Read(dir + "s3.f"), std::string("      END\n"));
        QVERIFY(ProjectManager->StandAloneProject()->SourceAt(2)->GetModified());
    }

    void savingAllAndClosingAllStopAtAFailedSaveWithItsError()
    {
        Write(dir + "f1.f");
        Write(dir + "f2.f");
        QVERIFY(frmMain->OpenFile(QString::fromStdString(dir + "f1.f")));
        // The OEM code page cannot hold this character: the save fails.
        frmMain->ActiveEditorControl()->insert(QString::fromUtf8("C \u4E2D\n"));
        QVERIFY(frmMain->OpenFile(QString::fromStdString(dir + "f2.f")));
        frmMain->ActiveEditorControl()->insert("C two\n");
        QStringList boxes;
        MessageBoxAnswerer = [&](QMessageBox& box) {
            boxes << box.text();
            if (QPushButton* yes = MessageBoxButton(box, msg::Yes)) {
                yes->click();
                return 0;
            }
            return int(msg::mrOK);
        };
        Trigger("actSaveAll");
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].contains("cannot hold"), qPrintable(boxes[0]));
        QCOMPARE(Read(dir + "f1.f"), std::string("      END\n"));
        QCOMPARE(Read(dir + "f2.f"), std::string("      END\n"));  // Save All stopped at f1.f
        TProject* loose = ProjectManager->StandAloneProject();
        QVERIFY(loose->SourceAt(0)->GetModified());

        // Close All: f2.f (the last) is saved and closed, f1.f fails and stays open, modified.
        boxes.clear();
        Trigger("actCloseAll");
        QCOMPARE(boxes.size(), 3);
        QVERIFY(boxes[0].contains("f2.f") && boxes[1].contains("f1.f"));
        QVERIFY2(boxes[2].contains("cannot hold"), qPrintable(boxes[2]));
        QCOMPARE(Read(dir + "f2.f"), std::string("C two\n      END\n"));
        QCOMPARE(loose->SourceCount(), 1);
        QVERIFY(loose->SourceAt(0)->GetModified());
        QCOMPARE(Read(dir + "f1.f"), std::string("      END\n"));
        MessageBoxAnswerer = [](QMessageBox& box) {
            MessageBoxButton(box, msg::No)->click();
            return 0;
        };
    }

    void removeFromProjectOfTheProjectMenuShowsTheChecklist()
    {
        frmMain->Catalogue->UpdateActions();
        QVERIFY(!Action("actRemoveFromProject")->isEnabled());  // no project, no entry
        for (const char* name : {"a.f", "b.f", "c.f"})
            Write(dir + name);
        Write(dir + "prj.fpr", "[Sources]\nFILE1=a.f\nFILE2=b.f\nFILE3=c.f\n");
        Commands().OpenChosen({dir + "prj.fpr"});
        TProject* project = ProjectManager->ActiveProject();
        QVERIFY(!project->StandAlone());
        QStringList listed;
        QString title;
        MessageBoxAnswerer = [](QMessageBox& box) -> int { qFatal("unexpected box: %s", qPrintable(box.text())); };
        WhenModal([&](QWidget* dialog) {
            title = dialog->windowTitle();
            auto* list = dialog->findChild<QListWidget*>("lstSources");
            for (int i = 0; i < list->count(); ++i)
                listed << list->item(i)->text();
            list->item(0)->setCheckState(Qt::Checked);  // the one with a page: its window goes too
            list->item(2)->setCheckState(Qt::Checked);
            static_cast<QDialog*>(dialog)->accept();
        });
        Trigger("actRemoveFromProject");
        QVERIFY(Action("actRemoveFromProject")->isEnabled());
        QCOMPARE(title, QString("Remove From Project"));
        QCOMPARE(listed, QStringList({"a.f", "b.f", "c.f"}));
        QCOMPARE(project->SourceCount(), 1);
        QCOMPARE(project->SourceAt(0)->DisplayName(), std::string("b.f"));
        QCOMPARE(Model().rowCount(Model().index(0, 0)), 1);
        QVERIFY(project->ProjectSource()->GetModified());
        MessageBoxAnswerer = [](QMessageBox& box) {
            MessageBoxButton(box, msg::No)->click();
            return 0;
        };
    }

    void projectMenuMakesSavesClosesAndOpensAProject()
    {
        Trigger("actNewProject");
        TProject* made = ProjectManager->ActiveProject();
        QVERIFY(!made->StandAlone());
        QCOMPARE(made->ProjectSource()->DisplayName(), std::string("Project1.fpr"));
        frmMain->ActiveEditorControl()->insert("      END\n");
        // Save Project names the project first, then the new source while the project is saved.
        ChooseInDialog(dir + "demo.fpr");
        WhenModal([this](QWidget*) { ChooseInDialog(dir + "main.f"); });
        Trigger("actSaveProject");
        QCOMPARE(Read(dir + "demo.fpr"), std::string("[Sources]\nFILE1=main.f\n\n"));
        QCOMPARE(Read(dir + "main.f"), std::string("      END\n"));

        // Close Project asks nothing about a saved project and takes its nodes.
        MessageBoxAnswerer = [](QMessageBox& box) -> int { qFatal("unexpected box: %s", qPrintable(box.text())); };
        Trigger("actCloseProject");
        QVERIFY(ProjectManager->ActiveProject()->StandAlone());
        QCOMPARE(Model().rowCount(), 0);
        frmMain->Catalogue->UpdateActions();
        for (const char* id : {"actSaveProject", "actSaveProjectAs", "actCloseProject"})
            QVERIFY2(!Action(id)->isEnabled(), id);

        QStringList filters;
        ChooseInDialog(dir + "demo.fpr", &filters);
        Trigger("actOpenProject");
        QCOMPARE(filters.value(0), QString("Velmo Projects (*.fpr)"));
        QCOMPARE(ProjectManager->ProjectCount(), 2);
        QCOMPARE(ProjectManager->ActiveProject()->SourceAt(0)->FileName(), dir + "main.f");
        // A project file named on the command line (or by a second start) is that project, not its text;
        // the open one is made active rather than opened beside itself.
        ProjectManager->SetActiveProject(ProjectManager->StandAloneProject());
        QCOMPARE(frmMain->OpenFiles({QString::fromStdString(dir + "demo.fpr")}), 1);
        QCOMPARE(ProjectManager->ProjectCount(), 2);
        QVERIFY(!ProjectManager->ActiveProject()->StandAlone());
        for (TStreakSynEdit* page : frmMain->Pages())
            QVERIFY(!page->Entry->FileName().ends_with(".fpr"));
        MessageBoxAnswerer = nullptr;
    }

    void aNewPageIsLooseUntilAddedAndExitAsksOnlyAboutChangedProjects()
    {
        TProject* project = OpenSavedProjectThenNew();
        TCustomSource* page = frmMain->ActiveEntry();
        QVERIFY(page->Project()->StandAlone());
        QCOMPARE(page->DisplayName(), std::string("Source1.f"));
        QVERIFY(!project->ProjectSource()->GetModified());
        QCOMPARE(ProjectManager->ActiveProject(), project);
        // Closed unsaved, it leaves nothing behind in the project.
        Trigger("actClose");
        QCOMPARE(project->SourceCount(), 1);
        QCOMPARE(Model().rowCount(), 1);
        QCOMPARE(Model().rowCount(Model().index(0, 0)), 1);
        // Options written again as they were change nothing; a changed one does.
        const bool debug = IniConfig->ValueBool(Item::DebugInformation);
        IniConfig->WriteValue(Item::DebugInformation, SettingValue(debug));
        QVERIFY(!project->ProjectSource()->GetModified());
        QCOMPARE(QuestionsOnExit(), 0);
    }

    void addingTheActivePageMovesItIntoTheProject()
    {
        TProject* project = OpenSavedProjectThenNew();
        frmMain->ActiveEditorControl()->insert("      SUBROUTINE S\n      END\n");
        TCustomSource* page = frmMain->ActiveEntry();
        frmMain->Catalogue->UpdateActions();
        QVERIFY(Action("actAddActiveToProject")->isEnabled());
        Trigger("actAddActiveToProject");
        QCOMPARE(page->Project(), project);
        QCOMPARE(project->SourceCount(), 2);
        QVERIFY(ProjectManager->StandAloneProject()->Sources().empty());
        QCOMPARE(Model().rowCount(), 1);
        QCOMPARE(Model().index(1, 0, Model().index(0, 0)).data().toString(), QString("Source1.f"));
        QVERIFY(frmMain->ActiveEditorControl()->text().contains("SUBROUTINE S"));
        frmMain->Catalogue->UpdateActions();
        QVERIFY(!Action("actAddActiveToProject")->isEnabled());
        // A loose file on disk added through the dialog moves too: one entry, its page kept.
        Write(dir + "b.f");
        QVERIFY(frmMain->OpenFile(QString::fromStdString(dir + "b.f")));
        QCOMPARE(ProjectManager->StandAloneProject()->SourceCount(), 0);  // Open adds to the active project
        ProjectManager->SetActiveProject(ProjectManager->StandAloneProject());
        Write(dir + "c.f");
        QVERIFY(frmMain->OpenFile(QString::fromStdString(dir + "c.f")));
        TCustomSource* c = frmMain->ActiveEntry();
        ProjectManager->SetActiveProject(project);
        ChooseInDialog(dir + "c.f");
        Trigger("actAddToProject");
        QCOMPARE(c->Project(), project);
        QVERIFY(c->Page());
        QCOMPARE(project->SourceCount(), 4);
        // The project changed: exit asks about it (after the typed page, whose window closes first).
        QStringList asked;
        QuestionsOnExit(&asked);
        QCOMPARE(asked.filter("prj.fpr").size(), 1);
    }

    void fileDialogsUseTheirTranslatedTitlesAndTheStringTableFilters()
    {
        // As a language file sets them.
        frmMain->dlgOpen->setProperty("windowTitle", "Abrir");
        frmMain->dlgSave->setProperty("windowTitle", "Salvar como");
        // The string table's filter comes first, then every Fortran ending of either form.
        const QString kFortranFilter = "Fortran Files (*.f *.for *.ftn *.f77 *.fpp *.F *.FOR *.FTN *.F77 *.FPP *.f90 "
                                       "*.f95 *.f03 *.f08 *.F90 *.F95 *.F03 *.F08)";
        struct TSeen {
            QString Title;
            QStringList Filters;
            QStringList Files;
        } seen;
        const auto look = [&seen](bool accept) {
            WhenModal([&seen, accept](QWidget* w) {
                auto* dialog = static_cast<QFileDialog*>(w);
                seen = {dialog->windowTitle(), dialog->nameFilters(), dialog->selectedFiles()};
                if (accept)
                    static_cast<QDialog*>(dialog)->accept();  // as the dialog's own button does
                else
                    dialog->reject();
            });
        };
        look(false);
        Trigger("actOpen");
        QCOMPARE(seen.Title, QString("Abrir"));
        QCOMPARE(seen.Filters, QStringList({"Velmo Files (*.f)", kFortranFilter, "All Files (*)"}));

        frmMain->NewSource();
        look(false);
        Trigger("actSaveAs");
        QCOMPARE(seen.Title, QString("Salvar como"));
        QCOMPARE(seen.Filters, QStringList({"Velmo Files (*.f)", kFortranFilter, "All Files (*)"}));
        QVERIFY2(seen.Files.value(0).endsWith("/Source1.f"), qPrintable(seen.Files.join(',')));

        // Save As of a file whose name is not UTF-8 proposes it and writes its very bytes.
        const std::string odd = Write(dir + "x\xff y.f");
        QVERIFY(frmMain->OpenFileName(odd));
        frmMain->ActiveEditorControl()->insert("C odd\n");
        MessageBoxAnswerer = [](QMessageBox& box) {  // "already exists": replace it
            MessageBoxButton(box, msg::Yes)->click();
            return 0;
        };
        look(true);
        Trigger("actSaveAs");
        QCOMPARE(seen.Files.value(0), QString::fromStdString(dir) + QString::fromUtf8("x\uFFFD y.f"));
        QCOMPARE(Read(odd), std::string("C odd\n      END\n"));
        QVERIFY(!frmMain->ActiveEntry()->GetModified());

        Write(dir + "p.fpr", "[Sources]\n");
        Commands().OpenChosen({dir + "p.fpr"});
        look(false);
        Trigger("actSaveProjectAs");
        QCOMPARE(seen.Title, QString("Salvar como"));
        QCOMPARE(seen.Filters.value(0), QString("Velmo Projects (*.fpr)"));
    }
};

QTEST_MAIN(TestFilesPanel)
#include "test_files_panel.moc"
