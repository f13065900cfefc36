#include "board/batch/ovbDialog_BatchTool.h"
#include "platform/ovSaveFile.h"

#include "board/batch/imaging/ovBatchAutoAssign.h"
#include "board/batch/ovbBatchRun.h"
#include "board/engine/ovbRobot.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "base/ovLog.h"
#include "base/ovSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFutureInterface>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QSettings>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QThreadPool>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace {
const QString kChip = QStringLiteral("Chip_");

void logInfo(const QString& text, int level)
{
    ovLog::instance()->showLogInfo(text, level);
}

ovImage* openTemplate(const QString& name)
{
    for (ovImage* t : ovCore_ImageManager::instance()->templates())
    {
        if (t->name() == name)
            return t;
    }
    return nullptr;
}

QStringList openTemplateNames()
{
    QStringList names;
    for (ovImage* t : ovCore_ImageManager::instance()->templates())
        names.append(t->name());
    return names;
}

void paintRow(QStandardItemModel* model, int row, bool red)
{
    for (int c = 0; c < 4 && c < model->columnCount(); ++c)
    {
        if (QStandardItem* item = model->item(row, c))
            item->setData(red ? QVariant(QBrush(Qt::red)) : QVariant(), Qt::BackgroundRole);
    }
}

void setCell(QStandardItemModel* model, int row, int column, const QString& text)
{
    if (QStandardItem* item = model->item(row, column))
        item->setText(text);
    else
        model->setItem(row, column, new QStandardItem(text));
}
} // namespace

// --- the combo delegate

QWidget* VDelegateCombox::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* box = new QComboBox(parent);
    box->addItems(items);
    return box;
}

void VDelegateCombox::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* box = static_cast<QComboBox*>(editor);
    box->setCurrentIndex(box->findText(index.data(Qt::EditRole).toString(), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void VDelegateCombox::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const QString text = static_cast<QComboBox*>(editor)->currentText();
    model->setData(index, text, Qt::EditRole);
    if (!owner)
        return;
    const QString first = model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString();
    if (first == QLatin1String("Image"))
        owner->setImageTemplate(index, text);
    else if (first == QLatin1String("Name"))
        owner->setChipValue(index, text);
}

void VDelegateCombox::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                           const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

// --- automatic assignment state (shared with the worker)

struct ovbDialog_BatchTool::Assign
{
    QString folder;
    QStringList images;
    QStringList templateNames;
    std::vector<cv::Mat> templates;
    std::vector<ovBatchAssignment> result;
    std::atomic<bool> stop{false};
    QFutureInterface<void> future;
};

// --- construction

ovbDialog_BatchTool::ovbDialog_BatchTool(QWidget* parent) : QDialog(parent)
{
    setupUi();
    setWindowIcon(QIcon(QStringLiteral(":/ORVI/Icons/orvi_32x32.png")));
    setSizeGripEnabled(true);
    // The full size where the screen has room for it.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1693, 844);
    resize(std::min(1693, screen.width()), std::min(844, screen.height()));
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);

    toolSettings = ovbBatch::openToolSettings(this);
    ovSettings::instance();
    QDir().mkpath(ovSettings::dataDir());
    records =
        ovbBatch::openIniFile(QDir(ovSettings::dataDir()).filePath(QLatin1String(ovbBatch::RecordFileName)), this);

    gv_image->setScene(new QGraphicsScene(gv_image));
    graphicsView->setScene(new QGraphicsScene(graphicsView));

    dirMenu = new QMenu(this);
    dirMenu->addAction(tr("Open"), this, &ovbDialog_BatchTool::slotOpenFile);
    dirMenu->addSeparator();
    dirMenu->addAction(tr("Open Config"), this, &ovbDialog_BatchTool::slotOpenConfigFile);
    dirMenu->addSeparator();
    dirMenu->addAction(tr("New Config"), this, &ovbDialog_BatchTool::slotNewConfiguration);
    dirMenu->addSeparator();
    dirMenu->addAction(tr("Remove Config"), this, &ovbDialog_BatchTool::slotRemoveConfiguration);
    dirMenu->addSeparator();
    dirMenu->addAction(tr("Inspect"), this, &ovbDialog_BatchTool::slotInspectCurrentDir);

    dirModel = new QFileSystemModel(this);
    dirModel->setRootPath(QDir::homePath());
    imageModel = new QStandardItemModel(this);
    imageModel->setHorizontalHeaderLabels({QStringLiteral("Image"), QStringLiteral("Template"), QStringLiteral("Match"),
                                           QStringLiteral("Creation"), QStringLiteral("Time")});
    chipModel = new QStandardItemModel(this);
    chipModel->setHorizontalHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Status"), QStringLiteral("Inspection")});
    recordModel = new QStandardItemModel(this);
    recordModel->setHorizontalHeaderLabels({QStringLiteral("Inspected Folder"), QStringLiteral("Accuracy"),
                                            QStringLiteral("Final Date"), QStringLiteral("Inspection"),
                                            QStringLiteral("Comments")});
    dirSelection = new QItemSelectionModel(dirModel, this);
    imageSelection = new QItemSelectionModel(imageModel, this);
    chipSelection = new QItemSelectionModel(chipModel, this);
    recordSelection = new QItemSelectionModel(recordModel, this);

    tv_dir->setModel(dirModel);
    tv_dir->setSelectionModel(dirSelection);
    tv_dir->setColumnWidth(0, 250);
    tv_dir->setContextMenuPolicy(Qt::CustomContextMenu);
    tv_image->setModel(imageModel);
    tv_image->setSelectionModel(imageSelection);
    tv_chip->setModel(chipModel);
    tv_chip->setSelectionModel(chipSelection);
    tv_record->setModel(recordModel);
    tv_record->setSelectionModel(recordSelection);
    const int imageWidths[] = {150, 130, 80, 80};
    for (int c = 0; c < 4; ++c)
        tv_image->setColumnWidth(c, imageWidths[c]);
    tv_chip->setColumnWidth(0, 80);
    tv_chip->setColumnWidth(1, 120);
    tv_record->setColumnWidth(0, 250);
    for (QTreeView* v : {tv_dir})
        v->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (QTableView* v : {tv_image, tv_chip, tv_record})
    {
        // Every action on these tables works on whole rows: a click on any cell must select its row.
        v->setSelectionMode(QAbstractItemView::ExtendedSelection);
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->setSortingEnabled(true);
        v->horizontalHeader()->setStretchLastSection(true);
        v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        v->verticalHeader()->setDefaultSectionSize(20);
    }

    connect(text_comments, &QTextEdit::textChanged, this, &ovbDialog_BatchTool::slotCommentsChanged);

    // The remembered folder and its ancestors are opened in the tree.
    const QString last = toolSettings->value(QStringLiteral("LastDir")).toString();
    // Without a remembered folder the tree opens at the user's home rather than at "/".
    const QString start = !last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath();
    for (QDir d(start);;)
    {
        tv_dir->expand(dirModel->index(d.absolutePath()));
        if (!d.cdUp())
            break;
    }
    // The model reads folders in the background: scroll once the start folder's parent is read.
    auto scrolled = std::make_shared<QMetaObject::Connection>();
    *scrolled = connect(dirModel, &QFileSystemModel::directoryLoaded, this, [this, start, scrolled](const QString&) {
        const QModelIndex index = dirModel->index(start);
        if (!index.isValid())
            return;
        tv_dir->scrollTo(index, QAbstractItemView::PositionAtTop);
        disconnect(*scrolled);
    });

    templateDelegate = new VDelegateCombox(openTemplateNames());
    statusDelegate = new VDelegateCombox({QStringLiteral("Good"), QStringLiteral("NG")});
    inspectionDelegate = new VDelegateCombox({QStringLiteral("Unknown"), QStringLiteral("Good"), QStringLiteral("NG")});
    for (VDelegateCombox* d : {templateDelegate, statusDelegate, inspectionDelegate})
        d->owner = this;
    tv_image->setItemDelegateForColumn(1, templateDelegate);
    tv_chip->setItemDelegateForColumn(2, statusDelegate);
    tv_chip->setItemDelegateForColumn(3, inspectionDelegate);

    connect(tv_dir, &QTreeView::customContextMenuRequested, this, &ovbDialog_BatchTool::slotShowDirMenu);
    connect(btn_showTemplate, &QPushButton::clicked, this, &ovbDialog_BatchTool::slotLoadTemplateThumbnails);
    connect(cb_changeTmplDir, &QCheckBox::stateChanged, this, &ovbDialog_BatchTool::slotSetIsChangeTmplDir);
    connect(btn_clearORVI, &QPushButton::clicked, ovCore_ImageManager::instance(),
            &ovCore_ImageManager::slotRemoveAllVImages);
    connect(btn_autoConf, &QPushButton::clicked, this, &ovbDialog_BatchTool::slotAutoConfig);
    connect(btn_inspect, &QPushButton::clicked, this, &ovbDialog_BatchTool::slotInspectSelectedDirs);
    connect(btn_stop, &QPushButton::clicked, this, &ovbDialog_BatchTool::slotStopInspection);
    connect(cb_filter, &QComboBox::textActivated, this, &ovbDialog_BatchTool::slotFilterTextChanged);
    connect(cb_filter, &QComboBox::editTextChanged, this, &ovbDialog_BatchTool::slotFilterTextChanged);
    connect(cb_applyTemplate, &QComboBox::textActivated, this, &ovbDialog_BatchTool::slotApplyTemplate);
    connect(btn_resetTemplate, &QPushButton::clicked, this, &ovbDialog_BatchTool::slotResetTemplate);
    connect(btn_updateMTs, &QPushButton::clicked, this, &ovbDialog_BatchTool::slotUpdateMTsFromTemplate);
    connect(btn_inspectImage, &QPushButton::clicked, this, &ovbDialog_BatchTool::slotInspectImages);
    connect(btn_saveImage, &QPushButton::clicked, this, &ovbDialog_BatchTool::slotSaveImage);
    connect(btn_setChipNG, &QPushButton::clicked, this, &ovbDialog_BatchTool::slotSetChipAsNG);
    connect(btn_removeRecord, &QPushButton::clicked, this, &ovbDialog_BatchTool::slotRemoveRecord);
    connect(btn_selectAllRecords, &QPushButton::clicked, this, &ovbDialog_BatchTool::slotSelectAllRecords);
    connect(btn_onTop, &QPushButton::clicked, this, &ovbDialog_BatchTool::slotSetOnTop);
    connect(btn_commentsEditor, &QPushButton::clicked, this, &ovbDialog_BatchTool::slotShowCommentsEditor);
    connect(dirSelection, &QItemSelectionModel::selectionChanged, this, &ovbDialog_BatchTool::slotDirSelectionChanged);
    connect(imageSelection, &QItemSelectionModel::selectionChanged, this,
            &ovbDialog_BatchTool::slotImageSelectionChanged);
    connect(recordSelection, &QItemSelectionModel::selectionChanged, this,
            &ovbDialog_BatchTool::slotRecordSelectionChanged);
    connect(recordModel, &QStandardItemModel::itemChanged, this, &ovbDialog_BatchTool::slotRecordItemChanged);
    connect(tv_record, &QTableView::clicked, this, &ovbDialog_BatchTool::slotRecordClicked);

    m_run = new ovbBatchRun(this);
    connect(m_run, &ovbBatchRun::sigImageStarted, this, &ovbDialog_BatchTool::slotRunImageStarted);
    connect(m_run, &ovbBatchRun::sigImageDone, this, &ovbDialog_BatchTool::slotRunImageDone);
    connect(m_run, &ovbBatchRun::sigFinished, this, &ovbDialog_BatchTool::slotRunFinished);
    connect(m_run, &ovbBatchRun::sigProgress, this, [this](int done, int total) {
        pb_run->setMaximum(std::max(total, 1));
        pb_run->setValue(done);
    });

    loadRecords();
    slotLoadTemplateThumbnails();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        selectFolder(last);

    changeTemplateDir = toolSettings->value(QStringLiteral("IS_CHANGE_TEMPLATE_DIR"), false).toBool();
    cb_changeTmplDir->setChecked(changeTemplateDir);
}

ovbDialog_BatchTool::~ovbDialog_BatchTool()
{
    if (m_assign)
        m_assign->stop = true;
    if (m_assignWatcher)
        m_assignWatcher->waitForFinished();
    delete templateDelegate;
    delete statusDelegate;
    delete inspectionDelegate;
}

void ovbDialog_BatchTool::setupUi()
{
    setObjectName(QStringLiteral("ovbDialog_BatchTool"));
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);

    auto* left = new QVBoxLayout;
    left->setSizeConstraint(QLayout::SetFixedSize);
    label_image = new QLabel(this);
    label_image->setObjectName(QStringLiteral("label_image"));
    label_image->setMinimumHeight(23);
    label_image->setAlignment(Qt::AlignCenter);
    gv_image = new QGraphicsView(this);
    gv_image->setObjectName(QStringLiteral("gv_image"));
    gv_image->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    gv_image->setMinimumSize(250, 200);
    btn_showTemplate = new QPushButton(this);
    btn_showTemplate->setObjectName(QStringLiteral("btn_showTemplate"));
    graphicsView = new QGraphicsView(this);
    graphicsView->setObjectName(QStringLiteral("graphicsView"));
    graphicsView->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    graphicsView->setMinimumWidth(250);
    left->addWidget(label_image);
    left->addWidget(gv_image);
    left->addWidget(btn_showTemplate);
    left->addWidget(graphicsView);
    grid->addLayout(left, 0, 0, 2, 1);

    auto* upper = new QGridLayout;
    auto* bars = new QVBoxLayout;
    auto* bar1 = new QHBoxLayout;
    label_config = new QLabel(this);
    label_config->setObjectName(QStringLiteral("label_config"));
    QFont ten = label_config->font();
    ten.setPointSize(10);
    label_config->setFont(ten);
    cb_changeTmplDir = new QCheckBox(this);
    cb_changeTmplDir->setObjectName(QStringLiteral("cb_changeTmplDir"));
    cb_changeTmplDir->setFont(ten);
    btn_clearORVI = new QPushButton(this);
    btn_clearORVI->setObjectName(QStringLiteral("btn_clearORVI"));
    btn_autoConf = new QPushButton(this);
    btn_autoConf->setObjectName(QStringLiteral("btn_autoConf"));
    btn_inspect = new QPushButton(this);
    btn_inspect->setObjectName(QStringLiteral("btn_inspect"));
    btn_stop = new QPushButton(this);
    btn_stop->setObjectName(QStringLiteral("btn_stop"));
    pb_run = new QProgressBar(this);
    pb_run->setObjectName(QStringLiteral("pb_run"));
    pb_run->setMaximumWidth(160);
    pb_run->setValue(0);
    bar1->addWidget(label_config);
    bar1->addStretch(1);
    for (QWidget* w :
         std::initializer_list<QWidget*>{cb_changeTmplDir, btn_clearORVI, btn_autoConf, btn_inspect, btn_stop, pb_run})
        bar1->addWidget(w);

    auto* bar2 = new QHBoxLayout;
    cb_filter = new QComboBox(this);
    cb_filter->setObjectName(QStringLiteral("cb_filter"));
    cb_filter->setEditable(true);
    for (int i = 0; i <= 8; ++i)
        cb_filter->addItem(QStringLiteral("Frame%1").arg(i));
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    cb_applyTemplate = new QComboBox(this);
    cb_applyTemplate->setObjectName(QStringLiteral("cb_applyTemplate"));
    btn_resetTemplate = new QPushButton(this);
    btn_resetTemplate->setObjectName(QStringLiteral("btn_resetTemplate"));
    btn_resetTemplate->setMaximumWidth(50);
    cb_clearAllImages = new QCheckBox(this);
    cb_clearAllImages->setObjectName(QStringLiteral("cb_clearAllImages"));
    btn_updateMTs = new QPushButton(this);
    btn_updateMTs->setObjectName(QStringLiteral("btn_updateMTs"));
    btn_inspectImage = new QPushButton(this);
    btn_inspectImage->setObjectName(QStringLiteral("btn_inspectImage"));
    btn_inspectImage->setMaximumWidth(60);
    btn_saveImage = new QPushButton(this);
    btn_saveImage->setObjectName(QStringLiteral("btn_saveImage"));
    btn_saveImage->setMaximumWidth(60);
    for (QWidget* w :
         std::initializer_list<QWidget*>{cb_filter, label, cb_applyTemplate, btn_resetTemplate, cb_clearAllImages,
                                         btn_updateMTs, btn_inspectImage, btn_saveImage})
        bar2->addWidget(w);

    auto* bar3 = new QHBoxLayout;
    btn_setChipNG = new QPushButton(this);
    btn_setChipNG->setObjectName(QStringLiteral("btn_setChipNG"));
    bar3->addStretch(1);
    bar3->addWidget(btn_setChipNG);
    bar3->addStretch(1);
    bars->addLayout(bar1);
    bars->addLayout(bar2);
    bars->addLayout(bar3);
    upper->addLayout(bars, 0, 0);

    auto* views = new QHBoxLayout;
    tv_dir = new QTreeView(this);
    tv_dir->setObjectName(QStringLiteral("tv_dir"));
    tv_image = new QTableView(this);
    tv_image->setObjectName(QStringLiteral("tv_image"));
    tv_chip = new QTableView(this);
    tv_chip->setObjectName(QStringLiteral("tv_chip"));
    views->addWidget(tv_dir);
    views->addWidget(tv_image);
    views->addWidget(tv_chip);
    upper->addLayout(views, 2, 0);
    grid->addLayout(upper, 0, 1);

    auto* lower = new QGridLayout;
    auto* recordBar = new QHBoxLayout;
    btn_removeRecord = new QPushButton(this);
    btn_removeRecord->setObjectName(QStringLiteral("btn_removeRecord"));
    btn_selectAllRecords = new QPushButton(this);
    btn_selectAllRecords->setObjectName(QStringLiteral("btn_selectAllRecords"));
    btn_onTop = new QPushButton(this);
    btn_onTop->setObjectName(QStringLiteral("btn_onTop"));
    btn_onTop->setCheckable(true);
    btn_commentsEditor = new QPushButton(this);
    btn_commentsEditor->setObjectName(QStringLiteral("btn_commentsEditor"));
    btn_commentsEditor->setCheckable(true);
    btn_commentsEditor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (QWidget* w :
         std::initializer_list<QWidget*>{btn_removeRecord, btn_selectAllRecords, btn_onTop, btn_commentsEditor})
        recordBar->addWidget(w);
    lower->addLayout(recordBar, 0, 0, 1, 2);
    tv_record = new QTableView(this);
    tv_record->setObjectName(QStringLiteral("tv_record"));
    tabWidget = new QTabWidget(this);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    tabWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tab"));
    auto* tabLayout = new QVBoxLayout(tab);
    te_statistical = new QTextEdit(tab);
    te_statistical->setObjectName(QStringLiteral("te_statistical"));
    // The report's columns line up only in a fixed-pitch font.
    QFont mono(QStringLiteral("Monospace"), 9);
    mono.setStyleHint(QFont::TypeWriter);
    te_statistical->setFont(mono);
    tabLayout->addWidget(te_statistical);
    auto* tab2 = new QWidget;
    tab2->setObjectName(QStringLiteral("tab_2"));
    auto* tab2Layout = new QVBoxLayout(tab2);
    text_comments = new QTextEdit(tab2);
    text_comments->setObjectName(QStringLiteral("text_comments"));
    tab2Layout->addWidget(text_comments);
    tabWidget->addTab(tab, QString());
    tabWidget->addTab(tab2, QString());
    tabWidget->setCurrentIndex(1);
    lower->addWidget(tv_record, 1, 0);
    lower->addWidget(tabWidget, 1, 1);
    grid->addLayout(lower, 1, 1);
    // No button takes Return: the window answers no key but F1, F2 and F6.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
    retranslateUi();
}

void ovbDialog_BatchTool::retranslateUi()
{
    setWindowTitle(tr("Batch Inspection"));
    label_image->setText(tr("Image"));
    btn_showTemplate->setText(tr("Update Template"));
    cb_changeTmplDir->setText(tr("Use Local Templates"));
    btn_clearORVI->setText(tr("Clear ORVI"));
    btn_autoConf->setText(tr("AutoConf"));
    btn_inspect->setText(tr("Inspect"));
    btn_stop->setText(tr("Stop"));
    label->setText(tr("Apply:"));
    btn_resetTemplate->setText(tr("Reset"));
    cb_clearAllImages->setText(tr("ClearORVI"));
    btn_updateMTs->setText(tr("UpdateMTs"));
    btn_inspectImage->setText(tr("Inspect"));
    btn_saveImage->setText(tr("Save"));
    btn_setChipNG->setText(tr("Set NG"));
    btn_removeRecord->setText(tr("Remove"));
    btn_selectAllRecords->setText(tr("Select All"));
    btn_onTop->setText(tr("On TOP"));
    btn_commentsEditor->setText(tr(" Only Show Comments Editor"));
    tabWidget->setTabText(0, tr("Inspection Status"));
    tabWidget->setTabText(1, tr("Comments"));
}

QString ovbDialog_BatchTool::reportText() const
{
    return te_statistical->toPlainText();
}

QString ovbDialog_BatchTool::configLabel() const
{
    return label_config->text();
}

// --- helpers

int ovbDialog_BatchTool::selectedDirRowCount() const
{
    return dirSelection->selectedRows(0).size();
}

QString ovbDialog_BatchTool::selectedFolder() const
{
    const QModelIndexList rows = dirSelection->selectedRows(0);
    if (rows.size() != 1)
        return QString();
    const QFileInfo info = dirModel->fileInfo(rows.first());
    if (info.isDir())
        return info.absoluteFilePath();
    if (info.isFile())
        return info.absolutePath();
    return QString();
}

void ovbDialog_BatchTool::selectFolder(const QString& folder)
{
    const QModelIndex index = dirModel->index(QDir(folder).absolutePath());
    if (!index.isValid())
        return;
    dirSelection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    tv_dir->setCurrentIndex(index);
}

QModelIndex ovbDialog_BatchTool::imageIndex(int row, int column) const
{
    return imageModel->index(row, column);
}

void ovbDialog_BatchTool::keyPressEvent(QKeyEvent* event)
{
    switch (event->key())
    {
    case Qt::Key_F1:
        slotAutoConfig();
        break;
    case Qt::Key_F2:
        slotRemoveConfiguration();
        break;
    case Qt::Key_F6:
        slotSaveImage();
        break;
    default:
        break; // no key closes the window
    }
}

// --- configuration

void ovbDialog_BatchTool::createConfiguration(bool autoAssign)
{
    if (selectedDirRowCount() != 1 || isAssigning() || runState == 0)
        return;
    const QString folder = selectedFolder();
    if (folder.isEmpty())
        return;
    loadConfiguration(nullptr);
    delete config;
    config = ovbBatch::openIniFile(QDir(folder).filePath(QLatin1String(ovbBatch::ConfigFileName)), this);

    auto assign = std::make_shared<Assign>();
    assign->folder = folder;
    assign->images = ovbBatch::folderImages(folder);
    if (!autoAssign)
    {
        assign->future.reportStarted();
        assign->future.reportFinished();
        m_assign = assign;
        slotAutoAssignFinished();
        return;
    }
    // The templates' small copies are made here (their pixels belong to the GUI thread); the
    // pictures are read and registered on the workers.
    const ovBatchAssignParams params;
    for (ovImage* t : ovCore_ImageManager::instance()->templates())
    {
        assign->templateNames.append(t->name());
        // The template's own pixels, reduced exactly as the boards read from the folder are, so a
        // 16-bit template and its 16-bit boards land on the same grey scale (its display window,
        // which the boards know nothing of, plays no part).
        cv::Mat thumbnail = ovBatchAssignThumbnail(t->originalMat(), params.side);
        if (thumbnail.empty())
            thumbnail = ovBatchAssignThumbnail(t->mat8(), params.side);
        assign->templates.push_back(thumbnail);
    }
    m_assign = assign;
    if (!m_assignWatcher)
    {
        m_assignWatcher = new QFutureWatcher<void>(this);
        connect(m_assignWatcher, &QFutureWatcher<void>::finished, this, &ovbDialog_BatchTool::slotAutoAssignFinished);
        connect(m_assignWatcher, &QFutureWatcher<void>::progressValueChanged, this,
                [this](int value) { pb_run->setValue(value); });
    }
    label_config->setText(tr("Assigning templates..."));
    pb_run->setMaximum(std::max(1, int(assign->images.size())));
    pb_run->setValue(0);
    // The folder stays chosen until its file is written.
    for (QWidget* w : std::initializer_list<QWidget*>{tv_dir, btn_autoConf, btn_inspect})
        w->setEnabled(false);
    assign->future.setProgressRange(0, assign->images.size());
    assign->future.reportStarted();
    m_assignWatcher->setFuture(assign->future.future());
    QThreadPool::globalInstance()->start([assign, params] {
        const QString folder = assign->folder;
        const QStringList images = assign->images;
        assign->result = ovBatchAssignAll(
            images.size(), [&](int i) { return ovbBatchRun::readGreyPicture(QDir(folder).filePath(images.at(i))); },
            assign->templates, params, &assign->stop, [&](int done) { assign->future.setProgressValue(done); });
        assign->future.reportFinished();
    });
}

void ovbDialog_BatchTool::waitForAutoAssign()
{
    if (m_assignWatcher && m_assign)
    {
        m_assignWatcher->waitForFinished();
        if (m_assign)
            slotAutoAssignFinished();
    }
}

void ovbDialog_BatchTool::slotAutoAssignFinished()
{
    // A late signal of an earlier assignment must not end the one under way.
    if (m_assign && m_assignWatcher && !m_assign->future.isFinished())
        return;
    const std::shared_ptr<Assign> assign = std::move(m_assign);
    m_assign.reset();
    const bool idle = runState != 0;
    for (QWidget* w : std::initializer_list<QWidget*>{tv_dir, btn_autoConf, btn_inspect})
        w->setEnabled(idle);
    if (!assign)
        return;
    const QString file = QDir(assign->folder).filePath(QLatin1String(ovbBatch::ConfigFileName));
    if (assign->stop)
    {
        // A stopped assignment writes nothing.
        label_config->setText(QFileInfo(file).isFile() ? tr("Found configure file") : tr("No configure file"));
        return;
    }
    if (!config || config->fileName() != file)
    {
        delete config;
        config = ovbBatch::openIniFile(file, this);
    }
    for (int i = 0; i < assign->images.size(); ++i)
    {
        config->beginGroup(assign->images.at(i));
        const size_t k = static_cast<size_t>(i);
        const int best = k < assign->result.size() ? assign->result[k].templateIndex : -1;
        if (best >= 0)
        {
            const QString name = assign->templateNames.at(best);
            config->setValue(QStringLiteral("Template"), name);
            assignTemplateChips(name);
        }
        else
        {
            config->setValue(QStringLiteral("Template"), QLatin1String(ovbBatch::NotDecided));
        }
        config->setValue(QStringLiteral("Path"), assign->folder);
        config->setValue(QStringLiteral("Chips"), QString());
        config->endGroup();
    }
    ovbBatch::saveIniFile(*config);
    label_config->setText(tr("Found configure file"));
    loadConfiguration(config);
}

void ovbDialog_BatchTool::loadConfiguration(QSettings* configuration)
{
    imageModel->setRowCount(0);
    if (!configuration)
        return;
    const QStringList groups = configuration->childGroups();
    imageModel->setRowCount(groups.size());
    const QString base = selectedFolder();
    for (int i = 0; i < groups.size(); ++i)
    {
        const QString& group = groups.at(i);
        const QString templ = configuration->value(group + QStringLiteral("/Template")).toString();
        const QFileInfo file(QDir(base).filePath(group));
        setCell(imageModel, i, 0, group);
        setCell(imageModel, i, 1, templ);
        setCell(imageModel, i, 2,
                ovbBatch::groupMatches(*configuration, group) ? QStringLiteral("Match") : QStringLiteral("NotMatch"));
        setCell(imageModel, i, 3, file.exists() ? file.lastModified().time().toString(Qt::TextDate) : QString());
        setCell(imageModel, i, 4, QString());
    }
}

void ovbDialog_BatchTool::setImageTemplate(const QModelIndex& index, const QString& templateName)
{
    if (!config || index.column() != 1)
        return;
    const QString image = imageModel->index(index.row(), 0).data().toString();
    if (!config->childGroups().contains(image))
        return;
    config->beginGroup(image);
    ovbBatch::removeChipKeys(*config);
    config->setValue(QStringLiteral("Template"), templateName);
    logInfo(QStringLiteral("Set Template ") + templateName, 0);
    assignTemplateChips(templateName);
    config->endGroup();
    ovbBatch::saveIniFile(*config);
}

void ovbDialog_BatchTool::assignTemplateChips(const QString& templateName)
{
    ovImage* templ = openTemplate(templateName);
    if (!templ || !config)
        return;
    const QStringList keys = ovbBatch::writeTemplateChips(*config, templ);
    const QList<ovbRobot*> robots = ovbBatch::robotsOf(templ);
    chipModel->setRowCount(keys.size());
    for (int k = 0; k < keys.size(); ++k)
    {
        setCell(chipModel, k, 0, keys.at(k).mid(kChip.size()));
        setCell(chipModel, k, 1, robots.at(k)->typeName());
        setCell(chipModel, k, 2, QStringLiteral("Good"));
        setCell(chipModel, k, 3, QStringLiteral("Unknown"));
        paintRow(chipModel, k, false);
    }
}

void ovbDialog_BatchTool::slotApplyTemplate(const QString& templateName)
{
    for (const QModelIndex& row : imageSelection->selectedRows(0))
    {
        setCell(imageModel, row.row(), 1, templateName);
        setImageTemplate(imageIndex(row.row(), 1), templateName);
    }
}

void ovbDialog_BatchTool::slotResetTemplate()
{
    if (!config)
        return;
    for (const QModelIndex& row : imageSelection->selectedRows(0))
    {
        setCell(imageModel, row.row(), 1, QLatin1String(ovbBatch::NotDecided));
        config->beginGroup(row.data().toString());
        config->setValue(QStringLiteral("Template"), QLatin1String(ovbBatch::NotDecided));
        ovbBatch::removeChipKeys(*config);
        chipModel->setRowCount(0);
        config->endGroup();
    }
    ovbBatch::saveIniFile(*config);
}

void ovbDialog_BatchTool::slotUpdateMTsFromTemplate()
{
    for (int row = 0; row < imageModel->rowCount(); ++row)
        setImageTemplate(imageIndex(row, 1), imageIndex(row, 1).data().toString());
}

void ovbDialog_BatchTool::loadImageChips(const QString& imageName)
{
    if (!config)
        return;
    config->beginGroup(imageName);
    QStringList keys;
    for (const QString& key : config->childKeys())
    {
        if (key.startsWith(kChip))
            keys.append(key);
    }
    chipModel->setRowCount(0);
    chipModel->setRowCount(keys.size());
    int r = 0;
    for (const QString& key : keys)
    {
        const QStringList f = config->value(key).toString().split(QLatin1Char(';'));
        if (f.size() != 3)
            continue;
        setCell(chipModel, r, 0, key.mid(kChip.size()));
        setCell(chipModel, r, 1, f.at(0));
        setCell(chipModel, r, 2, f.at(1));
        setCell(chipModel, r, 3, f.at(2));
        paintRow(chipModel, r, f.at(1) != f.at(2));
        ++r;
    }
    config->endGroup();
}

void ovbDialog_BatchTool::setChipValue(const QModelIndex& index, const QString& value)
{
    const QModelIndexList rows = imageSelection->selectedRows(0);
    if (!config || rows.size() != 1)
        return;
    const QString image = rows.first().data().toString();
    if (!config->childGroups().contains(image))
        return;
    config->beginGroup(image);
    const int r = index.row();
    const QString name = chipModel->index(r, 0).data().toString();
    const QString type = chipModel->index(r, 1).data().toString();
    QString status = chipModel->index(r, 2).data().toString();
    QString inspection = chipModel->index(r, 3).data().toString();
    if (index.column() == 2)
    {
        status = value;
        logInfo(QStringLiteral("Set Chip status ") + value, 0);
    }
    else if (index.column() == 3)
    {
        inspection = value;
        logInfo(QStringLiteral("Set Inspection status ") + value, 0);
    }
    config->setValue(kChip + name, type + QLatin1Char(';') + status + QLatin1Char(';') + inspection);
    config->endGroup();
    ovbBatch::saveIniFile(*config);
}

void ovbDialog_BatchTool::slotSetChipAsNG()
{
    for (const QModelIndex& row : chipSelection->selectedRows(0))
    {
        chipModel->setData(chipModel->index(row.row(), 2), QStringLiteral("NG"), Qt::EditRole);
        setChipValue(row, QStringLiteral("NG"));
    }
}

void ovbDialog_BatchTool::slotNewConfiguration()
{
    createConfiguration(false);
}

void ovbDialog_BatchTool::slotAutoConfig()
{
    createConfiguration(true);
}

void ovbDialog_BatchTool::slotRemoveConfiguration()
{
    if (selectedDirRowCount() != 1 || runState == 0)
        return;
    const QString folder = selectedFolder();
    if (folder.isEmpty())
        return;
    QFile::remove(QDir(folder).filePath(QLatin1String(ovbBatch::ConfigFileName)));
    // A kept settings object would write a partial file again at the next edit.
    delete config;
    config = nullptr;
    imageModel->setRowCount(0);
    chipModel->setRowCount(0);
    label_config->setText(tr("No configure file"));
}

// --- folder menu

void ovbDialog_BatchTool::slotShowDirMenu(const QPoint& point)
{
    dirMenu->popup(tv_dir->viewport()->mapToGlobal(point));
}

void ovbDialog_BatchTool::slotOpenFile()
{
    for (const QModelIndex& row : dirSelection->selectedRows(0))
        QDesktopServices::openUrl(QUrl::fromLocalFile(dirModel->fileInfo(row).absoluteFilePath()));
}

void ovbDialog_BatchTool::slotOpenConfigFile()
{
    const QString folder = selectedFolder();
    if (!folder.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(folder).filePath(QLatin1String(ovbBatch::ConfigFileName))));
}

// --- views

void ovbDialog_BatchTool::slotDirSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    const QModelIndexList rows = dirSelection->selectedRows(0);
    if (rows.size() != 1)
        return;
    const QFileInfo info = dirModel->fileInfo(rows.first());
    if (!info.isDir())
        return;
    const QString path = info.absoluteFilePath();
    toolSettings->setValue(QStringLiteral("LastDir"), path);
    ovbBatch::saveIniFile(*toolSettings);
    logInfo(QStringLiteral("Last dir: ") + path, 0);
    delete config;
    config = nullptr;
    // Exactly "zoo.ini": another spelling is not this folder's configuration.
    const QString file = QDir(path).filePath(QLatin1String(ovbBatch::ConfigFileName));
    if (QFileInfo(file).isFile())
    {
        label_config->setText(tr("Found configure file"));
        config = ovbBatch::openIniFile(file, this);
    }
    else
    {
        label_config->setText(tr("No configure file"));
    }
    loadConfiguration(config);
    const QList<QStandardItem*> found = recordModel->findItems(path, Qt::MatchExactly, 0);
    for (QStandardItem* item : found)
        recordSelection->select(recordModel->index(item->row(), 0),
                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void ovbDialog_BatchTool::showPreview(ovImage* image)
{
    QGraphicsScene* scene = gv_image->scene();
    scene->clear();
    if (!image)
        return;
    scene->addPixmap(image->pixmap().scaled(200, 150, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void ovbDialog_BatchTool::slotImageSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    if (!selectionSync || !config)
        return;
    const QModelIndexList rows = imageSelection->selectedRows(0);
    if (rows.size() != 1)
        return;
    const int row = rows.first().row();
    const QString imageName = imageIndex(row, 0).data().toString();
    const QString templateName = imageIndex(row, 1).data().toString();
    label_image->setText(imageName);
    if (runState == 2)
    {
        // Looked up by the file the picture was loaded from, never by a name alone.
        const QString path = QDir(selectedFolder()).filePath(imageName);
        ovCore_ImageManager* manager = ovCore_ImageManager::instance();
        ovImage* found = nullptr;
        for (ovImage* image : manager->allImages())
        {
            if (image->fullPath() != path)
                continue;
            if (image->property("UsingTemplate").toString() == templateName)
            {
                found = image;
                break;
            }
            if (!found)
                found = image;
        }
        if (found)
        {
            manager->setProcessingImage(found, true);
            showPreview(found);
        }
        else if (selectedDirRowCount() == 1 && QFileInfo(path).isFile())
        {
            const QList<ovImage*> imported = manager->importImageFiles({path}, false, true);
            if (imported.size() == 1)
                showPreview(imported.first());
        }
    }
    loadImageChips(imageName);
}

void ovbDialog_BatchTool::slotFilterTextChanged(const QString& text)
{
    selectionSync = false;
    tv_image->clearSelection();
    tv_image->setSelectionMode(QAbstractItemView::MultiSelection);
    for (int r = 0; r < imageModel->rowCount(); ++r)
    {
        if (imageIndex(r, 0).data().toString().contains(text, Qt::CaseInsensitive))
            imageSelection->select(imageIndex(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    tv_image->setSelectionMode(QAbstractItemView::ExtendedSelection);
    selectionSync = true;
}

void ovbDialog_BatchTool::slotLoadTemplateThumbnails()
{
    const int columns = std::max(1, (graphicsView->frameRect().width() - 30) / 210);
    QGraphicsScene* scene = graphicsView->scene();
    scene->clear();
    cb_applyTemplate->clear();
    const QStringList names = openTemplateNames();
    templateDelegate->items = names;
    int n = 0;
    QFont font(QStringLiteral("Sans Serif"), 9, QFont::Black);
    for (ovImage* t : ovCore_ImageManager::instance()->templates())
    {
        cb_applyTemplate->addItem(t->name());
        const QPointF at((n % columns) * 210 + 15, (n / columns) * 160 + 20);
        auto* item = scene->addPixmap(t->pixmap().scaled(200, 150, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        item->setPos(at);
        item->setToolTip(t->fullPath());
        QGraphicsTextItem* text = scene->addText(t->name(), font);
        text->setDefaultTextColor(Qt::green);
        text->setPos(at);
        ++n;
    }
    scene->setSceneRect(0, 0, std::max(0, graphicsView->frameRect().width() - 20), 8888);
}

// --- runs

void ovbDialog_BatchTool::setRunControls(bool running)
{
    runState = running ? 0 : 2;
    for (QWidget* w : std::initializer_list<QWidget*>{tv_dir, cb_changeTmplDir, btn_autoConf, btn_inspect})
        w->setEnabled(!running);
}

bool ovbDialog_BatchTool::startFolderRun()
{
    if (!config || selectedDirRowCount() != 1)
        return false;
    const QString folder = selectedFolder();
    ovCore_ImageManager::instance()->slotRemoveAllVImages();
    m_counters.clear();
    QVector<ovbBatchRun::Job> jobs;
    for (int r = 0; r < imageModel->rowCount(); ++r)
    {
        const QString templ = imageIndex(r, 1).data().toString();
        if (templ == QLatin1String(ovbBatch::NotDecided))
        {
            setCell(imageModel, r, 2, QString());
            continue;
        }
        jobs.append({r, QDir(folder).filePath(imageIndex(r, 0).data().toString()), templ});
    }
    if (jobs.isEmpty())
    {
        chipModel->setRowCount(0);
        writeFolderRecord(true);
        return false;
    }
    return m_run->start(jobs, config, &m_counters);
}

void ovbDialog_BatchTool::slotInspectCurrentDir()
{
    if (runState == 0 || isAssigning() || !config || selectedDirRowCount() != 1)
        return;
    m_runKind = RunFolder;
    setRunControls(true);
    if (!startFolderRun())
    {
        m_runKind = RunNone;
        setRunControls(false);
        emit sigRunFinished(true);
    }
}

void ovbDialog_BatchTool::slotInspectSelectedDirs()
{
    if (runState == 0 || isAssigning())
        return;
    m_pendingFolders.clear();
    for (const QModelIndex& row : dirSelection->selectedRows(0))
    {
        const QFileInfo info = dirModel->fileInfo(row);
        if (!info.isDir())
            continue;
        const QString top = info.absoluteFilePath();
        m_pendingFolders.append(top);
        const QDir::Filters subFolders = QDir::Dirs | QDir::NoDotAndDotDot;
        for (const QFileInfo& sub : QDir(top).entryInfoList(subFolders, QDir::Name))
        {
            m_pendingFolders.append(sub.absoluteFilePath());
            for (const QFileInfo& subSub : QDir(sub.absoluteFilePath()).entryInfoList(subFolders, QDir::Name))
                m_pendingFolders.append(subSub.absoluteFilePath());
        }
    }
    if (m_pendingFolders.isEmpty())
        return;
    ovCore_ImageManager::instance()->setRemoteTaskRunning(true);
    m_runKind = RunFolders;
    m_foldersStopped = false;
    setRunControls(true);
    startNextFolder();
}

void ovbDialog_BatchTool::startNextFolder()
{
    while (!m_pendingFolders.isEmpty() && !m_foldersStopped)
    {
        const QString folder = m_pendingFolders.takeFirst();
        logInfo(QStringLiteral("add ") + folder, 0);
        // The tree is disabled during the run; the selection still loads the folder's file.
        selectFolder(folder);
        if (changeTemplateDir)
            emit sigChangeTmplDirTestBoard(folder);
        if (startFolderRun())
            return; // continues in slotRunFinished
    }
    m_runKind = RunNone;
    setRunControls(false);
    ovCore_ImageManager::instance()->setRemoteTaskRunning(false);
    emit sigRunFinished(!m_foldersStopped);
}

void ovbDialog_BatchTool::slotInspectImages()
{
    if (runState == 0 || isAssigning() || !config || selectedDirRowCount() != 1)
        return;
    const QModelIndexList rows = imageSelection->selectedRows(0);
    if (cb_clearAllImages->isChecked())
        ovCore_ImageManager::instance()->slotRemoveAllVImages();
    m_counters.clear();
    const QString folder = selectedFolder();
    QVector<ovbBatchRun::Job> jobs;
    for (const QModelIndex& row : rows)
    {
        const QString templ = imageIndex(row.row(), 1).data().toString();
        if (templ == QLatin1String(ovbBatch::NotDecided))
        {
            setCell(imageModel, row.row(), 2, QString());
            continue;
        }
        jobs.append({row.row(), QDir(folder).filePath(row.data().toString()), templ});
    }
    m_runKind = RunImages;
    setRunControls(true);
    if (!m_run->start(jobs, config, &m_counters))
        slotRunFinished(false);
}

void ovbDialog_BatchTool::slotStopInspection()
{
    if (m_assign)
        m_assign->stop = true;
    m_foldersStopped = true;
    m_run->stop();
}

void ovbDialog_BatchTool::slotRunImageStarted(int row, ovImage* image)
{
    tv_image->selectRow(row);
    tv_image->scrollTo(imageIndex(row, 0));
    showPreview(image);
}

void ovbDialog_BatchTool::slotRunImageDone(int row, ovImage*, const ovbBatch::ImageJudgement& judgement, qint64 ms)
{
    logInfo(tr("Total inspection time: %1 ms").arg(ms), 1);
    if (!judgement.failure.isEmpty())
        logInfo(tr("Batch: %1 counts as NotMatch (%2)").arg(imageIndex(row, 0).data().toString(), judgement.failure),
                1);
    setCell(imageModel, row, 2, judgement.match ? QStringLiteral("Match") : QStringLiteral("NotMatch"));
    setCell(imageModel, row, 4, QStringLiteral("%1ms").arg(ms));
    // The chip table shows this picture's chips (its row was selected when it began).
    for (const ovbBatch::ChipOutcome& chip : judgement.chips)
    {
        const QList<QStandardItem*> found = chipModel->findItems(chip.name, Qt::MatchExactly, 0);
        if (found.isEmpty())
            continue;
        const int r = found.first()->row();
        setCell(chipModel, r, 3, chip.verdict);
        paintRow(chipModel, r, chip.verdict != chip.status);
    }
}

void ovbDialog_BatchTool::slotRunFinished(bool complete)
{
    switch (m_runKind)
    {
    case RunFolder:
        m_runKind = RunNone;
        setRunControls(false);
        writeFolderRecord(complete);
        emit sigRunFinished(complete);
        break;
    case RunFolders:
        writeFolderRecord(complete);
        if (!complete)
            m_foldersStopped = true;
        startNextFolder();
        break;
    case RunImages:
        m_runKind = RunNone;
        setRunControls(false);
        writeFolderRecord(false);
        emit sigRunFinished(false);
        break;
    case RunNone:
        break;
    }
}

// --- records

void ovbDialog_BatchTool::loadRecords()
{
    const QStringList groups = records->childGroups();
    recordModel->setRowCount(groups.size());
    for (int i = 0; i < groups.size(); ++i)
    {
        const QString& group = groups.at(i);
        records->beginGroup(group);
        const QString time = records->value(QStringLiteral("Time")).toString();
        const QString inspection = records->value(QStringLiteral("Inspection")).toString();
        const QString comments = records->value(QStringLiteral("Comments")).toString();
        records->endGroup();
        setCell(recordModel, i, 0, ovbBatch::recordFolder(group));
        setCell(recordModel, i, 1, ovbBatch::accuracyText(ovbBatch::recordAccuracy(*records, group)));
        setCell(recordModel, i, 2, time);
        setCell(recordModel, i, 3, inspection);
        setCell(recordModel, i, 4, comments);
    }
}

void ovbDialog_BatchTool::writeFolderRecord(bool complete)
{
    if (selectedDirRowCount() != 1)
        return;
    const QString folder = selectedFolder();
    if (folder.isEmpty())
        return;
    const QDateTime now = QDateTime::currentDateTime();
    const double accuracy = ovbBatch::writeFolderRecord(*records, folder, m_counters, complete, now);
    ovbBatch::saveIniFile(*records);
    const QString completion = complete ? QStringLiteral("Complete") : QStringLiteral("Incomplete");
    const QList<QStandardItem*> rows = recordModel->findItems(folder, Qt::MatchExactly, 0);
    // The table's own edits are no comments typed by the user (views must still see them).
    m_fillingRecords = true;
    int row = -1;
    if (rows.size() == 1)
    {
        row = rows.first()->row();
    }
    else
    {
        row = recordModel->rowCount();
        recordModel->setRowCount(row + 1);
        setCell(recordModel, row, 0, folder);
        setCell(recordModel, row, 4, QString());
    }
    setCell(recordModel, row, 1, ovbBatch::accuracyText(accuracy));
    setCell(recordModel, row, 2, now.toString(Qt::ISODate));
    setCell(recordModel, row, 3, completion);
    m_fillingRecords = false;
    recordSelection->select(recordModel->index(row, 0),
                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const int state = runState;
    runState = 2; // the record of a finished folder is shown even inside a run of several
    slotRecordClicked(QModelIndex());
    runState = state;
}

void ovbDialog_BatchTool::slotRecordSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    slotRecordClicked(QModelIndex());
}

void ovbDialog_BatchTool::slotRecordClicked(const QModelIndex&)
{
    if (runState == 0)
        return;
    te_statistical->clear();
    const QModelIndexList rows = recordSelection->selectedRows(0);
    QStringList groups;
    for (const QModelIndex& row : rows)
        groups.append(row.data().toString());
    {
        const QSignalBlocker block(text_comments);
        for (const QString& g : groups)
            text_comments->setPlainText(
                records->value(ovbBatch::recordGroup(g) + QStringLiteral("/Comments")).toString());
    }
    if (rows.size() == 1 && QFileInfo(groups.first()).isDir() && selectedFolder() != groups.first())
        selectFolder(groups.first());
    te_statistical->setPlainText(ovbBatch::accuracyReport(*records, groups));
}

void ovbDialog_BatchTool::slotRecordItemChanged(QStandardItem* item)
{
    const QModelIndexList rows = recordSelection->selectedRows(0);
    if (m_fillingRecords || !item || item->column() != 4 || rows.size() != 1)
        return;
    records->setValue(ovbBatch::recordGroup(rows.first().data().toString()) + QStringLiteral("/Comments"),
                      item->text());
    ovbBatch::saveIniFile(*records);
}

void ovbDialog_BatchTool::slotCommentsChanged()
{
    const QModelIndexList rows = recordSelection->selectedRows(0);
    if (rows.size() != 1)
        return;
    const QString text = text_comments->toPlainText();
    records->setValue(ovbBatch::recordGroup(rows.first().data().toString()) + QStringLiteral("/Comments"), text);
    ovbBatch::saveIniFile(*records);
    m_fillingRecords = true;
    setCell(recordModel, rows.first().row(), 4, text);
    m_fillingRecords = false;
}

void ovbDialog_BatchTool::slotRemoveRecord()
{
    for (QModelIndexList rows = recordSelection->selectedRows(0); !rows.isEmpty();
         rows = recordSelection->selectedRows(0))
    {
        const int row = rows.first().row();
        records->remove(ovbBatch::recordGroup(rows.first().data().toString()));
        recordModel->removeRow(row);
    }
    ovbBatch::saveIniFile(*records);
}

void ovbDialog_BatchTool::slotSelectAllRecords()
{
    tv_record->selectAll();
}

// --- save

QString ovbDialog_BatchTool::saveBase(const QString& chosenPath)
{
    const QFileInfo info(chosenPath);
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? chosenPath : chosenPath.left(chosenPath.size() - suffix.size() - 1);
}

void ovbDialog_BatchTool::slotSaveImage()
{
    static QString lastSaveName;
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QString folder = selectedFolder();
    for (const QModelIndex& row : imageSelection->selectedRows(0))
    {
        if (!lastSaveName.isEmpty())
            lastSaveName = QString::number(lastSaveName.toInt() + 1);
        else
            lastSaveName = row.data().toString();
        const QString chosen = QFileDialog::getSaveFileName(nullptr, tr("Save Files"),
                                                            ovSettings::instance()->lastDir(ovSettings::LastDirImage) +
                                                                QLatin1Char('/') + lastSaveName,
                                                            tr("Images (*.png *.xpm *.jpg *bmp *tif)"));
        if (chosen.isEmpty())
            continue;
        const QString base = saveBase(chosen);
        lastSaveName = QFileInfo(base).fileName();
        QStringList failed;
        const QString path = QDir(folder).filePath(row.data().toString());
        for (ovImage* image : manager->allImages())
        {
            if (image->fullPath() != path)
                continue;
            for (ovMTBase* tool : image->measurementTools())
            {
                tool->setShowInfoId(false, false);
                tool->setShowInfoCenter(false, false);
                tool->update();
            }
            if (!ovCore_ImageManager::writeExportPicture(ovCore_ImageManager::exportPixels(image->originalMat()),
                                                         base + QStringLiteral("-reg.bmp")))
                failed << base + QStringLiteral("-reg.bmp");
            const cv::Mat original = ovbBatchRun::readGreyPicture(image->fullPath());
            if (original.empty() ||
                !ovCore_ImageManager::writeExportPicture(ovCore_ImageManager::exportPixels(original),
                                                         base + QStringLiteral("-zorig.bmp")))
                failed << base + QStringLiteral("-zorig.bmp");
        }
        const QPixmap shot = manager->captureActiveView();
        QSaveFile file(base + QStringLiteral("-capture.png"));
        if (shot.isNull() || !file.open(QIODevice::WriteOnly) || !shot.save(&file, "PNG") || !ovCommitSaveFile(file))
            failed << base + QStringLiteral("-capture.png");
        if (!failed.isEmpty())
            logInfo(tr("Batch: not written: %1").arg(failed.join(QStringLiteral(", "))), 2);
    }
}

// --- window

void ovbDialog_BatchTool::slotSetIsChangeTmplDir()
{
    changeTemplateDir = cb_changeTmplDir->isChecked();
    toolSettings->setValue(QStringLiteral("IS_CHANGE_TEMPLATE_DIR"), changeTemplateDir);
    ovbBatch::saveIniFile(*toolSettings);
}

void ovbDialog_BatchTool::slotSetOnTop(bool flag)
{
    setWindowFlag(Qt::WindowStaysOnTopHint, flag);
    show();
}

void ovbDialog_BatchTool::slotShowCommentsEditor(bool flag)
{
    static const QStringList keep{QStringLiteral("btn_commentsEditor"), QStringLiteral("tabWidget"),
                                  QStringLiteral("btn_onTop")};
    for (QObject* child : children())
    {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || keep.contains(w->objectName()) || w->isWindow())
            continue;
        w->setVisible(!flag);
    }
}
