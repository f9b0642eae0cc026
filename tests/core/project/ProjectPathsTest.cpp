#include "project/ProjectPaths.h"

#include <gtest/gtest.h>

namespace {

TEST(ProjectPaths, RelativeSourceTable)
{
    struct Row {
        const char* project;
        const char* source;
        const char* written;
    } rows[] = {
        {"/p/demo.fpr", "/p/a.f", "a.f"},
        {"/p/demo.fpr", "/p/sub/b.f", "sub/b.f"},
        {"/p/q/demo.fpr", "/p/a.f", "../a.f"},
        {"/p/q/r/demo.fpr", "/p/s/t/a.f", "../../s/t/a.f"},
        {"/p/demo.fpr", "/P/a.f", "/P/a.f"},          // names compare exactly: nothing in common
        {"/home/u/demo.fpr", "/usr/src/x.f", "/usr/src/x.f"},  // no folder in common: the full path
        {"/p/demo.fpr", "/p/../p/c.f", "c.f"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(projpath::RelativeSource(r.project, r.source), r.written) << r.project << " " << r.source;
}

TEST(ProjectPaths, ReadsEveryLineOfSourcesWhateverTheKeysAndSlashes)
{
    const std::string text =
        "[Project]\r\nDebug information=1\r\n[Sources]\r\nX=a.f\r\nY=sub\\b.f\r\nY=../c.f\r\nZ=/abs/d.f\r\n"
        "; a comment\r\n[Other]\r\nk=v\r\n";
    const auto paths = projpath::ReadSources(text, "/w/p/demo.fpr");
    EXPECT_EQ(paths, (std::vector<std::string>{"/w/p/a.f", "/w/p/sub/b.f", "/w/c.f", "/abs/d.f"}));
    // Values are taken as written: blanks at their ends are part of the name, an empty value names nothing.
    EXPECT_EQ(projpath::ReadSources("[Sources]\nA= lead.f\nB=trail .f\nC=\n", "/w/demo.fpr"),
              (std::vector<std::string>{"/w/ lead.f", "/w/trail .f"}));
    EXPECT_TRUE(projpath::ReadSources("[Sources]\n", "/w/demo.fpr").empty());
    EXPECT_TRUE(projpath::ReadSources("", "/w/demo.fpr").empty());
}

TEST(ProjectPaths, WriteSourcesRenumbersAndKeepsOtherSections)
{
    TIniFile file("/w/p/demo.fpr");
    file.Parse("[Sources]\nX=a.f\nY=sub/b.f\n[Mine]\nkeep=this\n");
    projpath::WriteSources(file, {"/w/p/a.f", "/w/p/sub/b.f"});
    EXPECT_EQ(file.Text(), "[Sources]\nFILE1=a.f\nFILE2=sub/b.f\n\n[Mine]\nkeep=this\n\n");
}

TEST(ProjectPaths, NamesTable)
{
    EXPECT_EQ(projpath::BackupName("/p/prog.f"), "/p/prog.~f");
    EXPECT_EQ(projpath::BackupName("/p/prog.for"), "/p/prog.~for");
    EXPECT_EQ(projpath::BackupName("/p/demo.fpr"), "/p/demo.~fpr");
    EXPECT_EQ(projpath::BackupName("/p.d/prog"), "/p.d/prog~");
    EXPECT_EQ(projpath::WithDefaultExtension("/p/prog", ".f"), "/p/prog.f");
    EXPECT_EQ(projpath::WithDefaultExtension("/p.x/prog.for", ".f"), "/p.x/prog.for");
    EXPECT_EQ(projpath::WithDefaultExtension("/p.x/prog", ".fpr"), "/p.x/prog.fpr");
    EXPECT_EQ(projpath::NewProjectName(2), "Project2.fpr");
    EXPECT_EQ(projpath::NewSourceName("Source", 1), "Source1.f");
}

}  // namespace
