#include "editor/EditorOptions.h"

#include "config/Config.h"
#include "config/Items.h"
#include "config/SettingEncodings.h"
#include "editor/PastLastColumn.h"

TEditorOptions TEditorOptions::Read(TDefaultConfig& c)
{
    TEditorOptions o;
    o.AnsiText = c.ValueBool(Item::ANSIText);
    o.MergeStatusbar = c.ValueBool(Item::MergeStatusbar);
    o.SyntaxHighlight = c.ValueBool(Item::SyntaxHighlight);
    o.AltSetsColumnMode = c.ValueBool(Item::AltSetsColumnMode);
    o.WantTabs = c.ValueBool(Item::WantTabs);
    o.TabsToSpaces = c.ValueBool(Item::TabsToSpaces);
    o.SmartTabs = c.ValueBool(Item::SmartTabs);
    o.SmartTabDelete = c.ValueBool(Item::SmartTabDelete);
    o.ShowScrollHint = c.ValueBool(Item::ShowScrollHint);
    o.ScrollHintFollowsMouse = c.ValueBool(Item::ScrollHintFollowsMouse);
    o.DisableScrollArrows = c.ValueBool(Item::DisableScrollArrows);
    o.HalfPageScroll = c.ValueBool(Item::HalfPageScroll);
    o.ShowSpecialChars = c.ValueBool(Item::ShowSpecialChars);
    o.NoCaret = c.ValueBool(Item::NoCaret);
    o.NoSelection = c.ValueBool(Item::NoSelection);
    o.AutoIndent = c.ValueBool(Item::AutoIndent);
    o.GroupUndo = c.ValueBool(Item::GroupUndo);
    o.DragDropEditing = c.ValueBool(Item::DragAndDropEditing);
    o.TrimTrailingSpaces = c.ValueBool(Item::TrimTrailingSpaces);
    o.InsertMode = c.ValueBool(Item::InsertMode);
    o.HideSelection = c.ValueBool(Item::HideSelection);
    o.EnhanceHomeKey = c.ValueBool(Item::EnhanceHomeKey);
    o.HideScrollbarsAsNecessary = c.ValueBool(Item::HideScrollbarsAsNecessary);
    o.ScrollByOneLess = c.ValueBool(Item::ScrollByOneLess);
    o.ScrollPastEof = c.ValueBool(Item::ScrollPastEndOfFile);
    o.ScrollPastEol = c.ValueBool(Item::ScrollPastEndOfLine);
    o.MaintainCaretColumn = c.ValueBool(Item::MaintainCaretColumn);
    o.RightMouseMovesCursor = c.ValueBool(Item::RightMouseMovesCursor);
    o.UndoLimit = c.ValueInt(Item::UndoLimit);
    o.TabWidth = c.ValueInt(Item::TabStops);
    o.GutterVisible = c.ValueBool(Item::GutterVisible);
    o.GutterAutosize = c.ValueBool(Item::GutterAutosize);
    o.GutterLineNumbers = c.ValueBool(Item::GutterShowLineNumbers);
    o.GutterStartAtZero = c.ValueBool(Item::GutterStartAtZero);
    o.UseGutterFont = c.ValueBool(Item::UseGutterFont);
    o.GutterFont = c.ValueString(Item::GutterFont);
    o.GutterLeadingZeros = c.ValueBool(Item::GutterShowLeadingZeros);
    const std::string guides = c.ValueString(Item::VerticalLineColumn);
    if (c.ValueBool(Item::ShowVerticalLine) && !guides.empty())
        TextToGuides(o.Guides, guides);
    o.GuideColor = c.ValueInt(Item::VerticalLineColor);
    o.GutterWidth = c.ValueInt(Item::GutterWidth);
    o.InsertCaret = c.ValueInt(Item::InsertCaret);
    o.OverwriteCaret = c.ValueInt(Item::OverwriteCaret);
    o.FontName = c.ValueString(Item::Font);
    o.FontSize = c.ValueInt(Item::FontSize);
    o.HighlightActiveLine = c.ValueBool(Item::HighlightActiveLine);
    o.ActiveLineColor = c.ValueInt(Item::ActiveLineColor);
    o.MarkPastColumn = c.ValueBool(Item::MarkPastLastColumn)
                           ? pastcolumn::LastColumnOf(c.ValueString(Item::AdditionalCompilerOptionsParameters))
                           : std::nullopt;
    return o;
}
