#include "printing/PreviewZoom.h"

const int ZoomEntries[ZoomEntryCount] = {500, 400, 200, 150, 100, 75, 50, 25, 10, ZoomPageWidth, ZoomWholePage};

int ZoomEntryIndex(int value)
{
    for (int i = 0; i < ZoomEntryCount; ++i)
        if (ZoomEntries[i] == value)
            return i;
    return -1;
}

int ZoomInStep(int percent)
{
    // Each step: the first percentage it covers and where it leads.
    static const int from[] = {10, 25, 50, 75, 100, 150, 200, 400, 500};
    static const int to[] = {25, 50, 75, 100, 150, 200, 400, 500, 0};
    if (percent < 10)
        return 10;
    int result = 0;
    for (int i = 0; i < 9; ++i)
        if (percent >= from[i])
            result = to[i];
    return result;
}

int ZoomOutStep(int percent)
{
    static const int upTo[] = {25, 50, 75, 100, 150, 200, 400, 500, 1000};
    static const int to[] = {10, 25, 50, 75, 100, 150, 200, 400, 500};
    if (percent <= 10)
        return 0;
    for (int i = 0; i < 9; ++i)
        if (percent <= upTo[i])
            return to[i];
    return 0;
}
