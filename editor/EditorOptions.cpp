#include "editor/EditorOptions.h"

#include "config/Config.h"
#include "config/SettingEncodings.h"

TEditorOptions TEditorOptions::Read(TDefaultConfig& c)
{
    TEditorOptions o;
    o.AnsiText = c.ValueBool(23);
    o.MergeStatusbar = c.ValueBool(29);
    o.SyntaxHighlight = c.ValueBool(60);
    o.AltSetsColumnMode = c.ValueBool(61);
    o.WantTabs = c.ValueBool(62);
    o.TabsToSpaces = c.ValueBool(63);
    o.SmartTabs = c.ValueBool(64);
    o.SmartTabDelete = c.ValueBool(65);
    o.ShowScrollHint = c.ValueBool(66);
    o.ScrollHintFollowsMouse = c.ValueBool(67);
    o.DisableScrollArrows = c.ValueBool(68);
    o.HalfPageScroll = c.ValueBool(69);
    o.ShowSpecialChars = c.ValueBool(70);
    o.NoCaret = c.ValueBool(71);
    o.NoSelection = c.ValueBool(72);
    o.AutoIndent = c.ValueBool(73);
    o.GroupUndo = c.ValueBool(74);
    o.DragDropEditing = c.ValueBool(75);
    o.TrimTrailingSpaces = c.ValueBool(76);
    o.InsertMode = c.ValueBool(77);
    o.HideSelection = c.ValueBool(78);
    o.EnhanceHomeKey = c.ValueBool(79);
    o.HideScrollbarsAsNecessary = c.ValueBool(80);
    o.ScrollByOneLess = c.ValueBool(81);
    o.ScrollPastEof = c.ValueBool(82);
    o.ScrollPastEol = c.ValueBool(83);
    o.MaintainCaretColumn = c.ValueBool(84);
    o.RightMouseMovesCursor = c.ValueBool(85);
    o.UndoLimit = c.ValueInt(88);
    o.TabWidth = c.ValueInt(89);
    o.GutterVisible = c.ValueBool(90);
    o.GutterAutosize = c.ValueBool(91);
    o.GutterLineNumbers = c.ValueBool(92);
    o.GutterStartAtZero = c.ValueBool(93);
    o.UseGutterFont = c.ValueBool(94);
    o.GutterFont = c.ValueString(95);
    o.GutterLeadingZeros = c.ValueBool(96);
    const std::string guides = c.ValueString(100);
    if (c.ValueBool(97) && !guides.empty())
        TextToGuides(o.Guides, guides);
    o.GuideColor = c.ValueInt(98);
    o.GutterWidth = c.ValueInt(99);
    o.InsertCaret = c.ValueInt(101);
    o.OverwriteCaret = c.ValueInt(102);
    o.FontName = c.ValueString(103);
    o.FontSize = c.ValueInt(104);
    o.HighlightActiveLine = c.ValueBool(105);
    o.ActiveLineColor = c.ValueInt(106);
    return o;
}
