// The frame's file dialogs (Qt's own).
#include "ui/commands/qt/FileDialogs.h"

#include "app/qt/FileNameText.h"
#include "app/qt/MessageBoxes.h"
#include "editor/qt/EditorTexts.h"
#include "lang/StringTable.h"
#include "platform/FileSystem.h"

#include <QFileDialog>

namespace {

// Qt's dialog checks the chosen names as text, and a name that is not valid UTF-8 has no text that names
// it: such names are checked here by their bytes.
class TFileDialog : public QFileDialog {
public:
    TFileDialog(QWidget* parent, const TFileDialogSpec& spec, const QString& start, const QString& filter)
        : QFileDialog(parent, spec.Title, start, filter)
    {
        setObjectName(spec.objectName());
    }

    std::vector<std::string> Chosen() const { return m_chosen; }

    void accept() override
    {
        std::vector<std::string> chosen;
        bool resolved = false, allThere = true;
        for (const QString& file : selectedFiles()) {
            std::string name = fsys::AbsolutePath(DialogFileName(file));
            resolved = resolved || name != fsys::AbsolutePath(TextToFileName(file));
            allThere = allThere && fsys::FileExists(name);
            chosen.push_back(std::move(name));
        }
        if (!resolved) {
            QFileDialog::accept();
            return;
        }
        if (fileMode() == QFileDialog::ExistingFiles && !allThere)
            return;
        if (acceptMode() == QFileDialog::AcceptSave && allThere &&
            ShowMessageBox(QString("%1 already exists.\nDo you want to replace it?").arg(FileNameShown(chosen[0])),
                           msg::Warning, msg::YesNo) != msg::mrYes)
            return;
        m_chosen = std::move(chosen);
        QDialog::accept();
    }

    int Run()
    {
        const int result = exec();
        // Names that Qt accepted by itself.
        if (result == QDialog::Accepted && m_chosen.empty())
            for (const QString& file : selectedFiles())
                m_chosen.push_back(fsys::AbsolutePath(DialogFileName(file)));
        return result;
    }

private:
    std::vector<std::string> m_chosen;
};

}  // namespace

namespace {

// The string table's source filter, with every Fortran ending offered as its second entry.
QString SourceFilter(bool projects)
{
    QStringList sources = edtext::FileDialogFilter(strVelmo2Dialog).split(";;");
    sources.insert(std::min<qsizetype>(1, sources.size()), edtext::FileDialogFilter(strFortranFilesDialog));
    const QString joined = sources.join(";;");
    return projects ? edtext::FileDialogFilter(strProjectsDialog) + ";;" + joined : joined;
}

}  // namespace

std::vector<std::string> ChooseFilesToOpen(QWidget* parent, const TFileDialogSpec& spec, const std::string& folder,
                                           bool projects)
{
    TFileDialog dialog(parent, spec, FileNameShown(folder), SourceFilter(projects));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (dialog.Run() != QDialog::Accepted)
        return {};
    return dialog.Chosen();
}

std::string ChooseFileToSave(QWidget* parent, const TFileDialogSpec& spec, const std::string& proposed, bool project)
{
    TFileDialog dialog(parent, spec, QString(), SourceFilter(project));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (const std::string folder = fsys::DirectoryOf(proposed); !folder.empty())
        dialog.setDirectory(FileNameShown(folder));
    dialog.selectFile(FileNameShown(fsys::FileNameOf(proposed)));
    if (dialog.Run() != QDialog::Accepted || dialog.Chosen().empty())
        return {};
    return dialog.Chosen()[0];
}
