#include "ui/qt/BasicFileCommands.h"

#include "editor/qt/EditorTexts.h"
#include "lang/StringTable.h"
#include "project/ProjectModel.h"
#include "ui/qt/CommandCatalogue.h"
#include "ui/qt/FrmMain.h"

#include <QAction>
#include <QFileDialog>

void ConnectBasicFileCommands(TCommandCatalogue& catalogue)
{
    TfrmMain& main = catalogue.Main();
    const auto on = [&catalogue](const char* id, auto slot) {
        QObject::connect(catalogue.Action(id), &QAction::triggered, &catalogue, slot);
    };
    on("actNew", [&main] { main.NewSource(); });
    on("actNewSource", [&main] { main.NewSource(); });
    on("actOpen", [&main] {
        const QStringList files = QFileDialog::getOpenFileNames(&main, "Open", QString(),
                                                                edtext::FileDialogFilter(strVelmo2Dialog));
        main.OpenFiles(files);
    });
    on("actSave", [&main] {
        if (TCustomSource* entry = main.ActiveEntry())
            main.SaveEntry(entry, false);
    });
    on("actSaveAs", [&main] {
        if (TCustomSource* entry = main.ActiveEntry())
            main.SaveEntry(entry, true);
    });
    on("actClose", [&main] {
        if (TCustomSource* entry = main.ActiveEntry()) {
            bool dontAsk = false;
            entry->Close(dontAsk, true);
        }
    });
    const auto closeAll = [&main] {
        const bool several = ClosingSeveral;
        ClosingSeveral = true;
        main.CloseAll();
        ClosingSeveral = several;
    };
    on("actCloseAll", closeAll);
    on("actCloseAll2", closeAll);
    on("actExit", [&main] { main.close(); });
}
