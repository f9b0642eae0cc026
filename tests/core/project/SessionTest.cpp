// What a session keeps for the next start, and the next start opening it again.
#include "PageFixture.h"

#include "project/Session.h"

namespace {

using namespace pagefixture;

class SessionTest : public ProjectModelTest {
protected:
    // The session of this manager, given to a manager of a new start.
    std::vector<std::string> Restart(const TCustomSource* front)
    {
        std::vector<std::string> lines = session::Lines(*Manager, front);
        Manager.reset();
        Manager = std::make_unique<TProjectManager>();
        return lines;
    }
};

TEST_F(SessionTest, ProjectsPagesCaretsAndTheFrontPageComeBack)
{
    for (const char* name : {"loose.f", "a.f", "b.f", "c.f", "other.f"})
        WriteAll(Dir + name, "      END\n      END\n");
    WriteAll(Dir + "prj.fpr", "[Sources]\nFILE1=a.f\nFILE2=b.f\nFILE3=c.f\n");
    WriteAll(Dir + "two.fpr", "[Sources]\nFILE1=other.f\n");
    TCustomSource* loose = Manager->StandAloneProject()->AddSource(Dir + "loose.f");
    Page(loose)->SetCaretLineColumn(2, 3);
    Manager->StandAloneProject()->AddSource("");  // untitled: not kept
    Manager->OpenProject(Dir + "two.fpr");
    TProject* prj = Manager->OpenProject(Dir + "prj.fpr");
    TCustomSource* c = prj->SourceAt(2);
    c->Open(true);
    Page(c)->SetCaretLineColumn(2, 7);
    Manager->OpenProject("");  // never saved: not kept
    Manager->SetActiveProject(prj);

    const std::vector<std::string> lines = Restart(c);
    const session::TRestored restored = session::Restore(*Manager, lines);
    EXPECT_TRUE(restored.Opened);
    EXPECT_TRUE(restored.Errors.empty());
    ASSERT_EQ(Manager->ProjectCount(), 3);
    TProject* back = Manager->ActiveProject();
    EXPECT_EQ(back->ProjectSource()->FileName(), Dir + "prj.fpr");
    EXPECT_FALSE(back->ProjectSource()->GetModified());
    ASSERT_EQ(Manager->StandAloneProject()->SourceCount(), 1);
    TCustomSource* looseBack = Manager->StandAloneProject()->SourceAt(0);
    ASSERT_TRUE(looseBack->Page());
    EXPECT_EQ(looseBack->Page()->CaretLine(), 2);
    EXPECT_EQ(looseBack->Page()->CaretColumn(), 3);
    // a.f had its page (the first source always gets one), b.f had none, c.f is in front at its caret.
    EXPECT_TRUE(back->SourceAt(0)->Page());
    EXPECT_FALSE(back->SourceAt(1)->Page());
    TCustomSource* cBack = back->SourceAt(2);
    ASSERT_TRUE(cBack->Page());
    EXPECT_EQ(cBack->PageWindow()->ShownEntry(), cBack);
    EXPECT_EQ(cBack->Page()->CaretLine(), 2);
    EXPECT_EQ(cBack->Page()->CaretColumn(), 7);
}

TEST_F(SessionTest, WhatWentMeanwhileIsPassedOverAndTheProjectStaysAsItsFileSays)
{
    for (const char* name : {"a.f", "b.f", "gone.f"})
        WriteAll(Dir + name, "      END\n");
    WriteAll(Dir + "prj.fpr", "[Sources]\nFILE1=a.f\nFILE2=b.f\n");
    WriteAll(Dir + "gone.fpr", "[Sources]\nFILE1=gone.f\n");
    Manager->StandAloneProject()->AddSource(Dir + "gone.f");
    TProject* gone = Manager->OpenProject(Dir + "gone.fpr");
    TProject* prj = Manager->OpenProject(Dir + "prj.fpr");
    prj->SourceAt(1)->Open(false);
    Manager->SetActiveProject(gone);
    std::vector<std::string> lines = Restart(nullptr);
    // Since: files deleted, the project edited to list a.f only, and lines no start understands.
    std::remove((Dir + "gone.f").c_str());
    std::remove((Dir + "gone.fpr").c_str());
    WriteAll(Dir + "prj.fpr", "[Sources]\nFILE1=a.f\n");
    lines.insert(lines.begin(), {"nonsense", "page,0,1,1," + Dir + "a.f", "file,x,y,z,"});
    const session::TRestored restored = session::Restore(*Manager, lines);
    EXPECT_TRUE(restored.Errors.empty());
    EXPECT_EQ(Manager->StandAloneProject()->SourceCount(), 0);
    ASSERT_EQ(Manager->ProjectCount(), 2);
    TProject* back = Manager->ProjectAt(1);
    ASSERT_EQ(back->SourceCount(), 1);
    EXPECT_FALSE(back->ProjectSource()->GetModified());
    EXPECT_TRUE(Manager->ActiveProject()->StandAlone());  // the active project was one that has gone
    // An empty session opens nothing.
    EXPECT_FALSE(session::Restore(*Manager, {}).Opened);
}

}  // namespace
