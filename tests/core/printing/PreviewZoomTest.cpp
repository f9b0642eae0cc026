#include "printing/PreviewZoom.h"

#include <gtest/gtest.h>

namespace {

TEST(PreviewZoom, StepsAtTheirBorders)
{
    const int in[][2] = {{1, 10},    {9, 10},    {10, 25},   {24, 25},   {25, 50},   {74, 75},   {75, 100},
                         {99, 100},  {100, 150}, {120, 150}, {149, 150}, {150, 200}, {199, 200}, {200, 400},
                         {399, 400}, {400, 500}, {499, 500}, {500, 0},   {2000, 0}};
    for (const auto& r : in)
        EXPECT_EQ(ZoomInStep(r[0]), r[1]) << "in from " << r[0];
    const int out[][2] = {{5, 0},     {10, 0},    {11, 10},   {25, 10},   {26, 25},   {51, 50},  {76, 75},
                          {100, 75},  {101, 100}, {120, 100}, {150, 100}, {151, 150}, {201, 200}, {400, 200},
                          {401, 400}, {500, 400}, {501, 500}, {1000, 500}, {1001, 0}};
    for (const auto& r : out)
        EXPECT_EQ(ZoomOutStep(r[0]), r[1]) << "out from " << r[0];
}

TEST(PreviewZoom, Entries)
{
    EXPECT_EQ(ZoomEntryIndex(500), 0);
    EXPECT_EQ(ZoomEntryIndex(10), 8);
    EXPECT_EQ(ZoomEntryIndex(ZoomPageWidth), 9);
    EXPECT_EQ(ZoomEntryIndex(ZoomWholePage), 10);
    EXPECT_EQ(ZoomEntryIndex(120), -1);
}

}  // namespace
