// The machine-interface parser against lines that gdb 13 really writes, and against broken ones.
#include "debug/DebugSession.h"
#include "debug/MiRecord.h"

#include <gtest/gtest.h>

namespace {

using EType = TMiRecord::EType;

TEST(MiRecord, ParsesTheRecordKindsGdbWrites)
{
    const struct {
        const char* line;
        EType type;
        std::optional<std::uint64_t> token;
        const char* cls;
    } cases[] = {
        {"(gdb) ", EType::Prompt, std::nullopt, ""},
        {"2^running", EType::Result, 2, "running"},
        {"^exit", EType::Result, std::nullopt, "exit"},
        {"*running,thread-id=\"all\"", EType::ExecAsync, std::nullopt, "running"},
        {"=thread-group-started,id=\"i1\",pid=\"22549\"", EType::NotifyAsync, std::nullopt, "thread-group-started"},
        {"+download,{section=\".text\"}", EType::StatusAsync, std::nullopt, "download"},
        {"17^error,msg=\"No symbol \\\"b\\\" in current context.\"", EType::Result, 17, "error"},
        {"~\"11\\t  n = 3\\n\"", EType::Console, std::nullopt, ""},
        {"&\"warning: x\\n\"\r", EType::Log, std::nullopt, ""},
        {"@\"out\"", EType::Target, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        TMiRecord r;
        std::string why;
        ASSERT_TRUE(ParseMiRecord(c.line, r, &why)) << c.line << ": " << why;
        EXPECT_EQ(r.Type, c.type) << c.line;
        EXPECT_EQ(r.Token, c.token) << c.line;
        EXPECT_EQ(r.Class, c.cls) << c.line;
    }
}

TEST(MiRecord, ReadsNestedTuplesListsAndEscapes)
{
    TMiRecord r;
    ASSERT_TRUE(ParseMiRecord(
        "*stopped,reason=\"breakpoint-hit\",disp=\"keep\",bkptno=\"1\",frame={addr=\"0x5555\",func=\"p\",args=[],"
        "file=\"p.f90\",fullname=\"/tmp/a b/p.f90\",line=\"11\",arch=\"i386:x86-64\"},thread-id=\"1\","
        "stopped-threads=\"all\",core=\"10\"",
        r));
    EXPECT_EQ(r.Results.Get("reason"), "breakpoint-hit");
    const TMiValue* frame = r.Results.Find("frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Get("fullname"), "/tmp/a b/p.f90");
    EXPECT_EQ(frame->Find("args")->Kind, TMiValue::EKind::List);

    // Lists of results (frame=..., frame=...) and lists of plain values both occur.
    ASSERT_TRUE(ParseMiRecord("3^done,stack=[frame={level=\"0\"},frame={level=\"1\"}],groups=[\"i1\",\"i2\"]", r));
    ASSERT_EQ(r.Results.Find("stack")->Items.size(), 2u);
    EXPECT_EQ(r.Results.Find("stack")->Items[1].Name, "frame");
    EXPECT_EQ(r.Results.Find("stack")->Items[1].Get("level"), "1");
    EXPECT_EQ(r.Results.Find("groups")->Items[1].Text, "i2");

    ASSERT_TRUE(ParseMiRecord("~\"tab\\there \\\"q\\\" back\\\\slash \\033[0m\\n\"", r));
    EXPECT_EQ(r.Text, "tab\there \"q\" back\\slash \x1b[0m\n");
}

TEST(MiRecord, RefusesMalformedLines)
{
    const char* lines[] = {
        "",
        "hello world",
        "12",
        "^done,",
        "^done,x",
        "^done,x=",
        "^done,x=\"unterminated",
        "^done,x={a=\"1\"",
        "^done,x=[\"1\",",
        "^done,x=\"1\"trailing",
        "~unquoted",
        "5~\"a token on a stream\"",
        "99999999999999999999999^done",
        "^done,x=\"ends in a backslash\\",
    };
    for (const char* line : lines) {
        TMiRecord r;
        std::string why;
        EXPECT_FALSE(ParseMiRecord(line, r, &why)) << line;
        EXPECT_FALSE(why.empty()) << line;
    }
    // Nesting deep enough to exhaust the stack is refused, not followed.
    std::string deep = "^done,x=" + std::string(100000, '[') + std::string(100000, ']');
    TMiRecord r;
    EXPECT_FALSE(ParseMiRecord(deep, r));
}

TEST(MiRecord, QuotedArgumentsStayOneLine)
{
    const std::string quoted = MiQuote("a \"b\"\\c\nd\x01");
    EXPECT_EQ(quoted, "\"a \\\"b\\\"\\\\c\\nd\\001\"");
    // What we quote, gdb's c-string rules read back unchanged.
    TMiRecord r;
    ASSERT_TRUE(ParseMiRecord("~" + quoted, r));
    EXPECT_EQ(r.Text, "a \"b\"\\c\nd\x01");
}

TEST(FortranArrayBounds, ReadsGdbTypeNames)
{
    using B = std::vector<std::pair<long, long>>;
    EXPECT_EQ(FortranArrayBounds("real(kind=4) (0:9,-2:2)"), (B{{0, 9}, {-2, 2}}));
    EXPECT_EQ(FortranArrayBounds("integer(kind=4) (10)"), (B{{1, 10}}));
    EXPECT_EQ(FortranArrayBounds("real(kind=4)"), B{});
    EXPECT_EQ(FortranArrayBounds("real(kind=4) (*)"), B{});
    EXPECT_EQ(FortranArrayBounds("character*8 (3)"), (B{{1, 3}}));
}

TEST(FortranArrayDimensions, TellsAnAssumedSizeBoundFromAKnownOne)
{
    const struct {
        const char* type;
        std::vector<std::pair<long, long>> known;  // low, high of each dimension; high -1 for '*'
    } cases[] = {
        {"real(kind=4) (*)", {{1, -1}}},
        {"real(kind=4) (2,*)", {{1, 2}, {1, -1}}},
        {"real(kind=4) (0:4,-1:*)", {{0, 4}, {-1, -1}}},
        {"real(kind=4) (2,3,0:3)", {{1, 2}, {1, 3}, {0, 3}}},
        {"real(kind=4), allocatable (5)", {{1, 5}}},
        {"real(kind=4), allocatable (:)", {}},  // not allocated
        {"complex(kind=4)", {}},
        {"Type point", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<long, long>> got;
        for (const TArrayDimension& d : FortranArrayDimensions(c.type))
            got.emplace_back(d.Low, d.Known ? d.High : -1);
        EXPECT_EQ(got, c.known) << c.type;
    }
}

}  // namespace
