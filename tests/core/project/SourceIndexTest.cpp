// Finding the entry of a file among many: by any name of the file, inside and outside a batch of adds,
// and after the entries were saved, renamed and removed within the batch.
#include "PageFixture.h"

#include <unistd.h>

namespace {

using namespace pagefixture;

class SourceIndexTest : public ProjectModelTest {
protected:
    void SetUp() override
    {
        ProjectModelTest::SetUp();
        WriteAll(Dir + "a.f", "A\n");
        WriteAll(Dir + "b.f", "B\n");
        ASSERT_EQ(::link((Dir + "a.f").c_str(), (Dir + "hard.f").c_str()), 0);
        ASSERT_EQ(::symlink("a.f", (Dir + "soft.f").c_str()), 0);
    }
};

TEST_F(SourceIndexTest, EveryNameOfAListedFileFindsItsEntryInsideAndOutsideABatch)
{
    TProject* p = Manager->OpenProject("");
    TCustomSource* a = p->AddSource(Dir + "a.f", {.Show = false, .Activate = false});
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "in a batch" : "alone");
        std::optional<TProjectManager::TBatch> scope;
        if (batch)
            scope.emplace(Manager.get());
        for (const char* name : {"a.f", "./a.f", "hard.f", "soft.f"}) {
            EXPECT_EQ(Manager->FindSource(Dir + name), a) << name;
            EXPECT_EQ(p->AddSource(Dir + name, {.Show = false, .Activate = false}), a) << name;
        }
        EXPECT_EQ(Manager->FindSource(Dir + "b.f"), nullptr);
        EXPECT_EQ(Manager->FindSource(Dir + "gone.f"), nullptr);
        EXPECT_EQ(p->SourceCount(), 2);  // Source1.f and a.f
    }
}

TEST_F(SourceIndexTest, ABatchFollowsSavesRenamesAndRemovals)
{
    TProject* p = Manager->OpenProject("");
    TProjectManager::TBatch batch(Manager.get());
    TCustomSource* a = p->AddSource(Dir + "a.f");
    TCustomSource* b = p->AddSource(Dir + "b.f", {.Show = false, .Activate = false});
    // A save writes a new file in place of the old one: the link follows it, the hard link stays behind.
    Page(a)->Type("more\n");
    ASSERT_TRUE(a->SaveAs(""));
    EXPECT_EQ(Manager->FindSource(Dir + "soft.f"), a);
    EXPECT_EQ(Manager->FindSource(Dir + "hard.f"), nullptr);
    // Saved under another name, the entry is found by that name only.
    ASSERT_TRUE(a->SaveAs(Dir + "c.f"));
    EXPECT_EQ(Manager->FindSource(Dir + "c.f"), a);
    EXPECT_EQ(Manager->FindSource(Dir + "a.f"), nullptr);
    bool dontAsk = true;
    ASSERT_TRUE(p->RemoveSource(b, dontAsk));
    EXPECT_EQ(Manager->FindSource(Dir + "b.f"), nullptr);
    EXPECT_NE(p->AddSource(Dir + "b.f", {.Show = false, .Activate = false}), nullptr);
    EXPECT_EQ(p->SourceCount(), 3);
}

TEST_F(SourceIndexTest, TheFirstProjectInTheListWinsUnlessTheAskingProjectListsTheFile)
{
    TProject* one = Manager->OpenProject("");
    TProject* two = Manager->OpenProject("");
    TCustomSource* inTwo = two->AddSource(Dir + "soft.f", {.Show = false, .Activate = false});
    TCustomSource* inOne = one->AddSource(Dir + "a.f", {.Show = false, .Activate = false});
    ASSERT_NE(inOne, inTwo);  // linked, not the same entry
    TProjectManager::TBatch batch(Manager.get());
    EXPECT_EQ(Manager->FindSource(Dir + "hard.f"), inOne);
    EXPECT_EQ(Manager->FindSource(Dir + "hard.f", two), inTwo);
    EXPECT_EQ(Manager->FindSource(Dir + "hard.f", nullptr, inOne), inTwo);
}

}  // namespace
