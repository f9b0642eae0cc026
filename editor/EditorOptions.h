#pragma once
// The settings that shape an editor page, read in one go.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TDefaultConfig;

// The configuration items that shape an editor page (EditorOptions.cpp names each), read in one go so
// that a page applies them under one update lock. Colours are $00BBGGRR values (TColor) as the configuration holds them.
struct TEditorOptions {
    bool AnsiText = false;
    bool MergeStatusbar = true;
    bool SyntaxHighlight = true;
    bool AltSetsColumnMode = true;
    bool WantTabs = true;
    bool TabsToSpaces = true;
    bool SmartTabs = true;
    bool SmartTabDelete = false;
    bool ShowScrollHint = true;
    bool ScrollHintFollowsMouse = false;
    bool DisableScrollArrows = false;
    bool HalfPageScroll = false;
    bool ShowSpecialChars = false;
    bool NoCaret = false;
    bool NoSelection = false;
    bool AutoIndent = true;
    bool GroupUndo = true;
    bool DragDropEditing = true;
    bool TrimTrailingSpaces = true;
    bool InsertMode = true;
    bool HideSelection = false;
    bool EnhanceHomeKey = false;
    bool HideScrollbarsAsNecessary = false;
    bool ScrollByOneLess = false;
    bool ScrollPastEof = false;
    bool ScrollPastEol = true;
    bool MaintainCaretColumn = false;
    bool RightMouseMovesCursor = true;
    int32_t UndoLimit = 1024;
    int32_t TabWidth = 8;
    bool GutterVisible = true;
    bool GutterAutosize = false;
    bool GutterLineNumbers = true;
    bool GutterStartAtZero = false;
    bool UseGutterFont = true;
    std::string GutterFont;
    bool GutterLeadingZeros = false;
    std::vector<int32_t> Guides;  // the guide columns; empty when the guides are off
    int32_t GuideColor = 0xC0C0C0;
    int32_t GutterWidth = 30;
    int32_t InsertCaret = 0;
    int32_t OverwriteCaret = 3;
    std::string FontName = "Courier New";
    int32_t FontSize = 9;
    bool HighlightActiveLine = true;
    int32_t ActiveLineColor = 14735313;
    // The column after which a fixed-form compiler ignores the text, when such text is marked; none when it
    // is not marked or the compiler options lift the limit.
    std::optional<int> MarkPastColumn = 72;
    static TEditorOptions Read(TDefaultConfig& config);
};
