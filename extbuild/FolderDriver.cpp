#include "extbuild/FolderDriver.h"

#include "build/BuildTexts.h"
#include "build/MessageGrammar.h"
#include "config/Config.h"
#include "extbuild/CMakeFileApi.h"
#include "extbuild/ExternalBuild.h"
#include "platform/ChildProcess.h"
#include "platform/FileSystem.h"
#include "platform/MainThread.h"

#include <algorithm>

namespace {

constexpr TBuildText Configuring{"Configuring..."};
constexpr TBuildText Building{"Building..."};
constexpr size_t ScriptProbeBytes = 1 << 20;

// The command as the Output panel shows it before the tool's own text.
std::string Shown(const TToolCommand& command)
{
    std::string text = "$";
    for (const auto& argument : command.Arguments)
        text += argument.find_first_of(" \t'\"") == std::string::npos ? " " + argument : " '" + argument + "'";
    return text + "\n";
}

// A program file that a make build may have made: executable, and no script (scripts are small and start "#!").
bool IsProgramFile(const std::string& path, const std::string& name)
{
    if (name.ends_with(".so") || name.find(".so.") != std::string::npos || !CanExecute(path))
        return false;
    std::string head;
    return !fsys::ReadFile(path, head, nullptr, nullptr, ScriptProbeBytes) || !head.starts_with("#!");
}

}  // namespace

TFolderDriver::TFolderDriver(IMainThread* mainThread, IBuildNotify* notify, TFolderProject folder, uint8_t steps,
                               TBuildSettings settings)
    : TRunDriver(mainThread, notify, nullptr, steps, std::move(settings)), m_folder(std::move(folder))
{
}

std::vector<std::string> TFolderDriver::ExecutablesOf(const TFolderProject& folder)
{
    std::vector<std::string> programs;
    if (folder.Kind == TFolderBuildKind::CMake) {
        const auto targets = ReadCodeModel(folder.BuildPath());
        if (!targets)
            return programs;
        const bool targetIsProgram = std::any_of(targets->begin(), targets->end(), [&](const TCMakeTarget& t) {
            return t.Name == folder.Target && t.Type == TCMakeTarget::TType::Executable;
        });
        for (const auto& t : *targets)
            if (t.Type == TCMakeTarget::TType::Executable && (!targetIsProgram || t.Name == folder.Target))
                programs.insert(programs.end(), t.Artifacts.begin(), t.Artifacts.end());
    } else {
        ForEachProjectFile(folder, [&](const std::string& path, const std::string& name) {
            if (IsProgramFile(path, name))
                programs.push_back(path);
        });
    }
    std::sort(programs.begin(), programs.end());
    return programs;
}

std::vector<std::string> TFolderDriver::IncludeFoldersOf(const TFolderProject& folder)
{
    std::vector<std::string> folders;
    if (folder.Kind == TFolderBuildKind::CMake)
        if (const auto targets = ReadCodeModel(folder.BuildPath()))
            for (const auto& t : *targets)
                for (const auto& include : t.Includes)
                    if (std::find(folders.begin(), folders.end(), include) == folders.end())
                        folders.push_back(include);
    return folders;
}

bool TFolderDriver::BuildProgram()
{
    Synchronize([this] { m_options = m_settings.Config ? TBuildOptions::Read(*m_settings.Config) : TBuildOptions(); });
    const bool ok = !(m_steps & StepCompile) || BuildFolder();
    m_steps &= static_cast<uint8_t>(~BuildSteps::Compile);
    return ok && (!(m_steps & (StepRun | StepDebug)) || FindProgram());
}

bool TFolderDriver::BuildFolder()
{
    TKindLabels labels;
    Synchronize([&] { labels = TKindLabels::Current(); });
    const auto append = [this](std::string text) {
        if (!m_notify)
            return;
        IBuildNotify* notify = m_notify;
        const auto call = [notify, text = std::move(text)] { notify->AppendOutput(text); };
        if (m_main)
            m_main->Post(call);
        else
            call();
    };
    const std::string shown = fsys::FileNameOf(m_folder.Folder.substr(0, m_folder.Folder.size() - 1));
    std::string tool = m_folder.Kind == TFolderBuildKind::Make ? "make" : "cmake";
    const auto fail = [&](const std::string& cause) {
        TCompilerMessage message;
        message.Record.Kind = KindError;
        message.Message = cause;
        message.Record.Text = message.Headline(labels);
        append(cause + "\n");
        AddMessages({message});
        Report(BuildText::ToolFailed(tool, shown, cause));
        return false;
    };

    TBuildPlan plan = PlanBuild(m_folder, FullBuild, m_settings.Workers);
    if (!plan.Error.empty())
        return fail(plan.Error);
    std::string firstError;
    TToolEvents events;
    events.Starting = [&](const TToolCommand& command) {
        tool = command.Arguments.front();
        Report(command.Configure ? Configuring : Building, shown);
        append(Shown(command));
    };
    events.Output = append;
    events.Progress = [this](int done, int total) {
        if (total > 0)
            Report({}, "[" + std::to_string(done) + "/" + std::to_string(total) + "]");
    };
    events.Messages = [&](std::vector<TCompilerMessage> messages) {
        for (const auto& m : messages)
            if (firstError.empty() && m.Record.Kind == KindError)
                firstError = m.Message;
        AddMessages(std::move(messages));
    };
    const TToolResult result = RunBuildPlan(m_folder, plan, events, StopFd(), labels);
    if (result.Stopped || Terminated()) {
        Report(BuildText::TerminatedByUser);
        return false;
    }
    if (!result.Started)
        return fail(result.Error);
    if (!result.Succeeded()) {
        // The tool's own error is already in the tree; without one its exit status says what happened.
        if (!firstError.empty()) {
            Report(BuildText::ToolFailed(tool, shown, firstError));
            return false;
        }
        return fail(result.Error.empty() ? tool + " ended with exit status " + std::to_string(result.ExitCode)
                                         : result.Error);
    }
    Report(BuildText::Compiled);
    return true;
}

bool TFolderDriver::FindProgram()
{
    m_program = m_folder.Executable;
    if (!m_program.empty() && m_program.front() != '/')
        m_program = m_folder.BuildPath() + m_program;
    if (m_program.empty()) {
        const std::vector<std::string> programs = ExecutablesOf(m_folder);
        if (programs.size() == 1)
            m_program = programs.front();
        else if (!programs.empty() && ChooseExecutable)
            Synchronize([&] { m_program = ChooseExecutable(programs); });
        if (!m_program.empty() && KeepExecutable)
            Synchronize([&] { KeepExecutable(m_program); });
    }
    if (m_program.empty() || !CanExecute(m_program)) {
        Report(BuildText::CantExecuteCompiledFile, m_program);
        return false;
    }
    return true;
}
