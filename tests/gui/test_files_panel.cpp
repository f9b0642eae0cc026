// The Files panel over real projects and files, and the file commands with their history.
#include "tests/support/WindowTests.h"
#include "app/qt/MessageBoxes.h"
#include "config/Items.h"
#include "editor/qt/StreakSynEdit.h"
#include "project/ProjectModel.h"
#include "ui/qt/CommandCatalogue.h"
#include "ui/qt/FileCommands.h"
#include "ui/qt/FilesPanel.h"

#include <QAction>
#include <QDockWidget>
#include <QDropEvent>
#include <QFont>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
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

}  // namespace

class TestFilesPanel : public QObject {
    Q_OBJECT
    std::string dir;

private Q_SLOTS:
    void init() { dir = StartMainWindow("files"); }
    void cleanup()
    {
        MessageBoxAnswerer = nullptr;
        ClosingSeveral = false;
        EndMainWindow();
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
        // The active project is bold, its unopened sources grey; the loose file is neither.
        QVERIFY(Bold(project));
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
        frmMain->FilesDropped({dir + "folder", dir + "drop.f", odd, dir + "pipe1", dir + "pipe2", dir + "missing.f"});
        QCOMPARE(boxes, 1);
        QVERIFY(text.contains("pipe1") && text.contains("pipe2"));
        QCOMPARE(frmMain->Pages().size(), 2);
        // The odd name keeps its bytes: saving writes that very file.
        TCustomSource* entry = ProjectManager->StandAloneProject()->SourceAt(1);
        QCOMPARE(entry->FileName(), odd);
        entry->EditorControl()->insert("C x\n");
        QVERIFY(Commands().SaveEntry(entry, false));
        QCOMPARE(Read(odd), std::string("C x\n      END\n"));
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
};

QTEST_MAIN(TestFilesPanel)
#include "test_files_panel.moc"
