// The Tools and Help menus' commands.
#include "ui/commands/qt/ToolsCommands.h"

#include "app/ProgramTexts.h"
#include "app/ShellUtils.h"
#include "app/qt/MessageBoxes.h"
#include "config/Items.h"
#include "config/VelmoPath.h"
#include "editor/qt/EditorTexts.h"
#include "lang/LanguageId.h"
#include "lang/StringTable.h"
#include "lang/qt/LanguageSwitch.h"
#include "about/qt/FrmAbout.h"
#include "platform/Process.h"
#include "ui/commands/Launchers.h"
#include "ui/commands/qt/CommandCatalogue.h"

#include <QMainWindow>
#include <QAction>
#include <QCoreApplication>
#include <QDir>

namespace {

void OpenDocumentDetached(const QString& address) { OpenDocument(address.toStdString()); }

// Starts a program and does not wait for it; a program that cannot be started is not reported.
void Start(const std::vector<std::string>& argv, const std::string& folder = std::string())
{
    if (!argv.empty())
        proc::StartDetached(argv, folder);
}

std::string Component(int item) { return VelmoExtension ? VelmoExtension->GetFile(item) : std::string(); }

// Opens a component's document, or offers the website when it is missing (or the GNU page, for the manuals
// that Debian does not ship).
void OpenComponent(int item, const char* fallbackPage = nullptr)
{
    const std::string file = Component(item);
    if (!file.empty())
        OpenWithDesktop(QString::fromStdString(file));
    else if (fallbackPage)
        OpenWithDesktop(fallbackPage);
    else
        OfferWebsite();
}

}  // namespace

void (*OpenWithDesktop)(const QString& address) = OpenDocumentDetached;

bool OfferWebsite()
{
    QString text = QString::fromStdString(StringTable[strMsgExtensionNotFound]);
    text.replace(text.indexOf("%s"), 2, VelmoWebAddress);
    text = edtext::Format(text, "Velmo");
    if (ShowMessageBox(text, msg::Information, msg::YesNo) != msg::mrYes)
        return false;
    OpenWithDesktop(VelmoWebAddress);
    return true;
}

void ConnectToolsCommands(TCommandCatalogue& catalogue)
{
    IMainCore& main = catalogue.Main();
    const auto on = [&catalogue](const char* id, auto slot) {
        QObject::connect(catalogue.Action(id), &QAction::triggered, &catalogue, slot);
    };
    on("actMSDOSPrompt", [] { Start(launch::ShellPrompt(), QDir::currentPath().toStdString()); });
    on("actWindowsExplorer", [] { Start(launch::FileManager(QDir::currentPath().toStdString())); });
    on("actCalculator", [] { Start(launch::Calculator()); });
    on("actTranslate", [] {
        const std::string tool = Component(Item::ParlexExtension);
        if (tool.empty())
            OfferWebsite();
        else
            Start(launch::Translator(tool, QCoreApplication::applicationFilePath().toStdString()));
    });

    on("actHelp", [] { OpenComponent(Item::HelpExtension); });
    on("actContents", [] { OpenComponent(Item::HelpExtension); });
    on("actTutorial", [] { OpenComponent(Item::TutorialExtension); });
    on("actG77Manual", [] { OpenComponent(Item::G77ManualExtension, launch::GfortranManualPage); });
    on("actFtnchekManual", [] { OpenComponent(Item::FtnchekManualExtension); });
    on("actGDBManual", [] { OpenComponent(Item::GDBManualExtension, launch::GdbManualPage); });
    on("actProgramLanguage", [&main] { RunProgramLanguage(main.Window()); });
    on("actDonations", [] {
        const QString notice = QString::fromStdString(launch::DonationNotice(UserDefaultLanguageId()));
        if (ShowMessageBox(notice, msg::Information, msg::YesNo) == msg::mrYes)
            OpenWithDesktop(VelmoWebAddress);
    });
    on("actVelmoProjectWebsite", [] { OpenWithDesktop(VelmoWebAddress); });
    // The window frees itself when it closes.
    on("actAbout", [&main] { (new TfrmAbout(main.Window()))->exec(); });
}
