#include "tests/core/FortranFixture.h"
#include "hosting/PIFFile.h"
#include "platform/FileSystem.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

std::uint16_t Word(const std::string& d, size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(d[at]) | (static_cast<unsigned char>(d[at + 1]) << 8));
}

std::string Utf16(const std::string& ascii)
{
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// The field's bytes must be the text, then zeros to the field's end.
void ExpectField(const std::string& d, size_t at, size_t size, const std::string& text)
{
    std::string want = text.substr(0, size);
    want.resize(size, '\0');
    EXPECT_EQ(d.substr(at, size), want) << "field at " << at;
}

// Indices of the bytes in which two images differ.
std::vector<size_t> Differences(const std::string& a, const std::string& b)
{
    std::vector<size_t> out;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            out.push_back(i);
    return out;
}

std::string Scratch(const std::string& name)
{
    return fixture::ScratchFolder() + name;
}

}  // namespace

TEST(PIFFile, StandardTemplateHasTheFourSectionsInAChain)
{
    std::string t = TPIFFile::StandardTemplate();
    TPIFFile pif(Scratch("t.pif"));
    EXPECT_EQ(pif.Bytes(), t);
    EXPECT_EQ(std::string(t.data() + 0x171), "MICROSOFT PIFEX");
    EXPECT_EQ(Word(t, 0x171 + 16), 0x187);
    EXPECT_EQ(Word(t, 0x171 + 20), 0x171);
    EXPECT_EQ(std::string(t.data() + 0x187), "WINDOWS 386 3.0");
    EXPECT_EQ(Word(t, 0x187 + 18), 0x19D);
    EXPECT_EQ(Word(t, 0x187 + 20), 0x68);
    // Win9x layout: basic + 386 + VMM end at 967 bytes; the NT 4.0 section follows.
    EXPECT_EQ(std::string(t.data() + 0x205), "WINDOWS VMM 4.0");
    EXPECT_EQ(std::string(t.data() + 0x3C7), "WINDOWS NT  4.0");
    EXPECT_EQ(Word(t, 0x3C7 + 16), 0xFFFF);
    EXPECT_EQ(t.size(), 0x3C7u + 22 + 0x68C);
    for (auto s : {TPIFFile::Basic, TPIFFile::Win386, TPIFFile::Vmm40, TPIFFile::Nt40})
        EXPECT_TRUE(pif.HasSection(s)) << s;
    for (auto s : {TPIFFile::Win286, TPIFFile::Nt31, TPIFFile::ConfigSys, TPIFFile::AutoexecBat})
        EXPECT_FALSE(pif.HasSection(s)) << s;
    EXPECT_EQ(pif.SectionOffset(TPIFFile::Nt40), 0x3DDu);
    unsigned sum = 0;
    for (size_t i = 2; i < 0x171; ++i)
        sum += static_cast<unsigned char>(t[i]);
    EXPECT_EQ(static_cast<unsigned char>(t[1]), sum & 0xFF);
    EXPECT_TRUE(pif.GetCloseOnExit());
}

TEST(PIFFile, CloseOnExitChangesOnlyThatBit)
{
    std::string path = Scratch("flags.pif");
    std::string t = TPIFFile::StandardTemplate();
    t[0x63] = static_cast<char>(0x10 | 0x04);  // another flag beside it must stay
    t[0x64] = 0x40;
    ASSERT_TRUE(fsys::WriteFileAtomically(path, t));
    TPIFFile pif(path);
    pif.SetCloseOnExit(false);
    pif.Save();
    std::string saved;
    ASSERT_TRUE(fsys::ReadFile(path, saved));
    ASSERT_EQ(saved.size(), t.size());
    EXPECT_EQ(Differences(saved, t), std::vector<size_t>{0x63});
    EXPECT_EQ(static_cast<unsigned char>(saved[0x63]), 0x04);
    EXPECT_EQ(saved[0x64], 0x40);
    pif.SetCloseOnExit(true);
    EXPECT_EQ(pif.Bytes(), t);
}

TEST(PIFFile, LongTitleFillsItsFieldsAndLeavesTheNeighboursAlone)
{
    TPIFFile pif(Scratch("title.pif"));
    std::string before = pif.Bytes();
    std::string title(40, 'T');
    for (size_t i = 0; i < title.size(); ++i)
        title[i] = static_cast<char>('A' + i % 26);
    pif.SetTitle(title);
    const std::string& d = pif.Bytes();
    EXPECT_EQ(d.substr(0x02, 30), title.substr(0, 30));  // no terminating zero
    EXPECT_EQ(d.substr(0x20, 2), before.substr(0x20, 2));
    std::uint32_t nt = pif.SectionOffset(TPIFFile::Nt40);
    EXPECT_EQ(d.substr(nt + 0x364, 60), Utf16(title.substr(0, 30)));
    EXPECT_EQ(d.substr(nt + 0x3A0, 30), title.substr(0, 30));
    for (size_t i : Differences(d, before)) {
        bool inField = (i >= 0x02 && i < 0x20) || (i >= nt + 0x364 && i < nt + 0x3A0 + 30);
        EXPECT_TRUE(inField) << "byte " << i << " changed";
    }
    // Fill, then copy: a shorter text leaves zeros behind it.
    pif.SetTitle("prog");
    ExpectField(pif.Bytes(), 0x02, 30, "prog");
    ExpectField(pif.Bytes(), nt + 0x364, 60, Utf16("prog"));
    ExpectField(pif.Bytes(), nt + 0x3A0, 30, "prog");
    EXPECT_EQ(pif.GetTitle(), "prog");
}

TEST(PIFFile, NtProgramFieldsCarryTheParameters)
{
    struct Case {
        const char* parameters;
        const char* combined;
    };
    for (const Case& c : {Case{"-n 5", "./prog -n 5"}, Case{"", "./prog"}}) {
        SCOPED_TRACE(c.parameters);
        TPIFFile pif(Scratch("nt.pif"));
        pif.SetParameters(c.parameters);
        pif.SetProgram("./prog");
        std::uint32_t nt = pif.SectionOffset(TPIFFile::Nt40);
        ExpectField(pif.Bytes(), nt + 0x04, 256, Utf16(c.combined));
        ExpectField(pif.Bytes(), nt + 0x104, 128, c.combined);
        ExpectField(pif.Bytes(), 0x24, 63, "./prog");
        ExpectField(pif.Bytes(), 0xA5, 64, c.parameters);
        ExpectField(pif.Bytes(), pif.SectionOffset(TPIFFile::Win386) + 0x28, 64, c.parameters);
        EXPECT_EQ(pif.GetNtCommand(), c.combined);
        // Parameters set after the program update the NT fields as well.
        pif.SetParameters("x y");
        ExpectField(pif.Bytes(), nt + 0x104, 128, "./prog x y");
        EXPECT_EQ(pif.GetProgram(), "./prog");
        EXPECT_EQ(pif.GetParameters(), "x y");
    }
}

TEST(PIFFile, TextsInTheirCodePages)
{
    TPIFFile pif(Scratch("cp.pif"));
    pif.SetWorkingFolder("./Prüfung");
    std::uint32_t nt = pif.SectionOffset(TPIFFile::Nt40);
    ExpectField(pif.Bytes(), 0x65, 64, "./Pr\x81" "fung");                // code page 850
    ExpectField(pif.Bytes(), nt + 0x52E, 64, "./Pr\xFC" "fung");          // Windows-1252
    ExpectField(pif.Bytes(), nt + 0x4AE, 128, Utf16("./Pr") + "\xFC" + std::string(1, '\0') + Utf16("fung"));
    EXPECT_EQ(pif.GetWorkingFolder(), "./Prüfung");
    pif.SetProgram("ü");
    EXPECT_EQ(pif.GetProgram(), "ü");
}

TEST(PIFFile, SectionsMissingOrBehindABrokenChainAreSkipped)
{
    // Without a 386 section the parameters go to the basic section only; a heading whose next offset does
    // not grow ends the walk, so the NT 4.0 section behind it counts as absent and is left untouched.
    std::string t = TPIFFile::StandardTemplate();
    struct Case {
        const char* what;
        size_t heading;   // heading whose next offset is changed
        std::uint16_t next;
        bool has386, hasNt;
    };
    for (const Case& c : {Case{"386 renamed", 0, 0, false, true}, Case{"VMM points back", 0x205, 0x187, true, false},
                          Case{"VMM points at itself", 0x205, 0x205, true, false}}) {
        SCOPED_TRACE(c.what);
        std::string bytes = t;
        if (c.heading == 0)
            bytes[0x187] = 'X';  // an unknown section name
        else {
            bytes[c.heading + 16] = static_cast<char>(c.next & 0xFF);
            bytes[c.heading + 17] = static_cast<char>(c.next >> 8);
        }
        TPIFFile pif(Scratch("broken.pif"));
        pif.Load(bytes);
        EXPECT_EQ(pif.HasSection(TPIFFile::Win386), c.has386);
        EXPECT_EQ(pif.HasSection(TPIFFile::Nt40), c.hasNt);
        EXPECT_FALSE(c.heading && pif.HasSection(TPIFFile::Vmm40));
        pif.SetParameters("-n 5");
        pif.SetTitle("prog");
        std::vector<size_t> changed = Differences(pif.Bytes(), bytes);
        for (size_t i : changed) {
            bool basicField = i < 0x171;
            bool field386 = c.has386 && i >= 0x19D + 0x28 && i < 0x19D + 0x68;
            bool fieldNt = c.hasNt && i >= 0x3DD;
            EXPECT_TRUE(basicField || field386 || fieldNt) << "byte " << i << " changed";
        }
        EXPECT_EQ(pif.Bytes().substr(0x19D + 0x28, 4) == "-n 5", c.has386);
    }
}

TEST(PIFFile, ShortOrUnreadableFiles)
{
    // A file that ends inside a field is never grown.
    TPIFFile pif(Scratch("short.pif"));
    pif.Load(std::string(0x30, '\0'));
    pif.SetProgram("a-long-program-name");
    pif.SetParameters("p");
    EXPECT_EQ(pif.Bytes().size(), 0x30u);
    EXPECT_EQ(pif.Bytes().substr(0x24), "a-long-progr");  // the basic fields are always there
    EXPECT_FALSE(pif.HasSection(TPIFFile::Basic));

    std::string folder = Scratch("pif-folder");
    ASSERT_TRUE(fsys::CreateDirectories(folder));
    EXPECT_THROW(TPIFFile{folder}, std::runtime_error);  // exists, but cannot be read as a file
    TPIFFile nowhere(Scratch("no/such/folder/x.pif"));
    EXPECT_THROW(nowhere.Save(), std::runtime_error);
}
