/*
 * Builds the container's widgets and tab buttons, and decides which ribbon is visible and how high
 * the dock is. Construction goes form, menus, translators, tabs; after that a click on a tab or a
 * call to switchToTab ends in slotSceneButtonClicked, which hides all ribbons, shows the chosen
 * one and sets the height. The tab list is the shared state: look-ups, renaming, the saving and
 * restoring of settings and the blinking hint for 16-bit images work on it. Whether a tab is open
 * is not stored separately but read from the check state of its button, so code that changes that
 * state by itself must also run the click slot.
 */
#include "ribbons/ovTopRibbon.h"

#include <QAbstractButton>
#include <QAction>
#include <QDebug>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <opencv2/core.hpp>

#include "base/ovSettings.h"
#include "base/ovStyles.h"
#include "core/ovCore_ImageManager.h"
#include "filters/ovRibbon_ImageFilters.h"
#include "image/ovImage.h"
#include "platform/ovTrace.h"
#include "ribbons/ovRibbonBase.h"
#include "ribbons/ovRibbon_File.h"
#include "ribbons/ovRibbon_Image.h"
#include "ribbons/ovRibbon_Measurement.h"
#include "ribbons/ovRibbon_Tutorials.h"
#include "ribbons/ovRibbon_View.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovViewsHooks.h"

namespace {
// The keys of the container's own tabs, in their order on the tab bar.
const char* const kTutorialTab = QT_TRANSLATE_NOOP("ovTopRibbon", "TUTORIAL");
const char* const kFileTab = QT_TRANSLATE_NOOP("ovTopRibbon", "FILE");
const char* const kViewTab = QT_TRANSLATE_NOOP("ovTopRibbon", "VIEW");
const char* const kMeasureTab = QT_TRANSLATE_NOOP("ovTopRibbon", "MEASURE");
const char* const kImageTab = QT_TRANSLATE_NOOP("ovTopRibbon", "IMAGE");
const char* const kFiltersTab = QT_TRANSLATE_NOOP("ovTopRibbon", "FILTERS");

// Height of the whole dock with a tab open. The row of tabs takes 30 of it (frame_5), which leaves
// about 91 for the ribbon.
const int kOpenHeight = 121;
const int kInitialHeight = 50;
const int kMinimumTabWidth = 40;
const char* const kLogo = ":/ORVI/Icons/ORVI_Logo.png";

// Holds the open ribbon. It is never narrower than the ribbon asks to be, so no group is squeezed
// and no text cut on a small screen: the ribbon scrolls sideways there instead. Its height is the
// container's.
class RibbonContent : public QWidget
{
public:
    using QWidget::QWidget;
    // A box layout leaves hidden widgets out of its size hint, so the width is that of the open
    // ribbon alone although ribbons opened earlier stay in the layout. The height of 0 lets the
    // scroll area fit the content to whatever height it has.
    QSize minimumSizeHint() const override
    {
        if (!layout())
            return QWidget::minimumSizeHint();
        return QSize(layout()->sizeHint().width(), 0);
    }
};

// The wheel over a ribbon too wide for the screen moves it sideways: there is nothing to scroll
// up or down.
class RibbonScrollArea : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        QScrollBar* bar = horizontalScrollBar();
        // A wheel that already moves sideways, or a ribbon that fits, takes the normal path below.
        if (bar->maximum() > 0 && event->angleDelta().y() != 0 && event->angleDelta().x() == 0)
        {
            // One notch is 120 units, so it moves three single steps: with a step of 20, 120 * 20
            // / 40 = 60 pixels. Multiplying first keeps the small deltas of a touchpad: 10 * 20 /
            // 40 is 5, while 10 / 40 would be cut to 0. Turning the wheel towards the user gives a
            // negative delta and moves right; setValue() clamps at both ends.
            bar->setValue(bar->value() - event->angleDelta().y() * bar->singleStep() / 40);
            event->accept();
            return;
        }
        QScrollArea::wheelEvent(event);
    }
};
} // namespace

ovTopRibbon::ovTopRibbon(QMainWindow* parent) : QDockWidget(parent)
{
    // Has to come first: the tabs are later added to the layouts made here, and the click slot
    // works on the frames.
    setupUi();
    buildMenus();
    loadTranslators();
    setFeatures(QDockWidget::NoDockWidgetFeatures);
    setStyleSheet(
        QStringLiteral("QWidget{background-color:rgb(48,48,48);}QFrame#frame_2{background-color:rgb(24,24,24);}"
                       "QFrame#frame_3{background-color:rgb(24,24,24);}"
                       "QToolButton:hover {background-color:rgb(96,96,96);color:white;border-radius:2px;}"
                       "QToolButton:pressed {background-color:rgb(96,96,96);color:white;border-radius:2px;}"
                       "QToolButton:checked {background-color:rgb(96,96,96);color:white;border-radius:2px;}"));
    // An empty widget takes the place of the dock's own title bar, so no title or title buttons
    // are drawn.
    setTitleBarWidget(new QWidget(this));
    // Holds until a tab is opened or closed; from then on the click slot sets the height.
    setFixedHeight(kInitialHeight);
    // The translators are installed by now, so the tabs are named in the stored language.
    createTabs();
    connect(ovCore_ImageManager::instance(), &ovCore_ImageManager::sigSetProcessingImage, this,
            &ovTopRibbon::slotSetProcessingImage);
}

ovTopRibbon::~ovTopRibbon()
{
    // The hook belongs to the process, not to this object, so it is emptied before the MEASURE
    // ribbon it points to goes away.
    ovViewsHooks::applyInfoSettings = nullptr;
    // The translators outlive the container (children of the application); a container that
    // goes away takes its language with it, so a later one starts from a clean state.
    if (m_installedApp)
        QCoreApplication::removeTranslator(m_installedApp);
    // Both translators are held by QPointer: null means that none is installed or that it has
    // already been deleted.
    if (m_installedQt)
        QCoreApplication::removeTranslator(m_installedQt);
}

// Builds two parts stacked without a gap: frame_5 with the logo, the tabs and the Settings button,
// and below it frame with the scroll area for the open ribbon. Collapsing the dock hides frame and
// leaves frame_5 alone.
void ovTopRibbon::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovTopRibbon"));
    resize(709, 192);
    dockWidgetContents = new QWidget(this);
    dockWidgetContents->setObjectName(QStringLiteral("dockWidgetContents"));
    verticalLayout_2 = new QVBoxLayout(dockWidgetContents);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);

    frame_5 = new QFrame(dockWidgetContents);
    frame_5->setObjectName(QStringLiteral("frame_5"));
    frame_5->setMinimumSize(0, 30);
    // 16777215 is Qt's largest widget size, so the width is unlimited while the height stays at
    // 30. The collapsed height is read from the minimum set above.
    frame_5->setMaximumSize(16777215, 30);
    frame_5->setFrameShape(QFrame::StyledPanel);
    frame_5->setFrameShadow(QFrame::Raised);
    verticalLayout = new QVBoxLayout(frame_5);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    frame_2 = new QFrame(frame_5);
    frame_2->setObjectName(QStringLiteral("frame_2"));
    frame_2->setMinimumHeight(25);
    frame_2->setMaximumHeight(25);
    frame_2->setStyleSheet(QString());
    frame_2->setFrameShape(QFrame::NoFrame);
    frame_2->setFrameShadow(QFrame::Plain);
    frame_2->setLineWidth(0);
    horizontalLayout = new QHBoxLayout(frame_2);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 5, 0);

    frame_3 = new QFrame(frame_2);
    frame_3->setObjectName(QStringLiteral("frame_3"));
    frame_3->setFrameShape(QFrame::NoFrame);
    frame_3->setFrameShadow(QFrame::Plain);
    frame_3->setLineWidth(0);
    // addRibbon appends the tab buttons to this layout, so they stand to the right of the logo in
    // the order they are registered.
    horizontalLayout_3 = new QHBoxLayout(frame_3);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setSpacing(0);
    horizontalLayout_3->setContentsMargins(0, 0, 0, 0);

    tb_menu = new QToolButton(frame_3);
    tb_menu->setObjectName(QStringLiteral("tb_menu"));
    // The logo is the way into the image library and back to the images: the library window
    // would otherwise have no control that opens it.
    tb_menu->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    tb_menu->setFixedSize(80, 25);
    tb_menu->setIconSize(QSize(100, 19));
    tb_menu->setAutoRaise(true);
    resetLogoIcon();
    connect(tb_menu, &QToolButton::clicked, this, &ovTopRibbon::slotSwitchLibrary);
    horizontalLayout_3->addWidget(tb_menu);
    horizontalLayout->addWidget(frame_3);

    // Takes up the spare width, which keeps the tabs at the left and the Settings button at the
    // right.
    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer);

    frame_4 = new QFrame(frame_2);
    frame_4->setObjectName(QStringLiteral("frame_4"));
    frame_4->setFrameShape(QFrame::StyledPanel);
    frame_4->setFrameShadow(QFrame::Raised);
    horizontalLayout_4 = new QHBoxLayout(frame_4);
    horizontalLayout_4->setObjectName(QStringLiteral("horizontalLayout_4"));
    horizontalLayout_4->setSpacing(0);
    horizontalLayout_4->setContentsMargins(0, 0, 0, 0);
    tb_language = new QToolButton(frame_4);
    tb_language->setObjectName(QStringLiteral("tb_language"));
    tb_language->setMinimumWidth(80);
    tb_language->setIcon(QIcon(QStringLiteral(":/ORVI/Icons/FatCow_Icons16x16/setting_tools.png")));
    tb_language->setPopupMode(QToolButton::InstantPopup);
    tb_language->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tb_language->setAutoRaise(true);
    horizontalLayout_4->addWidget(tb_language);
    horizontalLayout->addWidget(frame_4);

    verticalLayout->addWidget(frame_2);
    verticalLayout_2->addWidget(frame_5);

    frame = new QFrame(dockWidgetContents);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Plain);
    frame->setLineWidth(0);
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->setSpacing(0);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    sa_ribbon = new RibbonScrollArea(frame);
    sa_ribbon->setObjectName(QStringLiteral("sa_ribbon"));
    // A click on the ribbon must leave the keyboard with the view: Escape stops a running
    // inspection there, and the arrow keys move the selected tools.
    sa_ribbon->setFocusPolicy(Qt::NoFocus);
    sa_ribbon->setFrameShape(QFrame::NoFrame);
    // The content follows the size of the viewport but does not go below its minimumSizeHint();
    // the sideways scrolling depends on both.
    sa_ribbon->setWidgetResizable(true);
    sa_ribbon->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sa_ribbon->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget() takes ownership. Its layout is set before that
    // call, as QScrollArea requires.
    auto* content = new RibbonContent;
    content->setObjectName(QStringLiteral("ribbonContent"));
    horizontalLayout_2 = new QHBoxLayout(content);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(0);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    sa_ribbon->setWidget(content);
    // Resizing the window can make the scroll bar appear or vanish while a ribbon is open, and the
    // dock's height has to follow.
    connect(sa_ribbon->horizontalScrollBar(), &QScrollBar::rangeChanged, this, &ovTopRibbon::slotRibbonRangeChanged);
    frameLayout->addWidget(sa_ribbon);
    verticalLayout_2->addWidget(frame);

    setWidget(dockWidgetContents);
    retranslateUi();
}

// Runs at the end of setupUi, before the translators are loaded, and again from changeEvent
// whenever the language changes. Texts of tabs and menus are not set here but in changeEvent.
void ovTopRibbon::retranslateUi()
{
    setWindowTitle(tr("Top Ribbon"));
    tb_menu->setText(QString());
    tb_menu->setToolTip(tr("Image library"));
    tb_menu->setStatusTip(QString());
    tb_language->setText(tr("Settings"));
}

void ovTopRibbon::createTabs()
{
    // The FILE ribbon is a process-wide object that may exist before the container; it becomes
    // the container's child here.
    m_fileRibbon = ovRibbon_File::instance();
    m_fileRibbon->setParent(this);
    m_fileRibbon->hide();

    // Created ahead of the list because the hook below needs it under its own type.
    auto* measure = new ovRibbon_Measurement(this);
    auto* filtersRibbon = new ovRibbon_ImageFilters(this);
    filtersRibbon->hide();
    // The order of this list is the order of the tabs.
    const QList<QPair<const char*, QWidget*>> own = {
        {kTutorialTab, new ovRibbon_Tutorials(this)}, {kFileTab, m_fileRibbon.data()},
        {kViewTab, new ovRibbon_View(this)},          {kMeasureTab, measure},
        {kImageTab, new ovRibbon_Image(this)},        {kFiltersTab, filtersRibbon},
    };
    for (const auto& tab : own)
    {
        tab.second->hide();
        // The button shows the translation while the untranslated literal stays the key.
        addRibbon(tr(tab.first), tab.second, QString::fromLatin1(tab.first));
        // changeEvent translates the names in this table again. A tab added through addRibbon from
        // elsewhere is not in it and keeps its name on a language change until renameRibbon is
        // called.
        m_ownRibbons.insert(QString::fromLatin1(tab.first), tab.second);
    }
    // New tools take the MEASURE tab's info settings.
    QPointer<ovRibbon_Measurement> measureTab(measure);
    // The QPointer is captured by value, so a call after the MEASURE ribbon was deleted does
    // nothing.
    ovViewsHooks::applyInfoSettings = [measureTab](ovMTBase* tool) {
        if (measureTab)
            measureTab->applyInfoSettings(tool);
    };
    // An exclusive group would not let a click uncheck the open tab, and that click is what
    // collapses the ribbon. The click slot unchecks the other tabs itself.
    m_buttonGroup.setExclusive(false);
    connect(&m_buttonGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &ovTopRibbon::slotSceneButtonClicked);
}

// The open tab needs the separate checked:hover rule: the plain hover rule comes later with the
// same weight as the checked one and would otherwise give it the dark background of a closed tab
// under the mouse.
QString ovTopRibbon::tabStyle()
{
    return QStringLiteral(
        "QPushButton{color:rgb(225,225,225);background-color:rgb(24,24,24);font:bold 12px;"
        "border:1px solid rgb(24,24,24);border-bottom:none;margin-top:2px;padding-left:20px;padding-right:20px;"
        "border-top-left-radius:1px;border-top-right-radius:1px;}"
        "QPushButton:checked,QPushButton:checked:hover{color:rgb(255,60,0);border-color:#404040;"
        "background-color:rgb(48,48,48);}"
        "QPushButton:hover{color:rgb(255,60,0);background-color:rgb(24,24,24);border-color:#303030;}");
}

// Replaces the whole tab style and has no checked or hover rules, so tabStyle() must be set again
// when the blinking ends or the open tab would not stand out.
QString ovTopRibbon::blinkStyle(bool on)
{
    return QStringLiteral("QPushButton{color:rgb(225,225,225);background-color:%1;font:bold 12px;"
                          "border:1px solid rgb(24,24,24);border-bottom:none;margin-top:2px;padding-left:20px;"
                          "padding-right:20px;border-top-left-radius:1px;border-top-right-radius:1px;}")
        .arg(on ? QStringLiteral("rgb(124,24,24)") : QStringLiteral("rgb(24,24,24)"));
}

// Set on the ribbon itself, where it takes precedence over the container's style sheet for the
// widgets inside.
QString ovTopRibbon::ribbonStyle()
{
    return QStringLiteral("QWidget {color:rgb(208,208,208); font-size:8pt;}QWidget::disabled {color:rgb(128,128,128);}"
                          "QPushButton {background-color:rgb(65,65,65);}") +
           ovStyles::smallGroupBoxStyle() + ovStyles::doubleSpinBoxStyle() + ovStyles::lineEditStyle() +
           ovStyles::checkBoxStyle();
}

// A null ribbon adds no tab. The ribbon is neither hidden nor put into the layout here: createTabs
// hides its ribbons beforehand, and the click slot places a ribbon when its tab is opened. Equal
// names are not refused; look-ups then find the tab registered first.
void ovTopRibbon::addRibbon(const QString& name, QWidget* ribbon, const QString& key)
{
    if (!ribbon)
        return;
    auto* button = new QPushButton(name, this);
    button->setFixedHeight(25);
    // With every tab registered the row is wider than the window's first width; the tabs may
    // then narrow (their labels clipped) instead of pushing the window wider.
    button->setMinimumWidth(kMinimumTabWidth);
    button->setCheckable(true);
    button->setChecked(false);
    button->setStyleSheet(tabStyle());
    ribbon->setStyleSheet(ribbonStyle());
    horizontalLayout_3->addWidget(button);
    horizontalLayout_3->setSpacing(3);
    m_tabs.append({name, key.isEmpty() ? name : key, button, ribbon});
    m_buttonGroup.addButton(button);
}

// Shown names are searched through all tabs before any key, so a tab shown under a name wins over
// an earlier one that merely has it as key. The result points into m_tabs and must not be kept
// across a call to addRibbon.
const ovTopRibbon::TabEntry* ovTopRibbon::findEntry(const QString& name) const
{
    for (const TabEntry& tab : m_tabs)
        if (tab.name == name)
            return &tab;
    return findEntryByKey(name);
}

const ovTopRibbon::TabEntry* ovTopRibbon::findEntryByKey(const QString& key) const
{
    for (const TabEntry& tab : m_tabs)
        if (tab.key == key)
            return &tab;
    return nullptr;
}

QWidget* ovTopRibbon::ribbonByName(const QString& name) const
{
    const TabEntry* tab = findEntry(name);
    return tab ? tab->ribbon : nullptr;
}

// The old shown name no longer finds the tab afterwards, unless it is also the key.
void ovTopRibbon::renameRibbon(QWidget* ribbon, const QString& name)
{
    for (TabEntry& tab : m_tabs)
        if (tab.ribbon == ribbon)
        {
            tab.name = name;
            tab.button->setText(name);
        }
}

QStringList ovTopRibbon::tabNames() const
{
    QStringList names;
    for (const TabEntry& tab : m_tabs)
        names << tab.name;
    return names;
}

// Relies on the click slot leaving at most one button checked.
QString ovTopRibbon::openTabKey() const
{
    for (const TabEntry& tab : m_tabs)
        if (tab.button->isChecked())
            return tab.key;
    return QString();
}

QPushButton* ovTopRibbon::tabButton(const QString& name) const
{
    const TabEntry* tab = findEntry(name);
    return tab ? tab->button : nullptr;
}

void ovTopRibbon::switchToTab(const QString& name)
{
    // An empty name goes straight to FILE. That is what restoreLastTab passes after a session that
    // ended with all tabs closed.
    const TabEntry* tab = name.isEmpty() ? nullptr : findEntry(name);
    if (!tab)
        tab = findEntryByKey(QString::fromLatin1(kFileTab));
    if (!tab)
        return;
    // The slot reads the check state to tell opening from closing, so the button is checked first.
    // Switching to the tab already open therefore keeps it open. setChecked() does not emit
    // buttonClicked, hence the direct call.
    tab->button->setChecked(true);
    slotSceneButtonClicked(tab->button);
}

// Qt has already toggled the button when this runs: checked means open this tab, unchecked means
// the open tab was clicked and the dock collapses.
void ovTopRibbon::slotSceneButtonClicked(QAbstractButton* button)
{
    if (!button)
        return;
    for (const TabEntry& tab : m_tabs)
        tab.ribbon->hide();
    if (!button->isChecked())
    {
        // The open tab was clicked again: every tab closes. The container keeps its row of tabs
        // alone, whole and where it was (the empty ribbon area below would otherwise take half
        // of a row squeezed into less than its height).
        frame->hide();
        setFixedHeight(frame_5->minimumHeight());
        button->setFixedHeight(24);
        frame_2->setStyleSheet(QStringLiteral("QFrame{border-bottom: 1px}"));
        // Leaves before the setting is written, so "StartupTab" keeps the tab that was opened
        // last.
        return;
    }
    frame_2->setStyleSheet(QStringLiteral("QFrame{border-bottom: 1px solid #404040;}"));
    frame->show();
    for (const TabEntry& tab : m_tabs)
    {
        if (tab.button != button)
        {
            // Does not come back into this slot, because the group reports clicks and not changes
            // of the check state.
            tab.button->setChecked(false);
            tab.button->setFixedHeight(24);
            continue;
        }
        // The first opening makes the ribbon a child of the scrolled content. On later ones Qt
        // takes it out of the layout before adding it again, so it is not listed twice.
        horizontalLayout_2->addWidget(tab.ribbon);
        tab.ribbon->show();
        tab.button->setFixedHeight(25);
        // The ribbon opened earlier may have been wider; it starts at its left end.
        sa_ribbon->horizontalScrollBar()->setValue(0);
        // Must follow show(): openHeight() measures the layout, which ignores a hidden ribbon.
        setFixedHeight(openHeight());
        // Written at each opening, unlike "LastToolbarTab", which is written by saveLastTab and
        // read by restoreLastTab.
        ovSettings::instance()->setValue(QStringLiteral("StartupTab"), tab.key);
        // Opening IMAGE while it blinks counts as having seen the hint. The property then keeps
        // slotSetProcessingImage from starting it again for as long as this container lives.
        if (tab.key == QLatin1String(kImageTab) && m_blinkTimer && m_blinkTimer->isActive())
        {
            m_blinkTimer->stop();
            tab.button->setStyleSheet(tabStyle());
            setProperty("Got16BitHints", true);
        }
    }
}

// Example: a ribbon asking for 1500 pixels in an area of 1280 scrolls, so with a bar 15 high the
// dock becomes 121 + 15 = 136. While the area is not visible, as before the window is first shown,
// the range of the bar decides instead.
int ovTopRibbon::openHeight() const
{
    QScrollBar* bar = sa_ribbon->horizontalScrollBar();
    // Measured on the ribbon just opened: the bar's range still tells of the one before until the
    // layout has run, and a height taken from it would leave the new ribbon taller than its room.
    const bool scrolls = sa_ribbon->isVisible() ? sa_ribbon->widget()->minimumSizeHint().width() > sa_ribbon->width()
                                                : bar->maximum() > 0;
    return kOpenHeight + (scrolls ? bar->sizeHint().height() : 0);
}

void ovTopRibbon::slotRibbonRangeChanged()
{
    // Only an open ribbon changes the height; a closed row of tabs stays closed.
    bool open = false;
    for (const TabEntry& tab : qAsConst(m_tabs))
        open = open || tab.button->isChecked();
    // Comparing first avoids setting the same height again when the range changes but the need for
    // a bar does not.
    if (open && height() != openHeight())
        setFixedHeight(openHeight());
}

void ovTopRibbon::restoreLastTab()
{
    // Settings are restored before a tab opens; ribbons that do not derive from ovRibbonBase are
    // passed over.
    for (const TabEntry& tab : m_tabs)
        if (auto* ribbon = qobject_cast<ovRibbonBase*>(tab.ribbon))
            ribbon->restoreSettings();
    switchToTab(ovSettings::instance()->value(QStringLiteral("LastToolbarTab"), QString()).toString());
}

void ovTopRibbon::saveLastTab()
{
    // Stays empty when no button is checked, which makes the next start open FILE.
    QString open;
    for (const TabEntry& tab : m_tabs)
    {
        if (auto* ribbon = qobject_cast<ovRibbonBase*>(tab.ribbon))
            ribbon->saveSettings();
        if (tab.button->isChecked())
            open = tab.key;
    }
    qCDebug(ovTrace) << "LastToolbarTab: " << open;
    ovSettings::instance()->setValue(QStringLiteral("LastToolbarTab"), open);
}

void ovTopRibbon::resetLogoIcon()
{
    QIcon icon;
    const QPixmap logo(QString::fromLatin1(kLogo));
    icon.addPixmap(logo, QIcon::Normal, QIcon::Off);
    icon.addPixmap(logo, QIcon::Active, QIcon::Off);
    // The logo keeps its colours whenever the button is disabled (a modal dialog over the window).
    icon.addPixmap(logo, QIcon::Disabled, QIcon::Off);
    tb_menu->setIcon(icon);
}

void ovTopRibbon::slotSetProcessingImage(ovImage* image)
{
    // Exactly one channel of unsigned 16 bits counts. Other images leave a running hint as it is.
    if (!image || image->originalMat().type() != CV_16UC1)
        return;
    if (property("Got16BitHints").toBool())
    {
        if (m_blinkTimer && m_blinkTimer->isActive())
            m_blinkTimer->stop();
        return;
    }
    const TabEntry* imageTab = findEntryByKey(QString::fromLatin1(kImageTab));
    // With IMAGE already open there is nothing to point at.
    if (imageTab && imageTab->button->isChecked())
        return;
    // Created once and reused, so the timeout is connected a single time however many 16-bit
    // images follow.
    if (!m_blinkTimer)
    {
        m_blinkTimer = new QTimer(this);
        connect(m_blinkTimer, &QTimer::timeout, this, &ovTopRibbon::slot16BitImageBlink);
    }
    m_blinkTimer->stop();
    m_blinkTimer->start(500);
}

// Each timeout swaps the background, so a full cycle lasts a second. The toggle starts false: the
// first tick at 500 ms sets the normal dark colour, the one at 1000 ms the red.
void ovTopRibbon::slot16BitImageBlink()
{
    const TabEntry* imageTab = findEntryByKey(QString::fromLatin1(kImageTab));
    if (!imageTab)
        return;
    imageTab->button->setStyleSheet(blinkStyle(m_blinkToggle));
    m_blinkToggle = !m_blinkToggle;
}

// The logo button is not checkable, so the argument of clicked() carries no state. The image
// manager is asked instead: images on display lead to switchLibrary(true), a hidden display to
// switchLibrary(false).
void ovTopRibbon::slotSwitchLibrary(bool show)
{
    Q_UNUSED(show)
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    manager->switchLibrary(!manager->isDisplayHidden());
    resetLogoIcon();
}

// The stored value decides, not the panel's present state. A missing key reads as false, so the
// first call shows the panel and stores true.
void ovTopRibbon::toggleDockSetting(const QString& key, const QString& dockName)
{
    const bool visible = !ovSettings::instance()->value(key, false).toBool();
    ovSettings::instance()->setValue(key, visible);
    ovCore_DisplayFramework::instance()->setDockPanelVisible(dockName, visible);
}

void ovTopRibbon::slotQuellanFuncImage()
{
    toggleDockSetting(QStringLiteral("REM_View_Images"), QStringLiteral("ovDock_Images"));
}

void ovTopRibbon::slotQuellanFuncMTs()
{
    toggleDockSetting(QStringLiteral("REM_View_MTs"), QStringLiteral("ovDock_MTReport"));
}

void ovTopRibbon::slotQuellanFuncMTUsage()
{
    toggleDockSetting(QStringLiteral("REM_View_MTUsage"), QStringLiteral("ovDock_MTUsage"));
}

void ovTopRibbon::changeEvent(QEvent* event)
{
    QDockWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    retranslateUi();
    // The keys are the untranslated literals and go through tr() anew, so the result does not
    // depend on the language shown before.
    for (auto it = m_ownRibbons.constBegin(); it != m_ownRibbons.constEnd(); ++it)
        renameRibbon(it.value(), tr(it.key().toLatin1().constData()));
    for (auto it = m_actionTexts.constBegin(); it != m_actionTexts.constEnd(); ++it)
        it.value()->setText(tr(it.key().toLatin1().constData()));
    // The pointer is null until the menu has been created, and a language change may arrive before
    // that.
    if (m_languagesMenu)
        m_languagesMenu->setTitle(tr("Languages"));
}
