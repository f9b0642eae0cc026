#include "build/BuildSettings.h"

#include "build/BuildSources.h"
#include "config/Config.h"
#include "config/Items.h"

TBuildOptions TBuildOptions::Read(TDefaultConfig& c)
{
    TBuildOptions o;
    o.IgnoreAnalyzerErrors = c.ValueBool(Item::IgnoreAnalyzerErrors);
    o.Priority = c.ValueInt(Item::ProcessPriority);
    o.RunWith = c.ValueInt(Item::RunWith);
    o.DebugInformation = c.ValueBool(Item::DebugInformation);
    o.FreeForm = c.ValueBool(Item::FreeSourceFormat);
    o.InitLocalZero = c.ValueBool(Item::InitializeLocalVarsTo0);
    o.DollarOk = c.ValueBool(Item::AllowDollarInSymbolNames);
    o.CompilerOptions = c.ValueString(Item::AdditionalCompilerOptionsParameters);
    o.Libraries = c.ValueString(Item::AdditionalCompilerLibrariesParameters);
    o.AnalyzerParameters = c.ValueString(Item::AdditionalAnalyzerParameters);
    o.PreprocessorOptions = c.ValueString(Item::AdditionalPreprocessorOptionsParameters);
    o.AssemblerOptions = c.ValueString(Item::AdditionalAssemblerOptionsParameters);
    o.LinkerOptions = c.ValueString(Item::AdditionalLinkerOptionsParameters);
    o.GlobalOptions = c.ValueString(Item::AdditionalGlobalOptionsParameters);
    return o;
}

// "-I" with the folder quoted and one blank after it; nothing for no folder.
static TCommandLine FolderOption(const std::string& option, const std::string& folder)
{
    TCommandLine c;
    if (!folder.empty())
        c.Append(option).AppendQuoted(folder).Append(" ");
    return c;
}

TCommandLine TBuildCommands::Preprocess(const std::string& input, const std::string& output,
                                        const std::string& includeFolder) const
{
    return TCommandLine::Format("-E %s %s %s\"%s\" -o \"%s\"",
                                {TCommandLine(m_options.GlobalOptions),
                                 TCommandLine(PassThroughList("-Wp", m_options.PreprocessorOptions)),
                                 FolderOption("-I", includeFolder), TCommandLine::Verbatim(input),
                                 TCommandLine::Verbatim(output)});
}

TCommandLine TBuildCommands::Analyse(const std::vector<std::string>& files,
                                     const std::vector<std::string>& includeFolders) const
{
    TCommandLine c;
    if (m_options.FreeForm)
        c.Append("-source=free ");
    for (const auto& folder : includeFolders)
        c.Append(FolderOption("-include=", folder));
    for (const auto& folder : m_settings.IncludeFolders)
        c.Append(FolderOption("-include=", folder));
    return c.Append(TCommandLine::Format(m_settings.AnalyzerFormat, {TCommandLine(m_options.AnalyzerParameters),
                                                                    TCommandLine::QuotedList(files)}));
}

TCommandLine TBuildCommands::Compile(const std::string& input, const std::string& output,
                                     const std::string& includeFolder, const std::string& moduleFolder,
                                     TSourceKind kind) const
{
    return CompilerOptions("-S ", input, includeFolder, moduleFolder, kind).Append(" -o ").AppendQuoted(output);
}

TCommandLine TBuildCommands::SyntaxCheck(const std::string& input, const std::string& includeFolder,
                                         const std::string& moduleFolder, TSourceKind kind) const
{
    return CompilerOptions("-fsyntax-only ", input, includeFolder, moduleFolder, kind);
}

TCommandLine TBuildCommands::CompilerOptions(const char* mode, const std::string& input,
                                             const std::string& includeFolder, const std::string& moduleFolder,
                                             TSourceKind kind) const
{
    const bool free = kind.Form == TSourceForm::Free;
    TCommandLine c(mode);
    if (!m_options.GlobalOptions.empty())
        c.Append(m_options.GlobalOptions + " ");
    if (!m_options.CompilerOptions.empty())
        c.Append(m_options.CompilerOptions + " ");
    if (m_options.DollarOk)
        c.Append("-fdollar-ok ");
    if (m_options.FreeForm || free)
        c.Append("-ffree-form ");
    else if (SourceKindOfFile(input).Form == TSourceForm::Free)
        c.Append("-ffixed-form ");  // chosen for a source whose name says free form
    if (free && kind.Preprocessed)
        c.Append("-cpp ");
    if (m_options.DebugInformation)
        c.Append("-g ");
    if (m_options.InitLocalZero)
        c.Append("-finit-local-zero ");
    c.Append(FolderOption("-J", moduleFolder)).Append(FolderOption("-I", moduleFolder));
    c.Append(FolderOption("-I", includeFolder));
    for (const auto& folder : m_settings.IncludeFolders)
        c.Append(FolderOption("-I", folder));
    // The compiler knows no ".f77" ending: told nothing, it would take the source for a file to link.
    if (HasExtension(input, ".f77"))
        c.Append(kind.Preprocessed ? "-x f77-cpp-input " : "-x f77 ");
    return c.AppendQuoted(input);
}

TCommandLine TBuildCommands::Assemble(const std::string& input, const std::string& output) const
{
    const std::string wa = PassThroughList("-Wa", m_options.AssemblerOptions);
    // The object's -o stays outside the -Wa list: inside it the compiler driver adds its own -o after it,
    // and the object would land in the working folder.
    const char* fmt = wa.empty() ? "-c %s \"%s\" -o \"%s\"" : "-c %s %s \"%s\" -o \"%s\"";
    std::vector<TCommandLine> pieces{TCommandLine(m_options.GlobalOptions)};
    if (!wa.empty())
        pieces.emplace_back(wa);
    pieces.push_back(TCommandLine::Verbatim(input));
    pieces.push_back(TCommandLine::Verbatim(output));
    return TCommandLine::Format(fmt, pieces);
}

TCommandLine TBuildCommands::Link(const std::vector<std::string>& objects, const std::string& program) const
{
    return TCommandLine::Format("%s %s %s -o \"%s\" %s",
                                {TCommandLine(m_options.GlobalOptions),
                                 TCommandLine(PassThroughList("-Wl", m_options.LinkerOptions)),
                                 TCommandLine::QuotedList(objects), TCommandLine::Verbatim(program),
                                 TCommandLine(m_options.Libraries)});
}
