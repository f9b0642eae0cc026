// Writes the help's page of keys: help_keys <file>.
#include "platform/FileSystem.h"
#include "ui/commands/KeysPage.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: help_keys <file>\n");
        return 2;
    }
    std::string error;
    if (!fsys::CreateDirectories(fsys::DirectoryOf(argv[1])) || !fsys::WriteFileAtomically(argv[1], KeysPageHtml(), &error)) {
        std::fprintf(stderr, "help_keys: cannot write %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    return 0;
}
