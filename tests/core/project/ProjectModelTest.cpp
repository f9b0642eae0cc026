// The project model with real files, behind pages that keep their text in memory.
#include "PageFixture.h"

#include "build/RunRegistry.h"
#include "config/Items.h"
#include "config/VelmoPath.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace pagefixture;

void SaveTo(TCustomSource* e, const std::string& name) { EXPECT_TRUE(e->SaveAs(name)); }

TEST_F(ProjectModelTest, NewProjectIsSavedWithItsSourceRelative)
{
    TProject* p = Manager->OpenProject("");
    EXPECT_EQ(p->ProjectSource()->DisplayName(), "Project1.fpr");
    ASSERT_EQ(p->SourceCount(), 1);
    TSource* s = p->SourceAt(0);
    EXPECT_EQ(s->DisplayName(), "Source1.f");
    ASSERT_TRUE(s->Page());
    EXPECT_EQ(Manager->ActiveProject(), p);
    EXPECT_FALSE(s->ExistsOnDisk());
    EXPECT_FALSE(s->GetModified());
    Page(s)->Type("      END\n");
    EXPECT_TRUE(s->GetModified());
    fsys::CreateDirectories(Dir + "src");
    fsys::CreateDirectories(Dir + "prj");
    int asked = 0;
    Manager->OnSaveSourceQuery = [&](TCustomSource* e, bool& saved) {
        ++asked;
        saved = e->SaveAs(Dir + "src/main.f");
    };
    EXPECT_TRUE(p->ProjectSource()->SaveAs(Dir + "prj/demo"));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(p->ProjectSource()->DisplayName(), "demo.fpr");
    EXPECT_FALSE(p->ProjectSource()->GetModified());
    EXPECT_EQ(ReadAll(Dir + "prj/demo.fpr"), "[Sources]\nFILE1=../src/main.f\n\n");
    EXPECT_EQ(ReadAll(Dir + "src/main.f"), "      END\n");
    EXPECT_FALSE(s->GetModified());
    // The second new project counts on.
    EXPECT_EQ(Manager->OpenProject("")->ProjectSource()->DisplayName(), "Project2.fpr");
}

TEST_F(ProjectModelTest, AddingASourceToASavedProjectMarksItModified)
{
    fsys::WriteFileAtomically(Dir + "main.f", "      END\n");
    fsys::WriteFileAtomically(Dir + "extra.f", "      SUBROUTINE X\n      END\n");
    TProject* p = Manager->OpenProject("");
    SaveTo(p->SourceAt(0), Dir + "main.f");
    ASSERT_TRUE(p->ProjectSource()->SaveAs(Dir + "two"));
    ASSERT_FALSE(p->ProjectSource()->GetModified());
    p->AddSource(Dir + "extra.f");
    EXPECT_TRUE(p->ProjectSource()->GetModified());
    ASSERT_TRUE(p->ProjectSource()->SaveAs(Dir + "two.fpr"));
    EXPECT_EQ(ReadAll(Dir + "two.fpr"), "[Sources]\nFILE1=main.f\nFILE2=extra.f\n\n");
}

TEST_F(ProjectModelTest, RefusedSourceSaveWritesNoProject)
{
    TProject* p = Manager->OpenProject("");
    Manager->OnSaveSourceQuery = [](TCustomSource*, bool& saved) { saved = false; };
    EXPECT_FALSE(p->ProjectSource()->SaveAs(Dir + "demo.fpr"));
    EXPECT_FALSE(fsys::FileExists(Dir + "demo.fpr"));
    EXPECT_TRUE(p->ProjectSource()->GetModified());
}

TEST_F(ProjectModelTest, LoadsEverySourceLineKeepsUnknownSectionsAndRenumbers)
{
    WriteAll(Dir + "a.f", "A\n");
    WriteAll(Dir + "sub/b.f", "B\n");
    WriteAll(Dir + "demo.fpr", "[Sources]\r\nX=a.f\r\nY=sub\\b.f\r\n[Project]\r\nFree source format=1\r\n"
                               "[Mine]\r\nkeep=me\r\n");
    TProject* p = Manager->OpenProject(Dir + "demo.fpr");
    ASSERT_EQ(p->SourceCount(), 2);
    EXPECT_EQ(p->SourceAt(0)->FileName(), Dir + "a.f");
    EXPECT_EQ(p->SourceAt(1)->FileName(), Dir + "sub/b.f");
    ASSERT_TRUE(p->SourceAt(0)->Page());
    EXPECT_EQ(Page(p->SourceAt(0))->Text(), "A\n");
    EXPECT_EQ(Window(p->SourceAt(0))->ShownEntry(), p->SourceAt(0));
    EXPECT_FALSE(p->SourceAt(1)->Page());
    EXPECT_FALSE(p->ProjectSource()->GetModified());
    // The project overlay of the store reads and writes this project's file.
    EXPECT_TRUE(IniConfig->ValueBool(Item::FreeSourceFormat));
    IniConfig->WriteValue(Item::DebugInformation, SettingValue(false));
    EXPECT_TRUE(p->ProjectSource()->GetModified());
    EXPECT_TRUE(p->ProjectSource()->SaveAs(""));
    const std::string text = ReadAll(Dir + "demo.fpr");
    EXPECT_EQ(text.find("[Sources]\nFILE1=a.f\nFILE2=sub/b.f\n"), 0u) << text;
    EXPECT_NE(text.find("[Mine]\nkeep=me\n"), std::string::npos);
    EXPECT_NE(text.find("Debug information=0"), std::string::npos);
    EXPECT_TRUE(fsys::FileExists(Dir + "demo.~fpr"));
}

TEST_F(ProjectModelTest, EmptySourcesGiveNoWindowAndMissingFileAnEmptyPage)
{
    WriteAll(Dir + "empty.fpr", "[Sources]\n");
    TProject* p = Manager->OpenProject(Dir + "empty.fpr");
    EXPECT_EQ(p->SourceCount(), 0);
    EXPECT_FALSE(p->PageWindow());
    EXPECT_TRUE(Windows.Windows.empty());
    WriteAll(Dir + "gone.fpr", "[Sources]\nFILE1=nothere.f\nFILE2=nothere2.f\n");
    TProject* q = Manager->OpenProject(Dir + "gone.fpr");
    ASSERT_EQ(q->SourceCount(), 2);
    ASSERT_TRUE(q->SourceAt(0)->Page());
    EXPECT_TRUE(Page(q->SourceAt(0))->Text().empty());
    EXPECT_FALSE(q->SourceAt(1)->Page());
}

TEST_F(ProjectModelTest, UnreadableProjectFileOpensNoProject)
{
    fsys::CreateDirectories(Dir + "folder.fpr");
    const int before = Manager->ProjectCount();
    EXPECT_THROW(Manager->OpenProject(Dir + "folder.fpr"), EFileError);
    EXPECT_EQ(Manager->ProjectCount(), before);
    EXPECT_EQ(Manager->ActiveProject(), Manager->StandAloneProject());
}

TEST_F(ProjectModelTest, SaveMakesBackupAndFailedSaveLosesNothing)
{
    WriteAll(Dir + "prog.f", "old\n");
    TCustomSource* s = Manager->StandAloneProject()->AddSource(Dir + "prog.f");
    Page(s)->Type("new\n");
    SaveTo(s, "");
    EXPECT_EQ(ReadAll(Dir + "prog.~f"), "old\n");
    EXPECT_EQ(ReadAll(Dir + "prog.f"), "old\nnew\n");
    EXPECT_FALSE(s->GetModified());

    // The folder vanishes under the page: the save fails, the page stays modified.
    fsys::CreateDirectories(Dir + "tmpdir");
    TCustomSource* t = Manager->StandAloneProject()->AddSource(Dir + "tmpdir/x.f");
    Page(t)->Type("typed\n");
    ::rmdir((Dir + "tmpdir").c_str());
    EXPECT_THROW(t->SaveAs(""), EFileError);
    EXPECT_TRUE(t->GetModified());
    EXPECT_EQ(Page(t)->Text(), "typed\n");

    // A text the code page cannot hold is not saved at all, and the file keeps what it had.
    Page(s)->Type(std::string("\0", 1));
    EXPECT_THROW(s->SaveAs(""), EFileError);
    EXPECT_EQ(ReadAll(Dir + "prog.f"), "old\nnew\n");
    EXPECT_TRUE(s->GetModified());

    // With backups off no backup appears.
    IniConfig->WriteValue(Item::CreateBackupFile, SettingValue(false));
    WriteAll(Dir + "nob.f", "1\n");
    TCustomSource* u = Manager->StandAloneProject()->AddSource(Dir + "nob.f");
    SaveTo(u, "");
    EXPECT_FALSE(fsys::FileExists(Dir + "nob.~f"));
}

TEST_F(ProjectModelTest, UnreadableSourceGivesErrorAndNoPage)
{
    // A folder, and a named pipe (which must not wait for a writer).
    fsys::CreateDirectories(Dir + "dir.f");
    ASSERT_EQ(::mkfifo((Dir + "pipe.f").c_str(), 0600), 0);
    TProject* sa = Manager->StandAloneProject();
    for (const char* name : {"dir.f", "pipe.f"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(sa->AddSource(Dir + name), EFileError);
        TSource* entry = sa->SourceAt(sa->SourceCount() - 1);
        EXPECT_EQ(entry->FileName(), Dir + name);
        EXPECT_EQ(entry->Page(), nullptr);
        EXPECT_EQ(entry->PageWindow(), nullptr);
    }
    // The window the pipe's page was made in holds no tab for it.
    for (const auto& w : Windows.Windows)
        EXPECT_EQ(w->PageCount(), 0);
}

TEST_F(ProjectModelTest, OpeningAListedFileShowsTheExistingEntry)
{
    WriteAll(Dir + "a.f", "A\n");
    TProject* sa = Manager->StandAloneProject();
    TCustomSource* first = sa->AddSource(Dir + "a.f");
    EXPECT_EQ(sa->AddSource(Dir + "./a.f"), first);
    EXPECT_EQ(sa->SourceCount(), 1);
}

TEST_F(ProjectModelTest, LinkedSourcesShareOneTextUntilOneLeaves)
{
    WriteAll(Dir + "main.f", "text\n");
    WriteAll(Dir + "demo.fpr", "[Sources]\nFILE1=main.f\n");
    TProject* p1 = Manager->OpenProject(Dir + "demo.fpr");
    TProject* p2 = Manager->OpenProject(Dir + "demo.fpr");
    TSource* a = p1->SourceAt(0);
    TSource* b = p2->SourceAt(0);
    ASSERT_TRUE(a->Linker() && a->Linker() == b->Linker());
    EXPECT_EQ(a->LinkIndex(), 0);
    EXPECT_EQ(b->LinkIndex(), 1);
    EXPECT_NE(a->PageWindow(), b->PageWindow());
    Page(a)->Type("more");
    EXPECT_EQ(Page(b)->Text(), "text\nmore");
    EXPECT_TRUE(b->GetModified());
    bool dontAsk = true;
    EXPECT_TRUE(p1->RemoveSource(a, dontAsk));
    EXPECT_EQ(b->Linker(), nullptr);
    EXPECT_EQ(Page(b)->Text(), "text\nmore");
    EXPECT_TRUE(b->GetModified());
}

TEST_F(ProjectModelTest, SavingOntoAFileOfAnotherProjectLinksThem)
{
    WriteAll(Dir + "x.f", "X\n");
    TProject* p1 = Manager->OpenProject("");
    TCustomSource* x = p1->AddSource(Dir + "x.f");
    TCustomSource* loose = Manager->StandAloneProject()->AddSource("");
    Page(loose)->Type("Y\n");
    SaveTo(loose, Dir + "x.f");
    ASSERT_TRUE(loose->Linker() && loose->Linker() == x->Linker());
    EXPECT_EQ(Page(x)->Text(), "Y\n");
    EXPECT_FALSE(x->GetModified());
    EXPECT_EQ(ReadAll(Dir + "x.f"), "Y\n");
}

TEST_F(ProjectModelTest, ClosingLooseAndNamedSources)
{
    WriteAll(Dir + "a.f", "A\n");
    TProject* sa = Manager->StandAloneProject();
    int removed = 0;
    Manager->OnSourceRemoved = [&](TCustomSource*) { ++removed; };
    TCustomSource* loose = sa->AddSource(Dir + "a.f");
    TabWindow* window = Window(loose);
    EXPECT_TRUE(Manager->Holds(loose));
    bool dontAsk = false;
    EXPECT_TRUE(loose->Close(dontAsk, true));
    EXPECT_EQ(sa->SourceCount(), 0);
    EXPECT_EQ(removed, 1);
    EXPECT_TRUE(window->Closed);  // its last page went
    EXPECT_FALSE(Manager->Holds(loose));  // gone with its entry
    TProject* p = Manager->OpenProject("");
    TSource* s = p->SourceAt(0);
    EXPECT_TRUE(s->Close(dontAsk, true));
    EXPECT_EQ(p->SourceCount(), 1);
    EXPECT_EQ(s->Page(), nullptr);
    EXPECT_EQ(removed, 1);
    EXPECT_TRUE(Manager->Holds(s));  // a listed source stays without its page
    EXPECT_TRUE(Manager->Holds(p->ProjectSource()));
}

TEST_F(ProjectModelTest, ClosingTheActiveProjectActivatesTheNextOrPrevious)
{
    TProject* p1 = Manager->OpenProject("");
    TProject* p2 = Manager->OpenProject("");
    TProject* p3 = Manager->OpenProject("");
    bool dontAsk = true;
    Manager->SetActiveProject(p2);
    EXPECT_EQ(IniConfig->ActiveProject, static_cast<IConfigProject*>(p2->ProjectSource()));
    EXPECT_EQ(Windows.Active, p2->PageWindow());  // its window comes to the front
    EXPECT_TRUE(p2->Close(dontAsk, true));
    EXPECT_EQ(Manager->ActiveProject(), p3);
    EXPECT_TRUE(p3->Close(dontAsk, true));
    EXPECT_EQ(Manager->ActiveProject(), p1);
    EXPECT_TRUE(p1->Close(dontAsk, true));
    EXPECT_EQ(Manager->ActiveProject(), Manager->StandAloneProject());
    EXPECT_EQ(IniConfig->ActiveProject, nullptr);
}

TEST_F(ProjectModelTest, NoToTheProjectClosesItsSourcesWithoutQuestions)
{
    TProject* p = Manager->OpenProject("");
    p->AddSource("");
    Page(p->SourceAt(0))->Type("one");
    Page(p->SourceAt(1))->Type("two");
    int asked = 0;
    Manager->OnCloseSourceQuery = [&](TCustomSource*, bool& canClose, bool&) {
        ++asked;
        canClose = true;  // "No"
    };
    int removedProjects = 0;
    Manager->OnProjectRemoved = [&](TProject*) { ++removedProjects; };
    bool dontAsk = false;
    EXPECT_TRUE(p->Close(dontAsk, true));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(removedProjects, 1);
    EXPECT_EQ(Manager->ProjectCount(), 1);
}

TEST_F(ProjectModelTest, CancelKeepsTheRestOpen)
{
    TProject* p = Manager->OpenProject("");
    p->AddSource("");
    p->ProjectSource()->SetModified(false);
    Page(p->SourceAt(0))->Type("one");
    Page(p->SourceAt(1))->Type("two");
    bool sawClosingSeveral = false;
    Manager->OnCloseSourceQuery = [&](TCustomSource* e, bool& canClose, bool&) {
        sawClosingSeveral = ClosingSeveral;
        canClose = e == p->ProjectSource();
    };
    bool dontAsk = false;
    EXPECT_FALSE(p->Close(dontAsk, true));
    EXPECT_TRUE(sawClosingSeveral);
    EXPECT_FALSE(ClosingSeveral);
    EXPECT_EQ(p->SourceCount(), 2);
    EXPECT_TRUE(p->SourceAt(1)->Page());
}

TEST_F(ProjectModelTest, TemporaryCopyHoldsTheCurrentTextInAPrivateFolder)
{
    TCustomSource* s = Manager->StandAloneProject()->AddSource("");
    Page(s)->Type("      PRINT *, 1\n");
    const std::string name = s->WriteTemporaryCopy();
    EXPECT_EQ(fsys::FileNameOf(name), "Source1.f");
    EXPECT_EQ(ReadAll(name), "      PRINT *, 1\n");

    // Without a page the file on disk is copied.
    WriteAll(Dir + "disk.f", "D\n");
    TCustomSource* listed = Manager->OpenProject("")->AddSource(Dir + "disk.f", {.Show = false, .Activate = false});
    ASSERT_FALSE(listed->Page());
    EXPECT_EQ(ReadAll(listed->WriteTemporaryCopy()), "D\n");

    // A "Temp Path" that others can write gets a folder of this user's own, and one planted there in its
    // place is refused rather than written into.
    const std::string shared = testenv::Scratch("shared-temp");
    ::chmod(shared.c_str(), 01777);
    const std::string own = shared + "velmo-" + std::to_string(::geteuid()) + "/";
    const std::string trap = testenv::Scratch("trap-temp");
    ::chmod(trap.c_str(), 01777);
    ASSERT_EQ(::symlink(Dir.c_str(), (trap + "velmo-" + std::to_string(::geteuid())).c_str()), 0);
    for (const std::string& folder : {shared, trap}) {
        IniConfig->WriteValue(Item::TempPath, SettingValue(folder));
        TVelmoPath paths(*IniConfig, Dir);
        VelmoPath = &paths;
        if (folder == shared) {
            EXPECT_EQ(s->WriteTemporaryCopy(), own + "Source1.f");
            struct stat st {};
            ASSERT_EQ(::lstat(own.c_str(), &st), 0);
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            EXPECT_EQ(st.st_mode & 077, 0u);
        } else {
            EXPECT_THROW(s->WriteTemporaryCopy(), EFileError);
            EXPECT_FALSE(fsys::FileExists(Dir + "Source1.f"));
        }
        VelmoPath = nullptr;
    }
}

TEST_F(ProjectModelTest, RunLockIsReleasedWithTheEntry)
{
    TProject* p = Manager->OpenProject("");
    int released = 0;
    std::vector<int> work;
    const auto lock = [&](TProject* project, TCustomSource* holder) {
        work.push_back(RunningWork().Start(project, holder, [&] { ++released; }));
    };
    lock(p, p->SourceAt(0));
    lock(p, p->ProjectSource());
    TProject* standAlone = Manager->StandAloneProject();
    TCustomSource* loose = standAlone->AddSource("");
    lock(standAlone, loose);
    bool dontAsk = true;
    loose->Close(dontAsk, true);
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(RunningWork().Running(standAlone));
    EXPECT_TRUE(p->Close(dontAsk, true));
    EXPECT_EQ(released, 3);
    EXPECT_FALSE(RunningWork().Running(p));
    for (int id : work)
        RunningWork().Ended(id);
}

TEST_F(ProjectModelTest, OddFileNamesSurviveTheProjectFile)
{
    // Blanks at either end and a backslash are part of a name here; "=" and ";" are plain characters.
    const std::vector<std::string> names = {"my prog.f", "-dash.f", "quo\"te's.f", "\xC3\xA9t\xC3\xA9.f", " lead.f",
                                            "trail .f", "back\\slash.f", "a=b.f", ";semi.f", "[br].f"};
    const std::string folder = Dir + "odd dir/";
    TProject* p = Manager->OpenProject("");
    bool dontAsk = true;
    EXPECT_TRUE(p->RemoveSource(p->SourceAt(0), dontAsk));
    for (const std::string& n : names) {
        WriteAll(folder + n, n + "\n");
        p->AddSource(folder + n, {.Show = false, .Activate = false});
    }
    EXPECT_TRUE(p->ProjectSource()->SaveAs(folder + "-p 'x'.fpr"));
    const std::string text = ReadAll(folder + "-p 'x'.fpr");
    EXPECT_NE(text.find("FILE5= lead.f\nFILE6=trail .f\nFILE7=back\\slash.f\n"), std::string::npos) << text;
    TProject* q = Manager->OpenProject(folder + "-p 'x'.fpr");
    ASSERT_EQ(q->SourceCount(), int(names.size()));
    for (int i = 0; i < q->SourceCount(); ++i)
        EXPECT_EQ(q->SourceAt(i)->FileName(), folder + names[i]);
    EXPECT_EQ(Page(q->SourceAt(0))->Text(), "my prog.f\n");

    // Saving one of them makes its backup beside it.
    TSource* dash = q->SourceAt(1);
    dash->Open(true);
    EXPECT_EQ(Window(dash), Window(q->SourceAt(0)));  // the project's pages share a window
    Page(dash)->Type("new ");
    SaveTo(dash, "");
    EXPECT_EQ(ReadAll(folder + "-dash.~f"), "-dash.f\n");
    EXPECT_EQ(ReadAll(folder + "-dash.f"), "-dash.f\nnew ");
}

TEST_F(ProjectModelTest, FailedProjectSaveKeepsItModified)
{
    WriteAll(Dir + "a.f", "A\n");
    TProject* p = Manager->OpenProject(Dir + "demo.fpr");
    p->AddSource(Dir + "a.f");
    fsys::CreateDirectories(Dir + "taken.fpr");
    EXPECT_THROW(p->ProjectSource()->SaveAs(Dir + "taken.fpr"), EFileError);
    EXPECT_TRUE(p->ProjectSource()->GetModified());
    EXPECT_EQ(p->ProjectSource()->FileName(), Dir + "demo.fpr");
    EXPECT_TRUE(p->ProjectSource()->SaveAs(""));
    EXPECT_EQ(ReadAll(Dir + "demo.fpr"), "[Sources]\nFILE1=a.f\n\n");
}

TEST_F(ProjectModelTest, ListedSourceOpensAfterTheLastPageClosed)
{
    // The emptied window goes away; a source that was only listed then opens in a new one.
    WriteAll(Dir + "a.f", "A\n");
    WriteAll(Dir + "b.f", "B\n");
    WriteAll(Dir + "demo.fpr", "[Sources]\nFILE1=a.f\nFILE2=b.f\n");
    TProject* p = Manager->OpenProject(Dir + "demo.fpr");
    IPageWindow* first = p->PageWindow();
    bool dontAsk = true;
    EXPECT_TRUE(p->SourceAt(0)->Close(dontAsk, true));
    EXPECT_EQ(p->PageWindow(), nullptr);
    EXPECT_EQ(p->SourceAt(1)->PageWindow(), nullptr);
    p->SourceAt(1)->Open(true);
    ASSERT_TRUE(p->SourceAt(1)->Page());
    EXPECT_EQ(Page(p->SourceAt(1))->Text(), "B\n");
    EXPECT_NE(p->PageWindow(), first);
    EXPECT_EQ(p->PageWindow(), p->SourceAt(1)->PageWindow());
}

TEST_F(ProjectModelTest, NoToOneProjectStillAsksAboutTheNext)
{
    // As Close All does it: one shared DontAsk for all projects.
    TProject* p1 = Manager->OpenProject("");
    TProject* p2 = Manager->OpenProject("");
    int asked = 0;
    Manager->OnCloseSourceQuery = [&](TCustomSource* e, bool& canClose, bool&) {
        asked += e->GetModified();
        canClose = true;  // "No"
    };
    ClosingSeveral = true;
    bool dontAsk = false;
    EXPECT_TRUE(p2->Close(dontAsk, true));
    EXPECT_FALSE(dontAsk);
    EXPECT_TRUE(p1->Close(dontAsk, true));
    ClosingSeveral = false;
    EXPECT_EQ(asked, 2);
}

TEST_F(ProjectModelTest, MoveToWindowHandsThePageOver)
{
    TProject* p = Manager->OpenProject("");
    TSource* s = p->SourceAt(0);
    TCustomSource* other = p->AddSource("");
    IPageWindow* first = s->PageWindow();
    IPage* page = s->Page();
    Page(s)->Type("kept");
    s->MoveToWindow(nullptr, nullptr);
    EXPECT_NE(s->PageWindow(), first);
    EXPECT_EQ(s->Page(), page);
    EXPECT_EQ(Page(s)->Text(), "kept");
    EXPECT_EQ(first->PageCount(), 1);
    EXPECT_EQ(s->PageWindow()->PageCount(), 1);
    EXPECT_EQ(s->PageWindow()->ShownEntry(), s);

    // Dropped onto a tab row at a gap, it lands there.
    const TTabDrag drag{nullptr, 0, 0};
    s->MoveToWindow(&drag, first);
    EXPECT_EQ(s->PageWindow(), first);
    EXPECT_EQ(Window(s)->Tabs, (std::vector<TCustomSource*>{s, other}));
    EXPECT_TRUE(s->GetModified());
}

TEST_F(ProjectModelTest, WithoutWindowsEntriesHaveNoPagesAndBuildFromDisk)
{
    PageWindows = nullptr;
    WriteAll(Dir + "a.f", "A\n");
    TCustomSource* s = Manager->StandAloneProject()->AddSource(Dir + "a.f");
    EXPECT_EQ(s->Page(), nullptr);
    EXPECT_FALSE(s->GetModified());
    std::string error;
    ASSERT_TRUE(s->WriteTemporaryCopy(Dir + "copy.f", &error)) << error;
    EXPECT_EQ(ReadAll(Dir + "copy.f"), "A\n");
}

}  // namespace

namespace {

using namespace pagefixture;

TEST_F(ProjectModelTest, ALooseFileAddedToAProjectMovesWithItsTextOrJoinsItsEntryThere)
{
    WriteAll(Dir + "a.f", "A\n");
    WriteAll(Dir + "b.f", "B\n");
    WriteAll(Dir + "c.f", "C\n");
    WriteAll(Dir + "prj.fpr", "[Sources]\nFILE1=c.f\nFILE2=b.f\n");
    TProject* loose = Manager->StandAloneProject();
    TCustomSource* a = loose->AddSource(Dir + "a.f");
    Page(a)->Type("typed\n");
    TCustomSource* b = loose->AddSource(Dir + "b.f");
    Page(b)->Type("typed\n");
    TProject* p = Manager->OpenProject(Dir + "prj.fpr");
    ASSERT_FALSE(p->ProjectSource()->GetModified());

    // A file of no project moves: one entry, its page and unsaved text kept.
    EXPECT_EQ(p->AddFile(Dir + "a.f"), a);
    EXPECT_EQ(a->Project(), p);
    EXPECT_EQ(Page(a)->Text(), "A\ntyped\n");
    EXPECT_TRUE(p->ProjectSource()->GetModified());
    EXPECT_EQ(loose->SourceCount(), 1);
    // A loose file the project lists already (one linked text, no page on the project's side yet): the
    // project's entry stands for it, with the unsaved text.
    TCustomSource* listed = p->SourceAt(1);
    ASSERT_EQ(listed->Linker(), b->Linker());
    ASSERT_FALSE(listed->Page());
    EXPECT_EQ(p->Adopt(static_cast<TSource*>(b)), listed);
    EXPECT_EQ(loose->SourceCount(), 0);
    ASSERT_TRUE(listed->Page());
    EXPECT_EQ(Page(listed)->Text(), "B\ntyped\n");
    EXPECT_EQ(p->SourceCount(), 3);
}

}  // namespace
