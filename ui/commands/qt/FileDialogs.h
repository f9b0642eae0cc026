#pragma once
// The frame's file dialogs (Qt's own): the title of their spec as the language file has it, the string
// table's filters in Qt's form, and what was chosen as the file system's bytes.
#include <QObject>
#include <QString>

#include <string>
#include <vector>

class QWidget;

// What a file dialog of the main window keeps between uses: its title (translated with the window).
class TFileDialogSpec : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString windowTitle MEMBER Title)
public:
    TFileDialogSpec(const QString& name, const QString& title, QObject* parent) : QObject(parent), Title(title)
    {
        setObjectName(name);
    }
    QString Title;
};

// Existing files to open, in the dialog's order; folder (bytes, may be empty) is where the dialog starts. For
// projects, the project filter comes first.
std::vector<std::string> ChooseFilesToOpen(QWidget* parent, const TFileDialogSpec& spec, const std::string& folder,
                                           bool projects = false);
// A name to save under, starting from proposed (a path or a bare name); a project offers its own filter
// first. Empty when cancelled.
std::string ChooseFileToSave(QWidget* parent, const TFileDialogSpec& spec, const std::string& proposed,
                             bool project);
