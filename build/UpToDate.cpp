#include "build/UpToDate.h"

#include "build/CommandLine.h"
#include "build/Environment.h"
#include "build/BuildOrder.h"
#include "editor/PastLastColumn.h"
#include "editor/SourceForm.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/XdgDirs.h"

#include <algorithm>
#include <strings.h>

// A tool or settings file for a signature: which file it is, as it is now.
static std::string StampText(const std::string& file)
{
    const auto s = fsys::StampOf(file);
    return s ? std::to_string(s->Modified) + " " + std::to_string(s->Size) + " " + std::to_string(s->Inode) : "none";
}

TUpToDate::TUpToDate(const TBuildSources& sources, const TBuildSettings& settings, const TBuildOptions& options)
    : m_sources(sources), m_settings(settings), m_options(options), m_stamps(settings.StampFolder)
{
}

void TUpToDate::TakeCompilerStamp()
{
    if (m_settings.Incremental)
        m_compilerStamp = StampText(proc::FindExecutable(m_settings.CompilerFile));
}

std::string TUpToDate::ObjectSignature(const TFile& in) const
{
    // The command lines without the names of this build's own files: the options, folders and tool.
    const TBuildCommands commands(m_settings, m_options);
    const auto& source = m_sources.EntryOf(in);
    std::string signature = m_settings.CompilerFile + "\n" + m_compilerStamp + "\n" +
                            commands.Compile("<in>", "<out>", m_sources.IncludeFolderFor(in), m_sources.ModuleFolder(),
                                             m_sources.KindOf(in)).Text() +
                            "\n" +
                            commands.Assemble("<in>", "<out>").Text();
    if (HasExtension(source.FileName, ".fpp"))
        signature += "\n" + commands.Preprocess("<in>", "<out>", fsys::DirectoryOf(AbsoluteName(source.FileName))).Text();
    return signature;
}

std::string TUpToDate::LinkSignature(const std::vector<std::string>& objects, bool libraryPath) const
{
    const TBuildCommands commands(m_settings, m_options);
    return m_settings.CompilerFile + "\n" + m_compilerStamp + "\n" + commands.Link(objects, m_sources.Program()).Text() +
           (libraryPath ? "\n" + m_settings.LibPath : std::string());
}

const TUpToDate::TScannedSource& TUpToDate::Scan(const TFile& in)
{
    const auto [scan, fresh] = m_scans.try_emplace(in.Name);
    if (fresh) {
        std::vector<std::string> folders;
        if (const std::string folder = m_sources.IncludeFolderFor(in); !folder.empty())
            folders.push_back(folder);
        TScannedSource& s = scan->second;
        // The digests are of the very texts the facts come from, read before any tool runs on them: a file
        // saved later, while the compile runs, does not match them the next time.
        const bool free = m_options.FreeForm || m_sources.IsFreeForm(in);
        const bool pastColumn = LastColumn && !m_sources.IsFreeForm(in);
        s.Facts = ScanSourceFile(in.Name, free, folders, s.Included, s.Complete,
                                 [&](const std::string& file, const std::string& text) {
                                     if (s.Read.empty()) {
                                         s.Size = text.size();
                                         if (pastColumn)
                                             s.PastLastColumn = pastcolumn::LinesWithIgnoredText(text, *LastColumn);
                                     }
                                     s.Read.push_back({file, TBuildStamps::Digest(text)});
                                 });
    }
    return scan->second;
}

const TUpToDate::TScannedSource* TUpToDate::Scanned(const TFile& in) const
{
    const auto scan = m_scans.find(in.Name);
    return scan == m_scans.end() ? nullptr : &scan->second;
}

const TUpToDate::TScannedSource& TUpToDate::SourceScan(const TFile& in)
{
    // A preprocessed form has its "#include" files already in it: the source itself names them.
    const auto& source = m_sources.EntryOf(in);
    return Scan(in.Name != source.Used ? TFile{source.Used, in.Entry} : in);
}

std::string TUpToDate::AnalysisSignature(const std::vector<TFile>& inputs, const TCommandLine& program,
                                         const TCommandLine& parameters, TBuildStamps::TInputs& read)
{
    // Only saved sources whose included files all lie beside them: the analyser looks for an included
    // file there first, as the scan does, so both find the same files.
    // Without a working folder of its own it would run wherever Velmo was started.
    if (!Reusing() || m_settings.InstallPath.empty())
        return {};
    for (const auto& f : inputs) {
        const auto& e = m_sources.EntryOf(f);
        if (!e.OnDisk || f.Name != e.Used || e.Used != AbsoluteName(e.FileName))
            return {};
        const TScannedSource& scan = Scan(f);
        if (!scan.Complete)
            return {};
        for (const auto& i : scan.Included)
            if (fsys::DirectoryOf(i) != fsys::DirectoryOf(f.Name))
                return {};
        read.insert(read.end(), scan.Read.begin(), scan.Read.end());
    }
    std::string signature;
    const auto add = [&](const std::string& text) { signature.append(text).push_back('\0'); };
    const auto stamp = [&](const std::string& file) {
        add(file);
        add(StampText(file));
    };
    // The analyser itself, what it is told, where it runs, and the defaults it takes from its environment
    // and from the first preferences file it finds.
    stamp(proc::FindExecutable(m_settings.AnalyzerFile));
    for (const auto& argument : program.Arguments())
        add(argument);
    for (const auto& argument : parameters.Arguments())
        add(argument);
    add(m_settings.InstallPath);
    TEnvironment environment;
    environment.LoadCurrent();
    for (const auto& line : environment.Lines())
        if (::strncasecmp(line.c_str(), "FTNCHEK_", 8) == 0 || ::strncasecmp(line.c_str(), "INCLUDE=", 8) == 0)
            add(line);
    const std::string home = xdg::Home();
    for (const auto& folder : {m_settings.InstallPath, home})
        for (const char* name : {".ftnchekrc", "ftnchek.ini"})
            stamp(folder + (!folder.empty() && folder.back() == '/' ? "" : "/") + name);
    return signature;
}

bool TUpToDate::ObjectInputs(const TFile& in, TBuildStamps::TInputs& inputs)
{
    const auto& source = m_sources.EntryOf(in);
    // Only a saved source is judged by its object: a temporary copy is always built.
    if (!source.OnDisk || source.Used != AbsoluteName(source.FileName))
        return false;
    const TScannedSource& deps = SourceScan(in);
    if (!deps.Complete)
        return false;
    const auto& defines = deps.Facts.Defines;
    inputs = deps.Read;
    for (const auto& u : deps.Facts.Uses) {
        // A module the source defines itself is what it makes, not what it reads.
        if (std::any_of(defines.begin(), defines.end(), [&](const TSourceFacts::TName& d) { return d.Name == u.Name; }))
            continue;
        const std::string module = m_sources.ModuleFolder() + ModuleFileName(u);
        inputs.push_back({module, TBuildStamps::FileDigest(module)});
    }
    return true;
}

bool TUpToDate::ModulesOfSourceExist(const TFile& in)
{
    const auto& defines = SourceScan(in).Facts.Defines;
    return std::all_of(defines.begin(), defines.end(), [&](const TSourceFacts::TName& d) {
        return fsys::FileExists(m_sources.ModuleFolder() + ModuleFileName(d));
    });
}

TBuildStamps::TInputs TUpToDate::ModuleFilesMadeBy(const TFile& in)
{
    TBuildStamps::TInputs made;
    for (const auto& d : SourceScan(in).Facts.Defines) {
        std::vector<std::string> files{m_sources.ModuleFolder() + ModuleFileName(d)};
        // A module with separate module procedures gets a .smod for its submodules too.
        if (!d.Submodule && d.Name.find('@') == std::string::npos)
            files.push_back(m_sources.ModuleFolder() + d.Name + ".smod");
        for (const auto& file : files)
            if (fsys::FileExists(file))
                made.push_back({file, TBuildStamps::FileDigest(file)});
    }
    return made;
}

std::string TUpToDate::ObjectOf(const TFile& in) const
{
    const auto& source = m_sources.EntryOf(in);
    return fsys::DirectoryOf(AbsoluteName(source.FileName)) + fsys::ChangeExtension(fsys::FileNameOf(in.Name), ".o");
}
