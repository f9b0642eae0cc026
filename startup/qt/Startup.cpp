// The program's start-up and shutdown, above every window.
#include "startup/qt/Startup.h"

#include "app/ShellUtils.h"
#include "app/StartupTexts.h"
#include "startup/qt/LocalService.h"
#include "app/qt/MessageBoxes.h"
#include "startup/qt/SingleInstance.h"
#include "app/qt/StartupHooks.h"
#include "config/Config.h"
#include "config/Items.h"
#include "config/VelmoPath.h"
#include "lang/StringTable.h"
#include "platform/Descriptors.h"
#include "platform/FdIo.h"
#include "platform/FileSystem.h"
#include "platform/Signals.h"
#include "ui/frame/qt/FrmMain.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <unistd.h>

ISplashWindow* SplashWindow = nullptr;
std::function<ISplashWindow*()> CreateSplashWindow;
std::function<bool(const std::string&)> LoadLanguageFile;
std::function<void()> ApplyLoadedLanguage;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// SIGTERM, SIGINT and SIGHUP end the message loop, so that a session that ends still gets its settings
// written. The handler only writes to a pipe; the event loop does the rest.
int terminationPipe[2] = {-1, -1};
bool terminationRequested = false;  // a signal that came before the message loop runs

void OnTerminationSignal(int)
{
    const char c = 1;
    fdio::Write(terminationPipe[1], &c, 1);
}

void WatchTerminationSignals()
{
    if (terminationPipe[0] >= 0 || !fdio::MakeSocketPair(terminationPipe))
        return;
    auto* notifier = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char c;
        fdio::Read(terminationPipe[0], &c, 1);
        terminationRequested = true;
        QCoreApplication::exit(0);
    });
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sig::SetHandler(signal, OnTerminationSignal);
}

}  // namespace

TStartup::TStartup(TStartupSettings settings) : m_settings(std::move(settings)) {}

TStartup::~TStartup()
{
    if (m_started)
        Shutdown();
    RestoreCursor();
}

int TStartup::Run(const QStringList& files)
{
    WatchTerminationSignals();
    int exitCode = 0;
    if (!Start(files, exitCode))
        return exitCode;
    if (!terminationRequested)
        QApplication::exec();
    return Shutdown();
}

bool TStartup::Start(const QStringList& files, int& exitCode)
{
    // The hourglass stays until the main window is shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_cursor = true;

    // Single instance: a second Velmo hands its files to the first and ends before touching anything.
    if (m_settings.SingleInstance) {
        m_instance = std::make_unique<TSingleInstance>(
            m_settings.ServiceFolder.empty() ? LocalServiceFolder() : m_settings.ServiceFolder);
        switch (m_instance->Claim()) {
        case TSingleInstance::TState::Second:
            if (m_instance->HandOver(files)) {
                m_instance.reset();
                RestoreCursor();
                exitCode = 1;
                return false;
            }
            // The running Velmo holds the lock but takes no files: this one opens them itself.
            std::fprintf(stderr, "velmo: the running Velmo does not answer at %s; opening the files here\n",
                         m_instance->OpenPath().c_str());
            m_instance.reset();
            break;
        case TSingleInstance::TState::Unavailable:
            m_instance.reset();
            break;
        case TSingleInstance::TState::First:
            connect(m_instance.get(), &TSingleInstance::ActivateRequested, this, &TStartup::Activate);
            connect(m_instance.get(), &TSingleInstance::OpenRequested, this, &TStartup::OpenRequested);
            break;
        }
    }
    m_started = true;

    // The title that custom message boxes carry.
    SetMessageBoxTitle(starttext::ApplicationTitle);

    // The store, then the installation objects, in this order.
    IniConfig = m_settings.IniFileName.empty() ? new TIniConfig() : new TIniConfig(m_settings.IniFileName);
    VelmoPath = new TVelmoPath(*IniConfig, m_settings.ExecutableFolder);
    VelmoExtension = new TVelmoExtension(*IniConfig, *VelmoPath);
    VelmoFormat = new TVelmoFormat(*IniConfig);
    // A settings file that cannot be used is told of once: which, why, and where the settings go.
    std::string notice;
    if (const TSettingsMoved& moved = IniConfig->Moved(); !moved.OwnFile.empty()) {
        const std::string from = moved.ReadFrom.empty()             ? std::string(starttext::strSettingsDefaults)
                                 : moved.ReadFrom == moved.OwnFile ? std::string(starttext::strSettingsReadFromIt)
                                     : FormatText(starttext::strSettingsReadFromSaved, {moved.ReadFrom});
        notice = FormatText(starttext::strMsgSettingsMoved, {moved.OwnFile, moved.Why, from, moved.SaveTo, moved.OwnFile});
    } else if (!IniConfig->LoadError().empty()) {
        notice = FormatText(starttext::strMsgSettingsNotRead, {IniConfig->FileName(), IniConfig->LoadError()});
    }
    if (!notice.empty()) {
        ShowMessageBox(Q(notice), msg::Warning, msg::Bit(msg::OK));
        if (terminationRequested) {
            exitCode = Shutdown();
            return false;
        }
    }

    // Language: a file that no longer exists is forgotten and the built-in English texts stay.
    m_languageFile = IniConfig->ValueString(Item::LanguageFile);
    if (m_languageFile.empty() || !fsys::FileExists(m_languageFile))
        m_languageFile.clear();
    else if (LoadLanguageFile && !LoadLanguageFile(m_languageFile))
        m_languageFile.clear();

    // The splash, when the settings ask for it.
    if (IniConfig->ValueBool(Item::ShowSplashScreen) && CreateSplashWindow) {
        SplashWindow = CreateSplashWindow();
        if (SplashWindow) {
            SplashWindow->SetStatus(QString());
            SplashWindow->Show();
        }
    }

    // The loaded language reaches the string table and the message boxes.
    if (!m_languageFile.empty() && ApplyLoadedLanguage)
        ApplyLoadedLanguage();

    // The offer to open '.f' files with Velmo, and the check that the components are installed.
    SetSplashStatus(StringTable[strVerifyingComponents].c_str());
    OfferAssociation();
    // A termination signal during a question ends the start as a No would.
    if (terminationRequested || !CheckComponents() || terminationRequested) {
        delete SplashWindow;
        SplashWindow = nullptr;
        exitCode = Shutdown();
        return false;
    }

    // The main window, painted once it is filled.
    SetSplashStatus(StringTable[strCreatingEnvironment].c_str());
    QApplication::setQuitOnLastWindowClosed(true);
    frmMain = new TfrmMain;
    m_mainCreated = true;
    BeginFormUpdate(frmMain);
    SetSplashStatus(StringTable[strStarting].c_str());
    if (SplashWindow)
        SplashWindow->StartTimer();

    // Command-line files, and what other starts handed over meanwhile: those count as asked for on the
    // command line, so they too keep the new empty source away.
    OpenCommandLine(files + std::exchange(m_pendingOpen, {}));

    // The desktop manager shows the window at the desktop's placement.
    frmMain->DesktopManager()->ShowMainWindow();
    RestoreCursor();
    QCoreApplication::processEvents();
    EndFormUpdate(frmMain);
    return true;
}

void TStartup::OpenCommandLine(const QStringList& files)
{
    // What the last session had open comes back first; the command line's files then come to the front.
    const bool reopened = frmMain->RestoreSession();
    const bool newSource = IniConfig->ValueBool(Item::StartWithNewSourceFile) && !reopened;
    if (files.isEmpty()) {
        if (newSource)
            frmMain->NewSource();
        return;
    }
    if (frmMain->OpenFiles(files) == 0 && newSource)
        frmMain->NewSource();
}

void TStartup::OfferAssociation()
{
    if (!IniConfig->ValueBool(Item::AskAssociateFiles) || IsAssociated(".f", starttext::FileClass))
        return;
    bool show = true;
    const std::string title = starttext::ApplicationTitle;
    const int answer = ShowMessageDialog(Q(FormatText(StringTable[strMsgAssociateExtension], {starttext::ProductName})),
                                         msg::Confirmation, msg::YesNo, 0, show);
    const bool yes = answer == msg::mrYes;
    if (yes)
        Associate(fsys::ExecutablePath(), ".f", starttext::FileClass, true,
                  FormatText(StringTable[strSourceFileDescription], {title}));
    // A No stands without the tick too: asking it again at every start only nags. After a Yes the question
    // comes back only when another program has taken .f over, unless the tick said never.
    IniConfig->WriteValue(Item::AskAssociateFiles, SettingValue(show && yes));
}

bool TStartup::CheckComponents()
{
    StringList binFiles, libFiles;
    IniConfig->ReadStrings(Item::InstallBinFiles, binFiles);
    IniConfig->ReadStrings(Item::InstallLibFiles, libFiles);
    bool goOn = true;
    bool report = IniConfig->ValueBool(Item::AskInstallFileMissing);

    // Checks one list; false when the whole check has ended.
    auto check = [&](const StringList& names, int folderItem) {
        for (const std::string& name : names) {
            const std::string file = VelmoPath->GetPath(folderItem) + name;
            if (fsys::FileExists(file))
                continue;
            const int answer = ShowMessageDialog(
                Q(FormatText(StringTable[strMsgFileMissing], {file, starttext::ProductName})), msg::Error,
                msg::Bit(msg::Yes) | msg::Bit(msg::No) | msg::Bit(msg::YesToAll), 0, report);
            if (answer == msg::mrNo || terminationRequested) {
                goOn = false;
                return false;
            }
            if (answer == msg::mrYesToAll || !report)
                return false;
        }
        return true;
    };
    if (report && check(libFiles, Item::LibPath))
        check(binFiles, Item::BinPath);

    IniConfig->WriteStrings(Item::InstallBinFiles, binFiles);
    IniConfig->WriteStrings(Item::InstallLibFiles, libFiles);
    IniConfig->WriteValue(Item::AskInstallFileMissing, SettingValue(report));

    return goOn;
}

int TStartup::Shutdown()
{
    if (!m_started)
        return 0;
    m_started = false;
    RestoreCursor();
    delete VelmoPath;
    VelmoPath = nullptr;
    delete VelmoExtension;
    VelmoExtension = nullptr;
    delete VelmoFormat;
    VelmoFormat = nullptr;
    // A session that ends without the window being closed (a termination signal) still keeps the layout.
    if (frmMain && frmMain->isVisible())
        frmMain->SaveSettings();
    delete frmMain;
    frmMain = nullptr;

    // A file that could not be read was reported at start and is left alone; after a termination signal
    // nobody may be there to answer a box.
    std::string error;
    if (!IniConfig->Flush(&error) && IniConfig->LoadError().empty()) {
        const std::string text = FormatText(starttext::strMsgSettingsNotSaved, {IniConfig->FileName(), error});
        if (terminationRequested)
            std::fprintf(stderr, "velmo: %s\n", text.c_str());
        else
            ShowMessageBox(Q(text), msg::Error, msg::Bit(msg::OK));
    }
    delete IniConfig;
    IniConfig = nullptr;

    m_instance.reset();
    return 0;
}

void TStartup::OpenRequested(const QString& file)
{
    if (frmMain)
        frmMain->OpenFiles({file});
    else
        m_pendingOpen.push_back(file);
}

void TStartup::Activate()
{
    if (frmMain) {
        frmMain->BringToFront();
    } else if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

void TStartup::SetSplashStatus(const char* status)
{
    if (SplashWindow)
        SplashWindow->SetStatus(QString::fromUtf8(status));
}

void TStartup::RestoreCursor()
{
    if (m_cursor) {
        QApplication::restoreOverrideCursor();
        m_cursor = false;
    }
}
