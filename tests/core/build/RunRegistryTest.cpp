#include "build/RunRegistry.h"

#include <gtest/gtest.h>

namespace {

// Stand-ins for projects and entries: the registry only compares their addresses.
int projectA, projectB, entry1, entry2, entry3;

TEST(RunRegistry, StopReleasesTheLockAtOnceAndTheWorkLeavesWhenItEnds)
{
    TRunRegistry runs;
    int stops = 0;
    const int id = runs.Start(&projectA, &entry1, [&] { ++stops; });
    EXPECT_TRUE(runs.Running(&projectA));
    EXPECT_TRUE(runs.Locked(&entry1));
    EXPECT_FALSE(runs.Running(&projectB));

    EXPECT_TRUE(runs.Stop(&projectA));
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(runs.Running(&projectA));  // Stop's answer does not wait for the driver to finish
    EXPECT_FALSE(runs.Locked(&entry1));
    EXPECT_EQ(runs.Listed(), std::vector<int>{id});
    EXPECT_FALSE(runs.Stop(&projectA));     // a second Stop asks no one again
    EXPECT_EQ(stops, 1);

    runs.Ended(id);
    EXPECT_TRUE(runs.Listed().empty());
    runs.Ended(id);  // an end reported twice is harmless
}

TEST(RunRegistry, StopEndsTheFirstLockedHolderOfItsProjectOnly)
{
    TRunRegistry runs;
    std::vector<const char*> stopped;
    runs.Start(&projectA, &entry1, [&] { stopped.push_back("1a"); });
    runs.Start(&projectB, &entry3, [&] { stopped.push_back("3"); });
    runs.Start(&projectA, &entry2, [&] { stopped.push_back("2"); });
    runs.Start(&projectA, &entry1, [&] { stopped.push_back("1b"); });

    EXPECT_TRUE(runs.Stop(&projectA));
    EXPECT_EQ(stopped, (std::vector<const char*>{"1a", "1b"}));
    EXPECT_TRUE(runs.Running(&projectA));  // entry2 still holds its lock
    EXPECT_TRUE(runs.Stop(&projectA));
    EXPECT_EQ(stopped, (std::vector<const char*>{"1a", "1b", "2"}));
    EXPECT_FALSE(runs.Running(&projectA));
    EXPECT_TRUE(runs.Running(&projectB));
    EXPECT_EQ(runs.Listed().size(), 4u);
}

TEST(RunRegistry, WorkStartedAgainAfterAStopKeepsItsLockWhenTheOldWorkEnds)
{
    TRunRegistry runs;
    const int old = runs.Start(&projectA, &entry1, {});
    runs.StopHolder(&entry1);
    const int next = runs.Start(&projectA, &entry1, {});
    runs.Ended(old);
    EXPECT_TRUE(runs.Locked(&entry1));
    runs.Ended(next);
    EXPECT_FALSE(runs.Locked(&entry1));
}

TEST(RunRegistry, AStopHandlerMayEndItsWorkAndStartOther)
{
    TRunRegistry runs;
    int id = 0, restarted = 0;
    id = runs.Start(&projectA, &entry1, [&] {
        runs.Ended(id);
        restarted = runs.Start(&projectA, &entry2, {});
    });
    runs.Start(&projectA, &entry1, {});
    runs.StopHolder(&entry1);
    EXPECT_FALSE(runs.Locked(&entry1));
    EXPECT_TRUE(runs.Locked(&entry2));
    EXPECT_EQ(runs.Listed().size(), 2u);
    EXPECT_EQ(runs.Listed().back(), restarted);
}

}  // namespace
