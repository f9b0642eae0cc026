// The options dialog (Environment, Editor, Compilation, Project, Print and Tools pages).
#include "options/qt/FrmOptions.h"

#include "app/ProgramTexts.h"
#include "app/ShellUtils.h"
#include "app/StartupTexts.h"
#include "app/qt/MessageBoxes.h"
#include "config/BuildPreferences.h"
#include "config/Config.h"
#include "config/Items.h"
#include "config/VelmoPath.h"
#include "config/qt/SettingColors.h"
#include "config/qt/WindowSettings.h"
#include "editor/SynFortranSyn.h"
#include "editor/qt/StreakSynEdit.h"
#include "lang/LanguageTemplate.h"
#include "lang/StringTable.h"
#include "options/OptionFields.h"
#include "options/qt/ColorControls.h"
#include "options/qt/OptionsHost.h"
#include "options/qt/PageSample.h"
#include "platform/FileSystem.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

QCheckBox* Check(QWidget* parent, QLayout* layout, const char* caption)
{
    auto* box = new QCheckBox(caption, parent);
    layout->addWidget(box);
    return box;
}

QComboBox* EditableCombo(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

StringList ItemsOf(const QComboBox* box)
{
    StringList out;
    for (int i = 0; i < box->count(); ++i)
        out.push_back(box->itemText(i).toStdString());
    return out;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

const char* const kMarginKeys[10] = {"Left", "Right", "Top", "Bottom", "Gutter", "Header", "Footer",
                                     "InternalMargin", "LeftTextIndent", "RightTextIndent"};
const char* const kMarginCaptions[10] = {"Left:", "Right:", "Top:", "Bottom:", "Gutter:", "Header:", "Footer:",
                                         "Internal margin:", "Left text indent:", "Right text indent:"};
const char* const kMacros[7] = {"TITLE", "PAGENUM", "PAGECOUNT", "DATE", "TIME", "DATETIME", "TIMEDATE"};

// The option set the editor page runs with, as its check boxes show it.
bool EditorOptionOf(const TEditorOptions& o, int item)
{
    const bool values[26] = {o.SyntaxHighlight, o.AltSetsColumnMode, o.WantTabs, o.TabsToSpaces, o.SmartTabs,
                             o.SmartTabDelete, o.ShowScrollHint, o.ScrollHintFollowsMouse, o.DisableScrollArrows,
                             o.HalfPageScroll, o.ShowSpecialChars, o.NoCaret, o.NoSelection, o.AutoIndent,
                             o.GroupUndo, o.DragDropEditing, o.TrimTrailingSpaces, o.InsertMode, o.HideSelection,
                             o.EnhanceHomeKey, o.HideScrollbarsAsNecessary, o.ScrollByOneLess, o.ScrollPastEof,
                             o.ScrollPastEol, o.MaintainCaretColumn, o.RightMouseMovesCursor};
    return values[item - Item::SyntaxHighlight];
}

// The font a line is shown in: its own settings over the edit's default font.
QFont LineFont(const QTextBlock& block, const QFont& defaultFont)
{
    const QTextCharFormat format = block.begin() != block.end() ? block.begin().fragment().charFormat() : block.charFormat();
    return format.font().resolve(defaultFont);
}

}  // namespace

TfrmOptions::TfrmOptions(TProjConfig& config, IOptionsHost& host, TStreakSynEdit* activeEditor, QWidget* parent)
    : TfrmDialogBase(parent), m_config(config), m_host(host), m_activeEditor(activeEditor),
      m_workingHighlighter(std::make_unique<TSynFortranSyn>())
{
    setWindowTitle("Options");
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    pgcOptions = new QTabWidget(this);
    outer->addWidget(pgcOptions);
    BuildGeneral();
    BuildEditor();
    BuildRun();
    BuildProject();
    BuildPrint();
    BuildOthers();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton("OK", this);
    btnCancel = new QPushButton("Cancel", this);
    btnApply = new QPushButton("&Apply", this);
    btnOK->setDefault(true);
    for (QPushButton* b : {btnOK, btnCancel, btnApply})
        buttons->addWidget(b);
    outer->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (Apply())
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnApply, &QPushButton::clicked, this, [this] { Apply(); });

    // The sample marks an error line; the dialog follows the language and opens each page control on its
    // first page.
    edtSample->SetErrorLine(7);
    BindTranslation();
    RegisterTranslatable(this);
    for (QTabWidget* tabs : {pgcOptions, pgcEditor, pgcProject, pgcPrint})
        tabs->setCurrentIndex(0);
    // The colours are edited on a working copy of the highlighter, taken from the windows' own (or the
    // store when there is none), so that Cancel leaves the pages as they were.
    if (TSynFortranSyn* main = m_host.FortranHighlighter()) {
        const auto from = main->Attributes();
        const auto to = m_workingHighlighter->Attributes();
        for (size_t i = 0; i < from.size(); ++i)
            to[i]->Assign(from[i]->Spec());
        m_workingHighlighter->PastLastColumnAttri.Assign(main->PastLastColumnAttri.Spec());
    } else {
        m_workingHighlighter->LoadAttributes(m_config);
    }
    // The fonts of the screen and the themes to choose from.
    cbxFont->addItems(QFontDatabase::families());
    cbxTheme->addItems(m_host.ThemeNames());
    cbxTheme->setCurrentText(m_host.CurrentTheme());
    // A shortcut button only where its folder exists.
    btnDesktopShortcut->setEnabled(VelmoPath && !VelmoPath->GetPath(Item::DesktopPath).empty());
    btnStartMenuShortcut->setEnabled(VelmoPath && !VelmoPath->GetPath(Item::StartMenuPath).empty());
    btnProgramsGroup->setEnabled(VelmoPath && !VelmoPath->GetPath(Item::ProgramsGroupPath).empty());
    // The error line's colours are edited on a working copy too; the boxes get their histories.
    if (std::optional<TAttributeSpec> errorLine = m_host.ErrorLineAttributes())
        m_workingErrorLine = *errorLine;
    else
        TextToAttribute(m_workingErrorLine, m_config.ValueString(Item::HighlightErrorLine));
    LoadHistories();
    // Every box shows its stored value; from now on a change enables Apply.
    LoadValues();
    LoadPrintValues();
    LoadEditorValues();
    SelectElement(0);
    TrackChanges();
    m_loading = false;
    // Nothing to apply yet.
    btnApply->setEnabled(false);
    adjustSize();
}

TfrmOptions::~TfrmOptions() = default;

// ---- building ----

void TfrmOptions::BuildGeneral()
{
    auto* page = new QWidget;
    pgcOptions->addTab(page, "General");
    auto* layout = new QVBoxLayout(page);
    chkNewWindowMaximized = Check(page, layout, "&New window maximized");
    chkStartWithNewSourceFile = Check(page, layout, "&Start with new source file");
    chkFullFilePath = Check(page, layout, "&Full file path on title bar");
    chkANSIText = Check(page, layout, "ANS&I text");
    chkSplashScreen = Check(page, layout, "S&how splash screen");
    chkAutoExpandMessages = Check(page, layout, "A&uto expand Messages");
    chkAutoSaveBeforeContinue = Check(page, layout, "Auto sa&ve before continue");
    chkCreateBackupFile = Check(page, layout, "&Create backup file");
    auto* row = new QHBoxLayout;
    auto* label = new QLabel("&Theme:", page);
    cbxTheme = new QComboBox(page);
    label->setBuddy(cbxTheme);
    row->addWidget(label);
    row->addWidget(cbxTheme, 1);
    layout->addLayout(row);
    layout->addStretch();
    m_itemChecks.insert(m_itemChecks.end(), {{chkNewWindowMaximized, Item::NewWindowMaximized},
                                             {chkStartWithNewSourceFile, Item::StartWithNewSourceFile},
                                             {chkFullFilePath, Item::FullPathInWindowTitle},
                                             {chkSplashScreen, Item::ShowSplashScreen},
                                             {chkAutoSaveBeforeContinue, Item::AutoSaveBeforeContinue},
                                             {chkCreateBackupFile, Item::CreateBackupFile}});
    m_translation.Bind("Tab:General", page);
    m_translation.Bind("Tab:General/Label:Theme", label);
}

void TfrmOptions::BuildEditor()
{
    auto* page = new QWidget;
    pgcOptions->addTab(page, "Editor");
    m_translation.Bind("Tab:Editor", page);
    auto* layout = new QVBoxLayout(page);
    pgcEditor = new QTabWidget(page);
    layout->addWidget(pgcEditor);

    auto* options = new QWidget;
    pgcEditor->addTab(options, "Options");
    m_translation.Bind("Tab:Editor/Tab:Options", options);
    auto* grid = new QGridLayout(options);
    for (int i = 0; i < 26; ++i) {
        const TCheckCaption& check = EditorOptionChecks()[i];
        chkEditorOptions[i] = new QCheckBox(check.caption, options);
        grid->addWidget(chkEditorOptions[i], i % 13, i / 13);
        m_translation.Bind(std::string("Tab:Editor/Tab:Options/CheckBox:") + check.name, chkEditorOptions[i]);
    }
    auto* numbers = new QGridLayout;
    auto number = [&](int row, const char* key, const char* caption, QComboBox*& box, int refill) {
        auto* label = new QLabel(caption, options);
        box = EditableCombo(options);
        label->setBuddy(box);
        numbers->addWidget(label, row, 0);
        numbers->addWidget(box, row, 1);
        MakeNumberBox(box, bkDigits, refill);
        m_fieldLabels.push_back({box, label});
        m_translation.Bind(std::string("Tab:Editor/Tab:Options/Label:") + key, label);
        m_translation.Bind(std::string("Tab:Editor/Tab:Options/ComboBox:") + key, box);
        return label;
    };
    number(0, "MaxLineWidth", "Max line width:", cbxMaxLineWidth, Item::MaxLineWidth);
    chkAutoSizeMaxLineWidth = new QCheckBox("Auto size max line width", options);
    numbers->addWidget(chkAutoSizeMaxLineWidth, 0, 2);
    m_translation.Bind("Tab:Editor/Tab:Options/CheckBox:AutoSizeMaxLineWidth", chkAutoSizeMaxLineWidth);
    m_lblUndoLimit = number(1, "UndoLimit", "Undo limit:", cbxUndoLimit, Item::UndoLimit);
    number(2, "TabStops", "Tab stops:", cbxTabStops, Item::TabStops);
    grid->addLayout(numbers, 13, 0, 1, 2);
    // "Maintain caret column" only matters while the caret cannot go past the end of a line.
    connect(EditorOption(Item::ScrollPastEndOfLine), &QCheckBox::toggled, this,
            [this](bool on) { EditorOption(Item::MaintainCaretColumn)->setEnabled(!on); });

    auto* display = new QWidget;
    pgcEditor->addTab(display, "Display");
    BuildDisplay(display);
    auto* color = new QWidget;
    pgcEditor->addTab(color, "Color");
    BuildColor(color);
}

void TfrmOptions::BuildDisplay(QWidget* page)
{
    const std::string base = "Tab:Editor/Tab:Display/";
    m_translation.Bind("Tab:Editor/Tab:Display", page);
    auto* layout = new QGridLayout(page);

    auto* gutter = new QGroupBox("Gutter", page);
    m_translation.Bind(base + "GroupBox:Gutter", gutter);
    auto* g = new QGridLayout(gutter);
    chkGutterVisible = new QCheckBox("Visible", gutter);
    chkGutterAutosize = new QCheckBox("Autosize", gutter);
    chkGutterShowLineNumbers = new QCheckBox("Show line numbers", gutter);
    chkGutterStartAtZero = new QCheckBox("Start at zero", gutter);
    chkUseGutterFont = new QCheckBox("Use gutter font", gutter);
    chkGutterLeadingZeros = new QCheckBox("Leading zeros", gutter);
    const std::pair<QCheckBox*, const char*> gutterChecks[] = {
        {chkGutterVisible, "GutterVisible"},         {chkGutterAutosize, "GutterAutosize"},
        {chkGutterShowLineNumbers, "GutterShowLineNumbers"}, {chkGutterStartAtZero, "GutterStartAtZero"},
        {chkUseGutterFont, "UseGutterFont"},         {chkGutterLeadingZeros, "GutterLeadingZeros"}};
    int row = 0;
    for (const auto& [box, key] : gutterChecks) {
        g->addWidget(box, row++, 0, 1, 2);
        m_translation.Bind(base + "GroupBox:Gutter/CheckBox:" + key, box);
    }
    auto* widthLabel = new QLabel("Gutter width:", gutter);
    cbxGutterWidth = EditableCombo(gutter);
    widthLabel->setBuddy(cbxGutterWidth);
    MakeNumberBox(cbxGutterWidth, bkDigits, Item::GutterWidth);
    m_fieldLabels.push_back({cbxGutterWidth, widthLabel});
    g->addWidget(widthLabel, row, 0);
    g->addWidget(cbxGutterWidth, row++, 1);
    btnGutterFont = new QPushButton("Font", gutter);
    g->addWidget(btnGutterFont, row, 0);
    m_translation.Bind(base + "GroupBox:Gutter/Label:GutterWidth", widthLabel);
    m_translation.Bind(base + "GroupBox:Gutter/ComboBox:GutterWidth", cbxGutterWidth);
    m_translation.Bind(base + "GroupBox:Gutter/Button:GutterFont", btnGutterFont);
    connect(btnGutterFont, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, FontSpecToQFont(m_workingGutterFont), this);
        if (ok) {
            m_workingGutterFont = QFontToFontSpec(font, m_workingGutterFont.Color, m_workingGutterFont.Charset);
            MarkChanged();
        }
    });
    layout->addWidget(gutter, 0, 0, 2, 1);

    auto* vline = new QGroupBox("Vertical line", page);
    m_translation.Bind(base + "GroupBox:VerticalLine", vline);
    auto* v = new QGridLayout(vline);
    chkShowVerticalLine = new QCheckBox("Show vertical line", vline);
    auto* colorLabel = new QLabel("Color:", vline);
    btnVerticalLineColor = new TColorButton(vline);
    auto* columnLabel = new QLabel("Columns:", vline);
    cbxVLine = EditableCombo(vline);
    columnLabel->setBuddy(cbxVLine);
    MakeNumberBox(cbxVLine, bkColumns, Item::VerticalLineColumn);
    v->addWidget(chkShowVerticalLine, 0, 0, 1, 2);
    v->addWidget(colorLabel, 1, 0);
    v->addWidget(btnVerticalLineColor, 1, 1);
    v->addWidget(columnLabel, 2, 0);
    v->addWidget(cbxVLine, 2, 1);
    m_translation.Bind(base + "GroupBox:VerticalLine/CheckBox:ShowVerticalLine", chkShowVerticalLine);
    m_translation.Bind(base + "GroupBox:VerticalLine/Label:VerticalLineColor", colorLabel);
    m_translation.Bind(base + "GroupBox:VerticalLine/Label:VerticalLineColumn", columnLabel);
    m_translation.Bind(base + "GroupBox:VerticalLine/ComboBox:VerticalLine", cbxVLine);
    layout->addWidget(vline, 0, 1);

    auto* right = new QGridLayout;
    auto pair = [&](int r, const char* key, const char* caption, QComboBox* box) {
        auto* label = new QLabel(caption, page);
        label->setBuddy(box);
        right->addWidget(label, r, 0);
        right->addWidget(box, r, 1);
        m_translation.Bind(base + "Label:" + key, label);
        m_translation.Bind(base + "ComboBox:" + key, box);
        return label;
    };
    const QStringList carets = {"Vertical Line", "Horizontal Line", "Half Block", "Block"};
    cbxInsertCaret = new QComboBox(page);
    cbxInsertCaret->addItems(carets);
    cbxOverwriteCaret = new QComboBox(page);
    cbxOverwriteCaret->addItems(carets);
    cbxFont = new QComboBox(page);
    cbxSize = EditableCombo(page);
    MakeNumberBox(cbxSize, bkDigits, Item::FontSize);
    pair(0, "InsertCaret", "Insert caret:", cbxInsertCaret);
    pair(1, "OverwriteCaret", "Overwrite caret:", cbxOverwriteCaret);
    pair(2, "Font", "Font:", cbxFont);
    m_fieldLabels.push_back({cbxSize, pair(3, "Size", "Size:", cbxSize)});
    chkHighlightActiveLine = new QCheckBox("Highlight active line", page);
    btnActiveLineColor = new TColorButton(page);
    right->addWidget(chkHighlightActiveLine, 4, 0);
    right->addWidget(btnActiveLineColor, 4, 1);
    auto* sample = new QGroupBox(page);
    auto* sampleLayout = new QVBoxLayout(sample);
    lblFontDisplay = new QLabel("AaBbYyZz", sample);
    lblFontDisplay->setAlignment(Qt::AlignCenter);
    sampleLayout->addWidget(lblFontDisplay);
    m_translation.Bind(base + "Label:FontDisplay", lblFontDisplay);
    right->addWidget(sample, 5, 0, 1, 2);
    layout->addLayout(right, 1, 1);
    connect(cbxFont, &QComboBox::currentTextChanged, this, &TfrmOptions::UpdateFontDisplay);
    connect(cbxSize, &QComboBox::currentTextChanged, this, &TfrmOptions::UpdateFontDisplay);
    m_itemChecks.insert(m_itemChecks.end(), {{chkGutterVisible, Item::GutterVisible},
                                             {chkGutterAutosize, Item::GutterAutosize},
                                             {chkGutterShowLineNumbers, Item::GutterShowLineNumbers},
                                             {chkGutterStartAtZero, Item::GutterStartAtZero},
                                             {chkUseGutterFont, Item::UseGutterFont},
                                             {chkGutterLeadingZeros, Item::GutterShowLeadingZeros},
                                             {chkShowVerticalLine, Item::ShowVerticalLine},
                                             {chkHighlightActiveLine, Item::HighlightActiveLine}});
}

void TfrmOptions::BuildColor(QWidget* page)
{
    const std::string base = "Tab:Editor/Tab:Color/";
    m_translation.Bind("Tab:Editor/Tab:Color", page);
    auto* layout = new QGridLayout(page);
    auto* elementsLabel = new QLabel("Elements:", page);
    lstElements = new QListWidget(page);
    lstElements->addItems(
        {"Comment", "Identifier", "Keyword", "Number", "Space", "String", "Symbol", "Error line", "Past last column"});
    layout->addWidget(elementsLabel, 0, 0);
    layout->addWidget(lstElements, 1, 0, 3, 1);
    auto* colorsLabel = new QLabel("Colors:", page);
    grdColors = new TColorGrid(page);
    pnlFG = new TColorPanel("FG", page);
    pnlBG = new TColorPanel("BG", page);
    auto* panels = new QHBoxLayout;
    panels->addWidget(pnlFG);
    panels->addWidget(pnlBG);
    layout->addWidget(colorsLabel, 0, 1);
    layout->addWidget(grdColors, 1, 1);
    layout->addLayout(panels, 2, 1);
    auto* attributes = new QGroupBox("Text attributes", page);
    auto* a = new QVBoxLayout(attributes);
    chkBold = Check(attributes, a, "&Bold");
    chkItalic = Check(attributes, a, "&Italic");
    chkUnderline = Check(attributes, a, "&Underline");
    auto* defaults = new QGroupBox("Use default for", page);
    auto* d = new QVBoxLayout(defaults);
    chkDefaultForeground = Check(defaults, d, "&Foreground");
    chkDefaultBackground = Check(defaults, d, "Bac&kground");
    layout->addWidget(attributes, 1, 2);
    layout->addWidget(defaults, 2, 2);
    chkMarkPastLastColumn = new QCheckBox("&Mark text past the last column (fixed form)", page);
    layout->addWidget(chkMarkPastLastColumn, 3, 1, 1, 2);
    m_itemChecks.push_back({chkMarkPastLastColumn, Item::MarkPastLastColumn});
    edtSample = new TColorSample(*m_workingHighlighter, page);
    edtSample->SetLines({"C Comments", "      PROGRAM TEST", "      INTEGER SHOW_SUM (A,B)",
                         "        INTEGER A,B        ! Comment", "        A=2000", "        PRINT *,'Strings here'",
                         "      RETURN,        !Error line", "      END"});
    layout->addWidget(edtSample, 4, 0, 1, 3);

    m_translation.Bind(base + "Label:Elements", elementsLabel);
    m_translation.Bind(base + "List:Elements", lstElements);
    m_translation.Bind(base + "Label:Colors", colorsLabel);
    m_translation.Bind(base + "List:Colors", grdColors);
    m_translation.Bind(base + "Button:ColorFG", pnlFG);
    m_translation.Bind(base + "Button:ColorBG", pnlBG);
    m_translation.Bind(base + "GroupBox:TextAttributes", attributes);
    m_translation.Bind(base + "GroupBox:TextAttributes/CheckBox:Bold", chkBold);
    m_translation.Bind(base + "GroupBox:TextAttributes/CheckBox:Italic", chkItalic);
    m_translation.Bind(base + "GroupBox:TextAttributes/CheckBox:Underline", chkUnderline);
    m_translation.Bind(base + "GroupBox:Default", defaults);
    m_translation.Bind(base + "GroupBox:Default/CheckBox:Foreground", chkDefaultForeground);
    m_translation.Bind(base + "GroupBox:Default/CheckBox:Background", chkDefaultBackground);
    m_translation.Bind(base + "Edit:Sample", edtSample);
    m_translation.Bind(base + "CheckBox:MarkPastLastColumn", chkMarkPastLastColumn);

    connect(lstElements, &QListWidget::currentRowChanged, this, [this](int row) { SelectElement(row); });
    connect(edtSample, &TColorSample::ElementClicked, this, [this](int element) { lstElements->setCurrentRow(element); });
    connect(pnlFG, &TColorPanel::Clicked, this, [this] { ChoosePanel(false); });
    connect(pnlBG, &TColorPanel::Clicked, this, [this] { ChoosePanel(true); });
    connect(pnlFG, &TColorPanel::DoubleClicked, this, [this] { ChooseElementColor(false); });
    connect(pnlBG, &TColorPanel::DoubleClicked, this, [this] { ChooseElementColor(true); });
    connect(grdColors, &TColorGrid::DoubleClicked, this, [this] { ChooseElementColor(m_gridSetsBackground); });
    connect(edtSample, &TColorSample::DoubleClicked, this, [this] { ChooseElementColor(m_gridSetsBackground); });
    connect(grdColors, &TColorGrid::ColorClicked, this, [this](TColor color, bool left) {
        SetElementColor(left ? m_gridSetsBackground : !m_gridSetsBackground, color);
    });
    for (QCheckBox* box : {chkBold, chkItalic, chkUnderline})
        connect(box, &QCheckBox::clicked, this, &TfrmOptions::ApplyAttributeBoxes);
    connect(chkDefaultForeground, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            SetElementColor(false, clNone);
    });
    connect(chkDefaultBackground, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            SetElementColor(true, clNone);
    });
}

void TfrmOptions::BuildRun()
{
    auto* page = new QWidget;
    pgcOptions->addTab(page, "Run");
    m_translation.Bind("Tab:Run", page);
    auto* layout = new QVBoxLayout(page);
    chkAutoShowOutput = Check(page, layout, "Auto show &Output");
    chkAutoShowMessages = Check(page, layout, "Auto show &Messages");
    chkMinimizeOnRun = Check(page, layout, "Minimize on &run");
    chkMinimizeOnDebug = Check(page, layout, "Minimize on &debug");
    chkIgnoreAnalyzer = Check(page, layout, "&Ignore analyzer errors");
    chkInWindowDebugger = Check(page, layout, "De&bug in the main window (with its panels), not in a terminal");
    m_translation.Bind("Tab:Run/CheckBox:InWindowDebugger", chkInWindowDebugger);
    m_itemChecks.push_back({chkInWindowDebugger, Item::InWindowDebugger});
    const std::pair<QCheckBox*, const char*> checks[] = {{chkAutoShowOutput, "AutoShowOutput"},
                                                         {chkAutoShowMessages, "AutoShowMessages"},
                                                         {chkMinimizeOnRun, "MinimizeOnRun"},
                                                         {chkMinimizeOnDebug, "MinimizeOnDebug"},
                                                         {chkIgnoreAnalyzer, "IgnoreAnalyzer"}};
    for (int i = 0; i < 5; ++i) {
        m_translation.Bind(std::string("Tab:Run/CheckBox:") + checks[i].second, checks[i].first);
        m_itemChecks.push_back({checks[i].first, Item::AutoshowOutputWindow + i});
    }
    auto* priorityLabel = new QLabel("Process priority:", page);
    m_translation.Bind("Tab:Run/Label:ProcessPriority", priorityLabel);
    TrackBar1 = new QSlider(Qt::Horizontal, page);
    TrackBar1->setRange(0, PriorityNameCount - 1);
    TrackBar1->setPageStep(1);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    lblPriority = new QLabel(page);
    auto* top = new QHBoxLayout;
    top->addWidget(priorityLabel);
    top->addWidget(lblPriority, 1);
    layout->addLayout(top);
    layout->addWidget(TrackBar1);
    lblIdle = new QLabel(Q(PriorityNames[0]), page);
    lblNormal = new QLabel(Q(PriorityNames[PriorityNameCount / 2]), page);
    lblNormal->setAlignment(Qt::AlignCenter);
    lblTimeCritical = new QLabel(Q(PriorityNames[PriorityNameCount - 1]), page);
    lblTimeCritical->setAlignment(Qt::AlignRight);
    auto* ends = new QHBoxLayout;
    ends->addWidget(lblIdle, 1);
    ends->addWidget(lblNormal, 1);
    ends->addWidget(lblTimeCritical, 1);
    layout->addLayout(ends);
    connect(TrackBar1, &QSlider::valueChanged, this, &TfrmOptions::UpdatePriorityLabel);

    auto* runWith = new QGroupBox("Run with", page);
    m_translation.Bind("Tab:Run/GroupBox:RunWith", runWith);
    auto* r = new QVBoxLayout(runWith);
    const char* const radios[5][2] = {{"PIF", "Run in a terminal &window (with the PIF settings)"},
                                      {"BAT", "Run through a shell &script"},
                                      {"EXE", "Run direc&tly"},
                                      {"Console", "Run in a terminal with a s&hell"},
                                      {"Emulator", "Run in the Co&nsole Emulator"}};
    for (int i = 0; i < 5; ++i) {
        rbRunWith[i] = new QRadioButton(radios[i][1], runWith);
        r->addWidget(rbRunWith[i]);
        m_translation.Bind(std::string("Tab:Run/GroupBox:RunWith/RadioButton:") + radios[i][0], rbRunWith[i]);
    }
    layout->addWidget(runWith);
    BuildBuildGroup(page, layout);
    layout->addStretch();
}

void TfrmOptions::BuildBuildGroup(QWidget* page, QLayout* layout)
{
    const std::string base = "Tab:Run/GroupBox:Build/";
    auto* group = new QGroupBox("Build", page);
    m_translation.Bind("Tab:Run/GroupBox:Build", group);
    auto* g = new QGridLayout(group);
    chkIncremental = new QCheckBox("Compile onl&y the sources that changed", group);
    chkCloseProgress = new QCheckBox("Close the &progress window after a build without errors", group);
    g->addWidget(chkIncremental, 0, 0, 1, 2);
    auto number = [&](int row, const char* key, const char* caption, QLineEdit*& edit, int item) {
        auto* label = new QLabel(caption, group);
        edit = new QLineEdit(group);
        label->setBuddy(edit);
        MakeNumberBox(edit, bkDigits, item);
        m_fieldLabels.push_back({edit, label});
        g->addWidget(label, row, 0);
        g->addWidget(edit, row, 1);
        m_translation.Bind(base + "Label:" + key, label);
        m_translation.Bind(base + "Edit:" + key, edit);
    };
    number(1, "Workers", "Compile &jobs at once (0: one per core):", edtWorkers, Item::BuildWorkers);
    number(2, "PanelLineLimit", "Lines &kept in the Output and Console panels (0: all):", edtPanelLineLimit,
           Item::PanelLineLimit);
    g->addWidget(chkCloseProgress, 3, 0, 1, 2);
    m_translation.Bind(base + "CheckBox:Incremental", chkIncremental);
    m_translation.Bind(base + "CheckBox:CloseProgress", chkCloseProgress);
    m_itemChecks.insert(m_itemChecks.end(),
                        {{chkIncremental, Item::IncrementalBuilds}, {chkCloseProgress, Item::CloseProgressWhenDone}});
    layout->addWidget(group);
}

void TfrmOptions::BuildProject()
{
    auto* page = new QWidget;
    pgcOptions->addTab(page, "Project");
    auto* layout = new QVBoxLayout(page);
    pgcProject = new QTabWidget(page);
    layout->addWidget(pgcProject);
    CheckBox5 = new QCheckBox("Set these options as default for new projects", page);
    layout->addWidget(CheckBox5);

    auto* options = new QWidget;
    pgcProject->addTab(options, "Options");
    auto* o = new QVBoxLayout(options);
    chkDebugInformation = Check(options, o, "Debug information (-g)");
    chkFreeSourceFormat = Check(options, o, "Free source format (-ffree-form)");
    chkZeroInitialize = Check(options, o, "Initialize local vars and arrays to zero (-finit-local-zero)");
    chkDynamicLink = Check(options, o, "Link against shared libraries (-Bdynamic, -dy, -call_shared)");
    chkAllowDollar = Check(options, o, "Allow $ in symbol names (-fdollar-ok)");
    o->addStretch();
    int item = Item::DebugInformation;
    for (QCheckBox* box : {chkDebugInformation, chkFreeSourceFormat, chkZeroInitialize, chkDynamicLink, chkAllowDollar})
        m_itemChecks.push_back({box, item++});

    auto* parameters = new QWidget;
    pgcProject->addTab(parameters, "Parameters");
    auto* p = new QVBoxLayout(parameters);
    // The translation reaches these through the Run page's blocks.
    const std::string base = "Tab:Run/GroupBox:Parameters/";
    auto* group = new QGroupBox("Parameters", parameters);
    p->addWidget(group);
    m_translation.Bind("Tab:Run/GroupBox:Parameters", group);
    auto* g = new QGridLayout(group);
    auto* compiler = new QGroupBox("Compiler", group);
    m_translation.Bind(base + "GroupBox:Compiler", compiler);
    auto* c = new QGridLayout(compiler);
    auto add = [](QGridLayout* grid, int row, QLabel* label, QComboBox* box) {
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
    };
    // A labelled box whose texts come from the blocks <prefix>Label:<name> and <prefix>ComboBox:<boxName>.
    auto translated = [&](QGridLayout* grid, int row, const std::string& prefix, const char* caption,
                          const char* name, const char* boxName) {
        auto* label = new QLabel(caption, grid->parentWidget());
        QComboBox* box = EditableCombo(grid->parentWidget());
        add(grid, row, label, box);
        m_translation.Bind(prefix + "Label:" + name, label);
        m_translation.Bind(prefix + "ComboBox:" + boxName, box);
        return box;
    };
    const std::string inCompiler = base + "GroupBox:Compiler/";
    cbxCompilerOptions = translated(c, 0, inCompiler, "Options:", "Options", "Options");
    cbxCompilerLibraries = translated(c, 1, inCompiler, "Libraries:", "Libraries", "Libraries");
    g->addWidget(compiler, 0, 0, 1, 2);
    cbxAnalyzerParameters = translated(g, 1, base, "Analyzer:", "Analyzer", "AnalyzerParameters");
    cbxDebuggerParameters = translated(g, 2, base, "Debugger:", "Debugger", "DebuggerParameters");
    cbxProgramParameters = EditableCombo(group);
    cbxPreprocessorOptions = EditableCombo(group);
    cbxAssemblerOptions = EditableCombo(group);
    cbxLinkerOptions = EditableCombo(group);
    cbxGlobalOptions = EditableCombo(group);
    add(g, 3, new QLabel("Program:", group), cbxProgramParameters);
    add(g, 4, new QLabel("Preprocessor:", group), cbxPreprocessorOptions);
    add(g, 5, new QLabel("Assembler:", group), cbxAssemblerOptions);
    add(g, 6, new QLabel("Linker:", group), cbxLinkerOptions);
    add(g, 7, new QLabel("Global:", group), cbxGlobalOptions);
    p->addStretch();
    // A third sub-page, "Directories", exists in the design but is never shown.
}

void TfrmOptions::BuildPrint()
{
    auto* page = new QWidget;
    pgcOptions->addTab(page, "Print");
    m_translation.Bind("Tab:Print", page);
    auto* layout = new QVBoxLayout(page);
    pgcPrint = new QTabWidget(page);
    layout->addWidget(pgcPrint);

    const std::string base = "Tab:Print/Tab:MarginOptions/";
    auto* margins = new QWidget;
    pgcPrint->addTab(margins, "Margins/Options");
    m_translation.Bind("Tab:Print/Tab:MarginOptions", margins);
    auto* m = new QGridLayout(margins);
    auto* unitsLabel = new QLabel("Units:", margins);
    cbxMarginUnits = new QComboBox(margins);
    cbxMarginUnits->addItems({"mm", "cm", "Inches", "Thousandths of inches"});
    unitsLabel->setBuddy(cbxMarginUnits);
    m->addWidget(unitsLabel, 0, 0);
    m->addWidget(cbxMarginUnits, 0, 1);
    m_translation.Bind(base + "Label:Units", unitsLabel);
    m_translation.Bind(base + "ComboBox:Units", cbxMarginUnits);
    auto* headerFooter = new QGroupBox("Header/Footer", margins);
    m_translation.Bind(base + "GroupBox:HeaderFooter", headerFooter);
    auto* hf = new QGridLayout(headerFooter);
    for (int i = 0; i < 10; ++i) {
        QWidget* parent = i < 7 ? margins : static_cast<QWidget*>(headerFooter);
        auto* label = new QLabel(kMarginCaptions[i], parent);
        edtMargins[i] = new QLineEdit(parent);
        label->setBuddy(edtMargins[i]);
        MakeNumberBox(edtMargins[i], bkDecimal, -1);
        m_fieldLabels.push_back({edtMargins[i], label});
        const std::string prefix = i < 7 ? base : base + "GroupBox:HeaderFooter/";
        m_translation.Bind(prefix + "Label:" + kMarginKeys[i], label);
        m_translation.Bind(prefix + "Edit:" + kMarginKeys[i], edtMargins[i]);
        QGridLayout* grid = i < 7 ? m : hf;
        const int row = i < 7 ? i + 1 : i - 7;
        grid->addWidget(label, row, 0);
        grid->addWidget(edtMargins[i], row, 1);
    }
    m->addWidget(headerFooter, 8, 0, 1, 2);
    auto* flags = new QVBoxLayout;
    chkMirrorMargins = Check(margins, flags, "Mirror margins");
    chkLineNumbers = Check(margins, flags, "Line numbers");
    chkLineNumbersInMargin = Check(margins, flags, "Line numbers in margin");
    chkSyntaxPrint = Check(margins, flags, "Syntax print");
    chkUseColors = Check(margins, flags, "Use colors");
    chkWrapLines = Check(margins, flags, "Wrap lines");
    flags->addStretch();
    m->addLayout(flags, 0, 2, 9, 1);
    const std::pair<QCheckBox*, const char*> flagKeys[] = {
        {chkMirrorMargins, "MirrorMargins"}, {chkLineNumbers, "LineNumbers"},
        {chkLineNumbersInMargin, "LineNumbersInMargin"}, {chkSyntaxPrint, "SyntaxPrint"},
        {chkUseColors, "UseColors"}, {chkWrapLines, "WrapLines"}};
    for (const auto& [box, key] : flagKeys)
        m_translation.Bind(base + "CheckBox:" + key, box);

    auto* headerPage = new QWidget;
    pgcPrint->addTab(headerPage, "Header/Footer");
    m_translation.Bind("Tab:Print/Tab:HeaderFooter", headerPage);
    auto* h = new QVBoxLayout(headerPage);
    popHeaderFooter = new QMenu(this);
    actLineAttributes = popHeaderFooter->addAction("Line attributes");
    popHeaderFooter->addSeparator();
    m_translation.Bind("Action:LineAttributes", actLineAttributes);
    connect(actLineAttributes, &QAction::triggered, this, &TfrmOptions::LineAttributes);
    for (int i = 0; i < 7; ++i) {
        const QString macro = QString("$%1$").arg(kMacros[i]);
        actMacros[i] = popHeaderFooter->addAction(macro);
        m_translation.Bind(std::string("Action:") + kMacros[i], actMacros[i]);
        connect(actMacros[i], &QAction::triggered, this, [this, macro] { InsertMacro(macro); });
    }
    BuildHeaderFooter(Header, headerPage, true);
    BuildHeaderFooter(Footer, headerPage, false);
    h->addWidget(Header.Group);
    h->addWidget(Footer.Group);

    auto* sample = new QWidget;
    pgcPrint->addTab(sample, "Page Sample");
    m_translation.Bind("Tab:Print/Tab:PageSample", sample);
    pnlPageSample = new TPageSample(sample);
    (new QVBoxLayout(sample))->addWidget(pnlPageSample);
    for (QLineEdit* edit : edtMargins)
        connect(edit, &QLineEdit::textChanged, this, &TfrmOptions::UpdatePageSample);
    connect(cbxMarginUnits, &QComboBox::currentIndexChanged, this, &TfrmOptions::UpdatePageSample);
}

void TfrmOptions::BuildHeaderFooter(THeaderFooterControls& c, QWidget* parent, bool header)
{
    const std::string base = std::string("Tab:Print/Tab:HeaderFooter/") + (header ? "GroupBox:Header/" : "GroupBox:Footer/");
    c.Group = new QGroupBox(header ? "Header" : "Footer", parent);
    m_translation.Bind(base.substr(0, base.size() - 1), c.Group);
    auto* layout = new QGridLayout(c.Group);
    const char* const keys[3] = {"Left", "Center", "Right"};
    const char* const captions[2][3] = {{"&Left Text", "&Center Text", "&Right Text"},
                                        {"Le&ft Text", "Center Te&xt", "Rig&ht Text"}};
    auto* choose = new QVBoxLayout;
    c.Stack = new QStackedWidget(c.Group);
    for (int i = 0; i < 3; ++i) {
        c.Choose[i] = new QRadioButton(captions[header ? 0 : 1][i], c.Group);
        choose->addWidget(c.Choose[i]);
        m_translation.Bind(base + "RadioButton:" + keys[i], c.Choose[i]);
        c.Edits[i] = new QTextEdit(c.Stack);
        c.Edits[i]->setAcceptRichText(false);
        c.Edits[i]->setContextMenuPolicy(Qt::NoContextMenu);
        c.Edits[i]->installEventFilter(this);
        c.Edits[i]->viewport()->installEventFilter(this);
        c.Stack->addWidget(c.Edits[i]);
        m_translation.Bind(base + (header ? "Edit:Header" : "Edit:Footer"), c.Edits[i]);
        QTextEdit* edit = c.Edits[i];
        connect(edit, &QTextEdit::textChanged, this, [this, edit] { CurrentRichEdit = edit; });
        connect(c.Choose[i], &QRadioButton::toggled, this, [this, &c, i](bool on) {
            if (on)
                ChooseRichEdit(c, i);
        });
    }
    c.Choose[0]->setChecked(true);
    if (header)
        CurrentRichEdit = c.Edits[0];
    layout->addLayout(choose, 0, 0);
    layout->addWidget(c.Stack, 0, 1, 2, 1);
    c.Mirror = new QCheckBox(header ? "&Mirror" : "M&irror", c.Group);
    layout->addWidget(c.Mirror, 1, 0);
    m_translation.Bind(base + "CheckBox:Mirror", c.Mirror);
    c.Appearance = new QGroupBox("Appearance", c.Group);
    m_translation.Bind(base + "GroupBox:Appearance", c.Appearance);
    auto* a = new QGridLayout(c.Appearance);
    c.Line = new QCheckBox(header ? "Line &under" : "Li&ne above", c.Appearance);
    c.LineColor = new TColorButton(c.Appearance);
    c.Box = new QCheckBox(header ? "&Box" : "B&ox", c.Appearance);
    c.Shadow = new QCheckBox(header ? "&Shadow" : "Sha&dow", c.Appearance);
    c.ShadowColor = new TColorButton(c.Appearance);
    a->addWidget(c.Line, 0, 0);
    a->addWidget(c.LineColor, 0, 1);
    a->addWidget(c.Box, 1, 0);
    a->addWidget(c.Shadow, 2, 0);
    a->addWidget(c.ShadowColor, 2, 1);
    layout->addWidget(c.Appearance, 0, 2, 2, 1);
    const std::string appearance = base + "GroupBox:Appearance/";
    m_translation.Bind(appearance + (header ? "CheckBox:LineUnder" : "CheckBox:LineAbove"), c.Line);
    m_translation.Bind(appearance + (header ? "Button:LineUnderColor" : "Button:LineAboveColor"), c.LineColor);
    m_translation.Bind(appearance + "CheckBox:Box", c.Box);
    m_translation.Bind(appearance + "CheckBox:Shadow", c.Shadow);
    m_translation.Bind(appearance + "Button:ShadowColor", c.ShadowColor);
}

void TfrmOptions::BuildOthers()
{
    auto* page = new QWidget;
    pgcOptions->addTab(page, "Others");
    m_translation.Bind("Tab:Others", page);
    auto* layout = new QVBoxLayout(page);
    btnAssociateFiles = new QPushButton("Ass&ociate .f files to Velmo", page);
    btnDesktopShortcut = new QPushButton("Create Shortcut on &Desktop", page);
    btnStartMenuShortcut = new QPushButton("Create Shortcut in &Start Menu", page);
    btnProgramsGroup = new QPushButton("Create Programs &Group", page);
    const std::pair<QPushButton*, const char*> buttons[] = {{btnAssociateFiles, "AssociateFiles"},
                                                            {btnDesktopShortcut, "DesktopShortcut"},
                                                            {btnStartMenuShortcut, "StartMenuShortcut"},
                                                            {btnProgramsGroup, "ProgramsGroup"}};
    for (const auto& [button, key] : buttons) {
        layout->addWidget(button);
        m_translation.Bind(std::string("Tab:Others/Button:") + key, button);
    }
    connect(btnAssociateFiles, &QPushButton::clicked, this, &TfrmOptions::AssociateFiles);
    connect(btnDesktopShortcut, &QPushButton::clicked, this, [this] { CreateShortcut(Item::DesktopPath); });
    connect(btnStartMenuShortcut, &QPushButton::clicked, this, [this] { CreateShortcut(Item::StartMenuPath); });
    connect(btnProgramsGroup, &QPushButton::clicked, this, &TfrmOptions::CreateProgramsGroup);

    auto* messages = new QGroupBox("Messages", page);
    m_translation.Bind("Tab:Others/GroupBox:Messages", messages);
    auto* m = new QVBoxLayout(messages);
    chkHidingMenuBar = Check(messages, m, "Hiding menu bar");
    chkMenuBarIsHidden = Check(messages, m, "Menu bar is hidden");
    chkClearHistoryList = Check(messages, m, "Clear history list");
    chkAssociateFiles = Check(messages, m, "Associate files");
    chkInstallFileMissing = Check(messages, m, "Install file missing");
    chkSaveBeforeContinue = Check(messages, m, "Save before continue");
    const std::pair<QCheckBox*, const char*> checks[] = {
        {chkHidingMenuBar, "HidingMenuBar"},     {chkMenuBarIsHidden, "MenuBarIsHidden"},
        {chkClearHistoryList, "ClearHistoryList"}, {chkAssociateFiles, "AssociateFiles"},
        {chkInstallFileMissing, "InstallFileMissing"}, {chkSaveBeforeContinue, "SaveBeforeContinue"}};
    int item = Item::AskHidingMenuToolbar;
    for (const auto& [box, key] : checks) {
        m_translation.Bind(std::string("Tab:Others/GroupBox:Messages/CheckBox:") + key, box);
        m_itemChecks.push_back({box, item++});
    }
    layout->addWidget(messages);
    layout->addStretch();
}

void TfrmOptions::BindTranslation()
{
    m_translation.Bind("", this);
    const std::string general = "Tab:General/CheckBox:";
    const std::pair<QCheckBox*, const char*> checks[] = {
        {chkNewWindowMaximized, "NewWindowMaximized"}, {chkStartWithNewSourceFile, "StartWithNewSourceFile"},
        {chkFullFilePath, "FullFilePath"},           {chkANSIText, "ANSIText"},
        {chkSplashScreen, "SplashScreen"},           {chkAutoExpandMessages, "AutoExpandMessages"},
        {chkAutoSaveBeforeContinue, "AutoSaveBeforeContinue"}, {chkCreateBackupFile, "CreateBackupFile"}};
    for (const auto& [box, key] : checks)
        m_translation.Bind(general + key, box);
    m_translation.Bind("Tab:General/ComboBox:Theme", cbxTheme);
    m_translation.Bind("Button:OK", btnOK);
    m_translation.Bind("Button:Cancel", btnCancel);
    m_translation.Bind("Button:Apply", btnApply);
}

bool TfrmOptions::event(QEvent* e)
{
    if (e->type() == TApplyLanguageEvent::EventType()) {
        ApplyLanguage(*static_cast<TApplyLanguageEvent*>(e));
        return true;
    }
    return TfrmDialogBase::event(e);
}

void TfrmOptions::ApplyLanguage(TApplyLanguageEvent& e)
{
    // The caret lists are rebuilt by the language: keep the chosen shapes.
    const int insertCaret = cbxInsertCaret->currentIndex(), overwriteCaret = cbxOverwriteCaret->currentIndex();
    const int units = cbxMarginUnits->currentIndex(), element = lstElements->currentRow();
    const bool loading = m_loading;
    m_loading = true;
    m_translation.Apply(e);
    cbxInsertCaret->setCurrentIndex(insertCaret);
    cbxOverwriteCaret->setCurrentIndex(overwriteCaret);
    cbxMarginUnits->setCurrentIndex(units);
    lstElements->setCurrentRow(element);
    m_loading = loading;
    lblIdle->setText(Q(PriorityNames[0]));
    lblNormal->setText(Q(PriorityNames[PriorityNameCount / 2]));
    lblTimeCritical->setText(Q(PriorityNames[PriorityNameCount - 1]));
    UpdatePriorityLabel();
}

// ---- values ----

std::vector<std::pair<QComboBox*, int>> TfrmOptions::ParameterBoxes() const
{
    // Items 119..127 in this order.
    QComboBox* const boxes[] = {cbxCompilerOptions,   cbxCompilerLibraries, cbxAnalyzerParameters,
                                      cbxDebuggerParameters, cbxProgramParameters, cbxPreprocessorOptions,
                                      cbxAssemblerOptions,  cbxLinkerOptions,     cbxGlobalOptions};
    std::vector<std::pair<QComboBox*, int>> out;
    for (int i = 0; i < 9; ++i)
        out.push_back({boxes[i], Item::AdditionalCompilerOptionsParameters + i});
    return out;
}

std::vector<std::pair<QComboBox*, int>> TfrmOptions::Histories() const
{
    std::vector<std::pair<QComboBox*, int>> out = {
        {cbxGutterWidth, Item::HistoryGutterWidth}, {cbxVLine, Item::HistoryEdgeColumn},
        {cbxMaxLineWidth, Item::HistoryMaxLineWidth}, {cbxUndoLimit, Item::HistoryUndoLimit},
        {cbxTabStops, Item::HistoryTabStops},       {cbxSize, Item::HistoryFontSize}};
    // The parameter boxes' history lists lie in the same order as the boxes' own items.
    for (const auto& [box, item] : ParameterBoxes())
        out.push_back({box, item - Item::AdditionalCompilerOptionsParameters +
                                Item::HistoryAdditionalCompilerOptionsParameters});
    return out;
}

void TfrmOptions::LoadHistories()
{
    for (const auto& [box, item] : Histories()) {
        StringList list;
        m_config.ReadStored(item, list);
        box->clear();
        for (const std::string& s : list)
            box->addItem(Q(s));
    }
}

void TfrmOptions::StoreHistories()
{
    // The boxes join their lists in this order; the lists are then stored all together.
    PushComboHistory({cbxMaxLineWidth, cbxUndoLimit, cbxTabStops, cbxGutterWidth, cbxVLine, cbxSize,
                      cbxCompilerOptions, cbxCompilerLibraries, cbxAnalyzerParameters, cbxDebuggerParameters,
                      cbxProgramParameters, cbxPreprocessorOptions, cbxAssemblerOptions, cbxLinkerOptions,
                      cbxGlobalOptions});
    for (const auto& [box, item] : Histories())
        m_config.WriteStored(item, ItemsOf(box));
}

void TfrmOptions::LoadValues()
{
    for (const auto& [box, item] : m_itemChecks)
        box->setChecked(m_config.ValueBool(item));
    chkAutoExpandMessages->setChecked(m_host.AutoExpandMessages().value_or(m_config.ValueBool(Item::AutoExpandMessages)));
    TrackBar1->setValue(std::clamp(m_config.ValueInt(Item::ProcessPriority), 0, PriorityNameCount - 1));
    UpdatePriorityLabel();
    const int runWith = m_config.ValueInt(Item::RunWith);
    if (runWith >= 0 && runWith < 5)
        rbRunWith[runWith]->setChecked(true);
    for (const auto& [box, item] : ParameterBoxes())
        box->setCurrentText(Q(m_config.ValueString(item)));
    edtWorkers->setText(QString::number(std::max(0, m_config.ValueInt(Item::BuildWorkers))));
    edtPanelLineLimit->setText(QString::number(std::max(0, m_config.ValueInt(Item::PanelLineLimit))));
}

void TfrmOptions::LoadEditorValues()
{
    // From the active page when there is one, else from the items.
    TEditorOptions o = TEditorOptions::Read(m_config);
    bool ansi = o.AnsiText, highlight = o.SyntaxHighlight;
    int tabWidth = o.TabWidth;
    bool guides = m_config.ValueBool(Item::ShowVerticalLine);
    TColor guideColor = o.GuideColor;
    std::string columns = m_config.ValueString(Item::VerticalLineColumn);
    if (m_activeEditor) {
        o = m_activeEditor->Options();
        ansi = m_activeEditor->CodePage() == TextCodePage::Ansi;
        highlight = m_activeEditor->lexer() != nullptr;
        tabWidth = m_activeEditor->tabWidth();
        guides = m_activeEditor->Streaks().Count() > 0;
        if (guides) {
            guideColor = QColorToColor(m_activeEditor->StreaksColor());
            std::vector<int32_t> list;
            for (int i = 0; i < m_activeEditor->Streaks().Count(); ++i)
                list.push_back(m_activeEditor->Streaks().At(i).Column);
            columns = GuidesToText(list);
        }
        if (!o.HighlightActiveLine)
            o.ActiveLineColor = m_config.ValueInt(Item::ActiveLineColor);
    }
    chkANSIText->setChecked(ansi);
    for (int item = Item::SyntaxHighlight; item <= Item::RightMouseMovesCursor; ++item)
        EditorOption(item)->setChecked(item == Item::SyntaxHighlight ? highlight : EditorOptionOf(o, item));
    EditorOption(Item::MaintainCaretColumn)->setEnabled(!EditorOption(Item::ScrollPastEndOfLine)->isChecked());
    cbxMaxLineWidth->setCurrentText(QString::number(m_config.ValueInt(Item::MaxLineWidth)));
    chkAutoSizeMaxLineWidth->setChecked(m_config.ValueBool(Item::AutoSizeMaxLineWidth));
    cbxUndoLimit->setCurrentText(QString::number(o.UndoLimit));
    cbxTabStops->setCurrentText(QString::number(tabWidth));
    chkHighlightActiveLine->setChecked(o.HighlightActiveLine);
    btnActiveLineColor->SetColor(o.ActiveLineColor);
    chkGutterVisible->setChecked(o.GutterVisible);
    chkGutterAutosize->setChecked(o.GutterAutosize);
    chkGutterShowLineNumbers->setChecked(o.GutterLineNumbers);
    chkGutterStartAtZero->setChecked(o.GutterStartAtZero);
    chkUseGutterFont->setChecked(o.UseGutterFont);
    chkGutterLeadingZeros->setChecked(o.GutterLeadingZeros);
    m_workingGutterFont = TFontSpec();
    TextToFont(m_workingGutterFont, o.GutterFont);
    cbxGutterWidth->setCurrentText(QString::number(o.GutterWidth));
    chkShowVerticalLine->setChecked(guides);
    btnVerticalLineColor->SetColor(guideColor);
    cbxVLine->setCurrentText(Q(columns));
    cbxInsertCaret->setCurrentIndex(std::clamp(o.InsertCaret, 0, 3));
    cbxOverwriteCaret->setCurrentIndex(std::clamp(o.OverwriteCaret, 0, 3));
    const int font = cbxFont->findText(Q(o.FontName), Qt::MatchFixedString);
    if (font >= 0) {
        cbxFont->setCurrentIndex(font);
    } else {
        // A font this desktop lacks stays the choice until the user picks another.
        cbxFont->insertItem(0, Q(o.FontName));
        cbxFont->setCurrentIndex(0);
    }
    cbxSize->setCurrentText(QString::number(o.FontSize));
    UpdateFontDisplay();
}

// ---- change tracking and number boxes ----

void TfrmOptions::TrackChanges()
{
    auto changed = [this] { MarkChanged(); };
    for (QCheckBox* box : findChildren<QCheckBox*>())
        if (box != CheckBox5 && box->parentWidget() != nullptr)
            connect(box, &QCheckBox::clicked, this, changed);
    connect(CheckBox5, &QCheckBox::clicked, this, changed);
    for (QComboBox* box : findChildren<QComboBox*>()) {
        connect(box, &QComboBox::currentIndexChanged, this, changed);
        if (box->isEditable())
            connect(box, &QComboBox::editTextChanged, this, changed);
    }
    for (QRadioButton* button : rbRunWith)
        connect(button, &QRadioButton::clicked, this, changed);
    connect(TrackBar1, &QSlider::valueChanged, this, changed);
    for (QLineEdit* edit : edtMargins)
        connect(edit, &QLineEdit::textChanged, this, changed);
    for (QLineEdit* edit : {edtWorkers, edtPanelLineLimit})
        connect(edit, &QLineEdit::textChanged, this, changed);
    for (THeaderFooterControls* c : {&Header, &Footer}) {
        for (QTextEdit* edit : c->Edits)
            connect(edit, &QTextEdit::textChanged, this, changed);
        for (TColorButton* button : {c->LineColor, c->ShadowColor})
            connect(button, &TColorButton::ColorChanged, this, changed);
    }
    for (TColorButton* button : {btnVerticalLineColor, btnActiveLineColor})
        connect(button, &TColorButton::ColorChanged, this, changed);
}

void TfrmOptions::MarkChanged()
{
    if (!m_loading)
        btnApply->setEnabled(true);
}

bool TfrmOptions::ApplyEnabled() const { return btnApply->isEnabled(); }

void TfrmOptions::MakeNumberBox(QWidget* box, TBoxKind kind, int refillItem)
{
    auto* combo = qobject_cast<QComboBox*>(box);
    QLineEdit* edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(box);
    edit->installEventFilter(this);
    m_numberBoxes.push_back({box, edit, kind, refillItem});
}

bool TfrmOptions::eventFilter(QObject* watched, QEvent* e)
{
    for (const TNumberBox& n : m_numberBoxes) {
        if (watched != n.edit)
            continue;
        if (e->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(e);
            if (key->modifiers() & Qt::ControlModifier)
                return false;
            const QString text = key->text();
            if (text.isEmpty())
                return false;  // navigation and editing keys
            const char32_t c = text.toUcs4().value(0);
            const char32_t separator = QLocale().decimalPoint().toUcs4().value(0);
            const bool accepted = n.kind == bkDigits   ? IsDigitBoxChar(c)
                                  : n.kind == bkColumns ? IsColumnListChar(c)
                                                        : IsDecimalBoxChar(c, separator);
            return !accepted;
        }
        if (e->type() == QEvent::FocusOut && n.refillItem >= 0 && n.edit->text().isEmpty())
            n.edit->setText(Q(m_config.ReadValue(n.refillItem).AsString()));
        return false;
    }
    // The header and footer edits become the current one on focus and on a right click, which opens
    // their menu.
    for (THeaderFooterControls* c : {&Header, &Footer})
        for (QTextEdit* edit : c->Edits) {
            if (!edit || (watched != edit && watched != edit->viewport()))
                continue;
            if (e->type() == QEvent::FocusIn)
                CurrentRichEdit = edit;
            if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton)
                CurrentRichEdit = edit;
            if (e->type() == QEvent::ContextMenu) {
                CurrentRichEdit = edit;
                popHeaderFooter->popup(static_cast<QContextMenuEvent*>(e)->globalPos());
                return true;
            }
        }
    return TfrmDialogBase::eventFilter(watched, e);
}

QString TfrmOptions::FieldName(QWidget* box) const
{
    for (const auto& [field, label] : m_fieldLabels)
        if (field == box) {
            QString name = label->text();
            name.remove('&');
            while (name.endsWith(':') || name.endsWith(' '))
                name.chop(1);
            return name;
        }
    return box->objectName();
}

bool TfrmOptions::Refuse(QWidget* box, const QString& reason)
{
    // Show the field, then say what is wrong with it.
    for (QWidget* w = box; w && w != this; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
            if (tabs->indexOf(w) >= 0)
                tabs->setCurrentWidget(w);
    box->setFocus();
    ShowMessageBox(QString("\"%1\": %2").arg(FieldName(box), reason), msg::Error, msg::Bit(msg::OK));
    return false;
}

// ---- the font sample and the priority ----

void TfrmOptions::SetSampleText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty())
        lblFontDisplay->setText(trimmed);
}

void TfrmOptions::UpdateFontDisplay()
{
    QFont font(cbxFont->currentText());
    if (std::optional<int32_t> size = ParseWholeNumber(cbxSize->currentText().toStdString(), 1, 400))
        font.setPointSize(*size);
    lblFontDisplay->setFont(font);
}

void TfrmOptions::UpdatePriorityLabel()
{
    lblPriority->setText(Q(PriorityNames[std::clamp(TrackBar1->value(), 0, PriorityNameCount - 1)]));
}

void TfrmOptions::SelectPage(int page)
{
    if (page >= 0 && page < pgcOptions->count())
        pgcOptions->setCurrentIndex(page);
}

// ---- the Color page ----

int TfrmOptions::SampleErrorLine() const { return edtSample->ErrorLine(); }
int TfrmOptions::CurrentElement() const { return m_element; }

TAttributeSpec TfrmOptions::ElementSpec(int element) const
{
    if (element == TColorSample::ErrorLineElement)
        return m_workingErrorLine;
    if (element == TColorSample::PastLastColumnElement)
        return m_workingHighlighter->PastLastColumnAttri.Spec();
    return m_workingHighlighter->Attributes()[element]->Spec();
}

void TfrmOptions::SetElementSpec(int element, const TAttributeSpec& spec)
{
    if (element == TColorSample::ErrorLineElement)
        m_workingErrorLine = spec;
    else if (element == TColorSample::PastLastColumnElement)
        m_workingHighlighter->PastLastColumnAttri.Assign(spec);
    else
        m_workingHighlighter->Attributes()[element]->Assign(spec);
    ShowElement();
    edtSample->update();
    MarkChanged();
}

void TfrmOptions::SelectElement(int element)
{
    if (element < 0 || element > TColorSample::PastLastColumnElement)
        return;
    m_element = element;
    if (lstElements->currentRow() != element)
        lstElements->setCurrentRow(element);
    ShowElement();
}

void TfrmOptions::ShowElement()
{
    const TAttributeSpec spec = ElementSpec(m_element);
    const bool space = m_element == 4, error = m_element == TColorSample::ErrorLineElement;
    for (QCheckBox* box : {chkBold, chkItalic, chkUnderline})
        box->setEnabled(!space && !error);
    chkBold->setChecked(spec.Style & fsBold);
    chkItalic->setChecked(spec.Style & fsItalic);
    chkUnderline->setChecked(spec.Style & fsUnderline);
    chkDefaultForeground->setEnabled(!space);
    chkDefaultBackground->setEnabled(true);
    chkDefaultForeground->setChecked(spec.Foreground == clNone);
    chkDefaultBackground->setChecked(spec.Background == clNone);
    pnlFG->SetColor(spec.Foreground);
    pnlBG->SetColor(spec.Background);
    pnlFG->SetChosen(!m_gridSetsBackground);
    pnlBG->SetChosen(m_gridSetsBackground);
    edtSample->SetErrorLineColors(m_workingErrorLine, QColor(Qt::white), QColor(0x80, 0, 0));
}

void TfrmOptions::ChoosePanel(bool background)
{
    m_gridSetsBackground = background;
    ShowElement();
}

void TfrmOptions::SetElementColor(bool background, TColor color)
{
    TAttributeSpec spec = ElementSpec(m_element);
    (background ? spec.Background : spec.Foreground) = color;
    SetElementSpec(m_element, spec);
}

void TfrmOptions::ChooseElementColor(bool background)
{
    const TAttributeSpec spec = ElementSpec(m_element);
    const TColor current = background ? spec.Background : spec.Foreground;
    if (std::optional<QColor> chosen = PickColor(ColorToQColor(current == clNone ? 0 : current), this))
        SetElementColor(background, QColorToColor(*chosen));
}

void TfrmOptions::ApplyAttributeBoxes()
{
    TAttributeSpec spec = ElementSpec(m_element);
    spec.Style = uint8_t((chkBold->isChecked() ? fsBold : 0) | (chkItalic->isChecked() ? fsItalic : 0) |
                         (chkUnderline->isChecked() ? fsUnderline : 0));
    SetElementSpec(m_element, spec);
}

// ---- the Header/Footer page ----

void TfrmOptions::ChooseRichEdit(THeaderFooterControls& c, int index)
{
    c.Stack->setCurrentIndex(index);
    CurrentRichEdit = c.Edits[index];
}

void TfrmOptions::InsertMacro(const QString& macro)
{
    if (!CurrentRichEdit)
        return;
    QTextCursor cursor = CurrentRichEdit->textCursor();
    const int start = cursor.selectionStart();
    cursor.insertText(macro);
    cursor.setPosition(start);
    cursor.setPosition(start + int(macro.size()), QTextCursor::KeepAnchor);
    CurrentRichEdit->setTextCursor(cursor);
    CurrentRichEdit->setFocus();
}

void TfrmOptions::LineAttributes()
{
    if (!CurrentRichEdit)
        return;
    QTextCursor cursor = CurrentRichEdit->textCursor();
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, LineFont(cursor.block(), CurrentRichEdit->document()->defaultFont()), this);
    if (!ok)
        return;
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setFont(font);
    cursor.mergeCharFormat(format);
    cursor.mergeBlockCharFormat(format);
    MarkChanged();
}

// ---- the Print pages ----

namespace {

char DecimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    return point.size() == 1 && point[0].unicode() < 128 ? char(point[0].unicode()) : '.';
}

double* MarginField(TPrintMargins& m, int index)
{
    double* const fields[10] = {&m.Left,   &m.Right,  &m.Top,           &m.Bottom,         &m.Gutter,
                                &m.Header, &m.Footer, &m.InternalMargin, &m.LeftTextIndent, &m.RightTextIndent};
    return fields[index];
}

// The edits stand left, centre, right; the stored alignments count left, right, centre.
constexpr int32_t kEditAlignment[3] = {hfaLeft, hfaCenter, hfaRight};

}  // namespace

void TfrmOptions::LoadPrintValues()
{
    TPrintSettings* printer = m_host.PrintSettings();
    if (!printer) {
        m_storedPrint.Load(m_config);
        printer = &m_storedPrint;
    }
    m_workingMargins = printer->Margins;
    cbxMarginUnits->setCurrentIndex(std::clamp(m_workingMargins.Units, 0, 3));
    for (int i = 0; i < 10; ++i)
        edtMargins[i]->setText(QLocale().toString(*MarginField(m_workingMargins, i), 'g', 15));
    chkMirrorMargins->setChecked(m_workingMargins.MirrorMargins);
    chkLineNumbers->setChecked(printer->LineNumbers);
    chkLineNumbersInMargin->setChecked(printer->LineNumbersInMargin);
    chkSyntaxPrint->setChecked(printer->SyntaxPrint);
    chkUseColors->setChecked(printer->UseColors);
    chkWrapLines->setChecked(printer->Wrap);
    ShowHeaderFooter(printer->Header, Header);
    ShowHeaderFooter(printer->Footer, Footer);
    UpdatePageSample();
}

void TfrmOptions::ShowHeaderFooter(const THeaderFooter& from, THeaderFooterControls& c)
{
    const QFont defaultFont = FontSpecToQFont(from.DefaultFont);
    for (int e = 0; e < 3; ++e) {
        QTextEdit* edit = c.Edits[e];
        edit->clear();
        edit->document()->setDefaultFont(defaultFont);
        edit->setCurrentFont(defaultFont);
        // Each item on its own line, at its line number where that line is still free.
        std::vector<const THeaderFooterItem*> items;
        for (const THeaderFooterItem& item : from.Items)
            if (item.Alignment == kEditAlignment[e])
                items.push_back(&item);
        std::stable_sort(items.begin(), items.end(),
                         [](auto* a, auto* b) { return a->LineNumber < b->LineNumber; });
        QTextCursor cursor(edit->document());
        bool used = false;  // whether the last line holds an item already
        for (const THeaderFooterItem* item : items) {
            const int last = edit->document()->blockCount() - 1;
            const int wanted = std::max(used ? last + 1 : last, item->LineNumber - 1);
            while (edit->document()->blockCount() - 1 < wanted)
                cursor.insertBlock();
            used = true;
            QTextCharFormat format;
            format.setFont(FontSpecToQFont(item->Font));
            cursor.setBlockCharFormat(format);
            cursor.insertText(QString::fromStdString(item->Text), format);
        }
        edit->moveCursor(QTextCursor::Start);
    }
    c.Mirror->setChecked(from.MirrorPosition);
    c.Line->setChecked(from.FrameTypes & hfLine);
    c.Box->setChecked(from.FrameTypes & hfBox);
    c.Shadow->setChecked(from.FrameTypes & hfShadow);
    c.LineColor->SetColor(from.LineColor);
    c.ShadowColor->SetColor(from.ShadowColor);
}

void TfrmOptions::ReadHeaderFooter(const THeaderFooterControls& c, THeaderFooter& to) const
{
    to.Clear();
    for (int e = 0; e < 3; ++e) {
        const QTextDocument* document = c.Edits[e]->document();
        int lineNumber = 0;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            ++lineNumber;
            if (block.text().isEmpty())
                continue;  // an empty line keeps its place and prints nothing
            const QFont lineFont = LineFont(block, document->defaultFont());
            TFontSpec font = QFontToFontSpec(lineFont, to.DefaultFont.Color, to.DefaultFont.Charset);
            to.Add(block.text().toStdString(), font, lineNumber, kEditAlignment[e]);
        }
    }
    to.MirrorPosition = c.Mirror->isChecked();
    to.FrameTypes = (c.Line->isChecked() ? hfLine : 0) | (c.Box->isChecked() ? hfBox : 0) |
                    (c.Shadow->isChecked() ? hfShadow : 0);
    to.LineColor = c.LineColor->Color();
    to.ShadowColor = c.ShadowColor->Color();
}

std::optional<TPrintMargins> TfrmOptions::TypedMargins()
{
    TPrintMargins margins = m_workingMargins;
    margins.Units = cbxMarginUnits->currentIndex();
    margins.MirrorMargins = chkMirrorMargins->isChecked();
    const QSizeF paper = m_host.PaperSize();
    const char separator = DecimalSeparator();
    for (int i = 0; i < 10; ++i) {
        const std::optional<double> value = ParseDecimalNumber(edtMargins[i]->text().toStdString(), separator);
        if (!value) {
            Refuse(edtMargins[i], QString("\"%1\" is not a decimal number such as %2.")
                                      .arg(edtMargins[i]->text(), QLocale().toString(12.5)));
            return std::nullopt;
        }
        *MarginField(margins, i) = *value;
    }
    // The text must keep some room between the margins.
    const double across = margins.InMillimetres(margins.Left + margins.Right + margins.Gutter);
    const double down = margins.InMillimetres(margins.Top + margins.Bottom);
    // The largest of the margins that share the room is named.
    auto largest = [&](std::initializer_list<int> fields) {
        int best = *fields.begin();
        for (int i : fields)
            if (*MarginField(margins, i) > *MarginField(margins, best))
                best = i;
        return best;
    };
    const int tooWide = across >= paper.width() ? largest({0, 1, 4}) : -1;
    const int tooHigh = down >= paper.height() ? largest({2, 3}) : -1;
    for (int i : {tooWide, tooHigh})
        if (i >= 0) {
            Refuse(edtMargins[i], QString("the margins leave no room for text on a page of %1 x %2 mm.")
                                      .arg(qRound(paper.width())).arg(qRound(paper.height())));
            return std::nullopt;
        }
    for (int i : {5, 6, 7, 8, 9}) {
        const double limit = i >= 8 ? paper.width() : paper.height();
        if (margins.InMillimetres(*MarginField(margins, i)) >= limit) {
            Refuse(edtMargins[i], QString("%1 is larger than the page (%2 x %3 mm).")
                                      .arg(edtMargins[i]->text()).arg(qRound(paper.width())).arg(qRound(paper.height())));
            return std::nullopt;
        }
    }
    return margins;
}

void TfrmOptions::UpdatePageSample()
{
    TPrintMargins margins = m_workingMargins;
    margins.Units = cbxMarginUnits->currentIndex();
    for (int i = 0; i < 10; ++i)
        if (std::optional<double> v = ParseDecimalNumber(edtMargins[i]->text().toStdString(), DecimalSeparator()))
            *MarginField(margins, i) = *v;
    pnlPageSample->SetLayout(margins, m_host.PaperSize());
}

// ---- the Others page ----

void TfrmOptions::AssociateFiles()
{
    const std::string title = starttext::ApplicationTitle;
    ::Associate(fsys::ExecutablePath(), ".f", starttext::FileClass, true,
                  FormatText(StringTable[strSourceFileDescription], {title}));
}

void TfrmOptions::CreateShortcut(int folderItem)
{
    const std::string folder = VelmoPath ? VelmoPath->GetPath(folderItem) : std::string();
    if (folder.empty())
        return;
    const std::string title = starttext::ApplicationTitle;
    const std::string exe = fsys::ExecutablePath();
    ::CreateShortcut(IncludeTrailingBackslash(folder) + title + ".desktop", title, exe, exe,
                     fsys::DirectoryOf(exe), "");
}

void TfrmOptions::CreateProgramsGroup()
{
    const std::string programs = VelmoPath ? VelmoPath->GetPath(Item::ProgramsGroupPath) : std::string();
    if (programs.empty())
        return;
    const std::string title = starttext::ApplicationTitle;
    const std::string group = IncludeTrailingBackslash(programs) + title;
    if (!fsys::DirectoryExists(group) && !fsys::CreateDirectories(group))
        return;
    const std::string exe = fsys::ExecutablePath();
    ::CreateShortcut(group + "/" + title + ".desktop", title, exe, exe, fsys::DirectoryOf(exe), "");
    const std::string web = FormatText(StringTable[strVelmo2Link], {title});
    ::CreateShortcut(group + "/" + web + ".desktop", web, VelmoWebAddress, "", "", "");
}

// ---- Apply ----

void TfrmOptions::WriteCheck(int item)
{
    for (const auto& [box, bound] : m_itemChecks)
        if (bound == item)
            m_config.WriteValue(item, SettingValue(box->isChecked()));
}

bool TfrmOptions::Apply()
{
    // Every typed number is checked before anything is stored.
    struct TParsed {
        QComboBox* box;
        int32_t value;
    };
    std::vector<TParsed> numbers;
    for (QComboBox* box : {cbxMaxLineWidth, cbxUndoLimit, cbxTabStops, cbxGutterWidth, cbxSize}) {
        const std::optional<int32_t> value = ParseWholeNumber(box->currentText().toStdString());
        if (!value)
            return Refuse(box, QString("\"%1\" is not a whole number from 0 to %2.")
                                   .arg(box->currentText()).arg(std::numeric_limits<int32_t>::max()));
        numbers.push_back({box, *value});
    }
    auto number = [&](QComboBox* box) {
        for (const TParsed& p : numbers)
            if (p.box == box)
                return p.value;
        return 0;
    };
    struct TTypedNumber {
        QLineEdit* edit;
        int32_t max;
        int32_t value = 0;
    } buildNumbers[] = {{edtWorkers, TBuildPreferences::MaxWorkers}, {edtPanelLineLimit, 100000000}};
    for (TTypedNumber& n : buildNumbers) {
        const std::optional<int32_t> value = ParseWholeNumber(n.edit->text().toStdString(), 0, n.max);
        if (!value)
            return Refuse(n.edit, QString("\"%1\" is not a whole number from 0 to %2.").arg(n.edit->text()).arg(n.max));
        n.value = *value;
    }
    const std::string columns = cbxVLine->currentText().toStdString();
    for (char c : columns)
        if (!IsColumnListChar(static_cast<unsigned char>(c)))
            return Refuse(cbxVLine, QString("\"%1\" is not a list of columns such as 5,6,72.").arg(cbxVLine->currentText()));

    const std::optional<TPrintMargins> margins = TypedMargins();
    if (!margins)
        return false;

    // "Set as default" writes the values as the defaults of new projects too, for this Apply only.
    m_config.SetAsDefault = CheckBox5->isChecked();
    struct TResetDefault {
        TProjConfig& config;
        ~TResetDefault() { config.SetAsDefault = false; }  // also when a write below fails
    } resetDefault{m_config};
    // Environment: general choices, the Messages tree's expansion (at once when the window has the tree)
    // and the theme.
    for (int item : {Item::NewWindowMaximized, Item::StartWithNewSourceFile, Item::FullPathInWindowTitle})
        WriteCheck(item);
    m_config.WriteValue(Item::ANSIText, SettingValue(chkANSIText->isChecked()));
    m_config.WriteValue(Item::ShowSplashScreen, SettingValue(chkSplashScreen->isChecked()));
    if (!m_host.SetAutoExpandMessages(chkAutoExpandMessages->isChecked()))
        m_config.WriteValue(Item::AutoExpandMessages, SettingValue(chkAutoExpandMessages->isChecked()));
    m_config.WriteValue(Item::AutoSaveBeforeContinue, SettingValue(chkAutoSaveBeforeContinue->isChecked()));
    m_config.WriteValue(Item::CreateBackupFile, SettingValue(chkCreateBackupFile->isChecked()));
    m_host.SetTheme(cbxTheme->currentText());
    // Editor: the switches and the sizes.
    for (int item = Item::SyntaxHighlight; item <= Item::RightMouseMovesCursor; ++item)
        m_config.WriteValue(item, SettingValue(EditorOption(item)->isChecked()));
    m_config.WriteValue(Item::AutoSizeMaxLineWidth, SettingValue(chkAutoSizeMaxLineWidth->isChecked()));
    m_config.WriteValue(Item::MaxLineWidth, SettingValue(number(cbxMaxLineWidth)));
    m_config.WriteValue(Item::UndoLimit, SettingValue(number(cbxUndoLimit)));
    m_config.WriteValue(Item::TabStops, SettingValue(number(cbxTabStops)));
    // Editor display: active line, gutter, vertical line, carets and font.
    m_config.WriteValue(Item::HighlightActiveLine, SettingValue(chkHighlightActiveLine->isChecked()));
    m_config.WriteValue(Item::ActiveLineColor, SettingValue(int32_t(btnActiveLineColor->Color())));
    m_config.WriteValue(Item::GutterVisible, SettingValue(chkGutterVisible->isChecked()));
    m_config.WriteValue(Item::GutterAutosize, SettingValue(chkGutterAutosize->isChecked()));
    m_config.WriteValue(Item::GutterShowLineNumbers, SettingValue(chkGutterShowLineNumbers->isChecked()));
    m_config.WriteValue(Item::GutterStartAtZero, SettingValue(chkGutterStartAtZero->isChecked()));
    m_config.WriteValue(Item::UseGutterFont, SettingValue(chkUseGutterFont->isChecked()));
    m_config.WriteValue(Item::GutterFont, SettingValue(FontToText(m_workingGutterFont)));
    m_config.WriteValue(Item::GutterShowLeadingZeros, SettingValue(chkGutterLeadingZeros->isChecked()));
    m_config.WriteValue(Item::ShowVerticalLine, SettingValue(chkShowVerticalLine->isChecked()));
    m_config.WriteValue(Item::VerticalLineColor, SettingValue(int32_t(btnVerticalLineColor->Color())));
    m_config.WriteValue(Item::GutterWidth, SettingValue(number(cbxGutterWidth)));
    m_config.WriteValue(Item::VerticalLineColumn, SettingValue(columns));
    m_config.WriteValue(Item::InsertCaret, SettingValue(int32_t(cbxInsertCaret->currentIndex())));
    m_config.WriteValue(Item::OverwriteCaret, SettingValue(int32_t(cbxOverwriteCaret->currentIndex())));
    m_config.WriteValue(Item::Font, SettingValue(cbxFont->currentText().toStdString()));
    m_config.WriteValue(Item::FontSize, SettingValue(number(cbxSize)));
    // Colours: the working highlighter goes to the windows' own (or to the store), and the error line.
    if (TSynFortranSyn* main = m_host.FortranHighlighter()) {
        const auto from = m_workingHighlighter->Attributes();
        const auto to = main->Attributes();
        for (size_t i = 0; i < from.size(); ++i)
            to[i]->Assign(from[i]->Spec());
        main->PastLastColumnAttri.Assign(m_workingHighlighter->PastLastColumnAttri.Spec());
    } else {
        m_workingHighlighter->SaveAttributes(m_config);
    }
    WriteCheck(Item::MarkPastLastColumn);
    if (!m_host.SetErrorLineAttributes(m_workingErrorLine))
        m_config.WriteValue(Item::HighlightErrorLine, SettingValue(AttributeToText(m_workingErrorLine)));
    // Print: margins, line numbers, colours, wrapping, header and footer, into the print engine when the
    // window has one.
    m_workingMargins = *margins;
    TPrintSettings* printer = m_host.PrintSettings();
    if (!printer)
        printer = &m_storedPrint;
    printer->Margins = m_workingMargins;
    printer->LineNumbers = chkLineNumbers->isChecked();
    printer->LineNumbersInMargin = chkLineNumbersInMargin->isChecked();
    printer->SyntaxPrint = chkSyntaxPrint->isChecked();
    printer->UseColors = chkUseColors->isChecked();
    printer->Wrap = chkWrapLines->isChecked();
    ReadHeaderFooter(Header, printer->Header);
    ReadHeaderFooter(Footer, printer->Footer);
    if (printer == &m_storedPrint)
        m_storedPrint.Save(m_config);
    // Compilation: panels, priority, run host, incremental builds, workers and the panels' line limit.
    for (int item = Item::AutoshowOutputWindow; item <= Item::IgnoreAnalyzerErrors; ++item)
        WriteCheck(item);
    m_config.WriteValue(Item::ProcessPriority, SettingValue(int32_t(TrackBar1->value())));
    for (int i = 0; i < 5; ++i)
        if (rbRunWith[i]->isChecked())
            m_config.WriteValue(Item::RunWith, SettingValue(int32_t(i)));
    WriteCheck(Item::IncrementalBuilds);
    WriteCheck(Item::CloseProgressWhenDone);
    m_config.WriteValue(Item::BuildWorkers, SettingValue(buildNumbers[0].value));
    m_config.WriteValue(Item::PanelLineLimit, SettingValue(buildNumbers[1].value));
    m_host.SetPanelLineLimit(buildNumbers[1].value);
    // Project: the compiler switches and the parameter boxes.
    for (int item = Item::DebugInformation; item <= Item::AllowDollarInSymbolNames; ++item)
        WriteCheck(item);
    for (const auto& [box, item] : ParameterBoxes())
        m_config.WriteValue(item, SettingValue(box->currentText().toStdString()));
    // The questions the program may ask.
    for (int item = Item::AskHidingMenuToolbar; item <= Item::AskSaveBeforeContinue; ++item)
        WriteCheck(item);
    // The open pages take the editor settings at once.
    m_host.ApplyEditorSettingsToAll();
    // Everything is applied.
    btnApply->setEnabled(false);
    // The typed values join the boxes' histories (without counting as changes).
    m_loading = true;
    StoreHistories();
    m_loading = false;
    // An open print preview shows the new print settings.
    m_host.RefreshPrintPreview();
    return true;
}
