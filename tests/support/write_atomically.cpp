// write_atomically <file> <text>: saves text to file the way Velmo saves every file, for tests that watch
// the save from outside (its system calls, a kill in the middle).
#include "platform/FileSystem.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    std::string error;
    if (!fsys::WriteFileAtomically(argv[1], argv[2], &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
