#pragma once
#include "build/SourceScan.h"

#include <string>
#include <vector>

// The order that module dependencies impose on the compile steps of a build: a source that uses a module
// is compiled after the source that defines it (the first one in project order, when several do).
struct TBuildOrder {
    struct TUse {
        int From, To;        // From uses a module defined by To
        std::string Module;
        int Line;            // the line of the use in From
    };
    std::vector<std::vector<TUse>> DependsOn;  // per source, the sources it waits for
    struct TMissing {
        int File;
        std::string Module;
        int Line;
    };
    std::vector<TMissing> Missing;             // uses of modules that no source of the build defines
    std::vector<std::vector<TUse>> Cycles;     // each: uses that lead from source to source back to the first
    struct TDuplicate {
        std::string Module;
        int First, Again;          // the source whose definition counts, and a later one that defines it too
        int FirstLine, AgainLine;
    };
    std::vector<TDuplicate> Duplicates;

    // The sources one after another, each after those it waits for and otherwise in project order (those
    // in a cycle last, in project order).
    std::vector<int> Sequence() const;
};

TBuildOrder PlanBuildOrder(const std::vector<TSourceFacts>& sources);
