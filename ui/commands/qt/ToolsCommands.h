#pragma once
// The Tools and Help menus' commands.
#include <QString>

class TCommandCatalogue;

// The Tools launchers and the Help menu's commands.
void ConnectToolsCommands(TCommandCatalogue& catalogue);

// Opens a document or web address with the desktop's default handler (the one road every Help command
// takes, so that tests can watch it). Replaceable for tests.
extern void (*OpenWithDesktop)(const QString& address);

// The question shown when a component is missing: Yes opens the project website. True when it was opened.
bool OfferWebsite();
