// The main window's frame: its docks and panels, the desktops and their files, the status bar, the page
// keys and the close question.
#include "TestFiles.h"
#include "app/qt/MessageBoxes.h"
#include "build/RunRegistry.h"
#include "config/Config.h"
#include "config/Items.h"
#include "config/qt/WindowSettings.h"
#include "editor/qt/FrmEditor.h"
#include "editor/qt/StreakSynEdit.h"
#include "lang/Parlex.h"
#include "lang/qt/Translate.h"
#include "platform/FileSystem.h"
#include "project/qt/DesktopManager.h"
#include "project/qt/FrmDesktop.h"
#include "tests/support/WindowTests.h"
#include "project/ProjectModel.h"
#include "ui/frame/qt/FrmMain.h"
#include "ui/panels/qt/MessagesPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A module that writes down what the window tells it.
class TRecordingModule : public QObject, public IMainModule {
public:
    TRecordingModule(const QString& name, QStringList& log) : m_name(name), m_log(log) {}
    void SaveSettings() override { m_log << m_name + " save"; }
    void ThemeSwitched(const QString& theme) override { m_log << m_name + " theme " + theme; }
    void StoppingBuild() override { m_log << m_name + " stop"; }

private:
    QString m_name;
    QStringList& m_log;
};

QString DockOf(QWidget* panel)
{
    TDockSite* site = CurrentDockSite(panel);
    return site ? site->objectName() : QString();
}

}  // namespace

class TestMainFrame : public QObject {
    Q_OBJECT
    std::string dir;

    // A main window over an INI file holding the given text (empty: none).
    void Start(const std::string& ini = {})
    {
        fsys::WriteFileAtomically(dir + "velmo.ini", ini);
        IniConfig = new TIniConfig(dir + "velmo.ini");
        new TfrmMain;
        frmMain->DesktopManager()->ShowMainWindow();
        QApplication::setActiveWindow(frmMain);
        QApplication::processEvents();
    }
    TDesktopManager& Desktops() { return *frmMain->DesktopManager(); }
    QStringList BoxEntries()
    {
        QStringList entries;
        for (int i = 0; i < frmMain->cbxDesktop->count(); ++i)
            entries << frmMain->cbxDesktop->itemText(i);
        return entries;
    }
    void OpenThree()
    {
        for (const char* name : {"a.f", "b.f", "c.f"}) {
            fsys::WriteFileAtomically(dir + name, "      END\n");
            QVERIFY(frmMain->OpenFile(QString::fromStdString(dir + name)));
        }
    }
    QString Shown() { return QFileInfo(TfrmMain::PageFile(frmMain->ActiveEditorControl())).fileName(); }

private Q_SLOTS:
    void init() { dir = NewCaseFolder("frame"); }
    void cleanup()
    {
        MessageBoxAnswerer = nullptr;
        delete frmMain;
        delete IniConfig;
        IniConfig = nullptr;
    }

    void framePlacesItsToolbarsAndPanelsInTheNamedDocks()
    {
        Start();
        QCOMPARE(frmMain->windowTitle(), QString("Velmo 3.0"));
        for (const char* dock : {"TopOuterDock", "TopMiddleDock", "TopInnerDock", "LeftOuterDock", "LeftMiddleDock",
                                 "LeftInnerDock", "RightOuterDock", "RightMiddleDock", "RightInnerDock",
                                 "BottomOuterDock", "BottomMiddleDock", "BottomInnerDock", "ConsoleEmulatorDock"})
            QVERIFY2(FindDockSite(frmMain, dock), dock);
        for (QToolBar* bar : frmMain->Toolbars())
            QCOMPARE(DockOf(bar), QString("TopOuterDock"));
        QCOMPARE(frmMain->MainMenu->parentWidget(), frmMain->tbrMenu);
        // The menu bar has the first row to itself; the other toolbars share the next, in design order.
        QVERIFY(frmMain->tbrMenu->y() < frmMain->tbrMain->y());
        QCOMPARE(frmMain->tbrEdit->y(), frmMain->tbrMain->y());
        QVERIFY(frmMain->tbrMain->x() < frmMain->tbrEdit->x() && frmMain->tbrRun->x() < frmMain->tbrDesktop->x());
        const QString homes[] = {"LeftMiddleDock", "BottomMiddleDock", "BottomMiddleDock", "RightMiddleDock",
                                 "RightMiddleDock"};
        for (int i = 0; i < 5; ++i) {
            QDockWidget* panel = frmMain->Panels()[i];
            QCOMPARE(DockOf(panel), homes[i]);
            QVERIFY(frmMain->PanelMenu(panel));
        }
        // Design order within the shared docks: Output right of Messages, Input below the Console Emulator.
        QVERIFY(frmMain->tbrOutput->x() > frmMain->tbrMessages->x());
        QVERIFY(frmMain->tbrInput->y() > frmMain->tbrConsoleEmulator->y());
        QCOMPARE(BoxEntries(), QStringList{"None"});
    }

    void modulesPlugInThroughTheCoreInterfaceAndAllAreTold()
    {
        Start();
        IMainCore& core = *frmMain;
        QStringList log;
        auto* first = new TRecordingModule("first", log);
        TRecordingModule second("second", log);
        core.AddModule(first, first);
        core.AddModule(&second, &second);
        core.SwitchTheme("Stripes");
        core.StopBuild();
        QCOMPARE(log, (QStringList{"first theme Stripes", "second theme Stripes", "first stop", "second stop"}));
        // A module whose lifetime ended is told nothing more.
        delete first;
        log.clear();
        core.SwitchTheme("Default");
        frmMain->SaveSettings();
        QCOMPARE(log, (QStringList{"second theme Default", "second save"}));

        // A new panel gets a dock of the frame's kind, found by its name, with its commands in the title menu.
        QDockWidget* dock = core.AddPanel("tbrProbe", "Probe", "popProbe", Qt::BottomDockWidgetArea);
        QCOMPARE(core.PanelDock("tbrProbe"), dock);
        QVERIFY(core.Panels().contains(dock));
        QVERIFY(core.PanelMenu(dock) && core.PanelMenu(dock)->actions().isEmpty());
        QCOMPARE(core.PanelMenu(dock)->objectName(), QString("popProbe"));
        QVERIFY(dock->titleBarWidget()->findChild<QToolButton*>("PanelMenuButton"));
        auto* control = new QLabel("probe");
        QMenu commands;
        QAction* command = commands.addAction("Probe it");
        core.InstallPanel(dock, control, &commands);
        QCOMPARE(dock->widget(), control);
        QVERIFY(core.PanelMenu(dock)->actions().contains(command));
        QCOMPARE(core.PanelDock("tbrNoSuchPanel"), nullptr);
        QCOMPARE(core.Toolbar("tbrRun"), frmMain->tbrRun);
    }

    void namedDesktopsAreSavedBesideTheIniFileAndFoundAgain()
    {
        Start();
        frmMain->tbrFiles->hide();
        QVERIFY(Desktops().SaveDesktop("Coding"));
        const std::string file = ReadAll(dir + "Coding.dsk");
        QVERIFY(file.rfind("[Desktop]\n", 0) == 0);
        QVERIFY(file.find("Files window=0,") != std::string::npos);
        QCOMPARE(BoxEntries(), (QStringList{"None", "Coding"}));
        QCOMPARE(frmMain->cbxDesktop->currentText(), QString("Coding"));

        // Another letter case is the same desktop: its file is written again, no second one appears.
        frmMain->tbrFiles->show();
        QVERIFY(Desktops().SaveDesktop("CODING"));
        QVERIFY(!QFileInfo::exists(QString::fromStdString(dir + "CODING.dsk")));
        QVERIFY(ReadAll(dir + "Coding.dsk").find("Files window=1,") != std::string::npos);
        QCOMPARE(Desktops().DesktopCount(), 1);

        // Names that would leave the folder are refused and write nothing.
        for (const std::string& bad : std::initializer_list<std::string>{"../escape", "a/b", ".", "..", std::string("x\0y", 3)}) {
            std::string error;
            QVERIFY(!Desktops().SaveDesktop(bad, &error));
            QVERIFY(!error.empty());
        }
        QVERIFY(!QFileInfo::exists(QString::fromStdString(dir + "../escape.dsk")));
        QCOMPARE(Desktops().DesktopCount(), 1);

        // The next start lists it and, as item 0 names it, applies it.
        frmMain->tbrFiles->hide();
        QVERIFY(Desktops().SaveDesktop("Coding"));
        frmMain->close();
        delete frmMain;
        QVERIFY(IniConfig->Flush());
        delete IniConfig;
        IniConfig = new TIniConfig(dir + "velmo.ini");
        QCOMPARE(IniConfig->ValueString(Item::Desktop), std::string("Coding"));
        new TfrmMain;
        QCOMPARE(BoxEntries(), (QStringList{"None", "Coding"}));
        QCOMPARE(frmMain->cbxDesktop->currentText(), QString("Coding"));
        QVERIFY(frmMain->tbrFiles->isHidden());
    }

    void typingANameIntoTheDesktopBoxSavesANewDesktop()
    {
        Start();
        frmMain->tbrFiles->hide();
        QVERIFY(Desktops().SaveDesktop("Coding"));
        const std::string coding = ReadAll(dir + "Coding.dsk");
        frmMain->tbrFiles->show();
        // A prefix of an existing name is a name of its own: nothing completes it to "Coding" and loads that.
        QLineEdit* edit = frmMain->cbxDesktop->lineEdit();
        edit->selectAll();
        QTest::keyClicks(edit, "Cod");
        QVERIFY(frmMain->EditingDesktopName);
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!frmMain->EditingDesktopName);
        QCOMPARE(BoxEntries(), (QStringList{"None", "Coding", "Cod"}));
        QCOMPARE(frmMain->cbxDesktop->currentText(), QString("Cod"));
        QVERIFY(!frmMain->tbrFiles->isHidden());
        QVERIFY(ReadAll(dir + "Cod.dsk").find("Files window=1,") != std::string::npos);
        QCOMPARE(ReadAll(dir + "Coding.dsk"), coding);
        // Choosing an entry loads it; an empty text saves nothing.
        frmMain->cbxDesktop->setCurrentIndex(1);
        Q_EMIT frmMain->cbxDesktop->activated(1);
        QVERIFY(frmMain->tbrFiles->isHidden());
        edit->clear();
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(Desktops().DesktopCount(), 2);
    }

    void choosingNoneKeepsTheArrangementAndResetRestoresTheDefaults()
    {
        Start();
        QVERIFY(Desktops().SaveDesktop("Coding"));
        frmMain->tbrMessages->hide();
        Desktops().LoadDesktop("");  // the INI layout was applied at start: not again
        QVERIFY(frmMain->tbrMessages->isHidden());
        Desktops().LoadDesktop("Coding");
        QVERIFY(!frmMain->tbrMessages->isHidden());
        Desktops().LoadDesktop("nonexistent");
        QCOMPARE(Desktops().CurrentDesktopName(), std::string("Coding"));

        Desktops().LoadDesktop("");
        frmMain->tbrFiles->hide();
        DockPanelInto(frmMain->tbrOutput, FindDockSite(frmMain, "LeftMiddleDock"));
        Desktops().ResetToDefaults();
        QVERIFY(!frmMain->tbrFiles->isHidden());
        QCOMPARE(DockOf(frmMain->tbrOutput), QString("BottomMiddleDock"));
        QCOMPARE(IniConfig->ValueString(Item::FilesWindow), TDefaultConfig().ReadString(Item::FilesWindow));
        QCOMPARE(Desktops().RunningDesktopName(), std::string());
    }

    void runningModeShowsTheConsoleAndGivesTheLayoutBack_data()
    {
        QTest::addColumn<bool>("minimizeOnRun");
        QTest::newRow("docked") << false;
        QTest::newRow("floating") << true;
    }
    void runningModeShowsTheConsoleAndGivesTheLayoutBack()
    {
        QFETCH(bool, minimizeOnRun);
        Start(std::string("[Run]\nMinimize on run=") + (minimizeOnRun ? "1" : "0") + "\n");
        IniConfig->WriteValue(Item::MinimizeOnRun, SettingValue(minimizeOnRun));
        frmMain->tbrInput->hide();
        QApplication::processEvents();
        const QSize messages = frmMain->tbrMessages->size(), output = frmMain->tbrOutput->size();
        Desktops().SetMode(TDesktopManager::Running);
        for (QDockWidget* panel : {frmMain->tbrFiles, frmMain->tbrMessages, frmMain->tbrOutput})
            QVERIFY(panel->isHidden());
        QVERIFY(!frmMain->tbrConsoleEmulator->isHidden());
        if (minimizeOnRun) {
            QVERIFY(frmMain->tbrConsoleEmulator->isFloating());
            QCOMPARE(frmMain->tbrConsoleEmulator->size(), QSize(600, 400));
            // A panel that floated while the layout was applied paints again afterwards.
            QVERIFY(frmMain->tbrConsoleEmulator->updatesEnabled());
        } else {
            QCOMPARE(DockOf(frmMain->tbrConsoleEmulator), QString("ConsoleEmulatorDock"));
        }
        Desktops().SetMode(TDesktopManager::Normal);
        for (QDockWidget* panel : {frmMain->tbrFiles, frmMain->tbrMessages, frmMain->tbrOutput})
            QVERIFY(!panel->isHidden());
        QVERIFY(frmMain->tbrInput->isHidden());
        QCOMPARE(DockOf(frmMain->tbrConsoleEmulator), QString("RightMiddleDock"));
        QVERIFY(frmMain->tbrConsoleEmulator->updatesEnabled());
        QApplication::processEvents();
        QCOMPARE(frmMain->tbrMessages->size(), messages);
        QCOMPARE(frmMain->tbrOutput->size(), output);
    }

    void badDesktopDataLeavesAUsableLayoutAndTheFilesUntouched()
    {
        // Desktop items of every kind of damage in the INI file, and damaged desktop files.
        const std::string ini =
            "[Desktop]\nMain window=x,y,-100000,-100000,999999999,999999999\nFiles window=abc,,,x,y,-5,-99999,"
            "999999999,-3\nMessages window=1,NoSuchDock,,,,,,,\nOutput window=,,,,,,,,\nMenu toolbar=0,,\n"
            "Console Emulator window=1,ConsoleEmulatorDock,,99999999999999999999\nStatusbar=maybe\n"
            "Console Emulator window restore dock=../../etc\n";
        const std::string garbage("\x00\xff\xfe[Desktop]\nFiles window=\x01\x02\n\n\n[[[", 32);
        fsys::WriteFileAtomically(dir + "garbage.dsk", garbage);
        fsys::WriteFileAtomically(dir + "cut.dsk", "[Desktop]\nMain window=0,0,10,10,4");
        const std::string huge = dir + "huge.dsk";
        const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0 && ::ftruncate(fd, 100 << 20) == 0);
        ::close(fd);
        QVERIFY(::mkfifo((dir + "pipe.dsk").c_str(), 0600) == 0);
        MessageBoxAnswerer = [](QMessageBox& box) {  // the hidden menu bar's question
            MessageBoxButton(box, msg::No)->click();
            return 0;
        };
        Start(ini);
        QVERIFY(frmMain->isVisible());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(screen.intersects(frmMain->geometry()));
        QVERIFY(frmMain->width() <= screen.width() && frmMain->height() <= screen.height());
        for (QDockWidget* panel : frmMain->Panels())
            QVERIFY(panel->parentWidget());
        QVERIFY(!frmMain->tbrMessages->isHidden());  // an unknown dock floats it, visible
        QVERIFY(frmMain->ConsoleRestoreDock().isEmpty());
        QVERIFY(frmMain->tbrMenu->isHidden());
        // The regular files are listed; the pipe is not.
        QStringList names = BoxEntries();
        names.sort();
        QCOMPARE(names, (QStringList{"None", "cut", "garbage", "huge"}));
        for (const char* name : {"garbage", "cut", "huge"}) {
            Desktops().LoadDesktop(name);
            QVERIFY(frmMain->isVisible());
            QVERIFY(screen.intersects(frmMain->geometry()));
        }
        QCOMPARE(ReadAll(dir + "garbage.dsk"), garbage);
        struct stat st {};
        QVERIFY(::stat(huge.c_str(), &st) == 0 && st.st_size == (100 << 20));
        QCOMPARE(ReadAll(dir + "velmo.ini"), ini);
    }

    // With nothing stored the window opens at two thirds of the work area in its middle, with room for
    // about ten messages; a stored placement is kept as it is.
    void firstStartFillsTwoThirdsOfTheScreenWithRoomForMessages()
    {
        Start();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QSize twoThirds(area.width() * 2 / 3, area.height() * 2 / 3);
        QCOMPARE(frmMain->geometry().size(), twoThirds.expandedTo(frmMain->minimumSizeHint()).boundedTo(area.size()));
        QVERIFY((frmMain->geometry().center() - area.center()).manhattanLength() <= 2);
        const auto tenRows = [] {
            QTreeView* tree = static_cast<TMessagesPanel*>(frmMain->tbrMessages->widget())->trvMessages;
            const int row = std::max(tree->sizeHintForRow(0), tree->fontMetrics().height() + 4);
            return tree->viewport()->height() >= 10 * row;
        };
        QVERIFY(tenRows());
        // The next start: the stored placement, and the panels at their stored sizes in it.
        cleanup();
        Start("[Desktop]\nMain window=0,0,30,40,760,600\n");
        QCOMPARE(frmMain->geometry(), QRect(30, 40, 760, 600));
        QVERIFY(tenRows());
    }

    // While a run goes on with the frame hidden, the floating Console Emulator's Stop button and Stop's key
    // pressed in it both stop it; without a run the key does nothing.
    void stopIsInReachOfTheFloatingConsole()
    {
        Start();
        OpenThree();
        TCustomSource* entry = frmMain->ActiveEntry();
        int stops = 0;
        // The simulated runs leave the registry however the test ends.
        struct TEnded {
            std::vector<int> ids;
            ~TEnded() { for (int id : ids) RunningWork().Ended(id); }
        } work;
        const auto running = [&] {
            work.ids.push_back(RunningWork().Start(ProjectManager->ActiveProject(), entry, [&] { ++stops; }));
        };
        QDockWidget* console = frmMain->tbrConsoleEmulator;
        console->setFloating(true);
        console->show();
        frmMain->hide();
        auto* button = console->findChild<QToolButton*>("ConsoleStopButton");
        QVERIFY(button && button->isVisible());
        QCOMPARE(button->defaultAction()->objectName(), QString("actStop"));
        QWidget* inside = console->widget();
        QTest::keyClick(inside, Qt::Key_F2, Qt::ControlModifier);
        QCOMPARE(stops, 0);
        running();
        QTest::keyClick(inside, Qt::Key_F2, Qt::ControlModifier);
        QCOMPARE(stops, 1);
        running();
        button->defaultAction()->setEnabled(true);
        button->click();
        QCOMPARE(stops, 2);
    }

    void aPlacementOutsideEveryScreenComesOntoTheNearestOne()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        struct Row {
            TWindowPlacement in;
            QSize size;
        } rows[] = {
            {{0, 0, 1, screen.right() + 500, 100, screen.right() + 900, 400}, {400, 300}},  // right of the screen
            {{0, 0, 1, -3000, -3000, -2600, -2700}, {400, 300}},                            // far up left
            {{0, 0, 1, 100, 100, 100 + screen.width() * 3, 100 + screen.height() * 3}, screen.size()},
        };
        for (Row& r : rows) {
            r.in.MarkValid();
            TWindowPlacement p = r.in;
            TDesktopManager::FitPlacementToScreens(p);
            const QRect fitted(p.Left, p.Top, p.Right - p.Left, p.Bottom - p.Top);
            QVERIFY(screen.contains(fitted));
            QCOMPARE(fitted.size(), r.size);
        }
        TWindowPlacement visible{0, 0, 1, 10, 10, 300, 200};
        visible.MarkValid();
        TWindowPlacement same = visible;
        TDesktopManager::FitPlacementToScreens(same);
        QVERIFY(same == visible);
    }

    void desktopDialogsAskBeforeReplacingAndFileCommandsFollow()
    {
        Start();
        QVERIFY(Desktops().SaveDesktop("Coding"));
        TfrmDesktopSave save(Desktops());
        QCOMPARE(save.windowTitle(), QString("Save desktop"));
        QCOMPARE(save.cbxDesktop->currentText(), QString("Coding"));
        save.cbxDesktop->setCurrentText("");
        QVERIFY(!save.btnOK->isEnabled());
        save.cbxDesktop->setCurrentText("coding");
        QVERIFY(save.btnOK->isEnabled());
        QString asked;
        MessageBoxAnswerer = [&](QMessageBox& box) {
            asked = box.text();
            MessageBoxButton(box, msg::No)->click();
            return 0;
        };
        save.show();
        save.accept();
        QCOMPARE(asked, QString("\"coding\" already exists. Replace it?"));
        QVERIFY(save.isVisible());  // No keeps the dialog open

        TfrmDesktopSetRunning running(Desktops());
        QCOMPARE(running.windowTitle(), QString("Select running desktop"));
        QVERIFY(running.btnOK->isEnabled());

        std::string error;
        QVERIFY(Desktops().CopyDesktop("Coding", "Review", &error));
        QVERIFY(QFileInfo::exists(QString::fromStdString(dir + "Review.dsk")));
        QVERIFY(!Desktops().CopyDesktop("Coding", "review", &error));
        QVERIFY(Desktops().RenameDesktop("Review", "Debug", &error));
        QVERIFY(!QFileInfo::exists(QString::fromStdString(dir + "Review.dsk")));
        QVERIFY(QFileInfo::exists(QString::fromStdString(dir + "Debug.dsk")));
        QVERIFY(!Desktops().RenameDesktop("Debug", "../Debug", &error));
        QVERIFY(Desktops().RemoveDesktop("Coding", &error));
        QVERIFY(!QFileInfo::exists(QString::fromStdString(dir + "Coding.dsk")));
        QCOMPARE(BoxEntries(), (QStringList{"None", "Debug"}));
        QCOMPARE(frmMain->cbxDesktop->currentText(), QString("None"));
    }

    void copyAndRenameAskWhichDesktopAndTheNewName()
    {
        Start();
        QVERIFY(Desktops().SaveDesktop("Coding"));
        // Answers the two dialogs of one command: the desktop to take, then the name (after checking the
        // name proposed).
        QString proposed, title;
        const auto answer = [&](const QString& which, const QString& name) {
            WhenModal([&, which, name](QWidget* first) {
                auto* from = qobject_cast<TfrmDesktop*>(first);
                QVERIFY(from);
                from->cbxDesktop->setCurrentIndex(from->cbxDesktop->findText(which));
                WhenModal([&, name](QWidget* second) {
                    auto* to = qobject_cast<TfrmDesktop*>(second);
                    QVERIFY(to);
                    proposed = to->cbxDesktop->currentText();
                    title = to->windowTitle();
                    to->cbxDesktop->setCurrentText(name);
                    to->btnOK->click();
                });
                from->btnOK->click();
            });
        };
        answer("Coding", "Review");
        QVERIFY(desktopcmd::Copy(frmMain, Desktops()));
        QCOMPARE(proposed, QString("Coding 2"));
        QCOMPARE(title, QString("Copy desktop"));
        QVERIFY(QFileInfo::exists(QString::fromStdString(dir + "Coding.dsk")));
        QVERIFY(QFileInfo::exists(QString::fromStdString(dir + "Review.dsk")));

        answer("Review", "Debug");
        QVERIFY(desktopcmd::Rename(frmMain, Desktops()));
        QCOMPARE(proposed, QString("Review"));
        QCOMPARE(title, QString("Rename desktop"));
        QVERIFY(!QFileInfo::exists(QString::fromStdString(dir + "Review.dsk")));
        QVERIFY(QFileInfo::exists(QString::fromStdString(dir + "Debug.dsk")));

        // A name that is taken is refused with a message, and nothing changes.
        QString said;
        MessageBoxAnswerer = [&](QMessageBox& box) {
            said = box.text();
            MessageBoxButton(box, msg::OK)->click();
            return 0;
        };
        answer("Debug", "coding");
        QVERIFY(!desktopcmd::Rename(frmMain, Desktops()));
        MessageBoxAnswerer = nullptr;
        QVERIFY(!said.isEmpty());
        QVERIFY(QFileInfo::exists(QString::fromStdString(dir + "Debug.dsk")));
        QCOMPARE(BoxEntries(), (QStringList{"None", "Coding", "Debug"}));
    }

    void statusBarShowsHintsAndTheMergedEditorItems()
    {
        Start();
        OpenThree();
        frmMain->SetStatusMessage("Compiling...");
        frmMain->SetStatusHint("  Open an existing\r\nsource file ");
        QApplication::processEvents();
        QCOMPARE(frmMain->statusHint->text(), QString("Open an existing  source file"));
        QVERIFY(!frmMain->statusHint->isHidden() && frmMain->statusMessage->isHidden());
        frmMain->SetStatusHint("");
        QApplication::processEvents();
        QVERIFY(frmMain->statusHint->isHidden() && !frmMain->statusMessage->isHidden());
        QCOMPARE(frmMain->statusMessage->text(), QString("Compiling..."));

        // Item 29 at its default: the active page's position and mode are in the main status bar.
        QVERIFY(IniConfig->ValueBool(Item::MergeStatusbar));
        TfrmEditor* window = frmMain->ActiveEditorWindow();
        QVERIFY(window);
        QVERIFY(!frmMain->mainStatusEditor->isHidden());
        QCOMPARE(window->StatusGroup()->parentWidget(), frmMain->mainStatusEditor);
        QVERIFY(!window->GetStatusbarVisible());
        const QStringList texts = [&] {
            QStringList t;
            for (QWidget* w : frmMain->mainStatusEditor->findChildren<QWidget*>())
                if (auto* label = qobject_cast<QLabel*>(w))
                    t << label->text().trimmed();
            return t;
        }();
        QVERIFY2(texts.contains("1 :   1"), qPrintable(texts.join("|")));

        IniConfig->WriteValue(Item::MergeStatusbar, SettingValue(false));
        frmMain->RefreshStatusBar();
        QApplication::processEvents();
        QVERIFY(frmMain->mainStatusEditor->isHidden());
        QVERIFY(window->GetStatusbarVisible());
        QCOMPARE(window->StatusGroup()->parentWidget(), window->StatusBar());

        // A window that closes while its items are in the main status bar takes them along.
        IniConfig->WriteValue(Item::MergeStatusbar, SettingValue(true));
        frmMain->RefreshStatusBar();
        QApplication::processEvents();
        QPointer<QWidget> group = window->StatusGroup();
        delete window->SubWindow();
        QApplication::processEvents();
        QVERIFY(group.isNull());
    }

    void pageKeysInsideAnEditorWindow()
    {
        Start();
        OpenThree();
        QCOMPARE(Shown(), QString("c.f"));
        TStreakSynEdit* page = frmMain->ActiveEditorControl();
        page->setFocus();
        // Ctrl+W is nobody's key here: the window keeps all its pages and has no stock system menu.
        QTest::keyClick(page, Qt::Key_W, Qt::ControlModifier);
        QApplication::processEvents();
        QCOMPARE(frmMain->Pages().size(), 3);
        QVERIFY(!frmMain->ActiveEditorWindow()->SubWindow()->systemMenu());
        // Ctrl+F6 and Shift+Ctrl+F6 walk the pages too; Ctrl+F4 closes the page in front.
        QTest::keyClick(frmMain->ActiveEditorControl(), Qt::Key_F6, Qt::ControlModifier);
        QCOMPARE(Shown(), QString("a.f"));
        QTest::keyClick(frmMain->ActiveEditorControl(), Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Shown(), QString("c.f"));
        QTest::keyClick(frmMain->ActiveEditorControl(), Qt::Key_F4, Qt::ControlModifier);
        QApplication::processEvents();
        QCOMPARE(frmMain->Pages().size(), 2);
        QCOMPARE(frmMain->ActiveEditorControl()->text(), QString("      END\n"));

        // From the last page of a window Ctrl+Tab goes on to the next editor window, and from there back.
        fsys::WriteFileAtomically(dir + "d.f", "      END\n");
        QVERIFY(frmMain->OpenFile(QString::fromStdString(dir + "d.f")));
        frmMain->ActiveEntry()->MoveToWindow(nullptr, nullptr);
        QApplication::processEvents();
        QCOMPARE(frmMain->EditorWindows().size(), 2);
        QCOMPARE(Shown(), QString("d.f"));
        frmMain->ActiveEditorControl()->setFocus();
        QTest::keyClick(frmMain->ActiveEditorControl(), Qt::Key_Tab, Qt::ControlModifier);
        QApplication::processEvents();
        const QString other = Shown();
        QVERIFY(other != "d.f");
        frmMain->ActiveEditorControl()->setFocus();
        QTest::keyClick(frmMain->ActiveEditorControl(), Qt::Key_Tab, Qt::ControlModifier);
        QApplication::processEvents();
        QCOMPARE(Shown(), QString("d.f"));
    }

    void refusedCloseKeepsVelmoAndItsSettingsUnsaved()
    {
        Start();
        OpenThree();
        frmMain->ActiveEditorControl()->insert("C typed\n");
        MessageBoxAnswerer = [](QMessageBox& box) {
            MessageBoxButton(box, msg::Cancel)->click();
            return 0;
        };
        QVERIFY(!frmMain->close());
        QVERIFY(!frmMain->SettingsSaved());
        QVERIFY(!frmMain->Pages().isEmpty());
        MessageBoxAnswerer = [](QMessageBox& box) {
            MessageBoxButton(box, msg::No)->click();
            return 0;
        };
        QVERIFY(frmMain->close());
        QVERIFY(frmMain->SettingsSaved());
    }

    void hiddenMenuBarIsOfferedBackAtTheFirstShow()
    {
        QString asked;
        bool hiddenWhenAsked = false;
        MessageBoxAnswerer = [&](QMessageBox& box) {
            asked = box.text();
            hiddenWhenAsked = frmMain->tbrMenu->isHidden();
            box.checkBox()->setChecked(true);
            MessageBoxButton(box, msg::Yes)->click();
            return 0;
        };
        Start("[Desktop]\nMenu toolbar=0,TopOuterDock,TopOuterDock,,,,,,\n");
        QApplication::processEvents();
        QVERIFY(hiddenWhenAsked);
        QCOMPARE(asked, QString("The Menu bar is invisible. Do you want to show it?"));
        QVERIFY(!frmMain->tbrMenu->isHidden());
        QVERIFY(!IniConfig->ValueBool(Item::AskMenuToolbarHidden));
    }

    void aLanguageRetitlesThePanelsAndToolbars()
    {
        Start();
        TParlex language;
        language.LoadFromText("OBJECTS {\r\nForm:Main {\r\n  Toolbar:Files {\r\n    Caption = Arquivos\r\n  }\r\n"
                              "  Toolbar:ConsoleEmulator {\r\n    Caption = Emulador\r\n  }\r\n"
                              "  Toolbar:Run {\r\n    Caption = Executar\r\n  }\r\n}\r\n}\r\n");
        language.Loaded = true;
        Translate(language, frmMain);
        QCOMPARE(frmMain->tbrFiles->windowTitle(), QString("Arquivos"));
        QCOMPARE(frmMain->tbrConsoleEmulator->windowTitle(), QString("Emulador"));
        QCOMPARE(frmMain->tbrRun->windowTitle(), QString("Executar"));
        QCOMPARE(frmMain->tbrFiles->titleBarWidget()->findChild<QLabel*>()->text(), QString("Arquivos"));
    }
};

QTEST_MAIN(TestMainFrame)
#include "test_main_frame.moc"
