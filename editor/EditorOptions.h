#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TDefaultConfig;

// The configuration items that shape an editor page, read in one go so that a page applies them under one
// update lock. Colours are $00BBGGRR values (TColor) as the configuration holds them.
struct TEditorOptions {
    bool AnsiText = false;               // 23
    bool MergeStatusbar = true;          // 29
    bool SyntaxHighlight = true;         // 60
    bool AltSetsColumnMode = true;       // 61
    bool WantTabs = true;                // 62
    bool TabsToSpaces = true;            // 63
    bool SmartTabs = true;               // 64
    bool SmartTabDelete = false;         // 65
    bool ShowScrollHint = true;          // 66
    bool ScrollHintFollowsMouse = false; // 67
    bool DisableScrollArrows = false;    // 68
    bool HalfPageScroll = false;         // 69
    bool ShowSpecialChars = false;       // 70
    bool NoCaret = false;                // 71
    bool NoSelection = false;            // 72
    bool AutoIndent = true;              // 73
    bool GroupUndo = true;               // 74
    bool DragDropEditing = true;         // 75
    bool TrimTrailingSpaces = true;      // 76
    bool InsertMode = true;              // 77
    bool HideSelection = false;          // 78
    bool EnhanceHomeKey = false;         // 79
    bool HideScrollbarsAsNecessary = false; // 80
    bool ScrollByOneLess = false;        // 81
    bool ScrollPastEof = false;          // 82
    bool ScrollPastEol = true;           // 83
    bool MaintainCaretColumn = false;    // 84
    bool RightMouseMovesCursor = true;   // 85
    int32_t UndoLimit = 1024;            // 88
    int32_t TabWidth = 8;                // 89
    bool GutterVisible = true;           // 90
    bool GutterAutosize = false;         // 91
    bool GutterLineNumbers = true;       // 92
    bool GutterStartAtZero = false;      // 93
    bool UseGutterFont = true;           // 94
    std::string GutterFont;              // 95
    bool GutterLeadingZeros = false;     // 96
    std::vector<int32_t> Guides;         // 97 and 100: empty when the guides are off
    int32_t GuideColor = 0xC0C0C0;       // 98
    int32_t GutterWidth = 30;            // 99
    int32_t InsertCaret = 0;             // 101
    int32_t OverwriteCaret = 3;          // 102
    std::string FontName = "Courier New"; // 103
    int32_t FontSize = 9;                // 104
    bool HighlightActiveLine = true;     // 105
    int32_t ActiveLineColor = 14735313;  // 106

    static TEditorOptions Read(TDefaultConfig& config);
};
