#pragma once
#include "build/BuildNotify.h"
#include "tests/support/RecordingNotify.h"
#include "build/BuildSource.h"
#include "build/BuildDriver.h"
#include "config/Config.h"
#include "platform/FileSystem.h"
#include "platform/MainThreadLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <optional>

// A source as the project model gives it: a file on disk, optionally with unsaved changes, or text that
// was never saved.
class TestSource : public IBuildSource {
public:
    TestSource(std::string fileName, std::string text, bool onDisk, bool modified = false)
        : m_file(std::move(fileName)), m_text(std::move(text)), m_onDisk(onDisk), m_modified(modified)
    {
        if (onDisk)
            fsys::WriteFileAtomically(m_file, m_text);
    }
    std::string FileName() const override { return m_file; }
    std::string DisplayName() const override { return fsys::FileNameOf(m_file); }
    bool ExistsOnDisk() const override { return m_onDisk; }
    bool GetModified() const override { return m_modified; }
    bool WriteTemporaryCopy(const std::string& fileName, std::string* error) override
    {
        Copies.push_back(fileName);
        return fsys::WriteFileAtomically(fileName, m_modifiedText.empty() ? m_text : m_modifiedText, error);
    }
    EditorHandle Editor() const override { return Window; }
    TSourceKind SourceKind() const override
    {
        TSourceKind kind = SourceKindOfFile(m_file);
        if (Form)
            kind.Form = *Form;
        return kind;
    }
    void Modify(const std::string& text)
    {
        m_modified = true;
        m_modifiedText = text;
    }
    std::vector<std::string> Copies;
    EditorHandle Window = nullptr;  // the editor window showing the source
    std::optional<TSourceForm> Form;  // chosen for its page

private:
    std::string m_file, m_text, m_modifiedText;
    bool m_onDisk, m_modified;
};

class TestProject : public IBuildProject {
public:
    explicit TestProject(std::string projectFile, bool onDisk = true)
        : m_project(std::move(projectFile), "[Project]\n", onDisk)
    {
    }
    int SourceCount() const override { return static_cast<int>(Sources.size()); }
    IBuildSource& Source(int i) override { return *Sources[static_cast<size_t>(i)]; }
    IBuildSource& ProjectSource() override { return m_project; }
    std::vector<std::unique_ptr<TestSource>> Sources;

private:
    TestSource m_project;
};

// One build in a scratch folder with the real toolchain.
class BuildTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Root = std::string(std::getenv("TMPDIR")) + "/" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        fsys::CreateDirectories(Root + "src");
        fsys::CreateDirectories(Root + "tmp");
        ::chmod((Root + "tmp").c_str(), 0700);
        Config = std::make_unique<TIniConfig>(Root + "velmo.ini");
        ::unsetenv("LIBRARY_PATH");  // the library folder reaches the tools only through the build
        Settings.CompilerFile = "/usr/bin/gfortran";
        Settings.AnalyzerFile = "/usr/bin/ftnchek";
        Settings.InstallPath = Root;
        Settings.BinPath = "/usr/bin";
        Settings.LibPath = "/usr/lib";
        Settings.TempPath = Root + "tmp";
        Settings.Config = Config.get();
    }

    std::string Src(const std::string& name) const { return Root + "src/" + name; }
    std::string Tmp(const std::string& name) const { return Root + "tmp/" + name; }

    // Runs a build to its end, recording each worker's command (those of this build only).
    void Build(IBuildProject& project, uint8_t steps, IBuildSource* single = nullptr,
               const std::function<void(TBuildDriver&)>& whileRunning = {})
    {
        Commands.clear();
        WorkingFolders.clear();
        LibraryPaths.clear();
        Programs.clear();
        TBuildDriver p(&Loop, &Notify, &project, steps, Settings);
        p.SingleSource = single;
        p.FullBuild = FullBuild;
        bool ended = false;
        p.OnEnd = [&](TBuildDriver&) { ended = true; };
        p.OnWorker = [&](const TChildThread& w) {
            std::lock_guard<std::mutex> g(Mutex);
            Commands.push_back(w.Parameters);
            WorkingFolders.push_back(w.WorkingFolder);
            LibraryPaths.push_back(w.Environment.GetValue("LIBRARY_PATH"));
            Programs.push_back(w.Program);
        };
        p.Resume();
        if (whileRunning)
            whileRunning(p);
        ASSERT_TRUE(Loop.RunUntil([&] { return ended; }, std::chrono::seconds(60)));
        Program = p.OutputProgram();
    }

    std::string Root;
    std::unique_ptr<TIniConfig> Config;
    TBuildSettings Settings;
    bool FullBuild = false;  // Compile All
    MainThreadLoop Loop;
    RecordingNotify Notify;
    std::mutex Mutex;
    std::vector<std::string> Commands, WorkingFolders, LibraryPaths, Programs;
    std::string Program;
};

// Fixed-form sources for the builds.
inline const char* MainSource = "      PROGRAM MAIN\n      CALL HELLO\n      END\n";
inline const char* HelloSource = "      SUBROUTINE HELLO\n      PRINT *, 'HELLO'\n      END\n";

// The names in a folder, sorted, without the hidden ones.
inline std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d))
            if (e->d_name[0] != '.')
                names.push_back(e->d_name);
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// What a program prints on its standard output.
inline std::string RunProgram(const std::string& program)
{
    std::string out;
    if (FILE* f = ::popen(("'" + program + "'").c_str(), "r")) {
        char buf[256];
        while (size_t n = fread(buf, 1, sizeof buf, f))
            out.append(buf, n);
        ::pclose(f);
    }
    return out;
}
