/*
 * Keeps three views of one folder in step: the path box, the folder tree and the table of xml
 * files. The text in comboBoxPath is the value that counts; the slots for the tree, the list, the
 * default folder and the chooser write or read it and call refreshFileList. The constructor builds
 * the form, connects the signals, prepares the table and then loads the stored folders, in that
 * order. On OK, storeAcceptedPath copies the text to m_acceptedPath and updates the recent folders
 * in the settings.
 */
#include "docks/ovTemplateSettings.h"

#include "base/ovSettings.h"
#include "base/ovStyles.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeView>

namespace {
// Gives one spelling to compare: relative paths become absolute, and "C:/lib/" and "C:/lib/sub/.."
// both become "C:/lib". Links are not resolved and letter case is kept.
QString absoluteFolder(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

const QString kRecentPaths = QStringLiteral("RecentTemplatePathsList");
constexpr int kMaxRecentPaths = 10;
} // namespace

ovTemplateSettings::ovTemplateSettings(QWidget* parent) : QDialog(parent)
{
    setupUi();
    // Replaces the title that setupUi has just set through retranslateUi, so it must come after
    // it.
    setWindowTitle(tr("Settings"));
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    // The inner box has no title: no room is kept above it for one.
    setStyleSheet(ovStyles::windowStyle() + QStringLiteral("QGroupBox#groupBox_2 {margin-top:0px;}"));
    m_settings = ovSettings::instance();
    treeViewDir->setStyleSheet(ovStyles::treeListStyle());

    comboBoxPath->setEditable(true);
    comboBoxPath->setMaxVisibleItems(15);

    m_folderModel = new QFileSystemModel(this);
    m_folderModel->setFilter(QDir::Dirs | QDir::AllDirs | QDir::Drives | QDir::Hidden | QDir::NoDotAndDotDot);
    m_folderModel->setRootPath(QString());

    m_selection = new QItemSelectionModel(m_folderModel, this);
    treeViewDir->setModel(m_folderModel);
    treeViewDir->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // setModel gives the view a selection model of its own, so this one can only be put in after
    // it.
    treeViewDir->setSelectionModel(m_selection);
    treeViewDir->setColumnWidth(0, 400);

    expandAlong(m_acceptedPath);

    connect(buttonBox, &QDialogButtonBox::accepted, this, &ovTemplateSettings::slotAccept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &ovTemplateSettings::slotReject);
    connect(toolButtonDefaultPath, &QToolButton::clicked, this, &ovTemplateSettings::slotSetDefaultPath);
    connect(m_selection, &QItemSelectionModel::selectionChanged, this, &ovTemplateSettings::slotDirSelectionChanged);
    connect(comboBoxPath, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ovTemplateSettings::slotDirChanged);
    connect(toolButtonChoose, &QToolButton::clicked, this, &ovTemplateSettings::slotChooseDir);

    // The table must be set up before the stored folders are loaded, since loading fills it and
    // setupFileTable empties it.
    setupFileTable();
    loadRecentPaths();
}

ovTemplateSettings::~ovTemplateSettings() = default;

void ovTemplateSettings::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovTemplateSettings"));
    resize(974, 457);
    gridLayout = new QGridLayout(this);
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(11, 11, 11, 11);
    groupBox = new QGroupBox(this);
    gridLayout_2 = new QGridLayout(groupBox);
    gridLayout_2->setSpacing(6);
    gridLayout_2->setContentsMargins(11, 11, 11, 11);
    groupBox_2 = new QGroupBox(groupBox);
    // The style sheet in the constructor finds the inner box by this name.
    groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
    gridLayout_3 = new QGridLayout(groupBox_2);
    gridLayout_3->setSpacing(6);
    gridLayout_3->setContentsMargins(11, 11, 11, 11);

    treeViewDir = new QTreeView(groupBox_2);
    treeViewDir->setObjectName(QStringLiteral("treeViewDir"));
    treeViewDir->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    treeViewDir->header()->setDefaultSectionSize(50);
    gridLayout_3->addWidget(treeViewDir, 0, 0, 1, 5);

    tableWidgetFile = new QTableWidget(groupBox_2);
    tableWidgetFile->setObjectName(QStringLiteral("tableWidgetFile"));
    tableWidgetFile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    gridLayout_3->addWidget(tableWidgetFile, 0, 5, 2, 1);

    label = new QLabel(groupBox_2);
    label->setObjectName(QStringLiteral("label"));
    gridLayout_3->addWidget(label, 1, 0, 1, 1);

    comboBoxPath = new QComboBox(groupBox_2);
    comboBoxPath->setObjectName(QStringLiteral("comboBoxPath"));
    comboBoxPath->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    gridLayout_3->addWidget(comboBoxPath, 1, 1, 1, 1);

    toolButtonDefaultPath = new QToolButton(groupBox_2);
    toolButtonDefaultPath->setObjectName(QStringLiteral("toolButtonDefaultPath"));
    gridLayout_3->addWidget(toolButtonDefaultPath, 1, 3, 1, 1);

    toolButtonChoose = new QToolButton(groupBox_2);
    toolButtonChoose->setObjectName(QStringLiteral("toolButtonChoose"));
    gridLayout_3->addWidget(toolButtonChoose, 1, 4, 1, 1);

    gridLayout_2->addWidget(groupBox_2, 0, 0, 1, 1);
    gridLayout->addWidget(groupBox, 0, 0, 1, 1);

    buttonBox = new QDialogButtonBox(this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttonBox->setCenterButtons(true);
    gridLayout->addWidget(buttonBox, 1, 0, 1, 1);

    retranslateUi();
}

void ovTemplateSettings::retranslateUi()
{
    setWindowTitle(tr("Template Settings"));
    groupBox->setTitle(tr("Templates Directory Settings"));
    groupBox_2->setTitle(QString());
    label->setText(tr("Templates Path:"));
    toolButtonDefaultPath->setText(tr("Default"));
    toolButtonChoose->setText(tr("..."));
}

void ovTemplateSettings::changeEvent(QEvent* event)
{
    // Made once and kept by the dock: it follows a change of language while it lives.
    if (event->type() == QEvent::LanguageChange && groupBox)
    {
        retranslateUi();
        // retranslateUi has just put the form's longer title back, so the short one is set again.
        setWindowTitle(tr("Settings"));
        tableWidgetFile->setHorizontalHeaderLabels({tr("Filename"), tr("Date")});
    }
    QDialog::changeEvent(event);
}

// The base class is not called, so reject() is not run from here; the event stays accepted as it
// arrives and the dialog is hidden.
void ovTemplateSettings::closeEvent(QCloseEvent* event)
{
    // A close through the title bar only hides the dialog; exec() then answers rejected.
    Q_UNUSED(event);
}

// Opens the tree from the top down, one longer prefix at a time: "C:/lib/a" gives "C:/", "C:/lib/"
// and "C:/lib/a/". The slash after the drive matters, as "C:" alone does not name its root.
// Prefixes without a valid index are passed over by the view.
void ovTemplateSettings::expandAlong(const QString& path)
{
    treeViewDir->expand(m_folderModel->index(path));
    const QStringList parts = path.split(QLatin1Char('/'));
    QString prefix;
    for (const QString& part : parts)
    {
        prefix += part + QLatin1Char('/');
        treeViewDir->expand(m_folderModel->index(prefix));
    }
}

// Opens only the folders above path, then makes path current. That changes the selection, so
// slotDirSelectionChanged may run from here and write the path box and the table; a path the model
// does not know leaves the tree as it is.
void ovTemplateSettings::selectFolderInTree(const QString& path)
{
    const QModelIndex index = m_folderModel->index(path);
    if (!index.isValid())
        return;
    expandAlong(QFileInfo(path).absolutePath());
    treeViewDir->setCurrentIndex(index);
    treeViewDir->scrollTo(index);
}

void ovTemplateSettings::setupFileTable()
{
    tableWidgetFile->setRowCount(0);
    tableWidgetFile->setColumnCount(2);
    tableWidgetFile->setHorizontalHeaderLabels({tr("Filename"), tr("Date")});
    tableWidgetFile->setColumnWidth(0, 180);
    tableWidgetFile->setColumnWidth(1, 150);
    tableWidgetFile->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableWidgetFile->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    tableWidgetFile->horizontalHeader()->hide();
    tableWidgetFile->verticalHeader()->hide();
    tableWidgetFile->setShowGrid(false);
    tableWidgetFile->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void ovTemplateSettings::loadRecentPaths()
{
    const QStringList stored = m_settings->value(kRecentPaths).toStringList();
    // The limit counts stored entries, not shown ones: if 2 of the first 10 are gone from the
    // disk, 8 are added and the eleventh is not tried.
    for (int i = 0; i < stored.size() && i < kMaxRecentPaths; ++i)
    {
        if (QFileInfo(stored.at(i)).isDir())
            comboBoxPath->addItem(stored.at(i));
    }
    const QString current = m_settings->templateDir();
    // Adding the first entry to the empty box makes it current and runs slotDirChanged, so the
    // folder in use is written after the loop.
    comboBoxPath->setEditText(current);
    selectFolderInTree(current);
    // The tree answers the selection asynchronously when the folder model has not listed the
    // folder yet; the table must not wait for that.
    refreshFileList();
}

void ovTemplateSettings::slotDirSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    const QModelIndexList rows = m_selection->selectedRows(0);
    // The tree allows several selected rows; with none or more than one there is no single folder
    // to take, so the path stays.
    if (rows.size() != 1)
        return;
    comboBoxPath->setEditText(m_folderModel->fileInfo(rows.first()).absoluteFilePath());
    refreshFileList();
}

// Runs when another list entry becomes current. setEditText does not change the index, so the code
// that uses it selects the folder and refreshes the table itself.
void ovTemplateSettings::slotDirChanged()
{
    selectFolderInTree(comboBoxPath->currentText());
    refreshFileList();
}

void ovTemplateSettings::slotSetDefaultPath()
{
    const QString folder = ovSettings::defaultTemplateDir();
    if (absoluteFolder(folder) == absoluteFolder(comboBoxPath->currentText()))
        return;
    comboBoxPath->setEditText(folder);
    selectFolderInTree(folder);
    refreshFileList();
}

void ovTemplateSettings::slotChooseDir()
{
    const QString caption = tr("Open Directory");
    QString folder;
    if (m_chooser)
        folder = m_chooser(this, caption, comboBoxPath->currentText());
    else
        folder = QFileDialog::getExistingDirectory(this, caption, comboBoxPath->currentText(),
                                                   QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks |
                                                       QFileDialog::DontUseNativeDialog);
    if (folder.isEmpty())
        return;
    comboBoxPath->setEditText(folder);
    selectFolderInTree(folder);
    refreshFileList();
}

void ovTemplateSettings::refreshFileList()
{
    tableWidgetFile->setRowCount(0);
    const QFileInfoList entries = QDir(comboBoxPath->currentText()).entryInfoList();
    const QString format = QLocale::system().dateTimeFormat(QLocale::ShortFormat);
    for (const QFileInfo& entry : entries)
    {
        // The suffix is the part after the last dot and is compared with letter case: "a.b.xml" is
        // listed, "a.XML" is not.
        if (entry.suffix() != QLatin1String("xml"))
            continue;
        const int row = tableWidgetFile->rowCount();
        tableWidgetFile->insertRow(row);
        tableWidgetFile->setItem(row, 0, new QTableWidgetItem(entry.fileName()));
        tableWidgetFile->setItem(row, 1, new QTableWidgetItem(entry.lastModified().toString(format)));
    }
}

// A text that names no folder is not stored: the dialog still closes as accepted, and
// templatePath() keeps its earlier value.
void ovTemplateSettings::slotAccept()
{
    if (QFileInfo(comboBoxPath->currentText()).isDir())
        storeAcceptedPath();
    accept();
}

void ovTemplateSettings::slotReject()
{
    reject();
}

void ovTemplateSettings::storeAcceptedPath()
{
    // Set before the comparison, so templatePath() answers even when the folder is already in use
    // and the recent list stays untouched.
    m_acceptedPath = comboBoxPath->currentText();
    if (absoluteFolder(m_settings->templateDir()) == absoluteFolder(m_acceptedPath))
        return;
    QStringList recent = m_settings->value(kRecentPaths).toStringList();
    // Removing the path first moves a known folder to the front without doubling it: a full list
    // of 10 stays at 10, while a new folder makes 11 and drops the last entry.
    recent.removeAll(m_acceptedPath);
    recent.prepend(m_acceptedPath);
    while (recent.size() > kMaxRecentPaths)
        recent.removeLast();
    {
        // Clearing and refilling change the current index, which would run slotDirChanged in the
        // middle of the update.
        const QSignalBlocker blocker(comboBoxPath);
        comboBoxPath->clear();
        comboBoxPath->addItems(recent);
        comboBoxPath->setEditText(m_acceptedPath);
    }
    m_settings->setValue(kRecentPaths, recent);
}
