// The File menu's print and export commands.
#include "ui/commands/qt/PrintFileCommands.h"

#include "printing/qt/PrintCommands.h"
#include "ui/commands/qt/CommandCatalogue.h"

#include <QMainWindow>
#include <QAction>

void ConnectPrintFileCommands(TCommandCatalogue& catalogue)
{
    IMainCore& main = catalogue.Main();
    const auto on = [&catalogue](const char* id, auto slot) {
        if (QAction* action = catalogue.Action(id))
            QObject::connect(action, &QAction::triggered, &catalogue, slot);
    };
    on("actPrintPreview", [&main] { main.Printing().PrintPreview(main.PrintedSource()); });
    on("actPageSetup", [&main] { main.Printing().PageSetup(); });
    on("actPrint", [&main] { main.Printing().Print(main.PrintedSource()); });
    on("actToHTML", [&main] { main.Printing().Export(main.PrintedSource(), true); });
    on("actToRTF", [&main] { main.Printing().Export(main.PrintedSource(), false); });
}
