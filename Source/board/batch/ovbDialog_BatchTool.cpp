// The batch tool's window: its construction and layout, the combo delegate of its tables, the
// folder menu, its keys and window options, and the helpers its other parts share
// (ovbDialog_BatchTool_Assignment.cpp, _Views.cpp and _Runs.cpp).

#include "board/batch/ovbDialog_BatchTool.h"
#include "base/ovScreenFit.h"
#include "board/batch/ovbDialog_BatchTool_p.h"

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "board/batch/ovbBatchRun.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using namespace ovbBatchToolPrivate;

namespace ovbBatchToolPrivate {
// Gives the dialog's other parts one short road to the shared log; text and level go on to
// showLogInfo unchanged.
void logInfo(const QString& text, int level)
{
    ovLog::instance()->showLogInfo(text, level);
}

ovImage* openTemplate(const QString& name)
{
    // Read now when the library has only listed it; null when it cannot be read.
    return ovCore_ImageManager::instance()->usableTemplate(name);
}

// Takes each name from the manager's template list in the order the list gives, so the result is a
// snapshot: templates opened or closed later do not alter it. The constructor fills the template
// delegate's choices from it.
QStringList openTemplateNames()
{
    QStringList names;
    for (ovImage* t : ovCore_ImageManager::instance()->templates())
        names.append(t->name());
    return names;
}

// Marks or unmarks one row through the background role. At most the first four columns are
// touched: of the image table's five (0 to 4) the Time column keeps its look, while the chip
// table's four are all covered. Cells without an item are passed over. With `red` false an invalid
// variant replaces the brush, so the view falls back to its normal background instead of being
// painted white.
void paintRow(QStandardItemModel* model, int row, bool red)
{
    for (int c = 0; c < 4 && c < model->columnCount(); ++c)
    {
        if (QStandardItem* item = model->item(row, c))
            item->setData(red ? QVariant(QBrush(Qt::red)) : QVariant(), Qt::BackgroundRole);
    }
}

// Changes the text of an existing item rather than replacing the item, so its background and other
// roles survive. Only an empty cell gets a new item, which the model then owns. On the record
// model a changed text also raises itemChanged, which is connected to slotRecordItemChanged.
void setCell(QStandardItemModel* model, int row, int column, const QString& text)
{
    if (QStandardItem* item = model->item(row, column))
        item->setText(text);
    else
        model->setItem(row, column, new QStandardItem(text));
}
} // namespace ovbBatchToolPrivate

// --- the combo delegate

QWidget* VDelegateCombox::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    // The view hands in the parent and disposes of the editor when editing ends, so nothing here
    // keeps a pointer to the box.
    auto* box = new QComboBox(parent);
    box->addItems(items);
    return box;
}

// Preselects the cell's present text in the box. The match is exact and case-sensitive, so "good"
// does not find "Good"; findText then returns -1 and the box opens with no entry chosen.
void VDelegateCombox::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* box = static_cast<QComboBox*>(editor);
    box->setCurrentIndex(box->findText(index.data(Qt::EditRole).toString(), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// Commits a choice in two steps: the text goes into the cell first, then the owner is told, so the
// owner's handler already finds the new value in the model. The status and inspection delegates
// both end in setChipValue and are told apart there only by the index they pass. Without an owner
// only the cell is changed.
void VDelegateCombox::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const QString text = static_cast<QComboBox*>(editor)->currentText();
    model->setData(index, text, Qt::EditRole);
    if (!owner)
        return;
    // The tables are told apart by their models: their headers follow the interface language.
    if (model == owner->images())
        owner->setImageTemplate(index, text);
    else if (model == owner->chips())
        owner->setChipValue(index, text);
}

// Lays the box exactly over its cell; the view calls this again when the cell moves or changes
// size during editing.
void VDelegateCombox::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                           const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

// --- construction

ovbDialog_BatchTool::ovbDialog_BatchTool(QWidget* parent) : QDialog(parent)
{
    // Must come first: every widget used below is created here. The models and the folder menu do
    // not exist yet, which is why the translating methods called from it test for them.
    setupUi();
    setWindowIcon(QIcon(QStringLiteral(":/ORVI/Icons/orvi_32x32.png")));
    setSizeGripEnabled(true);
    // The full size where the screen has room for it.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1693, 844);
    // Each side is limited on its own: on an available area of 1366 x 768 the window gets 1366 x
    // 768, on 1920 x 800 it gets 1693 x 800. The fallback rectangle above keeps the full size when
    // no screen is reported.
    resize(std::min(1693, screen.width()), std::min(844, screen.height()));
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);

    toolSettings = ovbBatch::openToolSettings(this);
    ovSettings::instance();
    // The data folder is made before the record file in it is opened; mkpath also makes missing
    // parents and does nothing to a folder that already exists.
    QDir().mkpath(ovSettings::dataDir());
    records =
        ovbBatch::openIniFile(QDir(ovSettings::dataDir()).filePath(QLatin1String(ovbBatch::RecordFileName)), this);

    // A view does not own the scene it is given, so each scene gets its view as parent and goes
    // away with it.
    gv_image->setScene(new QGraphicsScene(gv_image));
    graphicsView->setScene(new QGraphicsScene(graphicsView));

    // The entries' order matters beyond their look: retranslateUi renames them by position,
    // skipping separators. An entry added, removed or moved here needs the same change in its list
    // of texts.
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
    chipModel = new QStandardItemModel(this);
    recordModel = new QStandardItemModel(this);
    // The header labels also create the columns of the still empty models. This has to happen
    // before the widths are set below, since a header ignores a width for a column it does not
    // have.
    retranslateHeaders();
    dirSelection = new QItemSelectionModel(dirModel, this);
    imageSelection = new QItemSelectionModel(imageModel, this);
    chipSelection = new QItemSelectionModel(chipModel, this);
    recordSelection = new QItemSelectionModel(recordModel, this);

    // For each view the model is set first and the selection model second, because setModel gives
    // the view a fresh selection model of its own. In the other order the shared selection objects
    // would be dropped, and the slots connected to them further down would not hear of any
    // selection.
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
    // Set before the sectionResized connection below exists, so this starting width is not taken
    // for one chosen by the user.
    tv_record->setColumnWidth(0, 250);
    // A folder's path keeps its last folders in sight when it must be shortened (on one line: a
    // wrapped path would show its first line cut at its end).
    tv_record->setWordWrap(false);
    tv_record->setTextElideMode(Qt::ElideMiddle);
    // Both the table and its viewport are watched: the table receives the show, font and style
    // events, the viewport the resize that tells how much room the columns have.
    tv_record->installEventFilter(this);
    tv_record->viewport()->installEventFilter(this);
    // Remembers that the user dragged the folder column, after which fitRecordColumns leaves its
    // width alone. m_fittingRecords filters out the resizes that fitRecordColumns makes itself;
    // without it the first automatic fit would count as a drag and end all later ones.
    connect(tv_record->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int) {
        if (column == 0 && !m_fittingRecords)
            m_folderWidthByHand = true;
    });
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
        // Works upwards from the start folder: for /data/lot7 it expands /data/lot7, then /data,
        // then /, where cdUp fails and the loop ends.
        tv_dir->expand(dirModel->index(d.absolutePath()));
        if (!d.cdUp())
            break;
    }
    // The model reads folders in the background: scroll once the start folder's parent is read.
    auto scrolled = std::make_shared<QMetaObject::Connection>();
    *scrolled = connect(dirModel, &QFileSystemModel::directoryLoaded, this, [this, start, scrolled](const QString&) {
        // directoryLoaded comes for every folder the model reads, so the handler waits until the
        // start folder has a valid index, scrolls once and disconnects itself. Left connected, it
        // would throw the tree back to the start folder whenever the user opened another one. The
        // handle sits in a shared pointer because it is known only after connect has returned,
        // when the lambda has already been made.
        const QModelIndex index = dirModel->index(start);
        if (!index.isValid())
            return;
        tv_dir->scrollTo(index, QAbstractItemView::PositionAtTop);
        disconnect(*scrolled);
    });

    // Views do not take ownership of their delegates and these have no parent, so the destructor
    // deletes them. The status words are fixed English values, not passed through tr, so what is
    // stored in the cells does not depend on the interface language.
    templateDelegate = new VDelegateCombox(openTemplateNames());
    statusDelegate = new VDelegateCombox({QStringLiteral("Good"), QStringLiteral("NG")});
    inspectionDelegate = new VDelegateCombox({QStringLiteral("Unknown"), QStringLiteral("Good"), QStringLiteral("NG")});
    for (VDelegateCombox* d : {templateDelegate, statusDelegate, inspectionDelegate})
        d->owner = this;
    // The column numbers follow the order of the labels in retranslateHeaders: Template is column
    // 1 of the images, Status and Inspection are columns 2 and 3 of the chips. Moving a label
    // means moving its delegate too.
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
    // Two signals lead to the same slot: editTextChanged covers typing, textActivated also covers
    // picking the entry that is already shown. A pick that changes the text therefore calls the
    // slot twice, so the slot has to bear repeated calls with the same filter.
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
    // Connected before the remembered folder is selected at the end of the constructor, so that
    // this selection runs slotDirSelectionChanged just as a click by the user would.
    connect(dirSelection, &QItemSelectionModel::selectionChanged, this, &ovbDialog_BatchTool::slotDirSelectionChanged);
    connect(imageSelection, &QItemSelectionModel::selectionChanged, this,
            &ovbDialog_BatchTool::slotImageSelectionChanged);
    connect(recordSelection, &QItemSelectionModel::selectionChanged, this,
            &ovbDialog_BatchTool::slotRecordSelectionChanged);
    connect(recordModel, &QStandardItemModel::itemChanged, this, &ovbDialog_BatchTool::slotRecordItemChanged);
    connect(tv_record, &QTableView::clicked, this, &ovbDialog_BatchTool::slotRecordClicked);

    m_run = new ovbBatchRun(this);
    connect(m_run, &ovbBatchRun::sigImageNotRead, this, &ovbDialog_BatchTool::slotRunImageNotRead);
    connect(m_run, &ovbBatchRun::sigImageStarted, this, &ovbDialog_BatchTool::slotRunImageStarted);
    connect(m_run, &ovbBatchRun::sigImageNotJudged, this, &ovbDialog_BatchTool::slotRunImageNotJudged);
    connect(m_run, &ovbBatchRun::sigImageDone, this, &ovbDialog_BatchTool::slotRunImageDone);
    connect(m_run, &ovbBatchRun::sigFinished, this, &ovbDialog_BatchTool::slotRunFinished);
    connect(m_run, &ovbBatchRun::sigProgress, this, [this](int done, int total) {
        // The maximum is kept at 1 or more because a progress bar whose range is 0 to 0 shows a
        // busy animation instead of an empty bar.
        pb_run->setMaximum(std::max(total, 1));
        pb_run->setValue(done);
    });

    loadRecords();
    slotLoadTemplateThumbnails();
    // The test is repeated on `last` rather than using `start`: when the tree merely fell back to
    // the home folder, nothing is selected.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        selectFolder(last);

    // The member is set before the box is ticked. The box starts unticked, so a stored true makes
    // setChecked raise stateChanged and slotSetIsChangeTmplDir writes the same value back; a
    // stored false changes nothing and raises no signal.
    changeTemplateDir = toolSettings->value(QStringLiteral("IS_CHANGE_TEMPLATE_DIR"), false).toBool();
    cb_changeTmplDir->setChecked(changeTemplateDir);
}

// The stop flag is raised before the wait, so that the assignment work can end early instead of
// holding the window's closing until all of it is done. The wait itself keeps that work from
// outliving the dialog. Only then are the delegates deleted, which no parent would do.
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

// Builds the widgets and layouts without visible texts; those come from retranslateUi, so that a
// language change can set them again. The object names are more than labels:
// slotShowCommentsEditor picks the widgets it keeps by them.
void ovbDialog_BatchTool::setupUi()
{
    setObjectName(QStringLiteral("ovbDialog_BatchTool"));
    // The window is a grid of two columns: the previews on the left span both rows, while on the
    // right the bars and the three lists stand above the records and the tabs.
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
    // Being editable, the box takes any text as a filter besides its nine prepared entries, Frame0
    // to Frame8. The entries are added with an empty text, which retranslateUi fills in.
    cb_filter->setEditable(true);
    // Each item is looked for in the image names as its data says ("Frame0"); its text is the
    // interface language's.
    for (int i = 0; i <= 8; ++i)
        cb_filter->addItem(QString(), QStringLiteral("Frame%1").arg(i));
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
    // Checkable, so that clicked carries the new on or off state to slotSetOnTop; the comments
    // button below works the same way with its own slot.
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
    // Made without a parent because addTab below hands the page to the tab widget, which owns it
    // from then on.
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
    // Comes last because it sets texts on nearly every widget made above and uses them without
    // testing for null.
    retranslateUi();
}

// Sets every visible text anew, at construction and after each language change. Texts that depend
// on state are handled with care: the image label gets its caption only while no image is shown,
// so a displayed name is not overwritten, and the configuration label is translated again from the
// untranslated text kept in m_configStatus.
void ovbDialog_BatchTool::retranslateUi()
{
    setWindowTitle(tr("Batch Inspection"));
    if (m_shownImage.isEmpty())
        label_image->setText(tr("Image"));
    if (m_configStatus)
        label_config->setText(tr(m_configStatus));
    for (int i = 0; i < cb_filter->count(); ++i)
        if (cb_filter->itemData(i).isValid())
            cb_filter->setItemText(i, tr("Frame%1").arg(i));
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
    if (dirMenu)
    {
        const QList<QAction*> entries = dirMenu->actions();
        static const char* const texts[] = {QT_TR_NOOP("Open"), QT_TR_NOOP("Open Config"), QT_TR_NOOP("New Config"),
                                            QT_TR_NOOP("Remove Config"), QT_TR_NOOP("Inspect")};
        // `k` counts only real entries, so the separators between them do not shift the texts: the
        // menu's third action is "Open Config" and gets texts[1]. The bound of 5 is the length of
        // the list and must grow with it.
        int k = 0;
        for (QAction* entry : entries)
            if (!entry->isSeparator() && k < 5)
                entry->setText(tr(texts[k++]));
    }
    retranslateHeaders();
}

// Also called from setupUi before the models exist, hence the early return. New captions may need
// other widths, so the record columns are fitted again, but only once the table really shows this
// model.
void ovbDialog_BatchTool::retranslateHeaders()
{
    if (!imageModel || !chipModel || !recordModel)
        return;
    imageModel->setHorizontalHeaderLabels({tr("Image"), tr("Template"), tr("Match"), tr("Creation"), tr("Time")});
    chipModel->setHorizontalHeaderLabels({tr("Name"), tr("Type"), tr("Status"), tr("Inspection")});
    recordModel->setHorizontalHeaderLabels(
        {tr("Inspected Folder"), tr("Accuracy"), tr("Final Date"), tr("Inspection"), tr("Comments")});
    if (tv_record && tv_record->model() == recordModel)
        fitRecordColumns();
}

// Shares the record table's width among its columns. Columns 1 to 3 get the width of their
// contents, the comments column at least its caption, and the folder column what it wants as far
// as room is left. The comments column then stretches over the rest. Needs all five columns and
// does nothing before they exist.
void ovbDialog_BatchTool::fitRecordColumns()
{
    QHeaderView* header = tv_record->horizontalHeader();
    if (header->count() < 5)
        return;
    // Stays set for the whole fit, so that the resizes below are not taken for the user's own.
    m_fittingRecords = true;
    // The stretched comments column never gets narrower than it was when stretching began: it
    // starts again from its caption, so that it takes only the room the others leave.
    header->setStretchLastSection(false);
    header->resizeSection(4, header->sectionSizeHint(4));
    header->setStretchLastSection(true);
    // Adds up what the other columns need, counting the comments column with its caption's width
    // only; its stretched width would leave the folder column no room to grow.
    int others = header->sectionSizeHint(4);
    for (int c = 1; c <= 3; ++c)
    {
        tv_record->resizeColumnToContents(c);
        others += header->sectionSize(c);
    }
    if (!m_folderWidthByHand)
    {
        const int caption = header->sectionSizeHint(0);
        // The cast reaches the public declaration in the base class, since QTableView declares its
        // own override protected; the call is virtual and still runs the table's version.
        const int wanted = std::max(caption, static_cast<QAbstractItemView*>(tv_record)->sizeHintForColumn(0));
        const int room = tv_record->viewport()->width() - others;
        // With a caption of 120, a wanted width of 400, a viewport of 700 and 380 taken by the
        // others, the room is 320 and the column gets 320. If only 90 were left it would still get
        // 120: the caption is never cut, and the table scrolls sideways instead.
        header->resizeSection(0, std::max(caption, std::min(wanted, room)));
    }
    m_fittingRecords = false;
}

bool ovbDialog_BatchTool::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport has its new width once the table has laid itself out.
    const bool resized = watched == tv_record->viewport() && event->type() == QEvent::Resize;
    const bool restyled =
        watched == tv_record &&
        (event->type() == QEvent::Show || event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange);
    // The filter only looks on: the event goes to the base class whatever happened here, so the
    // table still handles it in the usual way.
    if (resized || restyled)
        fitRecordColumns();
    return QDialog::eventFilter(watched, event);
}

// Keeps the untranslated text so that retranslateUi can translate it again later. Only the pointer
// is stored, so callers must pass a string that lives as long as the dialog, such as a literal.
void ovbDialog_BatchTool::setConfigStatus(const char* text)
{
    m_configStatus = text;
    label_config->setText(tr(text));
}

void ovbDialog_BatchTool::showEvent(QShowEvent* event)
{
    // Spontaneous show events, such as those after restoring a minimised window, are left out
    // below: the user's place, size and column width then stay as they were.
    QDialog::showEvent(event);
    // As high as a small screen, the dialog put its lists' scroll bars and its size grip below
    // the screen's edge under the title bar: the whole frame is kept on the screen.
    if (!event->spontaneous())
    {
        // Each showing fits the record table's columns to its texts again.
        m_folderWidthByHand = false;
        ovFitWindowIntoScreen(this);
        m_fitFramePending = true;
        // Once more when the platform has placed the new window.
        QTimer::singleShot(0, this, [this] { ovFitWindowIntoScreen(this); });
    }
}

void ovbDialog_BatchTool::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    // The window manager frames the window after it is shown: its real title bar may be higher
    // than the one reckoned with.
    if (m_fitFramePending && event->spontaneous() && frameGeometry() != geometry())
    {
        // Cleared before fitting, since the fit may itself move the window and lead back here. It
        // also makes this correction happen once per showing, so later drags by the user are not
        // undone.
        m_fitFramePending = false;
        ovFitWindowIntoScreen(this);
    }
}

void ovbDialog_BatchTool::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed; without this answer the texts
    // would stay in the old language until the dialog was made again.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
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
    // selectedRows counts a row once, however many columns it has, and only when all of its cells
    // are selected.
    return dirSelection->selectedRows(0).size();
}

// Gives the one folder that the folder actions work on. A selected file stands for the folder
// holding it: /data/lot7/a.png gives /data/lot7. With no row or several rows selected the result
// is empty, which callers must treat as nothing chosen.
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

// Makes the folder the only selected row; a path the model does not know leaves the selection as
// it is. The Rows flag is needed because selectedFolder sees only fully selected rows: with a
// single cell selected it would return an empty path.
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
    // A row or column outside the table gives an invalid index rather than an error.
    return imageModel->index(row, column);
}

// Handles its three keys and deliberately does not pass the others to QDialog, whose own handler
// would close the window on Escape. A new shortcut belongs in this switch; calling the base class
// from the default branch would bring that closing back.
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

// --- folder menu

void ovbDialog_BatchTool::slotShowDirMenu(const QPoint& point)
{
    // The tree reports the point in its viewport's coordinates, so it is mapped from the viewport
    // and not from the tree, whose header would shift the menu. popup returns at once; the chosen
    // entry calls its slot later.
    dirMenu->popup(tv_dir->viewport()->mapToGlobal(point));
}

void ovbDialog_BatchTool::slotOpenFile()
{
    // Takes every selected row, files and folders alike, and leaves each to the desktop's own
    // program for it.
    for (const QModelIndex& row : dirSelection->selectedRows(0))
        QDesktopServices::openUrl(QUrl::fromLocalFile(dirModel->fileInfo(row).absoluteFilePath()));
}

void ovbDialog_BatchTool::slotOpenConfigFile()
{
    // Goes through selectedFolder, so a selected picture opens the configuration of its folder,
    // and a selection of several rows opens nothing.
    const QString folder = selectedFolder();
    if (!folder.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(folder).filePath(QLatin1String(ovbBatch::ConfigFileName))));
}

// --- window

void ovbDialog_BatchTool::slotSetIsChangeTmplDir()
{
    // Writes the choice to the settings at once rather than on closing, so it is kept however the
    // window ends. It also runs from the constructor when the stored value is true.
    changeTemplateDir = cb_changeTmplDir->isChecked();
    toolSettings->setValue(QStringLiteral("IS_CHANGE_TEMPLATE_DIR"), changeTemplateDir);
    ovbBatch::saveIniFile(*toolSettings);
}

void ovbDialog_BatchTool::slotSetOnTop(bool flag)
{
    setWindowFlag(Qt::WindowStaysOnTopHint, flag);
    // Changing a window flag hides the window in Qt, so it has to be shown again. This is not a
    // spontaneous showing, so showEvent also fits the window into the screen and the record
    // columns once more.
    show();
}

// Hides or shows everything except the tabs and the two buttons kept by name; the comments button
// must be among them, or there would be no way back. Only direct children are visited, so the
// contents of the tabs keep their own state. Children that are windows are skipped, since the
// folder menu is one of them and making it visible would pop it up.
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
