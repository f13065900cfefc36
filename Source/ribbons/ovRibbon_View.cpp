/*
 * Builds the tab's form in code and keeps its check boxes, layout buttons and wheel choice in step
 * with the display framework. A click goes out by the sender's object name, which is looked up in
 * one of the two tables below and turned into a call on the framework. Dock changes made elsewhere
 * come back through slotDockPanelVisibleChanged, which sets the boxes with their signals blocked
 * so that the change does not go round again. Both directions end in saveSettings, so the stored
 * choice follows the boxes, and restoreSettings reads it back or sets up a first start.
 */
#include "ribbons/ovRibbon_View.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QToolButton>

#include "base/ovSettings.h"
#include "views/ovCore_DisplayFramework.h"

namespace {
// Ties a dock's check box to the dock itself, by names rather than pointers, so one slot can serve
// all the boxes.
struct DockBox
{
    // Compared with the sender's object name, so it must equal the name that setupUi gives the
    // box.
    const char* box;
    // The framework's name for the dock, used both when setting its visibility and when
    // recognising a change it reports.
    const char* dock;
    const char* key;
};

// The rows must stand in the order of dockBoxes(), because slotDockPanelVisibleChanged and
// restoreSettings pair row i with box i. A row moved here alone would make one box drive another's
// dock.
const DockBox kDocks[] = {
    {"cb_showImages", "ovDock_Images", "REM_View_Images"},
    {"cb_showTemplate", "ovDock_Templates", "REM_View_Templates"},
    {"cb_showFilters", "ovDock_ImageFilters", "REM_View_Filters"},
    {"cb_showHistogram", "ovDock_Histogram", "REM_View_Histogram"},
    {"cb_showMTs", "ovDock_MTReport", "REM_View_MTs"},
    {"cb_showMTUsage", "ovDock_MTUsage", "REM_View_MTUsage"},
    {"cb_showDefects", "ovDock_VoidReport", "REM_View_Defects"},
};

// Describes one layout button: setupUi builds the button from it and slotSetFramework finds the
// layout through it.
struct LayoutButton
{
    // Becomes the button's object name, which is the key slotSetFramework searches for.
    const char* name;
    const char* icon;
    // Handed to setDisplayLayout as it is. It is independent of the row's position: the second row
    // carries 4, not 2.
    int layout;
};

// The order here is the order of the buttons from left to right, and it must match the targets
// array in setupUi, which receives the created buttons by index.
const LayoutButton kLayouts[] = {
    {"tb_setDF1", ":/ORVI/Icons/layout.png", 1},
    {"tb_setDFL1R1", ":/ORVI/Icons/layout_1x1_hor.png", 4},
    {"tb_setDFT1B1", ":/ORVI/Icons/layout_1x1_ver.png", 7},
    {"tb_setDfL1R2", ":/ORVI/Icons/layout_1x2.png", 2},
    {"tb_setDFL1R3", ":/ORVI/Icons/layout_1x3.png", 5},
    {"tb_setDFT1B3", ":/ORVI/Icons/layout_1x3_ver.png", 3},
    {"tb_setDF2x2", ":/ORVI/Icons/layout_2x2.png", 6},
};
} // namespace

ovRibbon_View::ovRibbon_View(QWidget* parent) : ovRibbonBase(parent)
{
    // The form comes first because the connections below need its widgets. The boxes are also
    // ticked in there, before anything listens, so building them changes no dock and stores
    // nothing.
    setupUi();
    for (QToolButton* button :
         {tb_setDF1, tb_setDFL1R1, tb_setDFT1B1, tb_setDfL1R2, tb_setDFL1R3, tb_setDFT1B3, tb_setDF2x2})
        connect(button, &QToolButton::clicked, this, &ovRibbon_View::slotSetFramework);
    // The grid box uses clicked, which only a user's action sends, while the dock boxes below use
    // toggled, which setChecked in code sends too. That is why code that sets dock boxes has to
    // block their signals.
    connect(cb_showGrid, &QCheckBox::clicked, this, &ovRibbon_View::slotSetShowGrid);
    for (QCheckBox* box : dockBoxes())
        connect(box, &QCheckBox::toggled, this, &ovRibbon_View::slotSetDockPanelVisible);
    ovCore_DisplayFramework* framework = ovCore_DisplayFramework::instance();
    connect(framework, &ovCore_DisplayFramework::sigDockPanelVisibleChanged, this,
            &ovRibbon_View::slotDockPanelVisibleChanged);
    // The signal's argument is used directly as an index into cb_mouse, where 0 is Zoom Images and
    // 1 is Switch Images, so the order of the entries in retranslateUi matters.
    connect(framework, &ovCore_DisplayFramework::sigMouseWheelSwitchImages, cb_mouse, &QComboBox::setCurrentIndex);
    // activated is sent only when the user picks an entry, so the setCurrentIndex from the
    // connection above does not echo back to the framework.
    connect(cb_mouse, QOverload<int>::of(&QComboBox::activated), framework,
            &ovCore_DisplayFramework::slotSwitchMouseWheelBehavior);
}

ovRibbon_View::~ovRibbon_View() = default;

void ovRibbon_View::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovRibbon_View"));
    resize(1151, 80);
    horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(6);
    // A margin of -1 leaves the left and right edges to the widget style, while top and bottom are
    // fixed.
    horizontalLayout->setContentsMargins(-1, 0, -1, 0);

    groupBox_2 = new QGroupBox(this);
    groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
    gridLayout = new QGridLayout(groupBox_2);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(-1, 4, -1, 4);
    // The object name set here is what slotSetDockPanelVisible looks up in kDocks, so it must be
    // spelled as in that table.
    auto makeBox = [this](const char* name, int row, int column) {
        auto* box = new QCheckBox(groupBox_2);
        box->setObjectName(QString::fromLatin1(name));
        box->setChecked(true);
        gridLayout->addWidget(box, row, column);
        return box;
    };
    cb_showImages = makeBox("cb_showImages", 0, 0);
    cb_showTemplate = makeBox("cb_showTemplate", 0, 1);
    cb_showFilters = makeBox("cb_showFilters", 0, 2);
    cb_showHistogram = makeBox("cb_showHistogram", 0, 3);
    cb_showMTs = makeBox("cb_showMTs", 3, 0);
    cb_showMTUsage = makeBox("cb_showMTUsage", 3, 1);
    cb_showDefects = makeBox("cb_showDefects", 3, 2);
    // The box stays hidden, but it remains in dockBoxes() so that the indexes still line up with
    // kDocks.
    cb_showDefects->hide();
    horizontalLayout->addWidget(groupBox_2);

    groupBox_4 = new QGroupBox(this);
    groupBox_4->setObjectName(QStringLiteral("groupBox_4"));
    gridLayout_3 = new QGridLayout(groupBox_4);
    gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
    cb_showGrid = new QCheckBox(groupBox_4);
    cb_showGrid->setObjectName(QStringLiteral("cb_showGrid"));
    gridLayout_3->addWidget(cb_showGrid, 0, 0);
    horizontalLayout->addWidget(groupBox_4);

    groupBox_5 = new QGroupBox(this);
    groupBox_5->setObjectName(QStringLiteral("groupBox_5"));
    gridLayout_4 = new QGridLayout(groupBox_5);
    gridLayout_4->setObjectName(QStringLiteral("gridLayout_4"));
    cb_mouse = new QComboBox(groupBox_5);
    cb_mouse->setObjectName(QStringLiteral("cb_mouse"));
    // Measured again when its choices are named in another language.
    cb_mouse->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    gridLayout_4->addWidget(cb_mouse, 0, 0);
    horizontalLayout->addWidget(groupBox_5);

    groupBox = new QGroupBox(this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    horizontalLayout_2 = new QHBoxLayout(groupBox);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(6);
    horizontalLayout_2->setContentsMargins(-1, 4, -1, 4);
    // Pointers to the members, in the order of kLayouts, let the loop store each new button: i = 3
    // creates tb_setDfL1R2 and writes it to that member.
    QToolButton** targets[] = {&tb_setDF1,    &tb_setDFL1R1, &tb_setDFT1B1, &tb_setDfL1R2,
                               &tb_setDFL1R3, &tb_setDFT1B3, &tb_setDF2x2};
    for (int i = 0; i < 7; ++i)
    {
        auto* button = new QToolButton(groupBox);
        button->setObjectName(QString::fromLatin1(kLayouts[i].name));
        button->setIcon(QIcon(QString::fromLatin1(kLayouts[i].icon)));
        button->setIconSize(QSize(48, 48));
        button->setAutoRaise(true);
        horizontalLayout_2->addWidget(button);
        *targets[i] = button;
    }
    horizontalLayout->addWidget(groupBox);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    retranslateUi();
}

// Runs at the end of setupUi and again on each language change, so it must be repeatable and must
// keep the user's choices.
void ovRibbon_View::retranslateUi()
{
    setWindowTitle(tr("VIEW"));
    groupBox_2->setTitle(tr("Dock Panels"));
    cb_showImages->setText(tr("Images"));
    cb_showTemplate->setText(tr("Templates"));
    cb_showFilters->setText(tr("Image Filters"));
    cb_showHistogram->setText(tr("Histogram"));
    cb_showMTs->setText(tr("MT Info"));
    cb_showMTUsage->setText(tr("MT Usage"));
    cb_showDefects->setText(tr("Voids Info"));
    groupBox_4->setTitle(tr("Tool"));
    cb_showGrid->setText(tr("Show Grid"));
    groupBox_5->setTitle(tr("Mouse"));
    // Clearing the list loses the current index, so it is kept and put back. On the first call the
    // list is empty and the index is -1, which becomes 0, Zoom Images. None of this sends
    // activated, so the framework's wheel behaviour is untouched.
    const int wheel = cb_mouse->currentIndex();
    cb_mouse->clear();
    cb_mouse->addItem(tr("Zoom Images"));
    cb_mouse->addItem(tr("Switch Images"));
    cb_mouse->setCurrentIndex(wheel < 0 ? 0 : wheel);
    groupBox->setTitle(tr("Display Framework"));
    for (QToolButton* button :
         {tb_setDF1, tb_setDFL1R1, tb_setDFT1B1, tb_setDfL1R2, tb_setDFL1R3, tb_setDFT1B3, tb_setDF2x2})
        button->setText(tr("main"));
}

void ovRibbon_View::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    ovRibbonBase::changeEvent(event);
}

// Gives the boxes in the row order of kDocks; callers index both lists together.
QList<QCheckBox*> ovRibbon_View::dockBoxes() const
{
    return {cb_showImages, cb_showTemplate, cb_showFilters, cb_showHistogram,
            cb_showMTs,    cb_showMTUsage,  cb_showDefects};
}

// The blocking does not nest: passing false unblocks the boxes whatever was set before, so a
// blocked section must not call something that unblocks them halfway.
void ovRibbon_View::blockAllSignals(bool flag)
{
    for (QCheckBox* box : dockBoxes())
        box->blockSignals(flag);
}

// Serves all the layout buttons. Called directly rather than by a signal, it has no sender,
// matches no row and changes nothing.
void ovRibbon_View::slotSetFramework()
{
    const QString name = sender() ? sender()->objectName() : QString();
    for (const LayoutButton& entry : kLayouts)
        if (name == QLatin1String(entry.name))
        {
            ovCore_DisplayFramework::instance()->setDisplayLayout(entry.layout);
            return;
        }
}

void ovRibbon_View::slotSetShowGrid()
{
    ovCore_DisplayFramework::instance()->setShowGrid(cb_showGrid->isChecked());
}

// The box that sent the signal names the dock; for tb-style reuse, cb_showMTs, for example, leads
// to ovDock_MTReport. The settings are then written from all the boxes, not just this one.
void ovRibbon_View::slotSetDockPanelVisible(bool visible)
{
    const QString name = sender() ? sender()->objectName() : QString();
    for (const DockBox& entry : kDocks)
        if (name == QLatin1String(entry.box))
        {
            ovCore_DisplayFramework::instance()->setDockPanelVisible(QString::fromLatin1(entry.dock), visible);
            break;
        }
    saveSettings();
}

// Brings the boxes in line when the framework reports a dock shown or hidden. Without the
// blocking, setChecked would send toggled and call back into the framework for a change it has
// just made.
void ovRibbon_View::slotDockPanelVisibleChanged(const QString& name, bool visible)
{
    blockAllSignals(true);
    const QList<QCheckBox*> boxes = dockBoxes();
    for (int i = 0; i < boxes.size(); ++i)
        if (name == QLatin1String(kDocks[i].dock))
            boxes[i]->setChecked(visible);
    blockAllSignals(false);
    saveSettings();
}

void ovRibbon_View::saveSettings()
{
    ovSettings* s = ovSettings::instance();
    // Marks that a choice has been stored; restoreSettings takes its first-start branch until this
    // is true.
    s->setValue(QStringLiteral("REM_View"), true);
    s->setValue(QStringLiteral("REM_View_Images"), cb_showImages->isChecked());
    s->setValue(QStringLiteral("REM_View_Templates"), cb_showTemplate->isChecked());
    s->setValue(QStringLiteral("REM_View_MTs"), cb_showMTs->isChecked());
    s->setValue(QStringLiteral("REM_View_Filters"), cb_showFilters->isChecked());
    s->setValue(QStringLiteral("REM_View_MTUsage"), cb_showMTUsage->isChecked());
    s->setValue(QStringLiteral("REM_View_Histogram"), cb_showHistogram->isChecked());
    s->setValue(QStringLiteral("REM_View_Defects"), false);
}

void ovRibbon_View::restoreSettings()
{
    ovSettings* s = ovSettings::instance();
    if (!s->value(QStringLiteral("REM_View")).toBool())
    {
        // First start: the everyday docks on, the others hidden. A box that already stands as
        // wanted (the Images, Templates and MT Usage boxes are built ticked) sends no toggle, and
        // the main window hid every dock before this tab was restored, so each dock is set from
        // its box here rather than through the boxes' signals; then the choice is stored.
        blockAllSignals(true);
        cb_showImages->setChecked(true);
        cb_showTemplate->setChecked(true);
        cb_showMTs->setChecked(false);
        cb_showFilters->setChecked(false);
        cb_showHistogram->setChecked(false);
        cb_showDefects->setChecked(false);
        blockAllSignals(false);
        ovCore_DisplayFramework* framework = ovCore_DisplayFramework::instance();
        const QList<QCheckBox*> boxes = dockBoxes();
        for (int i = 0; i < boxes.size(); ++i)
            framework->setDockPanelVisible(QString::fromLatin1(kDocks[i].dock), boxes.at(i)->isChecked());
        saveSettings();
        return;
    }
    // Blocking also protects the values still to be read. If ticking off the Images box sent
    // toggled, slotSetDockPanelVisible would save every box at once and overwrite the stored
    // Templates or MT Info value before its line below had read it.
    blockAllSignals(true);
    cb_showImages->setChecked(s->value(QStringLiteral("REM_View_Images")).toBool());
    cb_showTemplate->setChecked(s->value(QStringLiteral("REM_View_Templates")).toBool());
    cb_showMTs->setChecked(s->value(QStringLiteral("REM_View_MTs")).toBool());
    cb_showFilters->setChecked(s->value(QStringLiteral("REM_View_Filters")).toBool());
    cb_showMTUsage->setChecked(s->value(QStringLiteral("REM_View_MTUsage")).toBool());
    cb_showHistogram->setChecked(s->value(QStringLiteral("REM_View_Histogram")).toBool());
    cb_showDefects->setChecked(false);
    blockAllSignals(false);
}
