/*
 * Builds and runs the dock that lists the template library as a tree of groups with template rows
 * beneath them. The view reads the model through a sorting and filtering proxy, so handlers map a
 * view index to a model item first and then look up the picture by the row's text, since rows hold
 * names and no pointers. The filing of templates into groups and each group's expansion are kept
 * in the settings index m_index, which may be absent. Dialogs and template file work go through
 * the replaceable m_peers, and the user database decides which menu entries are enabled. The
 * constructor makes form, model, view, proxy and menu in that order, then connects to the image
 * manager, whose signals add, grey and drop rows later.
 */
#include "docks/ovDock_Templates.h"

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "base/ovStyles.h"
#include "base/ovUserDatabase.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_OutsideWrites.h"
#include "core/ovCore_PicturePreview.h"
#include "core/ovCore_TemplateOriginal.h"
#include "docks/ThumbnailView.h"
#include "docks/ovDock_TemplatesPeers.h"
#include "docks/ovModel_DockTemplate.h"
#include "docks/ovSortModel_DockTemplate.h"
#include "docks/ovTemplateNames.h"
#include "docks/ovTemplateSettings.h"
#include "docks/ovTreeView_Templates.h"
#include "image/ovImage.h"
#include "image/ovImageHeader.h"
#include "image/ovMemoryManager.h"
#include "image/ovPixmapItem_Image.h"
#include "platform/ovRegularFile.h"
#include "platform/ovSaveFile.h"

#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QSet>
#include <QSettings>
#include <QStandardItem>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <opencv2/imgcodecs.hpp>

namespace {
// Set on the context menu and on its submenu alike. The grey for disabled entries is what makes
// the states set by updateMenuStates visible.
const char* const kMenuStyle =
    "QMenu {background-color: rgb(64,64,64); color : rgb(255,255,255);}QMenu::item {padding:2px 25px 2px 20px; "
    "border:1px solid transparent;}QMenu::item:selected{background-color:#646464}QMenu::item:disabled {color : "
    "rgb(128,128,128);}";
// How many actions buildContextMenu makes for the "Move to Group" submenu. They are made once,
// hidden, and kept in m_groupActions.
constexpr int kGroupActionCount = 15;
// A picture read for a thumbnail or as a template's new image is refused above this many
// pixels, so a hostile or broken file cannot make the program allocate without bound.
constexpr qint64 kMaxPicturePixels = qint64(40000) * 40000;

// The built-in icons are drawn here so that the dock never shows an empty button when a
// resource is missing from the program's resource file.
QIcon resourceOrDrawn(const QString& resource, bool gear, bool open)
{
    // A path starting with ":/" is looked up among the resources built into the program, so no
    // disk file is searched for here.
    if (QFile::exists(resource))
        return QIcon(resource);
    // Every shape below is laid out on this 32 by 32 square, whose centre is (16, 16); the
    // transparent fill lets the button show through.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(220, 220, 220), 3));
    if (gear)
    {
        painter.setBrush(Qt::NoBrush);
        // The eight teeth are one line turned in steps of 45 degrees about the centre. It starts
        // on the ring of radius 8 and ends at 14: tooth 2 is turned 90 degrees and runs from (8,
        // 16) to (2, 16). save and restore undo the turn, otherwise the rotations would add up.
        for (int i = 0; i < 8; ++i)
        {
            painter.save();
            painter.translate(16, 16);
            painter.rotate(i * 45.0);
            painter.drawLine(0, 8, 0, 14);
            painter.restore();
        }
        painter.drawEllipse(QPointF(16, 16), 8, 8);
        painter.drawEllipse(QPointF(16, 16), 3, 3);
    }
    else
    {
        painter.setBrush(Qt::NoBrush);
        // Arc angles count in sixteenths of a degree, so 180 * 16 is the upper half of the
        // ellipse. The open shackle is shifted left (x from 4 to 17), the closed one spans x from
        // 9 to 23 over the body.
        if (open)
            painter.drawArc(QRect(4, 3, 13, 16), 0, 180 * 16);
        else
            painter.drawArc(QRect(9, 3, 14, 16), 0, 180 * 16);
        // Both legs of the closed shackle reach y = 15, the top edge of the body. When open, the
        // left leg stops at 13 and hangs free beside the body.
        if (!open)
        {
            painter.drawLine(9, 11, 9, 15);
            painter.drawLine(23, 11, 23, 15);
        }
        else
        {
            painter.drawLine(4, 11, 4, 13);
            painter.drawLine(17, 11, 17, 15);
        }
        // Drawn last, so the filled body covers the lower ends of the legs.
        painter.setBrush(QColor(220, 220, 220));
        painter.drawRoundedRect(QRect(6, 15, 20, 14), 2, 2);
    }
    return QIcon(pixmap);
}
} // namespace

ovDock_Templates::ovDock_Templates(QWidget* parent) : ovDockBase(parent), m_peers(new ovDock_TemplatesPeers)
{
    // Creates widget, verticalLayout and lineEdit, which the rest of the constructor builds on.
    setupUi();
    updateWindowTitle();

    // Has no parent, so the destructor must delete it.
    m_model = new ovModel_DockTemplate;
    // The handler looks at m_peers when a warning comes, not now, so a peers object put in later
    // by setPeers gets the box too.
    m_model->setWarningHandler([this](const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok);
        m_peers->runMessageBox(box);
    });
    m_view = new ovTreeView_Templates(this);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    verticalLayout->addWidget(m_view);
    m_view->setStyleSheet(ovTreeView_Templates::normalStyle());
    // entered comes for a row and viewportEntered for empty space below the rows; together they
    // raise and lower the thumbnail's flag.
    connect(m_view, &QAbstractItemView::entered, this, &ovDock_Templates::slotMouseOn);
    connect(m_view, &QAbstractItemView::viewportEntered, this, &ovDock_Templates::slotMouseOut);

    // The three buttons sit inside the filter box, right-aligned.
    auto* buttons = new QHBoxLayout(lineEdit);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    buttons->addStretch();
    const int height = lineEdit->sizeHint().height();
    m_clearButton = new QPushButton(QStringLiteral("X"), lineEdit);
    m_clearButton->setFlat(true);
    m_clearButton->setFixedSize(20, height);
    m_gearButton = new QToolButton(lineEdit);
    m_gearButton->setIcon(resourceOrDrawn(QStringLiteral(":/ORVI/Icons/gear.svg"), true, false));
    m_gearButton->setFixedSize(20, height + 2);
    m_lockButton = new QToolButton(lineEdit);
    m_lockButton->setIcon(resourceOrDrawn(QStringLiteral(":/ORVI/Icons/board/lock-32_converted.svg"), false, false));
    m_lockButton->setFixedSize(20, height + 2);
    connect(m_lockButton, &QToolButton::clicked, this, &ovDock_Templates::slotTemplateLockSettings);
    for (QWidget* button : {static_cast<QWidget*>(m_clearButton), static_cast<QWidget*>(m_gearButton),
                            static_cast<QWidget*>(m_lockButton)})
    {
        // Without focus a button click leaves the keyboard in the filter text. The cursor is set
        // because a child of the line edit would otherwise inherit its text cursor.
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(button);
    }
    // The right margin of 60 is the width of three buttons at 20 each, so typed text does not run
    // beneath them. A fourth button would need this raised.
    lineEdit->setTextMargins(0, 1, 60, 1);
    m_gearButton->setToolTip(tr("Template folder"));
    m_lockButton->setToolTip(tr("Unlock template editing"));
    lineEdit->setPlaceholderText(tr("Filter"));

    m_proxy = new ovSortModel_DockTemplate(this);
    // Rows appended or renamed later are sorted and filtered again by themselves; without this
    // they would stay where the source model put them.
    m_proxy->setDynamicSortFilter(true);
    m_proxy->setSourceModel(m_model);
    m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_proxy->setFilterKeyColumn(0);
    m_proxy->setFilterRole(Qt::DisplayRole);
    // setModel gives the view its selection model, so nothing can be selected through m_view
    // before this line.
    m_view->setModel(m_proxy);

    buildContextMenu();

    migrateOldTemplateFolder();
    // Known to the image manager before its first build can start: until that build has ended, the
    // templates listed so far are no library (a line asking for them is told to wait).
    ovCore_ImageManager::instance()->setTemplateDock(this);
    ovCore_ImageManager::instance()->setTemplateListComplete(false);
    // A zero timer fires once control is back in the event loop, so the build starts after the
    // connections below are made.
    QTimer::singleShot(0, this, &ovDock_Templates::buildTemplateTree);

    connect(m_view, &ovTreeView_Templates::sigMouseReleased, this, &ovDock_Templates::slotMouseReleased);
    connect(m_view, &QAbstractItemView::pressed, this, &ovDock_Templates::slotItemPressed);
    connect(m_view, &QTreeView::expanded, this, &ovDock_Templates::slotItemExpanded);
    connect(m_view, &QTreeView::collapsed, this, &ovDock_Templates::slotItemCollapse);
    connect(m_view, &ovTreeView_Templates::sigMouseDoubleClicked, this, &ovDock_Templates::slotMouseDoubleClicked);
    connect(m_model, &ovModel_DockTemplate::sigCheckStatusChanged, this, &ovDock_Templates::slotCheckStatusChanged);
    connect(m_model, &ovModel_DockTemplate::sigEditChanged, this, &ovDock_Templates::slotEditChanged);
    connect(lineEdit, &QLineEdit::textChanged, this, &ovDock_Templates::slotLineEditTextChanged);
    connect(m_clearButton, &QPushButton::clicked, this, &ovDock_Templates::slotClearLineEdit);
    connect(m_gearButton, &QToolButton::clicked, this, &ovDock_Templates::slotTemplateSettings);
    // The second receiver of sigEditChanged. Qt calls slots in the order they were connected, so
    // slotEditChanged has run before slotGroupRenamed starts.
    connect(m_model, &ovModel_DockTemplate::sigEditChanged, this, &ovDock_Templates::slotGroupRenamed);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    connect(manager, &ovCore_ImageManager::sigAddVImages, this, &ovDock_Templates::slotAddVImages);
    connect(manager, &ovCore_ImageManager::sigRemoveVImage, this, &ovDock_Templates::slotRemoveVImage);
    // A template whose files went away is no longer offered.
    connect(manager, &ovCore_ImageManager::sigTemplateLost, this, [this](const QString& name) {
        // findTemplateItem returns only rows that have a parent, so the parent can be used without
        // a test.
        if (QStandardItem* item = findTemplateItem(name))
            item->parent()->removeRow(item->row());
    });
    // A template whose picture cannot be read stays listed, greyed, and its row says why.
    connect(manager, &ovCore_ImageManager::sigTemplateUnreadable, this,
            [this](const QString& name, const QString& why) {
                // Goes through all rows of that name, so none keeps an outdated mark.
                for (QStandardItem* item : m_model->findItems(name, Qt::MatchExactly | Qt::MatchRecursive))
                {
                    if (!item->parent())
                        continue; // a group of the same name
                    // An empty reason takes the mark away again: the empty QVariant drops the
                    // brush and the row returns to its usual colour.
                    item->setData(why.isEmpty() ? QVariant() : QVariant(QBrush(Qt::gray)), Qt::ForegroundRole);
                    item->setToolTip(why.isEmpty() ? QString() : tr("Not readable: %1").arg(why));
                }
            });
    connect(m_view, &ovTreeView_Templates::sigMouseMoved, this, &ovDock_Templates::slotDisplayThumbnail);

    m_thumbnail = new ThumbnailView(widget);
    m_thumbnail->hide();
    // The thumbnail lies over the tree and receives the mouse moves made above it, so it reports
    // them as the view does; otherwise only the timer would move it on.
    connect(m_thumbnail, &ThumbnailView::sigMouseMoved, this, &ovDock_Templates::slotDisplayThumbnail);
    m_thumbnailTimer = new QTimer(this);
    m_thumbnailTimer->setInterval(m_thumbnailInterval);
    // The timer repeats the check while the thumbnail is up, so it is also hidden when the cursor
    // leaves the dock without a further move being reported.
    connect(m_thumbnailTimer, &QTimer::timeout, this, &ovDock_Templates::slotDisplayThumbnail);

    ovUserDatabase* users = ovUserDatabase::instance();
    connect(users, &ovUserDatabase::sigAdminPerssionChanged, this, &ovDock_Templates::slotAdminPermissionChanges);

    // The no-password mode is read from the password store, where only an administrator can
    // have turned it on; the plain "NoPassword" key of the settings alone opens nothing.
    if (users->isNoPasswordAllowed())
        QTimer::singleShot(1000, this, &ovDock_Templates::slotTemplateLockSettings);
}

ovDock_Templates::~ovDock_Templates()
{
    // Without a library the image manager's templates are all there is.
    if (ovCore_ImageManager::instance()->templateDock() == this)
        ovCore_ImageManager::instance()->setTemplateListComplete(true);
    // The view shows the model through the proxy; both must forget it before it goes.
    m_view->setModel(nullptr);
    // View and proxy are children that Qt deletes only after this body has run, so both outlive
    // the model for a moment.
    m_proxy->setSourceModel(nullptr);
    delete m_model;
}

// Takes ownership of the object and deletes the one held before. Null puts the default back, so
// m_peers is never null and the handlers use it without a test.
void ovDock_Templates::setPeers(ovDock_TemplatesPeers* peers)
{
    m_peers.reset(peers ? peers : new ovDock_TemplatesPeers);
}

// Builds the fixed part of the form, once, from the constructor. The view and the filter buttons
// come later and are added to the layouts made here.
void ovDock_Templates::setupUi()
{
    // A main window saves and restores its docks by object name, so the dock needs one; a name set
    // earlier is kept.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovDock_Templates"));
    resize(400, 300);
    // Created without a parent; setWidget below hands it to the dock, which then owns it and
    // everything in it.
    widget = new QWidget();
    widget->setObjectName(QStringLiteral("widget"));
    verticalLayout = new QVBoxLayout(widget);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    lineEdit = new QLineEdit(widget);
    lineEdit->setObjectName(QStringLiteral("lineEdit"));
    verticalLayout->addWidget(lineEdit);
    frame = new QFrame(widget);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    toolButton = new QToolButton(frame);
    toolButton->setObjectName(QStringLiteral("toolButton"));
    toolButton->setGeometry(QRect(40, 40, 25, 19));
    verticalLayout->addWidget(frame);
    // The frame's button has no action of its own ("New Group" in the menu does the same),
    // so the empty frame is not shown and the tree gets the room.
    frame->hide();
    setWidget(widget);
    retranslateUi();
}

// Runs from setupUi, when view and filter buttons do not exist yet, and again on each language
// change; the null tests serve the first run. It sets the bare title, so both callers follow it
// with updateWindowTitle to bring the folder back.
void ovDock_Templates::retranslateUi()
{
    setWindowTitle(tr("Templates"));
    if (m_view)
        m_view->contextMenu()->setAccessibleName(tr("Templates"));
    toolButton->setToolTip(tr("Add Group"));
    toolButton->setText(QString());
    // The filter row is built after the form (and given its texts then).
    if (m_gearButton)
        m_gearButton->setToolTip(tr("Template folder"));
    if (m_lockButton)
        m_lockButton->setToolTip(tr("Unlock template editing"));
    if (lineEdit)
        lineEdit->setPlaceholderText(tr("Filter"));
}

// Files the action under its untranslated text, so "Rename" is found in m_actions whatever the
// language shows, and changeEvent can translate it anew from the key. Since tr gets a variable
// here, the callers mark each literal with QT_TRANSLATE_NOOP for the translation tools. The text
// must fit Latin-1 to survive the way into the key and back.
QAction* ovDock_Templates::addMenuAction(QMenu* menu, const char* text)
{
    QAction* action = menu->addAction(tr(text));
    m_actions.insert(QString::fromLatin1(text), action);
    return action;
}

// Fills the menu the view already owns, once. The lambdas read m_peers at the click, so they
// follow a later setPeers.
void ovDock_Templates::buildContextMenu()
{
    QMenu* menu = m_view->contextMenu();
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    Q_UNUSED(manager);
    connect(addMenuAction(menu, QT_TRANSLATE_NOOP("ovDock_Templates", "Apply Template")), &QAction::triggered, this,
            &ovDock_Templates::slotApplyTemplateToCurrentImage);
    menu->addSeparator();
    connect(addMenuAction(menu, QT_TRANSLATE_NOOP("ovDock_Templates", "New Template(s)")), &QAction::triggered, this,
            [this] { m_peers->newTemplates(); });
    connect(addMenuAction(menu, QT_TRANSLATE_NOOP("ovDock_Templates", "New Template From Current")),
            &QAction::triggered, this, [this] { m_peers->newTemplateFromCurrent(); });
    menu->addSeparator();
    connect(addMenuAction(menu, QT_TRANSLATE_NOOP("ovDock_Templates", "New Group")), &QAction::triggered, this,
            &ovDock_Templates::slotAddNewGroup);
    menu->addSeparator();
    connect(addMenuAction(menu, QT_TRANSLATE_NOOP("ovDock_Templates", "Rename")), &QAction::triggered, this,
            &ovDock_Templates::slotRenameGroup);
    menu->addSeparator();
    connect(addMenuAction(menu, QT_TRANSLATE_NOOP("ovDock_Templates", "Remove Group")), &QAction::triggered, this,
            &ovDock_Templates::slotRemoveGroup);
    connect(addMenuAction(menu, QT_TRANSLATE_NOOP("ovDock_Templates", "Remove Template")), &QAction::triggered, this,
            &ovDock_Templates::slotRemoveTemplate);
    menu->addSeparator();
    // The submenu is not in m_actions, so its enabled state, its title and its style are set
    // separately wherever the other entries are treated.
    m_moveMenu = menu->addMenu(tr("Move to Group"));
    m_moveMenu->setObjectName(QStringLiteral("Move to Group"));
    for (int i = 0; i < kGroupActionCount; ++i)
    {
        // The dock is the owner: adding an existing action to a menu does not pass it on.
        auto* action = new QAction(this);
        action->setVisible(false);
        m_moveMenu->addAction(action);
        connect(action, &QAction::triggered, this, &ovDock_Templates::slotMoveToRecentGroup);
        m_groupActions << action;
    }
    menu->addSeparator();
    connect(addMenuAction(menu, QT_TRANSLATE_NOOP("ovDock_Templates", "Import Template")), &QAction::triggered, this,
            &ovDock_Templates::slotImportTemplate);
    connect(addMenuAction(menu, QT_TRANSLATE_NOOP("ovDock_Templates", "Export Template")), &QAction::triggered, this,
            &ovDock_Templates::slotExportTemplate);
    menu->addSeparator();
    connect(addMenuAction(menu, QT_TRANSLATE_NOOP("ovDock_Templates", "Show in Explorer")), &QAction::triggered, this,
            &ovDock_Templates::slotShowInExplorer);
    connect(addMenuAction(menu, QT_TRANSLATE_NOOP("ovDock_Templates", "Replace Image")), &QAction::triggered, this,
            &ovDock_Templates::slotReplaceImage);
    menu->setStyleSheet(QString::fromLatin1(kMenuStyle));
    m_moveMenu->setStyleSheet(QString::fromLatin1(kMenuStyle));

    // Entries start disabled and are set from the rights and the row under the selection
    // each time the menu opens, not only when a row was pressed.
    for (QAction* action : qAsConst(m_actions))
        action->setEnabled(false);
    m_moveMenu->setEnabled(false);
    connect(menu, &QMenu::aboutToShow, this, &ovDock_Templates::updateMenuStatesForSelection);
}

// Sets the rights first, then takes away what the row does not allow. With rights, a template row
// leaves everything but "Remove Group"; a group row leaves the three "New" entries, "Rename",
// "Remove Group", import and export; empty space leaves the "New" entries and import. Without
// rights, only "Apply Template" on a template row remains.
void ovDock_Templates::updateMenuStates(const QModelIndex& proxyIndex)
{
    const bool admin = ovUserDatabase::instance()->isAdministrator();
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        it.value()->setEnabled(admin || it.key() == QLatin1String("Apply Template"));
    m_moveMenu->setEnabled(admin);

    // Null stands for empty space as well as for an invalid index, which is what
    // updateMenuStatesForSelection passes when nothing is selected.
    QStandardItem* item = itemFromProxy(proxyIndex);
    if (!item)
    {
        // Over empty space only what needs no row stays.
        for (const char* name : {"Apply Template", "Rename", "Remove Group", "Remove Template", "Export Template",
                                 "Show in Explorer", "Replace Image"})
            m_actions.value(QString::fromLatin1(name))->setEnabled(false);
        m_moveMenu->setEnabled(false);
        return;
    }
    // Group rows are the checkable ones; template rows are made with setCheckable(false).
    if (item->isCheckable())
    {
        m_moveMenu->setEnabled(false);
        // The names must match the texts given in buildContextMenu letter for letter: an unknown
        // key gives a null pointer, which is used at once.
        for (const char* name : {"Remove Template", "Apply Template", "Replace Image", "Show in Explorer"})
            m_actions.value(QString::fromLatin1(name))->setEnabled(false);
    }
    else
    {
        m_moveMenu->setEnabled(admin);
        m_actions.value(QStringLiteral("Remove Group"))->setEnabled(false);
    }
}

// Picks the one row that decides the menu when it opens, also when it was opened from the keyboard
// or after the selection changed without a press.
void ovDock_Templates::updateMenuStatesForSelection()
{
    QItemSelectionModel* selection = m_view->selectionModel();
    const QModelIndexList rows = selection ? selection->selectedRows() : QModelIndexList();
    QModelIndex row;
    if (!rows.isEmpty())
    {
        const QModelIndex current = m_view->currentIndex();
        // The current row need not be selected: a row taken out of the selection with Ctrl stays
        // current. Then the first selected row decides instead.
        row = current.isValid() && selection->isSelected(current) ? current : rows.first();
    }
    updateMenuStates(row);
}

// Asks for the right at the moment of use and logs the refusal with the translated action in it.
// The menu's disabled entries alone do not cover everything: the gear button, for one, stays
// clickable. Callers must stop when this returns false.
bool ovDock_Templates::requireAdministrator(const QString& what) const
{
    if (ovUserDatabase::instance()->isAdministrator())
        return true;
    ovLog::log(tr("%1 needs administrator rights: unlock the template library first.").arg(what), 2);
    return false;
}

// The view's indexes belong to the proxy and must be mapped before the model is asked. If the
// filter hides the first of two groups and keeps the second, proxy row 0 is not source row 0, and
// an unmapped index would reach the wrong item.
QStandardItem* ovDock_Templates::itemFromProxy(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid())
        return nullptr;
    return m_model->itemFromIndex(m_proxy->mapToSource(proxyIndex));
}

// The result is invalid for a null item and also for a row the filter hides, so callers test it
// before selecting.
QModelIndex ovDock_Templates::proxyIndexOf(const QStandardItem* item) const
{
    return item ? m_proxy->mapFromSource(item->index()) : QModelIndex();
}

// Gives groups and templates mixed; callers tell them apart by item->parent(). Empty when nothing
// is selected or the view has no model.
QList<QStandardItem*> ovDock_Templates::selectedItems() const
{
    QList<QStandardItem*> items;
    if (!m_view->selectionModel())
        return items;
    for (const QModelIndex& index : m_view->selectionModel()->selectedIndexes())
    {
        // A selected row yields one index per column; keeping column 0 lists each row once.
        if (index.column() != 0)
            continue;
        if (QStandardItem* item = itemFromProxy(index))
            items << item;
    }
    return items;
}

// Looks at top-level rows only, so a template that shares the group's name is not returned. The
// comparison is exact, capitals included.
QStandardItem* ovDock_Templates::groupItem(const QString& name) const
{
    for (int row = 0; row < m_model->rowCount(); ++row)
    {
        QStandardItem* item = m_model->item(row);
        if (item && item->text() == name)
            return item;
    }
    return nullptr;
}

// Searches both levels and gives the first match, which can be a group. Use findTemplateItem or
// groupItem where the kind of row matters.
QStandardItem* ovDock_Templates::findItem(const QString& text) const
{
    const QList<QStandardItem*> found = m_model->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Template rows sit below a group and have a parent, groups have none; that is the whole test.
QStandardItem* ovDock_Templates::findTemplateItem(const QString& name) const
{
    for (QStandardItem* item : m_model->findItems(name, Qt::MatchExactly | Qt::MatchRecursive))
    {
        if (item->parent())
            return item;
    }
    return nullptr;
}

// The link from a row to its picture is the name alone, searched one by one. A template found here
// may be listed without having been read, so code that needs its content calls readListedTemplate
// on it first.
ovImage* ovDock_Templates::loadedTemplate(const QString& name) const
{
    for (ovImage* templ : ovCore_ImageManager::instance()->templates())
    {
        if (templ && templ->name() == name)
            return templ;
    }
    return nullptr;
}

// --- questions of other parts

bool ovDock_Templates::selectTemplate(const QString& name)
{
    QStandardItem* found = findTemplateItem(name);
    if (!found)
        return false;
    // The group is opened before the row is selected, so that the selection can be seen.
    m_view->expand(proxyIndexOf(found->parent()));
    const QModelIndex index = proxyIndexOf(found);
    // With the row hidden by the filter nothing is selected, yet the result is still true: it
    // tells that the template is listed.
    if (index.isValid())
    {
        m_view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // NoUpdate moves the current row without touching the selection just made. The menu
        // prefers the current row, so the two should agree.
        m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    }
    return true;
}

// With several rows selected the first one decides. A template gives its parent's name, a group
// its own, and no selection gives an empty string.
QString ovDock_Templates::currentGroupName() const
{
    const QList<QStandardItem*> items = selectedItems();
    if (items.isEmpty())
        return QString();
    QStandardItem* item = items.first();
    return item->parent() ? item->parent()->text() : item->text();
}

QString ovDock_Templates::groupNameOfTemplate(const QString& name) const
{
    QStandardItem* item = findItem(name);
    if (!item || !item->parent())
        return QString();
    return item->parent()->text();
}

// --- pressing, releasing, double clicks

void ovDock_Templates::slotItemPressed(const QModelIndex& index)
{
    // Done before the early return below, so that a right press gets its menu states too.
    updateMenuStates(index);
    // Only a plain press picks a single template. A right press is for the menu, and Ctrl or Shift
    // builds a larger selection, which slotMouseReleased passes on as a whole.
    if (QApplication::mouseButtons() == Qt::RightButton || QApplication::keyboardModifiers() == Qt::ControlModifier ||
        QApplication::keyboardModifiers() == Qt::ShiftModifier)
        return;
    if (QStandardItem* item = itemFromProxy(index))
        ovCore_ImageManager::instance()->selectTemplate(item->text());
}

// Carries the view's whole selection over to the image manager: old choices are cleared first,
// then each selected template is marked, so rows no longer selected lose their mark.
void ovDock_Templates::slotMouseReleased(QMouseEvent* event)
{
    if (!event || event->button() != Qt::LeftButton)
        return;
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    manager->clearTemplateSelection();
    for (QStandardItem* item : selectedItems())
    {
        // A chosen template is used: one not read yet is read now, and one that cannot be read
        // is not chosen.
        if (ovImage* templ = loadedTemplate(item->text()); templ && manager->readListedTemplate(templ))
            templ->setSelected(true);
    }
    // Sent once, after the loop, so receivers do not see a half-marked selection. It is also sent
    // when nothing is selected, which tells them the choice is now empty.
    manager->notifyTemplateSelectionChanged();
}

void ovDock_Templates::slotMouseDoubleClicked()
{
    for (QStandardItem* item : selectedItems())
    {
        // Groups are skipped because the lookup goes by text alone and would open a template that
        // happens to carry the group's name.
        if (!item->parent())
            continue;
        if (ovImage* templ = loadedTemplate(item->text()))
            ovCore_ImageManager::instance()->setProcessingImage(templ, true);
    }
}

// Works on exactly one row, since a current image can take its template from just one name;
// several or none do nothing.
void ovDock_Templates::slotApplyTemplateToCurrentImage()
{
    const QList<QStandardItem*> items = selectedItems();
    if (items.size() != 1)
        return;
    m_peers->applyTemplate(items.first()->text());
}

// --- thumbnails

QPixmap ovDock_Templates::thumbnailFor(const QString& name) const
{
    ovImage* templ = loadedTemplate(name);
    if (!templ)
        return QPixmap();
    // A template shown gives its picture; any other is not read (nor drawn) for a glance at it:
    // its thumbnail comes from its picture file.
    const QSize box(100, 100);
    // Stays null until one of the two sources below delivers. Both stretch to the 100 by 100 box,
    // so the proportions of the picture are not kept.
    QImage picture;
    if (ovPixmapItem_Image* item = templ->existingPixmapItem())
        picture = ovCore_PicturePreview::thumbnail(item->pixmap().toImage(), box, ovCore_PicturePreview::Fit::Stretch);
    // Also the way out when a shown item gave no picture. If the file cannot be read either, the
    // null pixmap returned makes slotMouseOn show nothing.
    if (picture.isNull() && !templ->fullPath().isEmpty())
        picture = ovCore_PicturePreview::read(templ->fullPath(), box, nullptr, ovCore_PicturePreview::Fit::Stretch);
    return picture.isNull() ? QPixmap() : QPixmap::fromImage(picture);
}

// Prepares the picture and sets the flag. Placing and showing is left to slotDisplayThumbnail,
// which runs on mouse moves and timer ticks.
void ovDock_Templates::slotMouseOn(const QModelIndex& index)
{
    QStandardItem* item = itemFromProxy(index);
    if (!item)
        return;
    if (item->isCheckable() && !item->parent())
    {
        m_thumbnail->setShowFlag(false);
        return;
    }
    const QPixmap pixmap = thumbnailFor(item->text());
    if (pixmap.isNull())
    {
        // A template without a readable picture gets no thumbnail rather than a stale one.
        m_thumbnail->setShowFlag(false);
        return;
    }
    // The new picture goes in before the flag is raised, so the previous row's picture is not
    // shown for this one.
    m_thumbnail->setPixmap(pixmap);
    m_thumbnail->setShowFlag(true);
}

// Lowers the flag only; slotDisplayThumbnail reads it at the next move or tick and hides the
// thumbnail then.
void ovDock_Templates::slotMouseOut()
{
    m_thumbnail->setShowFlag(false);
}

void ovDock_Templates::slotDisplayThumbnail()
{
    QPoint pos = mapFromGlobal(QCursor::pos());
    // The thumbnail starts 5 pixels right of the cursor and 25 above it, in dock coordinates. The
    // limits below are tested on this shifted point, not on the cursor.
    int x = pos.x() + 5;
    int y = pos.y() - 25;
    // Tested in the view's own coordinates, because the dock also holds the title and the filter
    // box, where no thumbnail belongs.
    const bool overTree = m_view->rect().contains(m_view->mapFromGlobal(QCursor::pos()));
    if (m_thumbnail->showFlag() && overTree && x > 40 && x < width() - 10 && y > 20 && y < height() - 10)
    {
        // Flips to the left of the cursor at the right edge. In a dock 300 wide with the cursor at
        // 250, x is 255 and would end at 357, so it becomes 143 and ends at 245, 5 pixels short of
        // the cursor. Taking off only 102 would put it under the cursor.
        if (x + 102 > width())
            x -= 112;
        // Flips upwards at the bottom. In a dock 400 high with the cursor at 350, y is 325 and
        // would end at 427, so it becomes 223 and ends at 325.
        if (y + 102 > height())
            y -= 102;
        // The thumbnail is a child of the content widget; place it in its coordinates.
        const QPoint inWidget = widget->mapFrom(this, QPoint(x, y));
        m_thumbnail->setGeometry(inWidget.x(), inWidget.y(), 102, 102);
        m_thumbnail->show();
        m_thumbnail->raise();
        // Starting a running timer begins its interval anew, so while the mouse keeps moving the
        // moves do the work and the ticks wait.
        m_thumbnailTimer->start(m_thumbnailInterval);
        return;
    }
    // Reached when any one condition fails. The timer is stopped with the thumbnail; the next
    // mouse move over a row with a picture starts it again.
    m_thumbnail->hide();
    m_thumbnailTimer->stop();
}

// --- filter

void ovDock_Templates::slotLineEditTextChanged(const QString& text)
{
    // FixedString takes the text literally, so a typed "(1)" or "a.b" finds just that and cannot
    // form a broken pattern. An empty text lets everything through.
    m_proxy->setFilterRegExp(QRegExp(text, Qt::CaseInsensitive, QRegExp::FixedString));
    // Groups that the filter had hidden come back collapsed, because the view forgets rows that
    // leave the proxy; their saved state is put back here.
    restoreExpansion();
}

// Clearing emits textChanged, which resets the filter through slotLineEditTextChanged; no second
// step is needed.
void ovDock_Templates::slotClearLineEdit()
{
    lineEdit->clear();
}

// Reads the key "<group>/Expanded" for each group the proxy shows now, for example "Caps/Expanded"
// for a group "Caps". A group without the key is collapsed, and without an index nothing changes.
void ovDock_Templates::restoreExpansion()
{
    if (!m_index)
        return;
    for (int row = 0; row < m_proxy->rowCount(); ++row)
    {
        const QModelIndex index = m_proxy->index(row, 0);
        const QString name = index.data().toString();
        m_view->setExpanded(index, m_index->value(name + QStringLiteral("/Expanded"), false).toBool());
    }
}

// --- lock and rights

void ovDock_Templates::slotTemplateLockSettings()
{
    ovUserDatabase* users = ovUserDatabase::instance();
    // The one button works both ways, and m_unlocked tells which way the click goes.
    if (m_unlocked)
    {
        users->logOut();
        m_lockButton->setIcon(
            resourceOrDrawn(QStringLiteral(":/ORVI/Icons/board/lock-32_converted.svg"), false, false));
        m_lockButton->setToolTip(tr("Unlock template editing"));
        // Taken from the database rather than set to false, so the flag matches the rights that
        // really hold after logging out.
        m_unlocked = users->isAdministrator();
        return;
    }
    // There are three ways on: the allowed mode without password grants the right at once, someone
    // who already has it is not asked again, and anyone else must log in. A log-in that fails or
    // is cancelled leaves icon, tooltip and flag as they were.
    if (users->isNoPasswordAllowed())
    {
        ovLog::log(tr("Template library unlocked without password (allowed by the administrator)."), 1);
        users->grantAdmin();
    }
    else if (!users->isAdministrator() && !m_peers->runLogIn())
    {
        return;
    }
    m_unlocked = users->isAdministrator();
    if (m_unlocked)
    {
        m_lockButton->setIcon(
            resourceOrDrawn(QStringLiteral(":/ORVI/Icons/board/unlock-32_converted.svg"), false, true));
        m_lockButton->setToolTip(tr("Lock template editing"));
    }
}

// Answers to changes of rights wherever they come from, not just from the lock button. The
// database is asked instead of the level passed, so the message agrees with what
// requireAdministrator would decide.
void ovDock_Templates::slotAdminPermissionChanges(USER_LEVEL level)
{
    Q_UNUSED(level);
    // The status bar follows the lock: a refusal shown there while it was closed ("Template is
    // Locked.") must not stand once it is open, and the other way round.
    if (ovUserDatabase::instance()->isAdministrator())
        ovLog::log(tr("Template editing is unlocked."), 1);
    else
        ovLog::log(tr("Template editing is locked."), 1);
}

void ovDock_Templates::keyPressEvent(QKeyEvent* event)
{
    // The Delete key bypasses the menu and its disabled entries, so the lock state is asked here.
    if (event->key() == Qt::Key_Delete && m_unlocked)
        slotRemoveTemplate();
    // Every key that arrives here is accepted, so none is passed on to the parent widget.
    event->accept();
}

void ovDock_Templates::paintEvent(QPaintEvent* event)
{
    QDockWidget::paintEvent(event);
}

void ovDock_Templates::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        retranslateUi();
        // The title carries the template folder beside the word; keep it.
        updateWindowTitle();
        // The keys are the untranslated texts, so each change starts from the source wording and
        // not from the previous translation.
        for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
            it.value()->setText(tr(it.key().toLatin1().constData()));
        m_moveMenu->setTitle(tr("Move to Group"));
        // The tree shows the default group's name in the language now chosen.
        m_view->viewport()->update();
    }
    QDockWidget::changeEvent(event);
}

// --- the template folder dialog

void ovDock_Templates::runTemplateSettingsDialog()
{
    // Made at the first use and kept as a child of the dock, so later calls reuse the same dialog.
    if (!m_settingsDialog)
        m_settingsDialog = new ovTemplateSettings(this);
    // The folder changes only when the dialog is accepted. Rights are not asked here;
    // slotTemplateSettings does so before calling.
    if (m_peers->execDialog(m_settingsDialog) == QDialog::Accepted)
        changeTemplateDir(m_settingsDialog->templatePath());
}

void ovDock_Templates::slotTemplateSettings()
{
    if (!requireAdministrator(tr("Changing the template folder")))
    {
        // The gear stays clickable without the rights, so that whoever clicks it learns why
        // nothing opens and what to do, rather than finding a dead button.
        QMessageBox box(QMessageBox::Information, tr("Template folder"),
                        tr("Only an administrator can change the template folder.\nOpen the editing lock (the "
                           "padlock beside this button) first, then click the gear again."),
                        QMessageBox::Ok);
        m_peers->runMessageBox(box);
        return;
    }
    runTemplateSettingsDialog();
}

// --- templates from the image manager

void ovDock_Templates::slotAddVImages(QList<ovImage*>& images)
{
    // The rows' names are gathered once: a library announces all its templates together.
    QSet<QString> rows;
    // Only the second level is gathered, so a template that shares its name with a group still
    // gets a row.
    for (int g = 0; g < m_model->rowCount(); ++g)
    {
        QStandardItem* group = m_model->item(g);
        for (int r = 0; group && r < group->rowCount(); ++r)
            if (QStandardItem* row = group->child(r))
                rows.insert(row->text());
    }
    QList<ovImage*> fresh;
    QSet<const ovImage*> taken;
    for (ovImage* image : images)
    {
        // Lets through templates that have no row yet, and each image once even if the list
        // repeats its pointer.
        if (image && image->isTemplate() && !rows.contains(image->name()) && !taken.contains(image))
        {
            fresh << image;
            taken.insert(image);
        }
    }
    if (fresh.isEmpty())
        return;

    // New templates go to the default group unless something is selected; then the group of the
    // last selected row takes them. This is settled before the loop, because the loop changes the
    // selection with every row it adds.
    QString target = defaultGroupName();
    const QList<QStandardItem*> selected = selectedItems();
    if (!selected.isEmpty())
    {
        QStandardItem* last = selected.last();
        target = last->parent() ? last->parent()->text() : last->text();
    }

    for (ovImage* templ : fresh)
    {
        // A template the index already files under a group (its file was missing when the
        // library was built, say) goes back into that group rather than into a second one.
        QString into = target;
        if (m_index)
        {
            // The first group that both has a row in the tree and lists the name in the index wins
            // over the target. A group known only to the index is passed over, since there is no
            // row to append to.
            for (const QString& name : m_index->childGroups())
            {
                if (groupItem(name) && indexTemplates(name).contains(templ->name()))
                {
                    into = name;
                    break;
                }
            }
        }
        QStandardItem* group = groupItem(into);
        if (!group)
            continue;
        auto* row = new QStandardItem(templ->name());
        row->setCheckable(false);
        group->appendRow(row);
        // The group's check mark and its "/LoadGroup" key below are set together, so tree and
        // index tell the same.
        group->setCheckState(Qt::Checked);
        m_view->expand(proxyIndexOf(group));
        const QModelIndex index = proxyIndexOf(row);
        // Each new row replaces the selection, so after several templates the last visible one
        // stays selected. A row hidden by the filter is added without being selected.
        if (index.isValid())
            m_view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        if (m_index)
        {
            QStringList names = indexTemplates(into);
            // A template that came back to its old group is listed already and must not be entered
            // twice. With A and B stored, a new C gives A, B, C, while a returning B leaves the
            // list as it is.
            if (!names.contains(templ->name()))
                names << templ->name();
            m_index->setValue(into + QStringLiteral("/LoadGroup"), true);
            m_index->setValue(into + QStringLiteral("/Expanded"), true);
            setIndexTemplates(into, names);
        }
    }
}

void ovDock_Templates::slotRemoveVImage(ovImage* image)
{
    // A template unloaded elsewhere keeps its row; the next build shows what the folder holds.
    Q_UNUSED(image);
}

// --- import, export, replace, reveal

void ovDock_Templates::slotImportTemplate()
{
    ovSettings* settings = ovSettings::instance();
    const QStringList files =
        m_peers->openFileNames(QStringLiteral("Select template files to import"),
                               settings->lastDir(ovSettings::LastDirImage), QStringLiteral("Template (*.xml)"));
    if (files.isEmpty())
        return;
    // The files come from one dialog, so the folder of the first stands for them all.
    settings->setLastDir(ovSettings::LastDirImage, QFileInfo(files.first()).absolutePath());
    for (const QString& file : files)
    {
        const QFileInfo info(file);
        // Everything before the last dot: "cap.v2.xml" gives "cap.v2". This name is what decides
        // whether a template is already there.
        const QString name = info.completeBaseName();
        if (ovImage* existing = loadedTemplate(name))
        {
            QMessageBox box(QMessageBox::Warning, QStringLiteral("Template %1 exists").arg(name),
                            QStringLiteral("Template name %1 exits, Load it anyway?").arg(name),
                            QMessageBox::Yes | QMessageBox::No);
            // Pressing Enter without reading keeps the loaded template.
            box.setDefaultButton(QMessageBox::No);
            QAbstractButton* answer = m_peers->runMessageBox(box);
            // A box closed without a button gives null, which counts as No; only this file is
            // skipped and the import goes on.
            if (!answer || box.standardButton(answer) != QMessageBox::Yes)
                continue;
            // The imported template takes the place of the loaded one, files included. It is
            // read first, so a file that is no template leaves the library as it was.
            if (!requireAdministrator(tr("Replacing template %1").arg(name)))
                continue;
            ovImage* replacement = m_peers->readTemplate(info);
            if (!replacement)
                continue;
            // When the old template cannot be removed, the one just read has not been handed to
            // anybody yet, so it is deleted here.
            if (!m_peers->removeTemplate(existing))
            {
                delete replacement;
                continue;
            }
            m_peers->addTemplate(replacement);
            // Must follow the removal: the old template's files go with it, and the new ones take
            // their place.
            m_peers->writeTemplateFiles(replacement);
            continue;
        }
        if (ovImage* templ = m_peers->loadTemplate(info))
            m_peers->writeTemplateFiles(templ);
    }
}

// Copies through a QSaveFile, which collects the data in a temporary file and puts it in place on
// commit, so an existing target stays whole if anything fails. target is used for its name only
// and is not opened. Each failure shows one box and returns false; source is closed again on every
// path that opened it.
bool ovDock_Templates::copyFile(QWidget* parent, QFile* source, QFile* target)
{
    Q_UNUSED(parent);
    QString error;
    if (!source->open(QIODevice::ReadOnly))
    {
        QMessageBox box(QMessageBox::Warning, tr("Can't copy a file."), source->errorString(), QMessageBox::Ok);
        m_peers->runMessageBox(box);
        return false;
    }
    QSaveFile out(target->fileName());
    if (!out.open(QIODevice::WriteOnly))
    {
        source->close();
        QMessageBox box(QMessageBox::Warning, tr("Can't write a file."), out.errorString(), QMessageBox::Ok);
        m_peers->runMessageBox(box);
        return false;
    }
    bool ok = true;
    while (ok && !source->atEnd())
    {
        // Reads at most 1 MiB (1048576 bytes) at a time, so a large picture does not have to fit
        // into memory: 2.5 MiB take three rounds.
        const QByteArray chunk = source->read(1 << 20);
        // An empty chunk alone does not prove a failure, so the error state is asked as well.
        if (chunk.isEmpty() && source->error() != QFileDevice::NoError)
        {
            error = source->errorString();
            ok = false;
            break;
        }
        // A short write, as on a full disk, counts as a failure too.
        ok = out.write(chunk) == chunk.size();
        if (!ok)
            error = out.errorString();
    }
    source->close();
    // Nothing appears under the target name until this commit, and it can fail even though every
    // write went well.
    if (ok && !ovCommitSaveFile(out))
    {
        ok = false;
        error = out.errorString();
    }
    if (!ok)
    {
        out.cancelWriting();
        QMessageBox box(QMessageBox::Warning, tr("Can't write a file."), error, QMessageBox::Ok);
        m_peers->runMessageBox(box);
    }
    return ok;
}

void ovDock_Templates::slotExportTemplate()
{
    QStringList names;
    // Groups in the selection are left out; they are not expanded into their templates.
    for (QStandardItem* item : selectedItems())
    {
        if (item->parent())
            names << item->text();
    }
    if (names.isEmpty())
    {
        QMessageBox box(QMessageBox::Warning, tr("Export template"), tr("Select template files to export."),
                        QMessageBox::Ok);
        m_peers->runMessageBox(box);
        return;
    }
    const QString folder = m_peers->existingDirectory(tr("Select a directory to save files"),
                                                      ovSettings::instance()->lastDir(ovSettings::LastDirImage));
    if (folder.isEmpty())
        return;
    const QDir target(folder);
    // An export into the template folder itself (named any way) would remove each template's
    // files to copy them onto themselves.
    if (const QString refusal = ovOutsideWrites::refuseWrite(tr("Export template"),
                                                             target.filePath(names.first() + QStringLiteral(".xml")));
        !refusal.isEmpty())
    {
        QMessageBox box(QMessageBox::Warning, tr("Export template"), refusal, QMessageBox::Ok);
        m_peers->runMessageBox(box);
        return;
    }
    for (const QString& name : names)
    {
        ovImage* found = nullptr;
        for (ovImage* templ : ovCore_ImageManager::instance()->templates())
        {
            // The file must exist on disk, because the export copies files and does not write out
            // what is in memory.
            if (templ && templ->name() == name && QFileInfo::exists(templ->fullPath()))
            {
                found = templ;
                break;
            }
        }
        if (!found)
            continue;
        // The stored type names the copy's extension, with bmp when none is stored. A template
        // "Cap" of type png leaves as Cap.png and Cap.xml.
        QString extension = found->property("ImageType").toString();
        if (extension.isEmpty())
            extension = QStringLiteral("bmp");
        QFile picture(found->fullPath());
        QFile pictureCopy(target.filePath(name + QLatin1Char('.') + extension));
        // Both targets are tested before either is written, so a refusal leaves no half export.
        // The test before the loop looked only at the first name's xml file; here each template is
        // tested by itself and skipped when refused.
        if (!ovOutsideWrites::refuseWrite(tr("Export template"), pictureCopy.fileName()).isEmpty() ||
            !ovOutsideWrites::refuseWrite(tr("Export template"), target.filePath(name + QStringLiteral(".xml")))
                 .isEmpty())
            continue;
        // The picture goes first: if it fails, the xml file is not copied and cannot arrive
        // without its picture.
        if (!copyFile(this, &picture, &pictureCopy))
            continue;
        // The xml file is taken from the picture's own folder, under the template's name.
        QFile xml(QFileInfo(found->fullPath()).dir().filePath(name + QStringLiteral(".xml")));
        QFile xmlCopy(target.filePath(name + QStringLiteral(".xml")));
        copyFile(this, &xml, &xmlCopy);
    }
}

void ovDock_Templates::slotReplaceImage()
{
    if (!requireAdministrator(tr("Replacing a template's image")))
        return;
    const QStringList files = m_peers->openFileNames(
        QStringLiteral("Select one or more files to open"), ovSettings::instance()->lastDir(ovSettings::LastDirImage),
        QStringLiteral("Images (*.png *.xpm *.jpg *.bmp *.gif *.tiff *.tif)"));
    // The dialog allows several files, but a template takes one picture; none (cancelled) or more
    // than one ends here with nothing changed.
    if (files.size() != 1)
        return;
    const QList<QStandardItem*> items = selectedItems();
    if (items.size() != 1)
        return;
    // The template takes the new picture with its tools: one not read yet is read first.
    ovImage* templ = loadedTemplate(items.first()->text());
    if (!templ || !ovCore_ImageManager::instance()->readListedTemplate(templ))
        return;

    // Read as every picture is read: weighed before anything is allocated, looked through for
    // damage, a DICOM file known by its content. Nothing is replaced with a picture it refused.
    const QString source = files.first();
    const ovImageHeader header = ovImageHeader::readFile(source);
    // Weighed from the header, before any pixels are read. The product is made in 64 bits because
    // 50000 by 50000 is 2500000000, more than an int holds. With the limit at 1600000000, 50000 by
    // 30000 passes and 50000 by 40000 is refused. A file whose header is not recognised goes on to
    // the reader, which decides.
    if (header.isValid() && qint64(header.width) * header.height > kMaxPicturePixels)
    {
        ovLog::log(tr("The picture %1 is too large.").arg(source), 2);
        return;
    }
    cv::Mat pixels;
    // Errors thrown by OpenCV derive from std::exception, so damage found while decoding ends as a
    // log line and the template keeps its picture.
    try
    {
        QString refusal;
        pixels = ovCore_ImageManager::instance()->readPictureToShow(source, &refusal);
        // An empty result is a refusal without an exception; the reason comes back in the text.
        if (pixels.empty())
        {
            ovLog::log(tr("Image not loaded [%1]: %2").arg(source, refusal), 2);
            return;
        }
    }
    catch (const std::exception& e)
    {
        ovLog::log(tr("The picture %1 cannot be used: %2").arg(source, QString::fromLocal8Bit(e.what()).trimmed()), 2);
        return;
    }
    // The new picture becomes the template's original: its file is written first, in a type that
    // keeps its pixels, and only then does the template take it (and its script run on it).
    ovTemplateOriginal::replacePicture(ovCore_ImageManager::instance(), templ, pixels);
}

void ovDock_Templates::slotShowInExplorer()
{
    const QList<QStandardItem*> items = selectedItems();
    if (items.size() != 1)
        return;
    // A group's name normally finds no template here, and then nothing is opened.
    if (ovImage* templ = loadedTemplate(items.first()->text()))
        m_peers->revealFile(templ->fullPath());
}
