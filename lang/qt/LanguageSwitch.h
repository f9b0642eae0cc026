#pragma once
// The "Program language" command, and loading and applying a chosen language file.
#include "lang/StringTable.h"

#include <memory>
#include <string>
#include <vector>

class QWidget;
class TfrmLingo;

// The "Program language" command: lists the folders in order (a choice made in a later folder wins),
// shows the selector modally and switches the language on OK. Afterwards the string table holds the texts
// of the language in use; a preview never outlives the dialog.
void RunProgramLanguage(QWidget* parent, const std::vector<std::string>& folders);
// The same with the installation folder and then the language folder.
void RunProgramLanguage(QWidget* parent);

// The same in steps, so that the dialog can be driven without a modal loop.
class TLanguageSwitch {
public:
    explicit TLanguageSwitch(QWidget* parent);
    ~TLanguageSwitch();

    TfrmLingo& Selector() { return *m_selector; }
    void ListFolders(const std::vector<std::string>& folders);
    // accepted: OK closed the dialog. A language file that cannot be loaded is reported and the language
    // in use stays; so is a value that could not be applied to a window.
    void Finish(bool accepted);

private:
    void SwitchTo(const std::string& file);

    TStringsSnapshot m_before;
    std::unique_ptr<TfrmLingo> m_selector;
    QWidget* m_parent;
};

// Loads the language file named at start-up. A file that is missing, cannot be read or breaks the syntax
// leaves the built-in language (the reason in *error for the last two). True when a file was loaded.
bool LoadStartupLanguage(const std::string& file, std::string* error);

// Hands the current MessageBoxTexts (11 button captions in button order, the captions of the warning, error,
// information and confirmation boxes) and the check box text to the message boxes.
void HandOverMessageBoxTexts();

// Puts a loaded language's strings into the string table and hands the message box texts over.
void ApplyLanguageStrings();

// Plugs the language into start-up: loading the file of Item::LanguageFile and applying it after the splash.
void InstallLanguageHooks();
