// findent on real fixed-form code, and the check of what it gives back.
#include "lsp/Findent.h"

#include <gtest/gtest.h>

namespace {

const TSourceKind Fixed{TSourceForm::Fixed, false};

const char* const Program = "C     Sum of the first ten numbers\n"
                            "      PROGRAM SUMS\n"
                            "      INTEGER I, N\n"
                            "      N = 0\n"
                            "      DO 10 I = 1, 10\n"
                            "      IF (I .GT. 5) THEN\n"
                            "      N = N + I\n"
                            "      END IF\n"
                            "   10 CONTINUE\n"
                            "      CALL SHOW(N,\n"
                            "     &          'done')\n"
                            "      END\n";

TEST(Findent, ReindentsRealFixedFormCodeAndKeepsEveryStatement)
{
    ASSERT_TRUE(findent::Installed()) << "the tests need findent (scripts/install-deps --tests)";
    const auto result = findent::Run(findent::EJob::Reindent, Fixed, Program, {});
    ASSERT_TRUE(result.Ok) << result.Error;
    EXPECT_NE(result.Text.find("\n            IF (I .GT. 5) THEN\n               N = N + I\n"), std::string::npos) << result.Text;
    EXPECT_NE(result.Text.find("\n   10    CONTINUE\n"), std::string::npos) << result.Text;

    findent::TSettings wide;
    wide.Indent = 5;
    const auto five = findent::Run(findent::EJob::Reindent, Fixed, Program, wide);
    ASSERT_TRUE(five.Ok) << five.Error;
    EXPECT_NE(five.Text.find("\n           INTEGER I, N\n"), std::string::npos) << five.Text;
}

TEST(Findent, ConvertsFixedFormToFreeForm)
{
    const auto result = findent::Run(findent::EJob::ToFreeForm, Fixed, Program, {});
    ASSERT_TRUE(result.Ok) << result.Error;
    EXPECT_EQ(result.Text.substr(0, 2), "! ");
    EXPECT_NE(result.Text.find("CALL SHOW(N,&\n"), std::string::npos) << result.Text;
    EXPECT_NE(result.Text.find("&'done')"), std::string::npos) << result.Text;
}

TEST(Findent, OutputThatChangesMoreThanTheLayoutIsRefused)
{
    const std::string in = "      X = 1\n      Y = 2\n";
    const struct {
        findent::EJob job;
        std::string output;
        bool fit;
    } cases[] = {
        {findent::EJob::Reindent, "         X = 1\n         Y = 2\n", true},
        {findent::EJob::Reindent, "         X = 1\n", false},               // a line lost
        {findent::EJob::Reindent, "      X = 1\n      Y = 3\n", false},     // a statement changed
        {findent::EJob::Reindent, std::string("      X = 1\n\0     Y = 2\n", 24), false},
        {findent::EJob::Reindent, "", false},
        {findent::EJob::ToFreeForm, "X = 1\nY = 2\n", true},
        {findent::EJob::ToFreeForm, "X = 1\n", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findent::CheckOutput(c.job, Fixed, in, c.output).empty(), c.fit) << c.output;
    EXPECT_TRUE(findent::CheckOutput(findent::EJob::Reindent, Fixed, "", "").empty()) << "nothing in, nothing out";
}

TEST(Findent, ExtraOptionsNeverBecomeFileNames)
{
    findent::TSettings settings;
    settings.ExtraOptions = "-Rr /etc/passwd --label_left=1";
    EXPECT_EQ(findent::Arguments(findent::EJob::ToFreeForm, Fixed, settings),
              (std::vector<std::string>{"findent", "-Rr", "--label_left=1", "-ifixed", "-i3", "-ofree"}));
}

}  // namespace
