/*
 * Builds the image library's window, turns clicks in it into requests to the store and shows the
 * records that come back through showRecords. One number drives the display: m_currentShow holds 0
 * to 14 for the SHOWIMAGES filters, or 15 for a customised group whose name is in m_currentGroup.
 * Both are kept in the settings and taken up again at the next start. connectStore has to run
 * before the window is first shown, because showEvent then emits the remembered choice. An import
 * borrows the bottom bar for its progress and gives it back to the counts line when it ends.
 */
#include "database/ovDatabase_MainUI.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QSlider>
#include <QSplitter>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "base/ovStyles.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "database/ovDatabase_View.h"
#include "database/ovLibraryImport.h"

// The threshold is Info, so the debug messages of this window stay silent until a logging rule
// enables them for this category.
Q_LOGGING_CATEGORY(lcLibraryWindow, "orvi.library.window", QtInfoMsg)

namespace {
// The time list's entries in mode order (modes 7 to 14).
const char* const kTimeEntries[] = {
    QT_TRANSLATE_NOOP("ovDatabase_MainUI", "Last Import"), QT_TRANSLATE_NOOP("ovDatabase_MainUI", "Today"),
    QT_TRANSLATE_NOOP("ovDatabase_MainUI", "Yesterday"),   QT_TRANSLATE_NOOP("ovDatabase_MainUI", "This Week"),
    QT_TRANSLATE_NOOP("ovDatabase_MainUI", "Last Week"),   QT_TRANSLATE_NOOP("ovDatabase_MainUI", "This Month"),
    QT_TRANSLATE_NOOP("ovDatabase_MainUI", "Last Month"),  QT_TRANSLATE_NOOP("ovDatabase_MainUI", "This Year"),
};
// The index is the SHOWIMAGES value, 0 to 6. slotButtonClicked finds the mode by comparing these
// texts with the clicked button's object name, so they have to match the names given in buildForm
// letter for letter.
const char* const kButtonNames[] = {"tb_allImages",       "tb_recent",     "tb_favorites",   "tb_templates",
                                    "tb_inspectedImages", "tb_goodImages", "tb_defectImages"};
const char* const kHoverStyle =
    "QToolButton:hover {background-color:rgb(50,160,50);color:white;font:bold;border-radius:3px;}";
} // namespace

// Looks the heading up by mode and translates it at the call, so a later call follows a changed
// language. Mode 15 gives an empty text, as does a number out of range: a customised group is
// titled with its own name by the callers.
QString ovDatabase_MainUI::titleOf(int mode)
{
    static const char* const titles[] = {
        QT_TR_NOOP("All Images"),    QT_TR_NOOP("Recent Images"),    QT_TR_NOOP("Favorite Images"),
        QT_TR_NOOP("Templates"),     QT_TR_NOOP("Inspected Images"), QT_TR_NOOP("Good Images"),
        QT_TR_NOOP("Defect Images"), QT_TR_NOOP("Last Imported"),    QT_TR_NOOP("Today"),
        QT_TR_NOOP("Yesterday"),     QT_TR_NOOP("This week"),        QT_TR_NOOP("Last Week"),
        QT_TR_NOOP("This Month"),    QT_TR_NOOP("Last Month"),       QT_TR_NOOP("This Year")};
    // The bound 15 is the number of entries in titles; a new filter needs its title in the table
    // and a higher bound here, and the number 15 is already taken by customised groups.
    return mode >= 0 && mode < 15 ? tr(titles[mode]) : QString();
}

// The widgets have to exist before the settings are read into them and before the connections are
// made, so buildForm comes first. Nothing is requested from the store here: connectStore runs
// after construction, and a signal sent now would reach nobody.
ovDatabase_MainUI::ovDatabase_MainUI(QWidget* parent) : QWidget(parent)
{
    buildForm();
    label_title->setStyleSheet(QStringLiteral("QLabel {color:rgb(50,160,50); font: 14pt \"Arial Black\";}"));
    ovSettings* settings = ovSettings::instance();
    lw_customized->addItems(settings->value(QStringLiteral("DB_GROUPS")).toStringList());
    // The remembered mode is just noted here. Title, list selection and request follow in
    // showEvent, when the store is connected.
    m_currentShow = settings->value(QStringLiteral("DB_CurrentShow"), 0).toInt();
    if (m_currentShow == 15)
        m_currentGroup = settings->value(QStringLiteral("DB_CurrentShowCus")).toString();
    frame_7->hide();
    setStyleSheet(ovStyles::treeListStyle());
    for (QToolButton* b : qAsConst(m_modeButtons))
        b->setStyleSheet(QString::fromLatin1(kHoverStyle));
    tb_importImages->setStyleSheet(QString::fromLatin1(kHoverStyle));

    connect(m_scene, &QGraphicsScene::selectionChanged, this, &ovDatabase_MainUI::slotUpdateStatus);
    connect(m_view, &ovDatabase_View::sigMenuClicked, this, &ovDatabase_MainUI::sigMenuClicked);
    // Takes the detour through this window's own slot, unlike the menu signal above, because the
    // displayed count has to be corrected before the request goes on to the store.
    connect(m_view, &ovDatabase_View::sigRemoveFromLibrary, this, &ovDatabase_MainUI::slotRemoveFromLibrary);
    connect(tb_importImages, &QToolButton::clicked, this, &ovDatabase_MainUI::slotImportImages);
    m_import = new ovLibraryImport(this);
    connect(m_import, &ovLibraryImport::sigStarted, this, &ovDatabase_MainUI::importStarted);
    // The import reports counts while the bar wants a fraction: 3 of 12 becomes 0.25. A total of 0
    // counts as finished (1.0), which avoids a division by zero.
    connect(m_import, &ovLibraryImport::sigProgress, this,
            [this](int done, int total) { slotSetProgress(total > 0 ? double(done) / total : 1.0); });
    connect(m_import, &ovLibraryImport::sigFinished, this, &ovDatabase_MainUI::importFinished);
    connect(tb_cancelImport, &QToolButton::clicked, m_import, &ovLibraryImport::cancel);
    connect(ovCore_ImageManager::instance(), &ovCore_ImageManager::sigImportEnded, this,
            &ovDatabase_MainUI::slotImportEnded);
    for (QToolButton* b : qAsConst(m_modeButtons))
        connect(b, &QToolButton::clicked, this, &ovDatabase_MainUI::slotButtonClicked);
    connect(lw_last, &QListWidget::itemClicked, this, &ovDatabase_MainUI::slotListClicked);
    connect(lw_customized, &QListWidget::itemClicked, this, &ovDatabase_MainUI::slotListClicked);
    connect(tb_comments, &QToolButton::clicked, this, &ovDatabase_MainUI::slotShowComments);
    connect(tb_thumbnail, &QToolButton::clicked, m_view, &ovDatabase_View::slotSetThumbnailView);
    connect(tb_list, &QToolButton::clicked, m_view, &ovDatabase_View::slotSetListView);
    // Passes on each change of the editor's text as a request to store comments. slotUpdateStatus
    // therefore blocks the editor's signals while it fills the editor itself.
    connect(m_comments, &QTextEdit::textChanged, this, &ovDatabase_MainUI::sigCommentsChanged);
    // Connected after buildForm has put the slider at 200, so that first value does not travel to
    // the view through this connection; later movements do.
    connect(m_slider, &QSlider::valueChanged, m_view, &ovDatabase_View::slotSetThumbnailWidth);
}

// Makes one of the large buttons of the left column. The name is more than a label:
// slotButtonClicked reads the mode from it. The callers pass an empty text because retranslateUi
// fills it in the current language.
QToolButton* ovDatabase_MainUI::modeButton(const QString& name, const QString& text, const QString& icon,
                                           QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setMinimumHeight(40);
    b->setMaximumHeight(40);
    QFont f = b->font();
    f.setPointSize(12);
    b->setFont(f);
    b->setIcon(QIcon(icon));
    b->setIconSize(QSize(20, 20));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

// Creates the widgets and layouts in three parts (left column, right part, bottom bar) and
// connects the three group buttons. The remaining connections are made by the constructor. Texts
// that depend on the language are left to retranslateUi at the end.
void ovDatabase_MainUI::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovDatabase_MainUI"));
    resize(1183, 796);
    setWindowTitle(tr("VDatabaseUI"));
    auto* top = new QVBoxLayout(this);
    top->setObjectName(QStringLiteral("verticalLayout_5"));
    top->setSpacing(0);
    top->setContentsMargins(0, 0, 0, 0);
    auto* columns = new QHBoxLayout;
    columns->setObjectName(QStringLiteral("horizontalLayout_4"));
    columns->setSpacing(0);
    top->addLayout(columns);

    // Left column: what to show.
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFixedWidth(250);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto* left = new QVBoxLayout(frame);
    left->setObjectName(QStringLiteral("verticalLayout"));
    left->setSpacing(6);
    left->setContentsMargins(11, 11, 11, 0);
    label_library = new QLabel(frame);
    label_library->setObjectName(QStringLiteral("label"));
    label_library->setFont(QFont(QStringLiteral("Arial Black"), 19));
    label_library->setMaximumHeight(50);
    label_library->setStyleSheet(QStringLiteral("QLabel {color:rgb(192,192,192);font:bold 24px;}"));
    left->addWidget(label_library);
    tb_importImages = modeButton(QStringLiteral("tb_importImages"), QString(),
                                 QStringLiteral(":/ORVI/Icons/import_files.png"), frame);
    left->addWidget(tb_importImages);

    auto* groupBox = new QGroupBox(frame);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    auto* gb1 = new QVBoxLayout(groupBox);
    gb1->setSpacing(2);
    gb1->setContentsMargins(4, 4, 4, 4);
    // The position in m_modeButtons is the mode, and retranslateUi picks the texts by that
    // position. The buttons therefore have to be appended in SHOWIMAGES order: these three are 0
    // to 2, the templates button is 3, and inspected, good and defect are 4 to 6.
    m_modeButtons << modeButton(QStringLiteral("tb_allImages"), QString(),
                                QStringLiteral(":/ORVI/Icons/orvi_32x32.png"), groupBox)
                  << modeButton(QStringLiteral("tb_recent"), QString(), QStringLiteral(":/ORVI/Icons/recent_32.png"),
                                groupBox)
                  << modeButton(QStringLiteral("tb_favorites"), QString(),
                                QStringLiteral(":/ORVI/Icons/favorite_color.png"), groupBox);
    // At this point the list holds just the first three buttons, so this loop fills the first
    // group box with them. Appending the later buttons before it would pull them into this box
    // too.
    for (QToolButton* b : qAsConst(m_modeButtons))
        gb1->addWidget(b);
    left->addWidget(groupBox);

    groupBox3 = new QGroupBox(frame);
    groupBox3->setObjectName(QStringLiteral("groupBox_3"));
    auto* gb3 = new QVBoxLayout(groupBox3);
    gb3->setSpacing(2);
    gb3->setContentsMargins(4, 4, 4, 4);
    QToolButton* templates =
        modeButton(QStringLiteral("tb_templates"), QString(), QStringLiteral(":/ORVI/Icons/template.svg"), groupBox3);
    m_modeButtons << templates;
    gb3->addWidget(templates);
    frame_7 = new QFrame(groupBox3);
    frame_7->setObjectName(QStringLiteral("frame_7"));
    frame_7->setFrameShape(QFrame::StyledPanel);
    frame_7->setFrameShadow(QFrame::Raised);
    auto* f7 = new QHBoxLayout(frame_7);
    f7->setSpacing(6);
    f7->setContentsMargins(0, 0, 0, 0);
    QToolButton* inspected = modeButton(QStringLiteral("tb_inspectedImages"), QString(),
                                        QStringLiteral(":/ORVI/Icons/inspected.svg"), frame_7);
    QToolButton* good =
        modeButton(QStringLiteral("tb_goodImages"), QString(), QStringLiteral(":/ORVI/Icons/good.svg"), frame_7);
    QToolButton* defect =
        modeButton(QStringLiteral("tb_defectImages"), QString(), QStringLiteral(":/ORVI/Icons/bad.svg"), frame_7);
    m_modeButtons << inspected << good << defect;
    f7->addWidget(inspected);
    f7->addWidget(good);
    f7->addWidget(defect);
    gb3->addWidget(frame_7);
    left->addWidget(groupBox3);

    groupBox4 = new QGroupBox(frame);
    groupBox4->setObjectName(QStringLiteral("groupBox_4"));
    auto* gb4 = new QVBoxLayout(groupBox4);
    gb4->setSpacing(2);
    gb4->setContentsMargins(4, 4, 4, 4);
    lw_last = new QListWidget(groupBox4);
    lw_last->setObjectName(QStringLiteral("lw_last"));
    lw_last->setFixedHeight(180);
    // Makes one blank row per entry of kTimeEntries; retranslateUi writes the texts. The row
    // number matters, since slotListClicked adds 7 to it to get the mode.
    for (int i = 0; i < int(sizeof(kTimeEntries) / sizeof(kTimeEntries[0])); ++i)
        lw_last->addItem(QString());
    gb4->addWidget(lw_last);
    left->addWidget(groupBox4);

    groupBox2 = new QGroupBox(frame);
    groupBox2->setObjectName(QStringLiteral("groupBox_2"));
    auto* gb2 = new QVBoxLayout(groupBox2);
    gb2->setSpacing(0);
    gb2->setContentsMargins(4, 4, 4, 4);
    auto* frame3 = new QFrame(groupBox2);
    frame3->setObjectName(QStringLiteral("frame_3"));
    auto* f3 = new QHBoxLayout(frame3);
    f3->setSpacing(4);
    f3->setContentsMargins(0, 0, 0, 0);
    auto groupButton = [&](const char* name, const char* icon) {
        auto* b = new QToolButton(frame3);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(QIcon(QString::fromLatin1(icon)));
        b->setIconSize(QSize(20, 20));
        b->setMinimumSize(30, 15);
        b->setAutoRaise(true);
        f3->addWidget(b);
        return b;
    };
    tb_addGroup = groupButton("tb_addGroup", ":/ORVI/Icons/plus2.svg");
    tb_removeGroup = groupButton("tb_removeGroup", ":/ORVI/Icons/minus.svg");
    tb_renameGroup = groupButton("tb_renameGroup", ":/ORVI/Icons/rename.svg");
    f3->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    gb2->addWidget(frame3);
    lw_customized = new QListWidget(groupBox2);
    lw_customized->setObjectName(QStringLiteral("lw_customized"));
    // Several groups may be selected so that slotRemoveGroup can delete them in one go;
    // slotRenameGroup does nothing unless exactly one is selected.
    lw_customized->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lw_customized->setSelectionBehavior(QAbstractItemView::SelectRows);
    gb2->addWidget(lw_customized);
    left->addWidget(groupBox2);
    columns->addWidget(frame);
    connect(tb_addGroup, &QToolButton::clicked, this, &ovDatabase_MainUI::slotAddGroup);
    connect(tb_removeGroup, &QToolButton::clicked, this, &ovDatabase_MainUI::slotRemoveGroup);
    connect(tb_renameGroup, &QToolButton::clicked, this, &ovDatabase_MainUI::slotRenameGroup);

    // Right part: title, view and comments.
    frame_main = new QFrame(this);
    frame_main->setObjectName(QStringLiteral("frame_main"));
    frame_main->setMinimumWidth(500);
    frame_main->setFrameShape(QFrame::StyledPanel);
    frame_main->setFrameShadow(QFrame::Raised);
    auto* right = new QVBoxLayout(frame_main);
    right->setObjectName(QStringLiteral("verticalLayout_3"));
    right->setSpacing(0);
    right->setContentsMargins(-1, 0, -1, 0);
    auto* frame4 = new QFrame(frame_main);
    frame4->setObjectName(QStringLiteral("frame_4"));
    auto* f4 = new QHBoxLayout(frame4);
    f4->setSpacing(2);
    f4->setContentsMargins(0, 0, 0, 0);
    label_title = new QLabel(frame4);
    label_title->setObjectName(QStringLiteral("label_title"));
    label_title->setFont(QFont(QStringLiteral("Arial Black"), 14));
    f4->addWidget(label_title);
    f4->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    right->addWidget(frame4);
    m_splitter = new QSplitter(Qt::Vertical, frame_main);
    m_view = new ovDatabase_View(this);
    m_scene = new ovDatabase_Scene(m_view);
    m_view->setScene(m_scene);
    // Created without a parent; the splitter takes it over when it is added below. The explicit
    // hide keeps it closed when the window opens, until slotShowComments toggles it.
    m_comments = new QTextEdit;
    m_comments->hide();
    QFont cf = m_comments->font();
    cf.setPointSize(14);
    m_comments->setFont(cf);
    m_comments->setMinimumHeight(40);
    m_comments->setStyleSheet(QStringLiteral("QTextEdit{border: 1px solid #404040}"));
    m_splitter->addWidget(m_view);
    m_splitter->addWidget(m_comments);
    // Neither part can be dragged down to nothing, so an opened comments editor cannot vanish by
    // the splitter while it still counts as shown. Extra height goes to the view through its
    // stretch factor.
    m_splitter->setCollapsible(0, false);
    m_splitter->setCollapsible(1, false);
    m_splitter->setStretchFactor(0, 1);
    right->addWidget(m_splitter);
    columns->addWidget(frame_main);

    // Bottom bar: status, progress and view controls.
    frame_5 = new QFrame(this);
    frame_5->setObjectName(QStringLiteral("frame_5"));
    frame_5->setFixedHeight(24);
    frame_5->setFrameShape(QFrame::StyledPanel);
    frame_5->setFrameShadow(QFrame::Raised);
    auto* bottom = new QHBoxLayout(frame_5);
    bottom->setSpacing(6);
    bottom->setContentsMargins(9, 0, -1, 0);
    label_status = new QLabel(frame_5);
    label_status->setObjectName(QStringLiteral("label_status"));
    bottom->addWidget(label_status);
    // Shown while an import runs.
    tb_cancelImport = new QToolButton(frame_5);
    tb_cancelImport->setObjectName(QStringLiteral("tb_cancelImport"));
    tb_cancelImport->setAutoRaise(true);
    tb_cancelImport->hide();
    bottom->addWidget(tb_cancelImport);
    // Holds the view controls and doubles as a flag: slotProgressStart hides it and
    // slotProgressDone shows it, and retranslateUi takes a hidden frame_6 as the sign that a
    // progress text is on display.
    frame_6 = new QFrame(frame_5);
    frame_6->setObjectName(QStringLiteral("frame_6"));
    frame_6->setMinimumWidth(300);
    auto* f6 = new QHBoxLayout(frame_6);
    f6->setSpacing(6);
    f6->setContentsMargins(0, 0, 0, 0);
    auto barButton = [&](const char* name, const char* icon) {
        auto* b = new QToolButton(frame_6);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QStringLiteral("..."));
        if (icon)
            b->setIcon(QIcon(QString::fromLatin1(icon)));
        b->setAutoRaise(true);
        f6->addWidget(b);
        return b;
    };
    tb_comments = barButton("tb_comments", nullptr);
    tb_thumbnail = barButton("tb_thumbnail", ":/ORVI/Icons/view_thumbnails.svg");
    tb_list = barButton("tb_list", ":/ORVI/Icons/view_list.svg");
    tb_list->setIconSize(QSize(16, 17));
    barButton("toolButton_3", ":/ORVI/Icons/minus_16.svg");
    m_slider = new QSlider(Qt::Horizontal, frame_6);
    m_slider->setObjectName(QStringLiteral("horizontalSlider"));
    m_slider->setMinimumWidth(250);
    // The range has to be set before the value, because a slider limits its value to the current
    // range: under Qt's default of 0 to 99 the 200 below would end as 99.
    m_slider->setRange(50, 500);
    m_slider->setSingleStep(5);
    m_slider->setValue(200);
    f6->addWidget(m_slider);
    barButton("toolButton_2", ":/ORVI/Icons/plus_16.svg");
    barButton("toolButton_5", ":/ORVI/Icons/show_16.svg");
    barButton("toolButton", ":/ORVI/Icons/fullscreen.svg");
    bottom->addWidget(frame_6);
    top->addWidget(frame_5);
    // Comes last because it touches widgets from the three parts built above. The remembered mode
    // is not loaded yet, so the title written now is provisional until showEvent sets it. The
    // status text is still empty, which keeps slotUpdateStatus from being called this early.
    retranslateUi();
}

// Writes the translatable texts again, once while the form is built and then at each language
// change. It changes existing widgets and list items in place, so selections and the current mode
// survive a change of language.
void ovDatabase_MainUI::retranslateUi()
{
    setWindowTitle(tr("VDatabaseUI"));
    label_library->setText(tr("ORVI Library"));
    tb_importImages->setText(tr("Import Images"));
    tb_cancelImport->setText(tr("Cancel"));
    // Parallel to m_modeButtons, one entry per button. The two null entries leave the good and
    // defect buttons without a text, showing their icons alone. The loop below has no bounds check
    // on this table, so an eighth button needs an eighth entry.
    static const char* const buttonTexts[] = {QT_TR_NOOP("All Images"),
                                              QT_TR_NOOP("Recent"),
                                              QT_TR_NOOP("Favorites"),
                                              QT_TR_NOOP("Templates"),
                                              QT_TR_NOOP("Inspected"),
                                              nullptr,
                                              nullptr};
    for (int i = 0; i < m_modeButtons.size(); ++i)
        if (buttonTexts[i])
            m_modeButtons.at(i)->setText(tr(buttonTexts[i]));
    groupBox3->setTitle(tr("Inspection"));
    groupBox4->setTitle(tr("Time "));
    // Row and table index agree because buildForm made the rows from the same table. The context
    // given to QT_TRANSLATE_NOOP is this class's name, which is what lets tr find the
    // translations.
    for (int i = 0; i < lw_last->count(); ++i)
        lw_last->item(i)->setText(tr(kTimeEntries[i]));
    groupBox2->setTitle(tr("Customized Groups"));
    tb_addGroup->setToolTip(tr("Add Group"));
    tb_addGroup->setText(tr("Add Group"));
    tb_removeGroup->setToolTip(tr("Remove Group"));
    tb_removeGroup->setText(tr("Remove Group"));
    tb_renameGroup->setToolTip(tr("Rename Group"));
    tb_renameGroup->setText(tr("Rename"));
    tb_comments->setText(tr("COMMENTS"));
    tb_thumbnail->setToolTip(tr("Thumbnails"));
    tb_list->setToolTip(tr("Folders only"));
    // The title names the choice; a customised group is shown by its own name.
    label_title->setText(m_currentShow == 15 ? m_currentGroup : titleOf(m_currentShow));
    // The counts line is rebuilt in the new language; a progress text stays until the work ends.
    if (!frame_6->isHidden() && !label_status->text().isEmpty())
        slotUpdateStatus();
}

// Qt sends LanguageChange when a translator is installed or removed. The event still goes to the
// base class, which has its own handling for the other kinds of change.
void ovDatabase_MainUI::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

ovDatabase_MainUI* ovDatabase_MainUI::create(ovDatabase* store, QWidget* parent)
{
    auto* window = new ovDatabase_MainUI(parent);
    connectStore(window, store);
    return window;
}

// Wires a window and a store in both directions and finally makes the window known to the store.
// The sigShowImages and slotShowImages pairs need qOverload because each exists once for a filter
// and once for a group name.
void ovDatabase_MainUI::connectStore(ovDatabase_MainUI* window, ovDatabase* store)
{
    connect(window, qOverload<SHOWIMAGES>(&ovDatabase_MainUI::sigShowImages), store,
            qOverload<SHOWIMAGES>(&ovDatabase::slotShowImages));
    connect(window, qOverload<const QString&>(&ovDatabase_MainUI::sigShowImages), store,
            qOverload<const QString&>(&ovDatabase::slotShowImages));
    connect(window, &ovDatabase_MainUI::sigMenuClicked, store, &ovDatabase::slotMenuClicked);
    connect(window, &ovDatabase_MainUI::sigRemoveFromLibrary, store, &ovDatabase::slotRemoveFromLibrary);
    connect(window, &ovDatabase_MainUI::sigCommentsChanged, store, &ovDatabase::slotCommentsChanged);
    connect(window, &ovDatabase_MainUI::sigGroupRenamed, store, &ovDatabase::renameGroup);
    connect(window, &ovDatabase_MainUI::sigGroupRemoved, store, &ovDatabase::removeGroup);
    // The view lets go of removed records before the store deletes them with their tiles.
    connect(store, &ovDatabase::sigRecordsRemoving, window->view(), &ovDatabase_View::dropRecords);
    // The window is given as the context, so the connection ends with it and the lambda never runs
    // on a deleted window.
    connect(store, &ovDatabase::sigRecordsChanged, window, [window, store] {
        window->setTotalCount(store->totalCount());
        // A rename by any road (the menu, an open image renamed) shows on its tile at once.
        window->view()->refreshCaptions();
    });
    // The store is the context here, so the connection is dropped should the store go first. When
    // destroyed is emitted the derived part of the window is already gone; the lambda therefore
    // touches just the store and clears its pointer.
    connect(window, &QObject::destroyed, store, [store] { store->setWindow(nullptr); });
    store->setWindow(window);
}

void ovDatabase_MainUI::setTotalCount(int n)
{
    m_totalCount = n;
    slotUpdateStatus();
}

// The count is set before the view changes its records, because a selection change on the way
// already runs slotUpdateStatus. The call at the end covers the case in which the selection did
// not change.
void ovDatabase_MainUI::showRecords(const QList<ovLibraryImageRecord*>& records)
{
    m_displayedCount = records.size();
    m_view->showRecords(records);
    slotUpdateStatus();
}

// The records belong to the store, so the pointers may be used until the store announces their
// removal with sigRecordsRemoving, but should not be kept beyond that.
QList<ovLibraryImageRecord*> ovDatabase_MainUI::selectedRecords()
{
    return m_view->selectedRecords();
}

void ovDatabase_MainUI::setTemplateMode(bool on)
{
    m_view->setTemplateMode(on);
}

void ovDatabase_MainUI::setTitle(const QString& title)
{
    label_title->setText(title);
}

QString ovDatabase_MainUI::title() const
{
    return label_title->text();
}

// Asks the store again for the present choice without touching title, list selection or settings.
// Mode 15 is not a SHOWIMAGES value, so it goes out as a group name through the other overload.
void ovDatabase_MainUI::showCurrent()
{
    if (m_currentShow == 15)
        emit sigShowImages(m_currentGroup);
    else
        emit sigShowImages(static_cast<SHOWIMAGES>(m_currentShow));
}

// sigCommentsChanged carries no text; a receiver reads the editor's present content here.
QString ovDatabase_MainUI::commentsText() const
{
    return m_comments->toPlainText();
}

QString ovDatabase_MainUI::statusText() const
{
    return label_status->text();
}

// Serves the seven mode buttons. The sender's object name is looked up in kButtonNames:
// "tb_favorites" is at index 2, so m_currentShow becomes 2, SHOW_FAVORITE. Without a match the
// mode stays as it was and the same choice is requested again. Both lists lose their selection, as
// the choice now comes from a button.
void ovDatabase_MainUI::slotButtonClicked()
{
    const QString name = sender() ? sender()->objectName() : QString();
    qCDebug(lcLibraryWindow) << name;
    for (int mode = 0; mode < 7; ++mode)
    {
        if (name == QLatin1String(kButtonNames[mode]))
        {
            m_currentShow = mode;
            label_title->setText(titleOf(mode));
        }
    }
    lw_customized->clearSelection();
    lw_last->clearSelection();
    ovSettings::instance()->setValue(QStringLiteral("DB_CurrentShow"), m_currentShow);
    showCurrent();
}

// Handles clicks in both the time list and the group list, clears the selection of the other one
// and stores the choice. For the time list the mode is 7 plus the row: "Yesterday" is row 2, which
// gives 9, SHOW_YESTERDAY.
void ovDatabase_MainUI::slotListClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    // Which list was clicked decides: a group may carry the name of a period.
    if (item->listWidget() == lw_last)
    {
        const int row = lw_last->row(item);
        // Rows 0 to 7 map to modes 7 to 14. A row 8 would give 15, the number that stands for a
        // customised group.
        if (row < 0 || row > 7)
            return;
        m_currentShow = 7 + row;
        emit sigShowImages(static_cast<SHOWIMAGES>(m_currentShow));
        lw_customized->clearSelection();
        label_title->setText(titleOf(m_currentShow));
    }
    else
    {
        m_currentShow = 15;
        m_currentGroup = item->text();
        lw_last->clearSelection();
        emit sigShowImages(m_currentGroup);
        label_title->setText(m_currentGroup);
    }
    // Both values are written whichever list was clicked. After a click on a period the group name
    // is simply the last one known; the constructor reads it back only when the stored mode is 15.
    ovSettings::instance()->setValue(QStringLiteral("DB_CurrentShow"), m_currentShow);
    ovSettings::instance()->setValue(QStringLiteral("DB_CurrentShowCus"), m_currentGroup);
}

// Marks the entry with exactly this text, provided there is just one; with none or several the
// list stays as it is. It does not clear an earlier selection. The list's signals are blocked
// meanwhile and are restored when the blocker goes out of scope.
void ovDatabase_MainUI::selectOnly(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    if (found.size() != 1)
        return;
    const QSignalBlocker block(list);
    found.first()->setSelected(true);
}

void ovDatabase_MainUI::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    qCDebug(lcLibraryWindow) << "VDatabaseUI: Show Event";
    if (!m_firstShow)
        return;
    // Cleared before the request is sent, so hiding and showing the window again later neither
    // reloads the view nor resets the title.
    m_firstShow = false;
    if (m_currentShow >= 0 && m_currentShow <= 14)
    {
        label_title->setText(titleOf(m_currentShow));
        // The text to look for has to come from kTimeEntries, not from titleOf, since the two
        // differ: mode 7 is "Last Import" in the list but "Last Imported" as a title. Mode 9 looks
        // up entry 2, "Yesterday".
        if (m_currentShow >= 7)
            selectOnly(lw_last, tr(kTimeEntries[m_currentShow - 7]));
        emit sigShowImages(static_cast<SHOWIMAGES>(m_currentShow));
    }
    else if (m_currentShow == 15)
    {
        label_title->setText(m_currentGroup);
        selectOnly(lw_customized, m_currentGroup);
        emit sigShowImages(m_currentGroup);
    }
    else
    {
        emit sigShowImages(static_cast<SHOWIMAGES>(m_currentShow));
    }
}

// Builds the warning text from two parallel lists, path i belonging to cause i; a surplus in
// either list is ignored. Without a refusal the result is empty.
QString ovDatabase_MainUI::refusalSummary(int fileCount, const QStringList& paths, const QStringList& causes)
{
    const int refused = int(std::min(paths.size(), causes.size()));
    if (refused <= 0)
        return QString();
    QStringList lines;
    // The singular sentence needs one refusal among at most one chosen file. Otherwise the total
    // is raised to the number refused if it is smaller, so the text never says that 3 of 2 files
    // failed: a fileCount of 2 with 3 refusals reads as 3 of 3.
    lines << (fileCount <= 1 && refused == 1 ? tr("This file could not be read and was not imported:")
                                             : tr("%1 of the %2 files chosen could not be read and were not imported:")
                                                   .arg(refused)
                                                   .arg(std::max(fileCount, refused)));
    // A few lines the user can read; the whole list is in the details and the log.
    const int shown = refused > kSummaryLines ? kSummaryLines - 1 : refused;
    // If the list is too long, its last line is given up for the "and %1 more" text, so that line
    // stands for at least two files. The two-argument form of arg replaces both places at once, so
    // a file name containing "%2" is shown as it is.
    for (int i = 0; i < shown; ++i)
        lines << tr("%1: %2").arg(QFileInfo(paths.at(i)).fileName(), causes.at(i));
    if (shown < refused)
        lines << tr("and %1 more").arg(refused - shown);
    return lines.join(QLatin1Char('\n'));
}

void ovDatabase_MainUI::slotImportEnded(int fileCount, const QStringList& paths, const QStringList& causes)
{
    // The library covers the main window's status bar: what was refused is said here, where the
    // user is looking, once the import is over.
    if (paths.isEmpty() || !isVisible())
        return;
    // The summary shows bare file names, while the details below carry the full paths of the whole
    // list, which tells apart files of the same name in different folders.
    QMessageBox box(QMessageBox::Warning, tr("Images not imported"), refusalSummary(fileCount, paths, causes),
                    QMessageBox::Ok, this);
    QStringList details;
    for (int i = 0; i < paths.size() && i < causes.size(); ++i)
        details << tr("%1: %2").arg(paths.at(i), causes.at(i));
    box.setDetailedText(details.join(QLatin1Char('\n')));
    box.exec();
}

// Lets the user choose files and hands them to m_import, which reports back through importStarted,
// sigProgress and importFinished. The memory check comes before the file dialog, so nobody picks
// files for an import that is then refused.
void ovDatabase_MainUI::slotImportImages()
{
    // One import at a time; the button is given back when it ends.
    if (m_import->isRunning())
        return;
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    QStringList files;
    {
        // A program above its memory guard imports nothing, and says so in the one warning box.
        const ovCore_ImageManager::MemoryRefusalBox refusals(manager);
        if (!manager->checkMemoryForLoading())
            return;
        files = manager->peers()->openFileNames(ovCore_ImageManager::tr("Select one or more files to open"),
                                                ovSettings::instance()->lastDir(ovSettings::LastDirImage),
                                                QStringLiteral("Images (*.png *.xpm *.jpg *.bmp *.gif *.tiff *.tif)"));
    }
    if (files.isEmpty())
    {
        ovLog::log(QStringLiteral("Image loading canceled."), 1);
        return;
    }
    m_import->start(files);
}

void ovDatabase_MainUI::importStarted(int fileCount)
{
    tb_importImages->setEnabled(false);
    slotProgressStart(tr("Importing %1 images...").arg(fileCount));
    tb_cancelImport->show();
}

// Undoes importStarted: the bar returns to normal and the import button works again. A visible
// window then requests its current choice anew, so that imported images belonging to it can
// appear. The status is written at the end because slotProgressDone emptied the label, and a
// hidden window makes no request that would fill it.
void ovDatabase_MainUI::importFinished()
{
    tb_cancelImport->hide();
    slotProgressDone();
    tb_importImages->setEnabled(true);
    if (isVisible())
        showCurrent();
    slotUpdateStatus();
}

// The list widget is the master copy of the group names. Its whole content is written after an
// addition, removal or rename, and the constructor fills the list from it at the next start.
void ovDatabase_MainUI::saveGroups()
{
    QStringList names;
    for (int i = 0; i < lw_customized->count(); ++i)
        names << lw_customized->item(i)->text();
    ovSettings::instance()->setValue(QStringLiteral("DB_GROUPS"), names);
}

// Adds a name to the list and the settings; the store is not told, as no image belongs to the
// group yet. A cancelled dialog returns an empty text and ends at the check below. The comparison
// is exact, so "Parts" and "parts" are two groups.
void ovDatabase_MainUI::slotAddGroup()
{
    const QString name = QInputDialog::getText(nullptr, tr("Add a Group"), tr("Group Name: "), QLineEdit::Normal,
                                               QStringLiteral("NewGroup"));
    if (!lw_customized->findItems(name, Qt::MatchExactly).isEmpty())
    {
        QMessageBox::information(this, tr("Group Exists"), tr("The group name already exists"), QMessageBox::Ok);
        return;
    }
    if (name.isEmpty())
        return;
    lw_customized->addItem(name);
    saveGroups();
}

void ovDatabase_MainUI::slotRemoveGroup()
{
    const QList<QListWidgetItem*> selected = lw_customized->selectedItems();
    if (selected.isEmpty())
        return;
    const QString question = selected.size() == 1 ? tr("Delete group [ %1 ] ? ").arg(selected.first()->text())
                                                  : tr("Delete Selected Groups ?");
    if (QMessageBox::question(nullptr, QString(), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) !=
        QMessageBox::Yes)
        return;
    // Works on the list returned by selectedItems, so taking items out of the widget does not
    // disturb the loop. The name is copied first because the item is gone by the time the signal
    // needs it; takeItem hands the item over, hence the delete.
    for (QListWidgetItem* item : selected)
    {
        const QString name = item->text();
        delete lw_customized->takeItem(lw_customized->row(item));
        emit sigGroupRemoved(name);
    }
    saveGroups();
}

void ovDatabase_MainUI::slotRenameGroup()
{
    const QList<QListWidgetItem*> selected = lw_customized->selectedItems();
    if (selected.size() != 1)
        return;
    QListWidgetItem* item = selected.first();
    const QString from = item->text();
    const QString to =
        QInputDialog::getText(nullptr, tr("Rename a Group"), tr("New Group Name: "), QLineEdit::Normal, from);
    // An empty text means a cancelled dialog or a cleared field. An unchanged name has to leave
    // here too, or the check below would find the item itself and report that the group exists.
    if (to.isEmpty() || to == from)
        return;
    // Two groups of one name could never be told apart.
    if (!lw_customized->findItems(to, Qt::MatchExactly).isEmpty())
    {
        QMessageBox::information(this, tr("Group Exists"), tr("The group name already exists"), QMessageBox::Ok);
        return;
    }
    item->setText(to);
    saveGroups();
    emit sigGroupRenamed(from, to);
    // If the renamed group is on display, the remembered name has to follow. Otherwise the next
    // showCurrent, after an import for instance, would ask for a group under its old name, and so
    // would the next start.
    if (m_currentShow == 15 && m_currentGroup == from)
    {
        m_currentGroup = to;
        label_title->setText(to);
        ovSettings::instance()->setValue(QStringLiteral("DB_CurrentShowCus"), m_currentGroup);
    }
}

void ovDatabase_MainUI::slotShowComments()
{
    // Tests isHidden rather than isVisible, because the latter is also false while the window
    // around the editor is not shown.
    m_comments->setVisible(m_comments->isHidden());
}

void ovDatabase_MainUI::slotUpdateStatus()
{
    const QList<ovLibraryImageRecord*> selected = m_view->selectedRecords();
    QStringList paths;
    for (const ovLibraryImageRecord* r : selected)
        paths << r->fullPath;
    // Sorted so that the order of selection does not matter: picking b and then a gives the same
    // list as a and then b, and the editor is not filled again.
    paths.sort();
    // The editor is filled only when the selection changes. The status is brought up to date after
    // every stored edit, each key typed into the editor among them: filled again then, the editor
    // put its cursor back at the start and the next key went in before the text typed so far.
    const bool newSelection = paths != m_commentsFor;
    // Remembered for an empty selection as well, so deselecting an image and selecting it again
    // counts as new and loads its stored comment.
    m_commentsFor = paths;
    QString selection;
    if (selected.size() == 1)
        selection = QStringLiteral("[%1]").arg(selected.first()->fullPath);
    else if (selected.size() > 1)
        selection = QStringLiteral("[...]");
    // With nothing selected the editor keeps its text. One image brings its own comment, while
    // several start from an empty editor whatever their comments are.
    if (newSelection && !selected.isEmpty())
    {
        const QString text = selected.size() == 1 ? selected.first()->comments : QString();
        // Filling the editor must not look like typing. Unblocked, selecting several images would
        // empty the editor, send sigCommentsChanged and so request an empty comment for the
        // selected images.
        const QSignalBlocker block(m_comments);
        if (m_comments->toPlainText() != text)
            m_comments->setPlainText(text);
    }
    // The selection is inserted last, after the numbers, so a path that contains something like
    // "%2" is not taken for a place to fill.
    label_status->setText(tr("Display %1/%2 | Selected %3 %4")
                              .arg(m_displayedCount)
                              .arg(m_totalCount)
                              .arg(selected.size())
                              .arg(selection));
}

// The count is lowered before the store is asked, so a status update set off by the removal
// already shows the new number: 3 of 12 displayed images leave 9.
void ovDatabase_MainUI::slotRemoveFromLibrary(QStringList& paths)
{
    m_displayedCount -= paths.size();
    emit sigRemoveFromLibrary(paths);
}

// Turns the bottom bar into a progress display: red throughout, the view controls hidden and the
// text centred. slotProgressDone has to follow to bring the controls back.
void ovDatabase_MainUI::slotProgressStart(const QString& text)
{
    frame_5->setStyleSheet(QStringLiteral("QFrame {background-color:rgb(255,0,0)}"));
    frame_6->hide();
    label_status->setText(text);
    label_status->setAlignment(Qt::AlignCenter);
    label_status->setStyleSheet(QStringLiteral("QLabel {color:rgb(255,255,0);}"));
}

void ovDatabase_MainUI::slotProgressStart()
{
    slotProgressStart(QString());
}

void ovDatabase_MainUI::slotSetProgress(double p)
{
    // The bar starts red and darkens from the left as the work advances, with a soft edge one
    // tenth wide. For p = 0.25 it is dark up to 0.15, blends until 0.25 and is red beyond. Below
    // 0.1 the first stop is held at 0, as a negative stop would lie outside the gradient. arg
    // writes a decimal point whatever the locale, as a style sheet requires.
    frame_5->setStyleSheet(
        QStringLiteral("QFrame {background-color:qlineargradient(x1: 0, y1: 1, x2: 1, y2: 1,stop: 0 #242424, stop: %1 "
                       "#242424, stop: %2 #FF0000, stop: 1 #FF0000)}")
            .arg(qMax(0.0, p - 0.1), 0, 'g')
            .arg(p, 0, 'g'));
}

void ovDatabase_MainUI::slotProgressDone()
{
    // The same dark tone as the finished part of the progress gradient, #242424. The label is left
    // empty, so the caller has to run slotUpdateStatus to bring the counts line back.
    frame_5->setStyleSheet(QStringLiteral("QFrame {background-color:rgb(36,36,36)}"));
    frame_6->show();
    label_status->clear();
    label_status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label_status->setStyleSheet(QStringLiteral("QLabel {color:rgb(255,255,255)}"));
}
