#pragma once
// The program's start-up and shutdown, above every window.
#include <QObject>
#include <QStringList>

#include <memory>
#include <string>

class TSingleInstance;

struct TStartupSettings {
    std::string IniFileName;       // empty: the program's own (as TIniConfig() chooses it)
    std::string ExecutableFolder;  // what "Install Path" derives to; empty: the executable's folder
    bool SingleInstance = true;    // false: run without the instance lock and the sockets
    std::string ServiceFolder;     // where the lock and sockets live; empty: LocalServiceFolder()
};

// The program's start-up and shutdown: single instance, the store and installation objects, language,
// splash, the association offer, the components check, the main window and the command-line files.
class TStartup : public QObject {
    Q_OBJECT
public:
    explicit TStartup(TStartupSettings settings = {});
    ~TStartup() override;  // shuts down when Start succeeded and Shutdown was not called

    // Runs the whole program: Start, the message loop, Shutdown. Returns the exit code.
    int Run(const QStringList& files);

    // Everything up to the message loop. False when the program ends now with exitCode: 1 when another
    // Velmo runs (nothing was created), 0 when the components check said stop (already shut down).
    bool Start(const QStringList& files, int& exitCode);
    // Frees the installation objects, the main window and last the store, which writes the INI file; a
    // failed write is reported. Returns the exit code, 0.
    int Shutdown();

    // The steps that tests drive one by one; they need IniConfig and VelmoPath.
    void OfferAssociation();
    bool CheckComponents();  // false: stop

    // The language file of Item::LanguageFile when it names an existing file; empty otherwise.
    const std::string& LanguageFile() const { return m_languageFile; }
    bool MainWindowCreated() const { return m_mainCreated; }

private:
    void OpenRequested(const QString& file);
    void Activate();
    void OpenCommandLine(const QStringList& files);
    void SetSplashStatus(const char* status);
    void RestoreCursor();

    TStartupSettings m_settings;
    std::unique_ptr<TSingleInstance> m_instance;
    std::string m_languageFile;
    QStringList m_pendingOpen;  // open requests that came before the main window
    bool m_started = false;
    bool m_mainCreated = false;
    bool m_cursor = false;
};
