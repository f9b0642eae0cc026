// worker_count: prints the number of workers a build with the default settings runs, for tests that start
// it under a CPU affinity of their choosing (taskset).
#include "config/BuildPreferences.h"

#include <cstdio>

int main()
{
    std::printf("%d\n", TBuildPreferences().WorkerCount());
    return 0;
}
