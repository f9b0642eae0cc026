#pragma once

// The print preview's zoom: the values of its list entries and the steps of zooming in and out.
constexpr int ZoomPageWidth = -1;
constexpr int ZoomWholePage = -2;
constexpr int ZoomEntryCount = 11;
extern const int ZoomEntries[ZoomEntryCount];  // 500, 400, ..., 10, page width, whole page

// The entry of a value, or -1 when the list has none.
int ZoomEntryIndex(int value);
// The next step from a percentage, or 0 when there is none.
int ZoomInStep(int percent);
int ZoomOutStep(int percent);
