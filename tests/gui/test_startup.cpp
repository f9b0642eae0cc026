#include "app/ShellUtils.h"
#include "startup/qt/LocalService.h"
#include "app/qt/MessageBoxes.h"
#include "startup/qt/Startup.h"
#include "app/qt/StartupHooks.h"
#include "config/Config.h"
#include "config/Items.h"
#include "config/VelmoPath.h"
#include "platform/FileSystem.h"
#include "ui/frame/qt/FrmMain.h"

#include <QCheckBox>
#include <QDir>
#include "editor/qt/StreakSynEdit.h"
#include <QPushButton>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

struct TAnswer {
    msg::Button Button;  // ButtonCount: close the box without a button
    bool Tick = false;
};

// One installation in its own folder: inst/ with Bin/ and Lib/, the INI file beside it, and a script of
// answers for the boxes that start-up shows.
class TInstall {
public:
    TInstall()
    {
        static int count = 0;
        m_root = QDir(QDir::tempPath()).filePath(QString("install%1").arg(++count));
        QDir().mkpath(m_root + "/inst/Bin");
        QDir().mkpath(m_root + "/inst/Lib");
        QDir().mkpath(m_root + "/work");
        Touch("inst/Lib/present.o");
        Touch("work/prog.f");
        Settings.IniFileName = Ini();
        Settings.ExecutableFolder = (m_root + "/inst").toStdString();
        Settings.SingleInstance = false;
        Edit([](TIniConfig& c) {
            c.WriteValue(Item::AskAssociateFiles, SettingValue(false));
            c.WriteValue(Item::ShowSplashScreen, SettingValue(false));
            c.WriteStrings(Item::InstallBinFiles, {"missingbin"});
            c.WriteStrings(Item::InstallLibFiles, {"present.o", "missing1.a", "missing2.a"});
        });
        MessageBoxAnswerer = [this](QMessageBox& box) {
            Texts.push_back(box.text());
            Icons.push_back(box.icon());
            const QCursor* cursor = QApplication::overrideCursor();
            Cursors.push_back(cursor ? cursor->shape() : Qt::ArrowCursor);
            if (Answers.isEmpty())
                return -1;
            const TAnswer a = Answers.takeFirst();
            if (a.Tick && box.checkBox())
                box.checkBox()->setChecked(true);
            if (a.Button != msg::ButtonCount)
                MessageBoxButton(box, a.Button)->click();
            return 0;
        };
    }
    ~TInstall() { MessageBoxAnswerer = nullptr; }

    std::string Ini() const { return (m_root + "/velmo.ini").toStdString(); }
    QString Path(const QString& rel) const { return m_root + "/" + rel; }
    void Touch(const QString& rel) const
    {
        QDir().mkpath(QFileInfo(Path(rel)).path());
        QVERIFY(fsys::WriteFileAtomically(Path(rel).toStdString(), "      END\n"));
    }
    void Edit(const std::function<void(TIniConfig&)>& fn) const
    {
        TIniConfig config(Ini());
        fn(config);
    }
    SettingValue Value(int item) const { return TIniConfig(Ini()).ReadValue(item); }

    TStartupSettings Settings;
    QList<TAnswer> Answers;
    QStringList Texts;
    QList<QMessageBox::Icon> Icons;
    QList<Qt::CursorShape> Cursors;  // the override cursor while each box was up

private:
    QString m_root;
};

QString Missing(const TInstall& install, const QString& rel)
{
    return QString("The file %1 is missing.\n(Reinstall the Velmo to resolve this problem)\n"
                   "Do you wish continue? (Compilation won't be possible)").arg(install.Path(rel));
}

}  // namespace

Q_DECLARE_METATYPE(TAnswer)
Q_DECLARE_METATYPE(QList<TAnswer>)

class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void componentsCheck_data()
    {
        QTest::addColumn<bool>("report");
        QTest::addColumn<QList<TAnswer>>("answers");
        QTest::addColumn<QStringList>("reported");
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<bool>("reportAfter");
        const QStringList all{"inst/Lib/missing1.a", "inst/Lib/missing2.a", "inst/Bin/missingbin"};
        QTest::newRow("item 163 false: nothing is checked") << false << QList<TAnswer>{} << QStringList{} << true << false;
        QTest::newRow("Yes each: libraries, then programs")
            << true << QList<TAnswer>{{msg::Yes}, {msg::Yes}, {msg::Yes}} << all << true << true;
        QTest::newRow("closed without a button: as Yes")
            << true << QList<TAnswer>{{msg::ButtonCount}, {msg::ButtonCount}, {msg::ButtonCount}} << all << true << true;
        QTest::newRow("Yes to All at the first: no further file")
            << true << QList<TAnswer>{{msg::YesToAll}} << all.mid(0, 1) << true << true;
        QTest::newRow("don't show ticked with Yes: check ends, flag stored")
            << true << QList<TAnswer>{{msg::Yes, true}} << all.mid(0, 1) << true << false;
        QTest::newRow("No at the second: stop")
            << true << QList<TAnswer>{{msg::Yes}, {msg::No}} << all.mid(0, 2) << false << true;
    }
    void componentsCheck()
    {
        QFETCH(bool, report);
        QFETCH(QList<TAnswer>, answers);
        QFETCH(QStringList, reported);
        QFETCH(bool, goesOn);
        QFETCH(bool, reportAfter);
        TInstall install;
        install.Edit([&](TIniConfig& c) { c.WriteValue(Item::AskInstallFileMissing, SettingValue(report)); });
        install.Answers = answers;
        {
            TStartup startup(install.Settings);
            int exitCode = -1;
            QCOMPARE(startup.Start({}, exitCode), goesOn);
            QCOMPARE(startup.MainWindowCreated(), goesOn);
            QCOMPARE(frmMain != nullptr, goesOn);
            if (!goesOn) {
                QCOMPARE(exitCode, 0);
                QVERIFY2(fsys::FileExists(install.Ini()), "the INI file is written before the program ends");
            }
        }
        QCOMPARE(frmMain, nullptr);
        QStringList expected;
        for (const QString& rel : reported)
            expected.push_back(Missing(install, rel));
        QCOMPARE(install.Texts, expected);
        for (QMessageBox::Icon icon : install.Icons)
            QCOMPARE(icon, QMessageBox::Critical);
        for (Qt::CursorShape cursor : install.Cursors)
            QCOMPARE(cursor, Qt::WaitCursor);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QCOMPARE(install.Value(Item::AskInstallFileMissing).AsBool(), reportAfter);
        StringList bins;
        TIniConfig(install.Ini()).ReadStrings(Item::InstallBinFiles, bins);
        QCOMPARE(bins, StringList{"missingbin"});
    }

    void componentsBoxOffersYesNoYesToAll()
    {
        TInstall install;
        QList<QAbstractButton*> buttons;
        MessageBoxAnswerer = [&](QMessageBox& box) {
            for (msg::Button b : {msg::Yes, msg::No, msg::YesToAll, msg::OK, msg::Cancel})
                buttons.push_back(MessageBoxButton(box, b));
            return int(msg::mrNo);
        };
        TStartup startup(install.Settings);
        int exitCode = -1;
        QVERIFY(!startup.Start({}, exitCode));
        QVERIFY(buttons[0] && buttons[1] && buttons[2]);
        QVERIFY(!buttons[3] && !buttons[4]);
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("newSource");
        QTest::addColumn<QStringList>("pages");  // "" for a new source
        QTest::newRow("existing and missing: one page, no new source")
            << QStringList{"work/prog.f", "work/gone.f"} << true << QStringList{"work/prog.f"};
        QTest::newRow("only missing, item 21 true: new source") << QStringList{"work/gone.f"} << true << QStringList{""};
        QTest::newRow("only missing, item 21 false: nothing") << QStringList{"work/gone.f"} << false << QStringList{};
        QTest::newRow("none, item 21 true: new source") << QStringList{} << true << QStringList{""};
        QTest::newRow("none, item 21 false: nothing") << QStringList{} << false << QStringList{};
        QTest::newRow("a folder or a pipe is no file") << QStringList{"work", "work/pipe"} << false << QStringList{};
    }
    void commandLine()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, newSource);
        QFETCH(QStringList, pages);
        TInstall install;
        QCOMPARE(::mkfifo(install.Path("work/pipe").toLocal8Bit().constData(), 0600), 0);
        install.Edit([&](TIniConfig& c) {
            c.WriteValue(Item::AskInstallFileMissing, SettingValue(false));
            c.WriteValue(Item::StartWithNewSourceFile, SettingValue(newSource));
        });
        QStringList args;
        for (const QString& f : files)
            args.push_back(install.Path(f));
        TStartup startup(install.Settings);
        int exitCode = -1;
        QVERIFY(startup.Start(args, exitCode));
        QVERIFY(frmMain->isVisible());
        QVERIFY2(!QApplication::overrideCursor(), "the hourglass goes when the main window is shown");
        QCOMPARE(frmMain->FormUpdateCount(), 0);
        QStringList shown;
        for (TStreakSynEdit* page : frmMain->Pages()) {
            const QString file = TfrmMain::PageFile(page);
            shown.push_back(file.isEmpty() ? QString() : QDir(install.Path("")).relativeFilePath(file));
        }
        QCOMPARE(shown, pages);
        QCOMPARE(install.Texts, QStringList{});
        QCOMPARE(startup.Shutdown(), 0);
    }

    // A file that another start hands over while this one still asks its questions opens with the main window.
    void openRequestDuringStartIsKept()
    {
        TInstall install;
        const QString services = install.Path("services");
        QDir().mkpath(services);
        install.Settings.SingleInstance = true;
        install.Settings.ServiceFolder = services.toStdString();
        MessageBoxAnswerer = [&](QMessageBox& box) {
            SendLocalRequest((services + "/Velmo3DDE").toStdString(), (install.Path("work/prog.f") + "\n").toStdString());
            QTest::qWait(50);
            MessageBoxButton(box, msg::YesToAll)->click();
            return 0;
        };
        TStartup startup(install.Settings);
        int exitCode = -1;
        QVERIFY(startup.Start({}, exitCode));
        QTRY_COMPARE(frmMain->Pages().size(), 1);
        QCOMPARE(TfrmMain::PageFile(frmMain->Pages()[0]), install.Path("work/prog.f"));
    }

    // Another Velmo holds the lock but its open service does not answer: this start opens the file itself.
    void secondStartThatCannotHandOverOpensTheFiles()
    {
        TInstall install;
        const QString services = install.Path("silent");
        QDir().mkpath(services);
        const int lock = ::open((services + "/Velmo3.lock").toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(lock >= 0);
        QCOMPARE(::flock(lock, LOCK_EX | LOCK_NB), 0);
        install.Settings.SingleInstance = true;
        install.Settings.ServiceFolder = services.toStdString();
        {
            TStartup startup(install.Settings);
            int exitCode = -1;
            QVERIFY(startup.Start({install.Path("work/prog.f")}, exitCode));
            QCOMPARE(frmMain->Pages().size(), 1);
            QCOMPARE(TfrmMain::PageFile(frmMain->Pages()[0]), install.Path("work/prog.f"));
        }
        ::close(lock);
    }

    void associationOffer_data()
    {
        QTest::addColumn<TAnswer>("answer");
        QTest::addColumn<bool>("associated");
        QTest::addColumn<bool>("askAgain");
        // A No is remembered with or without the tick; a Yes without it asks again only once another
        // program has taken .f over. In this order: the Yes row leaves the association in place.
        QTest::newRow("No") << TAnswer{msg::No} << false << false;
        QTest::newRow("No, don't show ticked") << TAnswer{msg::No, true} << false << false;
        QTest::newRow("closed without a button") << TAnswer{msg::ButtonCount} << false << false;
        QTest::newRow("Yes") << TAnswer{msg::Yes} << true << true;
    }
    void associationOffer()
    {
        QFETCH(TAnswer, answer);
        QFETCH(bool, associated);
        QFETCH(bool, askAgain);
        TInstall install;
        install.Edit([](TIniConfig& c) {
            c.WriteValue(Item::AskAssociateFiles, SettingValue(true));
            c.WriteValue(Item::AskInstallFileMissing, SettingValue(false));
        });
        install.Answers = {answer};
        QVERIFY(!IsAssociated(".f", "Velmo3.File"));
        {
            TStartup startup(install.Settings);
            int exitCode = -1;
            QVERIFY(startup.Start({}, exitCode));
        }
        QCOMPARE(install.Texts, QStringList{"Open .f files with Velmo?"});
        QCOMPARE(install.Icons, QList<QMessageBox::Icon>{QMessageBox::Question});
        QCOMPARE(IsAssociated(".f", "Velmo3.File"), associated);
        QCOMPARE(install.Value(Item::AskAssociateFiles).AsBool(), askAgain);
        {
            // The next start asks nothing: the answer stands.
            install.Texts.clear();
            TStartup startup(install.Settings);
            int exitCode = -1;
            QVERIFY(startup.Start({}, exitCode));
            QCOMPARE(install.Texts, QStringList{});
        }
        if (associated) {
            // An association in place asks nothing.
            TInstall again;
            again.Edit([](TIniConfig& c) { c.WriteValue(Item::AskAssociateFiles, SettingValue(true)); c.WriteValue(Item::AskInstallFileMissing, SettingValue(false)); });
            TStartup startup(again.Settings);
            int exitCode = -1;
            QVERIFY(startup.Start({}, exitCode));
            QCOMPARE(again.Texts, QStringList{});
        }
    }

    void languageFileOfItem19()
    {
        TInstall install;
        install.Touch("inst/Lang/german.prlx");
        QStringList loaded;
        LoadLanguageFile = [&](const std::string& file) {
            loaded.push_back(QString::fromStdString(file));
            return true;
        };
        for (const QString& rel : {QString("inst/Lang/german.prlx"), QString("inst/Lang/gone.prlx")}) {
            const std::string file = install.Path(rel).toStdString();
            install.Edit([&](TIniConfig& c) {
                c.WriteValue(Item::LanguageFile, SettingValue(file));
                c.WriteValue(Item::AskInstallFileMissing, SettingValue(false));
            });
            TStartup startup(install.Settings);
            int exitCode = -1;
            QVERIFY(startup.Start({}, exitCode));
            QCOMPARE(QString::fromStdString(startup.LanguageFile()), rel.contains("gone") ? QString() : install.Path(rel));
        }
        LoadLanguageFile = nullptr;
        QCOMPARE(loaded, QStringList{install.Path("inst/Lang/german.prlx")});
    }

    void temporaryFolderFallbackIsPrivateAndNeverBesideTheProgram()
    {
        TInstall install;
        const QByteArray tmpdir = qgetenv("TMPDIR");
        qunsetenv("TMPDIR");
        QString temp;
        {
            TStartup startup(install.Settings);
            int exitCode = -1;
            install.Answers = {{msg::YesToAll}};
            QVERIFY(startup.Start({}, exitCode));
            temp = QString::fromStdString(VelmoPath->GetPath(Item::TempPath));
        }
        qputenv("TMPDIR", tmpdir);
        QVERIFY(!QFileInfo::exists(install.Path("inst/Tmp")));
        QCOMPARE(temp, qEnvironmentVariable("XDG_RUNTIME_DIR") + "/velmo-" + QString::number(::geteuid()) + "/");
        QCOMPARE(QFileInfo(temp).permissions() & 0x0077, QFileDevice::Permissions());
    }

    void iniThatCannotBeReadIsReportedAtStartOnly()
    {
        TInstall install;
        QVERIFY(QFile::remove(QString::fromStdString(install.Ini())));
        QVERIFY(QDir().mkdir(QString::fromStdString(install.Ini())));
        install.Answers = {{msg::OK}};  // later questions (the defaults ask them) close as a No would
        {
            TStartup startup(install.Settings);
            int exitCode = -1;
            startup.Start({}, exitCode);
        }
        QVERIFY(!install.Texts.isEmpty());
        QVERIFY(install.Texts[0].startsWith("The settings could not be read from " + QString::fromStdString(install.Ini())));
        QCOMPARE(install.Icons[0], QMessageBox::Warning);
        for (const QString& text : install.Texts)
            QVERIFY(!text.startsWith("The settings could not be saved"));  // nothing more to say at exit
        QVERIFY(QFileInfo(QString::fromStdString(install.Ini())).isDir());
    }

    void iniThatCannotBeWrittenIsReportedAndKept()
    {
        TInstall install;
        install.Edit([](TIniConfig& c) { c.WriteValue(Item::AskInstallFileMissing, SettingValue(false)); });
        std::string before;
        QVERIFY(fsys::ReadFile(install.Ini(), before));
        TStartup startup(install.Settings);
        int exitCode = -1;
        QVERIFY(startup.Start({}, exitCode));
        IniConfig->WriteValue(Item::StartWithNewSourceFile, SettingValue(false));

        // No file may grow past 0 bytes while the store writes: the write fails as on a full disk.
        struct rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        struct rlimit none = old;
        none.rlim_cur = 0;
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &none);
        const int code = startup.Shutdown();
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        QCOMPARE(code, 0);
        QCOMPARE(install.Texts.size(), 1);
        QVERIFY(install.Texts[0].startsWith("The settings could not be saved to " + QString::fromStdString(install.Ini())));
        QCOMPARE(install.Icons, QList<QMessageBox::Icon>{QMessageBox::Critical});
        std::string after;
        QVERIFY(fsys::ReadFile(install.Ini(), after));
        QCOMPARE(after, before);
        QCOMPARE(QDir(install.Path("")).entryList({"velmo.ini*"}, QDir::Files), QStringList{"velmo.ini"});
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
