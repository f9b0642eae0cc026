// The language selector window.
#include "lang/qt/frmLingo.h"

#include "app/ShellUtils.h"
#include "lang/LanguageId.h"
#include "lang/StringTable.h"
#include "platform/FileSystem.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <charconv>

static void InitLanguageResources()
{
    Q_INIT_RESOURCE(lang);
}

namespace {

constexpr int InfoRole = Qt::UserRole + 1;

// Whether a "LangID" text (identifiers separated by commas) names the identifier.
bool NamesLanguage(const std::string& ids, int id)
{
    size_t start = 0;
    while (start <= ids.size()) {
        size_t end = ids.find(',', start);
        if (end == std::string::npos)
            end = ids.size();
        std::string part = ids.substr(start, end - start);
        size_t b = part.find_first_not_of(" \t\r\n"), e = part.find_last_not_of(" \t\r\n");
        if (b != std::string::npos) {
            part = part.substr(b, e - b + 1);
            int n = 0;
            auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
            if (ec == std::errc() && ptr == part.data() + part.size() && n == id)
                return true;
        }
        start = end + 1;
    }
    return false;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TfrmLingo::TfrmLingo(QWidget* parent)
    : TfrmDialogBase(parent), m_userLanguageId(UserDefaultLanguageId())
{
    InitLanguageResources();
    setObjectName("frmLingo");
    setWindowFlag(Qt::Tool);
    setSizeGripEnabled(true);
    setWindowTitle(m_translation.DesignText("", "Caption"));

    m_icon = new QLabel(this);
    m_icon->setFixedSize(32, 32);
    m_icon->setPixmap(QPixmap(":/icons/_PARLEX"));
    m_title = new QLabel(m_translation.DesignText("Label:Language", "Caption"), this);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_please = new QLabel(m_translation.DesignText("Label:Please...", "Caption"), this);
    m_available = new QLabel(m_translation.DesignText("Label:AvailableLanguages", "Caption"), this);
    QFont underlined = m_available->font();
    underlined.setUnderline(true);
    m_available->setFont(underlined);

    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setItemsExpandable(false);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setMouseTracking(true);
    m_tree->viewport()->installEventFilter(this);
    new QTreeWidgetItem(m_tree, QStringList(Q(StringTable[strDefault])));

    m_ok = new QPushButton(m_translation.DesignText("Button:OK", "Caption"), this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(m_translation.DesignText("Button:Cancel", "Caption"), this);

    auto* heading = new QVBoxLayout;
    heading->addWidget(m_title);
    heading->addWidget(m_please);
    auto* top = new QHBoxLayout;
    top->addWidget(m_icon, 0, Qt::AlignTop);
    top->addLayout(heading, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_available);
    layout->addWidget(m_tree, 1);
    layout->addLayout(buttons);
    resize(320, 300);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { Preview(); });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, m_ok, &QPushButton::click);
    connect(m_tree, &QTreeWidget::itemEntered, this, [this](QTreeWidgetItem* item) { ShowHintFor(item); });

    m_translation.Bind("", this);
    m_translation.Bind("Label:Language", m_title);
    m_translation.Bind("Label:Please...", m_please);
    m_translation.Bind("Label:AvailableLanguages", m_available);
    m_translation.Bind("List:Language", m_tree);
    m_translation.Bind("Button:OK", m_ok);
    m_translation.Bind("Button:Cancel", m_cancel);
    RegisterTranslatable(this);
    m_treeHint = m_tree->toolTip();
}

TfrmLingo::~TfrmLingo() = default;

bool TfrmLingo::event(QEvent* e)
{
    if (e->type() == TApplyLanguageEvent::EventType()) {
        ApplyLanguage(*static_cast<TApplyLanguageEvent*>(e));
        return true;
    }
    return TfrmDialogBase::event(e);
}

void TfrmLingo::ApplyLanguage(TApplyLanguageEvent& e)
{
    m_translation.Apply(e);
    m_treeHint = m_tree->toolTip();
    if (QTreeWidgetItem* first = m_tree->topLevelItem(0))
        first->setText(0, Q(StringTable[strDefault]));
}

const TParlexItem* TfrmLingo::InfoOf(const QTreeWidgetItem* item) const
{
    if (!item)
        return nullptr;
    int index = item->data(0, InfoRole).toInt();
    if (index <= 0 || index > int(m_infos.size()))
        return nullptr;
    return m_infos[index - 1]->FindChild("INFO");
}

bool TfrmLingo::ListFolder(const std::string& folder)
{
    if (folder.empty() || !fsys::DirectoryExists(folder))
        return false;
    QDir dir(Q(folder));
    const QFileInfoList files = dir.entryInfoList(QStringList("*.prlx"), QDir::Files | QDir::Hidden,
                                                  QDir::Name);
    QTreeWidgetItem* chosen = nullptr;
    bool listed = false;
    for (const QFileInfo& file : files) {
        std::string path = file.absoluteFilePath().toStdString();
        std::unique_ptr<TParlexItem> root = ReadSection(path, "INFO");
        if (!root)
            continue;
        TParlexItem& info = root->Child("INFO");
        std::string language, ids;
        info.GetValue("Language", language);
        info.GetValue("LangID", ids);
        info.AddValue("FileName", path);
        m_infos.push_back(std::move(root));
        auto* item = new QTreeWidgetItem(m_tree, QStringList(LanguageText(language)));
        item->setData(0, InfoRole, int(m_infos.size()));
        listed = true;
        if (!LanguageFileName.empty() && SameFile(path, LanguageFileName))
            chosen = item;
        else if (!chosen && m_userLanguageId != 1033 && NamesLanguage(ids, m_userLanguageId))
            chosen = item;
    }
    if (chosen)
        m_tree->setCurrentItem(chosen);
    return listed;
}

std::string TfrmLingo::ChosenFile() const
{
    std::string file;
    if (const TParlexItem* info = InfoOf(m_tree->currentItem()))
        info->GetValue("FileName", file);
    return file;
}

void TfrmLingo::Preview()
{
    std::string file = ChosenFile();
    if (m_hasPreview && file == m_previewed)
        return;
    m_preview.Loaded = false;
    if (!file.empty() && fsys::FileExists(file)) {
        std::string error;
        if (!LoadLanguageInto(m_preview, file, &error)) {
            ReportLanguageProblem(this, Q(error));
            return;
        }
    } else {
        m_preview.LoadFromResource();
        m_preview.Loaded = true;
    }
    m_previewed = file;
    m_hasPreview = true;
    ApplyStrings(m_preview);
    QStringList problems = Translate(m_preview, this);
    if (!problems.isEmpty())
        ReportLanguageProblem(this, problems.join('\n'));
}

QString TfrmLingo::HintFor(const QTreeWidgetItem* item) const
{
    const TParlexItem* info = InfoOf(item);
    if (!info)
        return QString();
    static const char* const keys[] = {"Author", "Email", "LangID", "Language", "Version", "FileName"};
    QStringList lines;
    for (int i = 0; i < InfoLabelCount; ++i) {
        std::string value;
        info->GetValue(keys[i], value);
        lines << Q(InfoLabels[i]) + (i == InfoLabelCount - 1 ? Q(value) : LanguageText(value));
    }
    return lines.join("\r\n");
}

void TfrmLingo::ShowHintFor(QTreeWidgetItem* item)
{
    if (item == m_hintItem)
        return;
    m_hintItem = item;
    QString hint = item ? HintFor(item) : m_treeHint;
    m_tree->setToolTip(hint);
    if (item)
        item->setToolTip(0, hint);
    if (hint.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(QCursor::pos(), hint, m_tree);
}

bool TfrmLingo::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_tree->viewport()) {
        if (e->type() == QEvent::MouseMove) {
            auto* move = static_cast<QMouseEvent*>(e);
            if (!m_tree->itemAt(move->position().toPoint()))
                ShowHintFor(nullptr);
        } else if (e->type() == QEvent::Leave) {
            ShowHintFor(nullptr);
        }
    }
    return TfrmDialogBase::eventFilter(watched, e);
}
