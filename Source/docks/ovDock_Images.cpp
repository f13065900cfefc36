/*
 * Lists the loaded images in a tree, with slide-show controls below it and a context menu for
 * loading, saving and recent files. The buttons and the slider pass user input to the image
 * manager, whose signals come back to update the tree, the play button and the counts in the
 * title. Recent files and folders live in the settings; the menu reuses a fixed set of actions
 * that is refilled from there each time the menu opens. Texts that must survive a language change
 * are kept under their English keys.
 */
#include "docks/ovDock_Images.h"

#include "base/ovSettings.h"
#include "base/ovStyles.h"
#include "core/ovCore_ImageManager.h"
#include "docks/ovTreeWidget_DockImages.h"
#include "image/ovImage.h"
#include "shell/ovAssistantManager.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// QT_TRANSLATE_NOOP only marks the texts for the translation tools; the constants stay English.
// They serve both as the argument of tr() and as the keys under which the actions are kept for a
// later language change.
const char* const kLoadImages = QT_TRANSLATE_NOOP("ovDock_Images", "Load Images");
const char* const kShowAssistant = QT_TRANSLATE_NOOP("ovDock_Images", "Show Assistant");
const char* const kCreateTemplate = QT_TRANSLATE_NOOP("ovDock_Images", "Create Template");
const char* const kDuplicate = QT_TRANSLATE_NOOP("ovDock_Images", "Duplicate");
const char* const kSaveImages = QT_TRANSLATE_NOOP("ovDock_Images", "Save Image(s)");
const char* const kSaveAllImages = QT_TRANSLATE_NOOP("ovDock_Images", "Save All Images");
const char* const kLoadScenes = QT_TRANSLATE_NOOP("ovDock_Images", "Load Scenes");
const char* const kSaveScenes = QT_TRANSLATE_NOOP("ovDock_Images", "Save Scene(s)");
const char* const kRecentImages = QT_TRANSLATE_NOOP("ovDock_Images", "Recent Images");
const char* const kClearHistory = QT_TRANSLATE_NOOP("ovDock_Images", "Clear History");

QToolButton* makeButton(QWidget* parent, const char* name, const QIcon& icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(icon);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}
} // namespace

ovDock_Images::ovDock_Images(QMainWindow* parent) : ovDockBase(parent)
{
    // Loaded before setupUi(), which already puts the play icon on its button.
    m_playIcon = QIcon(QStringLiteral(":/ORVI/Icons/twg/video_play_16.png"));
    m_pauseIcon = QIcon(QStringLiteral(":/ORVI/Icons/twg/video_pause_16.png"));
    setupUi();
    // setupUi() must have run by now: the cast below relies on the QVBoxLayout it gave to
    // `widget`.
    m_tree = new ovTreeWidget_DockImages(this);
    m_tree->setImageKind(0);
    // The list comes first; the slide-show controls sit below it.
    static_cast<QVBoxLayout*>(widget->layout())->insertWidget(0, m_tree);
    buildContextMenu();
    m_tree->createActions();

    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    connect(btnPrev, &QToolButton::clicked, manager, &ovCore_ImageManager::slotPreviousVImage);
    connect(btnPlayPause, &QToolButton::clicked, manager, &ovCore_ImageManager::slotPlayPause);
    connect(manager, &ovCore_ImageManager::sigChangePlayPauseBtn, this, &ovDock_Images::slotChangePlayPauseBtn);
    connect(btnNext, &QToolButton::clicked, manager, &ovCore_ImageManager::slotNextVImage);
    // The slider feeds two receivers: the manager changes the slide-show interval and this dock
    // rewrites the label.
    connect(slidebarTimeInterval, &QSlider::valueChanged, manager, &ovCore_ImageManager::slotSetTimeInterval);
    connect(slidebarTimeInterval, &QSlider::valueChanged, this, &ovDock_Images::slotSetTimeInterval);
    // Connected after setupUi() has filled the box, so the index change caused by adding the first
    // item does not reach the manager.
    connect(comboBoxFilter, QOverload<int>::of(&QComboBox::currentIndexChanged), manager,
            &ovCore_ImageManager::slotChangePlayMode);
    // Refilling on opening picks up changes that other code made to the stored lists in the
    // meantime.
    connect(m_tree->contextMenu(), &QMenu::aboutToShow, this, &ovDock_Images::slotUpdateRecentFileActions);
    connect(manager, &ovCore_ImageManager::sigAddVImages, this, &ovDock_Images::slotAddVImages);
    connect(manager, &ovCore_ImageManager::sigRemoveVImage, this, &ovDock_Images::slotRemoveVImage);
    connect(manager, &ovCore_ImageManager::sigImageStatusChanged, this, &ovDock_Images::slotImageStatusChanged);
}

ovDock_Images::~ovDock_Images() = default;

void ovDock_Images::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovDock_Images"));
    resize(377, 286);
    setMinimumSize(377, 118);
    widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    auto* verticalLayout = new QVBoxLayout(widget);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(6);
    verticalLayout->setContentsMargins(11, 11, 11, 11);

    horizontalWidget = new QWidget(widget);
    horizontalWidget->setObjectName(QStringLiteral("horizontalWidget"));
    horizontalWidget->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    auto* horizontalLayout = new QHBoxLayout(horizontalWidget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(6);
    horizontalLayout->setContentsMargins(11, 11, 11, 11);
    btnPrev = makeButton(horizontalWidget, "btnPrev", QIcon(QStringLiteral(":/ORVI/Icons/twg/arrow_left_16.png")));
    btnPlayPause = makeButton(horizontalWidget, "btnPlayPause", m_playIcon);
    btnNext = makeButton(horizontalWidget, "btnNext", QIcon(QStringLiteral(":/ORVI/Icons/twg/arrow_right_16.png")));
    auto* line = new QFrame(horizontalWidget);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    labelInterval = new QLabel(horizontalWidget);
    labelInterval->setObjectName(QStringLiteral("labelInterval"));
    slidebarTimeInterval = new QSlider(Qt::Horizontal, horizontalWidget);
    slidebarTimeInterval->setObjectName(QStringLiteral("slidebarTimeInterval"));
    // Whole seconds from 1 to 10. Setting the range also lifts the slider from its default of 0 to
    // 1.
    slidebarTimeInterval->setRange(1, 10);
    slidebarTimeInterval->setPageStep(1);
    comboBoxFilter = new QComboBox(horizontalWidget);
    comboBoxFilter->setObjectName(QStringLiteral("comboBoxFilter"));
    // The positions matter: retranslateUi() renames items 0 and 1, and the manager receives the
    // index as the play mode. "NG" is the same in all languages.
    comboBoxFilter->addItems({tr("All"), tr("Good"), QStringLiteral("NG")});
    // Measured again after a change of language, not only at the first showing.
    comboBoxFilter->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The order of this list is the order from left to right.
    for (QWidget* item : std::initializer_list<QWidget*>{btnPrev, btnPlayPause, btnNext, line, labelInterval,
                                                         slidebarTimeInterval, comboBoxFilter})
        horizontalLayout->addWidget(item);
    verticalLayout->addWidget(horizontalWidget);
    setWidget(widget);
    // Called once all the controls exist, because it reads the slider and writes to the box, the
    // label and the buttons.
    retranslateUi();
    labelInterval->setText(tr("Time Interval") + QStringLiteral("\n1") + tr(" Second"));
}

// Runs from setupUi() and again at each language change. The first run comes before m_tree exists,
// so it must take the plain title; m_titleCounts is set by refreshTitle(), which needs the tree.
void ovDock_Images::retranslateUi()
{
    // Once images were counted the title shows the counts; a new language keeps them.
    if (m_titleCounts)
        refreshTitle();
    else
        setWindowTitle(tr("Image List"));
    // Renaming the items in place keeps the selected index. Clearing and refilling the box would
    // emit currentIndexChanged and so change the play mode.
    comboBoxFilter->setItemText(0, tr("All"));
    comboBoxFilter->setItemText(1, tr("Good"));
    // Called directly to rebuild the label in the new language with the interval that is set now.
    slotSetTimeInterval(slidebarTimeInterval->value());
    for (QToolButton* button : {btnPrev, btnPlayPause, btnNext})
        button->setText(QString());
    // A one-cell table as wide as the English word keeps the tip on one line in every language.
    const QFontMetrics metrics(slidebarTimeInterval->font());
    const auto tip = [&metrics](const char* english, const QString& shown) {
        // The width is filled in before the translated text is appended, so a percent sign in a
        // translation is not taken for a placeholder.
        return QStringLiteral("<html><table><tr><td width=\"%1\">")
                   .arg(metrics.horizontalAdvance(QLatin1String(english))) +
               shown + QStringLiteral("</td></tr></table></html>");
    };
    slidebarTimeInterval->setToolTip(tip("Time Interval", tr("Time Interval")));
    comboBoxFilter->setToolTip(tip("Filter", tr("Filter")));
}

void ovDock_Images::buildContextMenu()
{
    QMenu* menu = m_tree->contextMenu();
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    // Appends an action and stores it under its English text, where changeEvent() finds it. The
    // order of the calls below is therefore the order in the menu.
    auto add = [this, menu](const char* key) {
        QAction* action = menu->addAction(tr(key));
        m_keyedActions.insert(QString::fromLatin1(key), action);
        return action;
    };
    // The lambda drops the checked flag that triggered() carries, so the slot runs without an
    // argument; slotOpenRecentDir() passes it a folder instead.
    connect(add(kLoadImages), &QAction::triggered, manager, [manager] { manager->slotImportImages(); });
    connect(add(kShowAssistant), &QAction::triggered, this, &ovDock_Images::slotShowAssistant);

    m_recentMenu = new QMenu(tr(kRecentImages), this);
    m_recentMenu->setStyleSheet(ovStyles::treeListStyle());
    m_keyedMenus.insert(QString::fromLatin1(kRecentImages), m_recentMenu);
    // A fixed set of hidden actions, connected once. slotUpdateRecentFileActions() only changes
    // their text, data and visibility, so opening the menu creates no new actions or connections.
    for (int i = 0; i < kRecentFiles; ++i)
    {
        auto* action = new QAction(this);
        action->setVisible(false);
        connect(action, &QAction::triggered, this, &ovDock_Images::slotOpenRecentFile);
        m_recentMenu->addAction(action);
        m_fileActions.append(action);
    }
    m_recentMenu->addSeparator();
    // Folders get a set of their own, because choosing one opens the import for that folder
    // instead of loading a file.
    for (int i = 0; i < kRecentDirs; ++i)
    {
        auto* action = new QAction(this);
        action->setVisible(false);
        connect(action, &QAction::triggered, this, &ovDock_Images::slotOpenRecentDir);
        m_recentMenu->addAction(action);
        m_dirActions.append(action);
    }
    m_recentMenu->addSeparator();
    QAction* clear = m_recentMenu->addAction(tr(kClearHistory));
    // Keyed by hand, since `add` would have put the action in the outer menu.
    m_keyedActions.insert(QString::fromLatin1(kClearHistory), clear);
    connect(clear, &QAction::triggered, this, &ovDock_Images::slotClearHistory);
    menu->addMenu(m_recentMenu);
    menu->addSeparator();
    connect(add(kCreateTemplate), &QAction::triggered, manager, [manager] { manager->slotNewTemplateFromCurrent(); });
    menu->addSeparator();
    connect(add(kDuplicate), &QAction::triggered, manager, &ovCore_ImageManager::slotDuplicateImage);
    connect(add(kSaveImages), &QAction::triggered, manager, &ovCore_ImageManager::slotSaveSelectedImages);
    connect(add(kSaveAllImages), &QAction::triggered, manager, &ovCore_ImageManager::slotSaveAllImages);
    menu->addSeparator();
    connect(add(kLoadScenes), &QAction::triggered, manager, &ovCore_ImageManager::slotLoadScenes);
    connect(add(kSaveScenes), &QAction::triggered, manager, &ovCore_ImageManager::slotSaveSelectedScenes);
    menu->addSeparator();
}

// Counts again from the tree on each call instead of keeping totals here. With 12 images, 9 good
// and 2 NG, the title ends in [T12|G9|N2]. From the first call on, retranslateUi() keeps this form
// of the title.
void ovDock_Images::refreshTitle()
{
    const ovTreeWidget_DockImages::Counts counts = m_tree->imageCounts();
    m_titleCounts = true;
    setWindowTitle(tr("Images") + QStringLiteral(" [T%1|G%2|N%3]").arg(counts.total).arg(counts.good).arg(counts.ng));
}

// Null entries and images of another kind are passed over. The title is refreshed once after the
// loop, not for each image.
void ovDock_Images::slotAddVImages(QList<ovImage*>& images)
{
    for (ovImage* image : images)
        if (image && image->kind() == ovImage::KindImage)
            m_tree->slotAddVImage(image);
    refreshTitle();
}

void ovDock_Images::slotRemoveVImage(ovImage* image)
{
    // The tree lets go of the image before the title is refreshed, so the new counts are taken
    // from the shortened list.
    if (image && image->kind() == ovImage::KindImage)
        m_tree->slotRemoveVImage(image);
    refreshTitle();
}

// Which image changed does not matter, since the whole tree is counted again.
void ovDock_Images::slotImageStatusChanged(ovImage*)
{
    refreshTitle();
}

void ovDock_Images::slotUpdateRecentFileActions()
{
    ovSettings* settings = ovSettings::instance();
    const QStringList files = settings->value(QStringLiteral("RecentFileList")).toStringList();
    // Entries beyond the number of actions are left out. With 3 stored files and at least as many
    // actions, the first 3 actions are shown and the others hidden.
    const int fileCount = qMin(files.size(), kRecentFiles);
    for (int i = 0; i < kRecentFiles; ++i)
    {
        QAction* action = m_fileActions.at(i);
        if (i < fileCount)
        {
            // The ampersand makes the digit after it the keyboard shortcut of the entry. The text
            // shows the absolute path, while the data keeps the stored string unchanged, which
            // slotOpenRecentFile() needs to find the entry in the settings again.
            action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(files.at(i)).absoluteFilePath()));
            action->setData(files.at(i));
        }
        // A hidden action may still hold an old path, but it cannot be chosen from the menu.
        action->setVisible(i < fileCount);
    }
    const QStringList dirs = settings->value(QStringLiteral("RecentDirList")).toStringList();
    const int dirCount = qMin(dirs.size(), kRecentDirs);
    for (int i = 0; i < kRecentDirs; ++i)
    {
        QAction* action = m_dirActions.at(i);
        if (i < dirCount)
        {
            action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir(dirs.at(i)).absolutePath()));
            action->setData(dirs.at(i));
        }
        action->setVisible(i < dirCount);
    }
}

// Loads the file of the action that sent the signal. When nothing was imported and the file is not
// loaded already, its entry is taken out of the stored list.
void ovDock_Images::slotOpenRecentFile()
{
    // sender() is null when the slot is called directly rather than through a signal, and then
    // there is no path to open.
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const QString path = action->data().toString();
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QList<ovImage*> images = manager->importImageFiles(QStringList{path}, false, false);
    if (images.isEmpty())
    {
        // A file that is already loaded only becomes the processing image; its entry stays.
        const bool loaded =
            manager->findImageByNameOrKey(QFileInfo(path).absoluteFilePath()) || manager->findImageByNameOrKey(path);
        // Looked up under both the absolute and the stored path, because the entry may be a
        // relative one. Only a file found under neither counts as failed.
        if (!loaded)
        {
            ovSettings* settings = ovSettings::instance();
            QStringList files = settings->value(QStringLiteral("RecentFileList")).toStringList();
            // Works because `path` is the exact string read from this list; the absolute path
            // shown in the menu might not match it.
            files.removeOne(path);
            settings->setValue(QStringLiteral("RecentFileList"), files);
        }
    }
    else
    {
        ovAssistantManager::instance()->showImageLoadingAssistant(QFileInfo(path).absoluteDir().path());
    }
    // Brings the actions in line with the stored lists after either outcome, so that a removed
    // entry disappears.
    slotUpdateRecentFileActions();
}

void ovDock_Images::slotOpenRecentDir()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    ovCore_ImageManager::instance()->slotImportImages(action->data().toString());
    slotUpdateRecentFileActions();
}

// Stores empty lists first and then refills the actions from them, which hides all of them; the
// other order would leave the old entries visible.
void ovDock_Images::slotClearHistory()
{
    ovSettings* settings = ovSettings::instance();
    settings->setValue(QStringLiteral("RecentFileList"), QStringList());
    settings->setValue(QStringLiteral("RecentDirList"), QStringList());
    slotUpdateRecentFileActions();
}

// Zero shows the play icon and any other value the pause icon, so the button shows what a click
// will do. The "playing" property holds the same state for code that cannot compare icons.
void ovDock_Images::slotChangePlayPauseBtn(int playing)
{
    btnPlayPause->setIcon(playing == 0 ? m_playIcon : m_pauseIcon);
    btnPlayPause->setProperty("playing", playing != 0);
}

void ovDock_Images::slotShowAssistant()
{
    // The assistant opens on the folder of the processing image; without such an image there is no
    // folder to show.
    ovImage* image = ovCore_ImageManager::instance()->processingImage();
    if (!image)
        return;
    ovAssistantManager::instance()->showImageLoadingAssistant(QFileInfo(image->fullPath()).absolutePath());
}

// Writes the value on a second line below the caption: 1 gives "1 Second" and 5 gives "5 Seconds".
// The space before the unit is part of the translated text, so a translation has to keep it.
void ovDock_Images::slotSetTimeInterval(int time)
{
    labelInterval->setText(tr("Time Interval") + QStringLiteral("\n%1").arg(time) +
                           (time == 1 ? tr(" Second") : tr(" Seconds")));
}

void ovDock_Images::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        retranslateUi();
        // The English key is looked up again for each action, never the text on show, which may
        // already be in another language. The temporary Latin-1 array lives until the statement
        // ends, so the pointer stays valid during tr(). The recent entries are not in this table,
        // since their texts are paths.
        for (auto it = m_keyedActions.cbegin(); it != m_keyedActions.cend(); ++it)
            it.value()->setText(tr(it.key().toLatin1().constData()));
        for (auto it = m_keyedMenus.cbegin(); it != m_keyedMenus.cend(); ++it)
            it.value()->setTitle(tr(it.key().toLatin1().constData()));
    }
    QDockWidget::changeEvent(event);
}
