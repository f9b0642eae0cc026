// The "Program language" command, and loading and applying a chosen language file.
#include "lang/qt/LanguageSwitch.h"

#include "app/qt/MessageBoxes.h"
#include "app/qt/StartupHooks.h"
#include "config/Config.h"
#include "config/Items.h"
#include "config/VelmoPath.h"
#include "lang/Parlex.h"
#include "lang/qt/Translate.h"
#include "lang/qt/frmLingo.h"
#include "platform/FileSystem.h"

namespace {

void StoreLanguageFile(const std::string& file)
{
    if (IniConfig)
        IniConfig->WriteValue(Item::LanguageFile, SettingValue(file));
}

void ReportProblems(QWidget* parent, const QStringList& problems)
{
    if (!problems.isEmpty())
        ReportLanguageProblem(parent, QStringLiteral("Some texts of the language could not be applied:\n") +
                                          problems.join('\n'));
}

}  // namespace

TLanguageSwitch::TLanguageSwitch(QWidget* parent)
    : m_before(SaveStrings()), m_selector(std::make_unique<TfrmLingo>(parent)), m_parent(parent)
{
}

TLanguageSwitch::~TLanguageSwitch() = default;

void TLanguageSwitch::ListFolders(const std::vector<std::string>& folders)
{
    for (const auto& folder : folders)
        m_selector->ListFolder(folder);
}

void TLanguageSwitch::Finish(bool accepted)
{
    // The preview's strings go; what follows builds on the texts in effect before the dialog.
    RestoreStrings(m_before);
    if (accepted)
        SwitchTo(m_selector->ChosenFile());
    if (ActiveLanguage.Loaded)
        ApplyStrings(ActiveLanguage);
    HandOverMessageBoxTexts();
}

void TLanguageSwitch::SwitchTo(const std::string& file)
{
    if (!file.empty() && fsys::FileExists(file)) {
        // Parsed completely before anything changes: a broken file leaves every window as it was.
        std::string error;
        if (!LoadLanguageInto(ActiveLanguage, file, &error)) {
            ReportLanguageProblem(m_parent, QString::fromStdString(error));
            return;
        }
        LanguageFileName = file;
        StoreLanguageFile(file);
        ReportProblems(m_parent, Translate(ActiveLanguage));
        return;
    }
    // The built-in language (or a file that has gone): the template puts the English texts back on every
    // window and in the string table; windows created later keep their own built-in texts.
    LanguageFileName.clear();
    StoreLanguageFile(std::string());
    ActiveLanguage.Loaded = false;
    ActiveLanguage.LoadFromResource();
    ActiveLanguage.Loaded = true;
    QStringList problems = Translate(ActiveLanguage);
    ApplyStrings(ActiveLanguage);
    ActiveLanguage.Loaded = false;
    ActiveLanguage.Root.Clear();
    ReportProblems(m_parent, problems);
}

void RunProgramLanguage(QWidget* parent, const std::vector<std::string>& folders)
{
    TLanguageSwitch selection(parent);
    selection.ListFolders(folders);
    bool accepted = selection.Selector().exec() == QDialog::Accepted;
    selection.Finish(accepted);
}

void RunProgramLanguage(QWidget* parent)
{
    std::vector<std::string> folders;
    if (VelmoPath)
        folders = {VelmoPath->GetPath(Item::InstallPath), VelmoPath->GetPath(Item::LanguagePath)};
    RunProgramLanguage(parent, folders);
}

bool LoadStartupLanguage(const std::string& file, std::string* error)
{
    LanguageFileName.clear();
    if (file.empty() || !fsys::FileExists(file))
        return false;
    if (!LoadLanguageInto(ActiveLanguage, file, error))
        return false;
    LanguageFileName = file;
    return true;
}

void HandOverMessageBoxTexts()
{
    std::array<QString, msg::ButtonCount> buttons;
    for (int i = 0; i < msg::ButtonCount; ++i)
        buttons[i] = QString::fromStdString(MessageBoxTexts[mbtYes + i]);
    std::array<QString, 4> captions;
    for (int i = 0; i < 4; ++i)
        captions[i] = QString::fromStdString(MessageBoxTexts[mbtWarning + i]);
    SetMessageBoxTexts(buttons, captions);
    SetDontShowAgainText(QString::fromStdString(StringTable[strDoNotShowThisMessageAgain]));
}

void ApplyLanguageStrings()
{
    ApplyStrings(ActiveLanguage);
    HandOverMessageBoxTexts();
}

void InstallLanguageHooks()
{
    LoadLanguageFile = [](const std::string& file) {
        std::string error;
        if (LoadStartupLanguage(file, &error))
            return true;
        if (!error.empty())
            ReportLanguageProblem(nullptr, QString::fromStdString(error));
        return false;
    };
    ApplyLoadedLanguage = [] { ApplyLanguageStrings(); };
}
