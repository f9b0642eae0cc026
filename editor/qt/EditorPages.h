#pragma once

// The project model's entries as the editor windows show them: an entry's page is an editor control inside
// an editor window. The model knows pages only as IPage and IPageWindow; these give them as the windows'
// own types (none while the entry has no page or window).
class TCustomSource;
class TProject;
class TfrmEditor;
class TStreakSynEdit;

TStreakSynEdit* EditorControl(const TCustomSource* entry);  // the entry's Page()
TfrmEditor* EditorWindow(const TCustomSource* entry);       // the entry's PageWindow()
TfrmEditor* EditorWindow(const TProject* project);          // the window the project's entries open into
