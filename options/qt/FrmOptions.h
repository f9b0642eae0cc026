#pragma once
// The options dialog (Environment, Editor, Compilation, Project, Print and Tools pages).
#include "app/qt/FormBase.h"
#include "config/Items.h"
#include "config/SettingEncodings.h"
#include "lang/qt/Translate.h"
#include "printing/PrintSettings.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class IOptionsHost;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QSlider;
class QStackedWidget;
class QTabWidget;
class QTextEdit;
class TColorButton;
class TColorGrid;
class TColorPanel;
class TColorSample;
class TPageSample;
class TProjConfig;
class TStreakSynEdit;
class TSynFortranSyn;

// The three rich edits of the print header or footer with their switches.
struct THeaderFooterControls {
    QGroupBox* Group = nullptr;
    std::array<QRadioButton*, 3> Choose{};  // left, center, right
    QStackedWidget* Stack = nullptr;
    std::array<QTextEdit*, 3> Edits{};       // left, center, right
    QCheckBox* Mirror = nullptr;
    QGroupBox* Appearance = nullptr;
    QCheckBox* Line = nullptr;                // header: line under; footer: line above
    TColorButton* LineColor = nullptr;
    QCheckBox* Box = nullptr;
    QCheckBox* Shadow = nullptr;
    TColorButton* ShadowColor = nullptr;
};

// The options dialog: general behaviour, the editor, display and colours, running, the project's compiler
// options, printing and shell integrations. It edits copies and stores them only on OK or Apply.
class TfrmOptions : public TfrmDialogBase {
    Q_OBJECT
public:
    enum TPage { pgGeneral = 0, pgEditor, pgRun, pgProject, pgPrint, pgOthers };

    // config: the store (with the active project, if any, as its overlay); host: the main window's side;
    // activeEditor: the page whose settings the editor pages show, none for the stored ones.
    TfrmOptions(TProjConfig& config, IOptionsHost& host, TStreakSynEdit* activeEditor, QWidget* parent = nullptr);
    ~TfrmOptions() override;

    void SelectPage(int page);
    // The font sample's text (the main window passes the active page's selection or line).
    void SetSampleText(const QString& text);

    // OK and Apply. Every typed number is checked first: a value that does not fit its item is refused
    // with a message naming the field and nothing at all is stored. True when everything was stored.
    bool Apply();
    bool ApplyEnabled() const;

    // Controls, named as the settings call them, for the main window and tests.
    QTabWidget* pgcOptions = nullptr;
    QTabWidget* pgcEditor = nullptr;
    QTabWidget* pgcProject = nullptr;
    QTabWidget* pgcPrint = nullptr;
    // General
    QCheckBox *chkNewWindowMaximized, *chkStartWithNewSourceFile, *chkFullFilePath, *chkANSIText, *chkSplashScreen,
        *chkAutoExpandMessages, *chkAutoSaveBeforeContinue, *chkCreateBackupFile;
    QComboBox* cbxTheme = nullptr;
    // Editor/Options: the items from Item::SyntaxHighlight to Item::RightMouseMovesCursor, in order
    std::array<QCheckBox*, 26> chkEditorOptions{};
    QCheckBox* EditorOption(int item) const { return chkEditorOptions.at(item - Item::SyntaxHighlight); }
    QComboBox *cbxMaxLineWidth, *cbxUndoLimit, *cbxTabStops;
    QCheckBox* chkAutoSizeMaxLineWidth = nullptr;
    // Editor/Display
    QCheckBox *chkGutterVisible, *chkGutterAutosize, *chkGutterShowLineNumbers, *chkGutterStartAtZero,
        *chkUseGutterFont, *chkGutterLeadingZeros, *chkShowVerticalLine, *chkHighlightActiveLine;
    QPushButton* btnGutterFont = nullptr;
    TColorButton *btnVerticalLineColor, *btnActiveLineColor;
    QComboBox *cbxGutterWidth, *cbxVLine, *cbxInsertCaret, *cbxOverwriteCaret, *cbxFont, *cbxSize;
    QLabel* lblFontDisplay = nullptr;
    // Editor/Color
    QListWidget* lstElements = nullptr;
    TColorGrid* grdColors = nullptr;
    TColorPanel *pnlFG, *pnlBG;
    QCheckBox *chkBold, *chkItalic, *chkUnderline, *chkDefaultForeground, *chkDefaultBackground;
    QCheckBox* chkMarkPastLastColumn;
    TColorSample* edtSample = nullptr;
    // Run
    QCheckBox *chkAutoShowOutput, *chkAutoShowMessages, *chkMinimizeOnRun, *chkMinimizeOnDebug, *chkIgnoreAnalyzer;
    QCheckBox* chkInWindowDebugger;
    QSlider* TrackBar1 = nullptr;
    QLabel *lblIdle, *lblNormal, *lblTimeCritical, *lblPriority;
    std::array<QRadioButton*, 5> rbRunWith{};  // by the value of Item::RunWith they choose
    // Run/Build: incremental builds, workers, the panels' line limit, closing the progress dialog
    QCheckBox* chkIncremental = nullptr;
    QLineEdit *edtWorkers, *edtPanelLineLimit;
    QCheckBox* chkCloseProgress = nullptr;
    // Project
    QCheckBox *chkDebugInformation, *chkFreeSourceFormat, *chkZeroInitialize, *chkDynamicLink, *chkAllowDollar;
    QComboBox *cbxCompilerOptions, *cbxCompilerLibraries, *cbxAnalyzerParameters, *cbxDebuggerParameters,
        *cbxProgramParameters, *cbxPreprocessorOptions, *cbxAssemblerOptions, *cbxLinkerOptions, *cbxGlobalOptions;
    QCheckBox* CheckBox5 = nullptr;  // "Set these options as default for new projects"
    // Print
    QComboBox* cbxMarginUnits = nullptr;
    // Left, Right, Top, Bottom, Gutter, Header, Footer, internal margin, left and right text indent
    std::array<QLineEdit*, 10> edtMargins{};
    QCheckBox *chkMirrorMargins, *chkLineNumbers, *chkLineNumbersInMargin, *chkSyntaxPrint, *chkUseColors,
        *chkWrapLines;
    THeaderFooterControls Header, Footer;
    TPageSample* pnlPageSample = nullptr;
    QTextEdit* CurrentRichEdit = nullptr;
    QMenu* popHeaderFooter = nullptr;
    QAction* actLineAttributes = nullptr;
    std::array<QAction*, 7> actMacros{};  // $TITLE$ .. $TIMEDATE$
    // Others
    QPushButton *btnAssociateFiles, *btnDesktopShortcut, *btnStartMenuShortcut, *btnProgramsGroup;
    QCheckBox *chkHidingMenuBar, *chkMenuBarIsHidden, *chkClearHistoryList, *chkAssociateFiles,
        *chkInstallFileMissing, *chkSaveBeforeContinue;
    QPushButton *btnOK, *btnCancel, *btnApply;

    // The working copies.
    TSynFortranSyn& WorkingHighlighter() { return *m_workingHighlighter; }
    TAttributeSpec& WorkingErrorLine() { return m_workingErrorLine; }
    TFontSpec& WorkingGutterFont() { return m_workingGutterFont; }
    TPrintMargins& WorkingMargins() { return m_workingMargins; }
    int SampleErrorLine() const;
    // The element being edited (0..6 the highlighter's attributes, 7 the error line).
    int CurrentElement() const;
    bool GridSetsBackground() const { return m_gridSetsBackground; }

    // The shell commands of the Others page.
    void AssociateFiles();
    void CreateShortcut(int folderItem);
    void CreateProgramsGroup();

    // Inserts a macro text at the caret of the current rich edit and leaves it selected.
    void InsertMacro(const QString& macro);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildGeneral();
    void BuildEditor();
    void BuildDisplay(QWidget* page);
    void BuildColor(QWidget* page);
    void BuildRun();
    void BuildBuildGroup(QWidget* page, QLayout* layout);
    void BuildProject();
    void BuildPrint();
    void BuildHeaderFooter(THeaderFooterControls& c, QWidget* parent, bool header);
    void BuildOthers();
    void BindTranslation();
    void ApplyLanguage(TApplyLanguageEvent& e);

    void LoadValues();
    void LoadEditorValues();
    // The combo boxes with their history items, and the parameter boxes with their items, in table order.
    std::vector<std::pair<QComboBox*, int>> Histories() const;
    std::vector<std::pair<QComboBox*, int>> ParameterBoxes() const;
    void WriteCheck(int item);  // a check box bound to a boolean item
    void LoadHistories();
    void StoreHistories();
    void TrackChanges();
    void MarkChanged();
    void UpdatePriorityLabel();
    void UpdateFontDisplay();

    void SelectElement(int element);
    void ShowElement();
    void SetElementColor(bool background, TColor color);
    void ChooseElementColor(bool background);
    void ChoosePanel(bool background);
    void ApplyAttributeBoxes();
    TAttributeSpec ElementSpec(int element) const;
    void SetElementSpec(int element, const TAttributeSpec& spec);

    void ChooseRichEdit(THeaderFooterControls& c, int index);
    void LoadPrintValues();
    void ShowHeaderFooter(const THeaderFooter& from, THeaderFooterControls& c);
    void ReadHeaderFooter(const THeaderFooterControls& c, THeaderFooter& to) const;
    // The margins as typed, checked against the paper; none after the refusal was shown.
    std::optional<TPrintMargins> TypedMargins();
    void UpdatePageSample();
    void LineAttributes();

    // Where a number box is refilled from when it is left empty, and what it accepts.
    enum TBoxKind { bkDigits, bkColumns, bkDecimal };
    void MakeNumberBox(QWidget* box, TBoxKind kind, int refillItem);
    QString FieldName(QWidget* box) const;
    bool Refuse(QWidget* box, const QString& reason);

    TProjConfig& m_config;
    IOptionsHost& m_host;
    TStreakSynEdit* m_activeEditor;
    TFormTranslation m_translation{"Options"};
    std::unique_ptr<TSynFortranSyn> m_workingHighlighter;
    TAttributeSpec m_workingErrorLine;
    TFontSpec m_workingGutterFont;
    TPrintMargins m_workingMargins;
    TPrintSettings m_storedPrint;  // the printer's settings when the host has no printer
    int m_element = -1;
    bool m_gridSetsBackground = false;
    bool m_showingElement = false;
    bool m_loading = true;
    struct TNumberBox {
        QWidget* box;       // the combo box or line edit
        QLineEdit* edit;    // where the text is typed
        TBoxKind kind;
        int refillItem;     // -1: none
    };
    std::vector<TNumberBox> m_numberBoxes;
    std::vector<std::pair<QCheckBox*, int>> m_itemChecks;  // check boxes bound to a boolean item
    std::vector<std::pair<QWidget*, QLabel*>> m_fieldLabels;
    QLabel* m_lblUndoLimit = nullptr;
};
