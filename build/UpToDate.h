#pragma once
// What an incremental build may reuse: each source's modules and included files, read once per build, and
// from them whether an object, the program or the analyser's report is still the one the same tools would
// make now.
#include "build/BuildSettings.h"
#include "build/BuildSources.h"
#include "build/BuildStamps.h"
#include "build/SourceScan.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class TCommandLine;

class TUpToDate {
public:
    // sources must outlive this object; settings and options are the build's own, taken when it started.
    TUpToDate(const TBuildSources& sources, const TBuildSettings& settings, const TBuildOptions& options);

    using TFile = TBuildSources::TFile;
    struct TScannedSource {
        TSourceFacts Facts;  // with those of its included files
        std::vector<std::string> Included;
        bool Complete = false;  // every included file found and read
        TBuildStamps::TInputs Read;  // the source and its included files as the scan read them
        size_t Size = 0;             // of the source's own text
        // The lines of a fixed-form source whose text past LastColumn the compiler ignores, from the same
        // read.
        std::vector<int> PastLastColumn;
    };
    // The compiler's last column for fixed-form sources, where the options leave it one.
    std::optional<int> LastColumn;

    // Takes the compiler's stamp as the build starts: a new compiler makes all anew.
    void TakeCompilerStamp();
    // Reuse is allowed: an incremental build that is not Compile All.
    bool Reusing() const { return m_settings.Incremental && !FullBuild; }
    bool FullBuild = false;
    const TBuildStamps& Stamps() const { return m_stamps; }

    // A source's modules and included files, read once per build for the analysis, the order and the
    // up-to-date checks.
    const TScannedSource& Scan(const TFile& in);
    // The scan of the source a compile input stands for (the source itself for its preprocessed form).
    const TScannedSource& SourceScan(const TFile& in);
    // The scan of this input if it has been read already; none otherwise.
    const TScannedSource* Scanned(const TFile& in) const;

    std::string ObjectSignature(const TFile& in) const;
    std::string LinkSignature(const std::vector<std::string>& objects, bool libraryPath) const;
    // What an analysis of these inputs with this command depends on, with the files it reads in read;
    // empty when its report must be made anew.
    std::string AnalysisSignature(const std::vector<TFile>& inputs, const TCommandLine& program,
                                  const TCommandLine& parameters, TBuildStamps::TInputs& read);
    // What the object of a compile input is made from, as it is now: the source and its included files as
    // read before any compile, and the module files it uses. False when that cannot be told (a temporary
    // copy, an included file not found): such an object is always made again.
    bool ObjectInputs(const TFile& in, TBuildStamps::TInputs& inputs);
    // Whether the module files a source makes are all there for the sources that use them.
    bool ModulesOfSourceExist(const TFile& in);
    // The module files a compile of the source has just made: each module's .mod and, when the compiler
    // wrote one, its .smod, and each submodule's .smod. A later build reuses the object only while they stay.
    TBuildStamps::TInputs ModuleFilesMadeBy(const TFile& in);
    // The object a saved source's compile makes, beside the source.
    std::string ObjectOf(const TFile& in) const;

private:
    const TBuildSources& m_sources;
    const TBuildSettings& m_settings;
    const TBuildOptions& m_options;
    const TBuildStamps m_stamps;
    std::string m_compilerStamp;
    std::map<std::string, TScannedSource> m_scans;
};
