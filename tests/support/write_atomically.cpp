// write_atomically <file> <text>: saves text to file the way Velmo saves every file, for tests that watch
// the save from outside (its system calls, a kill in the middle).
#include "platform/FileSystem.h"

#include <cstdio>

// Tests watch this program through strace, and AddressSanitizer's leak check at exit cannot run under a
// tracer (a build without it never calls this).
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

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
