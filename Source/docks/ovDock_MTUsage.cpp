/*
 * Shows the usage of the selected measurement tools as a column of radio buttons and writes a
 * clicked choice back to them. options() is the single table behind it: m_buttons holds one button
 * per entry in the same order, so an index links a button to its text, tip and usage value.
 * slotMTSelectionChanged reads from the tools to the buttons; slotChangeUsage writes from the
 * buttons to the tools and falls back on the former when a template is locked.
 */
#include "docks/ovDock_MTUsage.h"

#include "core/ovCore_ImageManager.h"
#include "core/ovCore_TemplateLock.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Must stay equal to the usage of the rb_alignmentTool entry in options(): slotChangeUsage writes
// this constant, and slotMTSelectionChanged finds the button by the value in the table.
constexpr int kAlignmentUsage = 0x10;
const char* const kGroupingArea = "GROUP1_BasedOnGroupingArea";
const char* const kNoSelection = QT_TRANSLATE_NOOP("ovDock_MTUsage", "Please Select One MT");
} // namespace

// Each entry gives object name, text, tip, usage and whether the button is shown. Usages must
// differ, since a button is found by its value. Hidden entries still get a button: a tool with
// usage 0x1 checks the hidden rb_toolVoidInspection, so no visible button claims it.
const QList<ovDock_MTUsage::Option>& ovDock_MTUsage::options()
{
    static const QList<Option> list = {
        {"rb_noUsage", QT_TRANSLATE_NOOP("ovDock_MTUsage", "No Usage"), nullptr, 0, true},
        {"rb_alignmentTool", QT_TRANSLATE_NOOP("ovDock_MTUsage", "Tool1 ( Image Alignment )"),
         QT_TRANSLATE_NOOP("ovDock_MTUsage", "Tool for helping image alignment"), 0x10, true},
        {"rb_toolVoidInspection", QT_TRANSLATE_NOOP("ovDock_MTUsage", "Tool2 ( Void Inspection )"),
         QT_TRANSLATE_NOOP("ovDock_MTUsage", "Tool for Void inspection"), 0x1, false},
        {"rb_toolBGADetection", QT_TRANSLATE_NOOP("ovDock_MTUsage", "Tool3 ( BGA Detection )"),
         QT_TRANSLATE_NOOP("ovDock_MTUsage", "Tool for detecting BGA inside it"), 0x400, false},
        {"rb_maskEntireNoVoid", QT_TRANSLATE_NOOP("ovDock_MTUsage", "Mask1 ( Entire Area as No Void )"),
         QT_TRANSLATE_NOOP("ovDock_MTUsage", "Set entire area as No Void area"), 0x2, false},
        {"rb_maskEntireVoid", QT_TRANSLATE_NOOP("ovDock_MTUsage", "Mask2 ( Entire Area as Void )"),
         QT_TRANSLATE_NOOP("ovDock_MTUsage", "Set entire area as a Void"), 0x4, false},
        {"rb_maskSegmentedAsVoid", QT_TRANSLATE_NOOP("ovDock_MTUsage", "Mask3 ( Segmented Area as Void )"),
         QT_TRANSLATE_NOOP("ovDock_MTUsage", "Set segmented area as Void"), 0x8, false},
        {"rb_maskXRayAttenuation", QT_TRANSLATE_NOOP("ovDock_MTUsage", "Mask4 ( X-Ray Attenuation Mask )"), nullptr,
         0x40, true},
        {"rb_maskSegmentedAsBase", QT_TRANSLATE_NOOP("ovDock_MTUsage", "Mask5 ( Segmented Area as Base )"), nullptr,
         0x800, false},
        {"rb_maskSegmentedAsMask", QT_TRANSLATE_NOOP("ovDock_MTUsage", "Mask6 ( Segmented Area as Mask )"), nullptr,
         0x1000, false},
        {"rb_groupingResultsVoid", QT_TRANSLATE_NOOP("ovDock_MTUsage", "Grouping1 ( Void Results Grouping )"),
         QT_TRANSLATE_NOOP("ovDock_MTUsage", "Voids results will be recalculate and base area is grouping tool's area"),
         0x80, false},
        {"rb_groupingEvaluationVoid", QT_TRANSLATE_NOOP("ovDock_MTUsage", "Grouping2 ( MT Evaluation Grouping )"),
         QT_TRANSLATE_NOOP("ovDock_MTUsage",
                           "If any ROI is NG, the grouping tool is NG. If all Good, the grouping tool is Good."),
         0x100, false},
        {"rb_groupingEvaluationPCB", QT_TRANSLATE_NOOP("ovDock_MTUsage", "Grouping3 ( PCB Evaluation Grouping )"),
         nullptr, 0x200, false}};
    return list;
}

ovDock_MTUsage::ovDock_MTUsage(QWidget* parent) : ovDockBase(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovDock_MTUsage"));
    resize(324, 599);
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);
    auto* idRow = new QHBoxLayout;
    idRow->setSpacing(6);
    m_caption = new QLabel(content);
    m_caption->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_ids = new QLabel(content);
    m_ids->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    idRow->addWidget(m_caption);
    idRow->addWidget(m_ids);
    layout->addLayout(idRow);
    auto* line = new QFrame(content);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (const Option& option : options())
    {
        auto* button = new QRadioButton(content);
        button->setObjectName(QString::fromLatin1(option.name));
        group->addButton(button);
        layout->addWidget(button);
        m_buttons.append(button);
        // clicked comes from the user and not from setChecked, so showing a selection does not
        // write the usage back to the tools.
        connect(button, &QRadioButton::clicked, this, &ovDock_MTUsage::slotChangeUsage);
        if (!option.shown)
            button->hide();
        // The check box is made only with this entry; retranslateUi and setOptionsEnabled use it
        // without a null test, so the entry must stay in options().
        if (qstrcmp(option.name, "rb_groupingResultsVoid") == 0)
        {
            auto* row = new QHBoxLayout;
            row->setSpacing(6);
            row->addSpacerItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Fixed));
            cb_basedOnGoupingArea = new QCheckBox(content);
            cb_basedOnGoupingArea->setObjectName(QStringLiteral("cb_basedOnGoupingArea"));
            // Hidden, yet in use: its state is loaded from the first selected tool and written to
            // the tools when their usage changes.
            cb_basedOnGoupingArea->hide();
            connect(cb_basedOnGoupingArea, &QCheckBox::clicked, this, &ovDock_MTUsage::slotChangeUsage);
            row->addWidget(cb_basedOnGoupingArea);
            layout->addLayout(row);
        }
    }
    m_buttons.first()->setChecked(true);
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    setWidget(content);
    // Has to follow the loop, as it sets texts on the buttons and the check box made there.
    retranslateUi();
    setDisplayName(tr("MT Usage"));
    setOptionsEnabled(false);
    m_ids->setText(tr(kNoSelection));
    connect(ovCore_ImageManager::instance(), &ovCore_ImageManager::sigMTSelected, this,
            &ovDock_MTUsage::slotMTSelectionChanged);
    // Another image brings its own selection (often none) without a selection signal: the IDs
    // and the usage of the last image's tools must not stay on show.
    connect(ovCore_ImageManager::instance(), &ovCore_ImageManager::sigSetProcessingImage, this,
            [this](ovImage*) { slotMTSelectionChanged(); });
}

ovDock_MTUsage::~ovDock_MTUsage() = default;

void ovDock_MTUsage::retranslateUi()
{
    setWindowTitle(tr("MT Usage"));
    m_caption->setText(tr("MT ID: "));
    for (int i = 0; i < m_buttons.size(); ++i)
    {
        const Option& option = options().at(i);
        m_buttons[i]->setText(tr(option.text));
        m_buttons[i]->setToolTip(option.tip ? tr(option.tip) : QString());
    }
    cb_basedOnGoupingArea->setText(tr("Based On Groupg ROI Area"));
}

QRadioButton* ovDock_MTUsage::option(const QString& objectName) const
{
    for (QRadioButton* button : m_buttons)
        if (button->objectName() == objectName)
            return button;
    return nullptr;
}

// Cuts a long list for the label, counting the trailing space. "101 102 103 104 " has 16
// characters, so the first 15 stay and the result is "101 102 103 104 ..."; a list of exactly 15
// stays whole.
QString ovDock_MTUsage::shownIds(const QString& ids)
{
    return ids.size() > 15 ? ids.left(15) + QStringLiteral(" ...") : ids;
}

// With false, only rb_maskXRayAttenuation can still be clicked.
void ovDock_MTUsage::setOptionsEnabled(bool all)
{
    for (QRadioButton* button : m_buttons)
        button->setEnabled(all || button->objectName() == QLatin1String("rb_maskXRayAttenuation"));
    cb_basedOnGoupingArea->setEnabled(all);
}

// The lock is tested for the whole selection before anything is written, so a single refused tool
// leaves every tool as it was. The click has already moved the check mark by then, which is why
// slotMTSelectionChanged is called to read the stored usage back.
void ovDock_MTUsage::slotChangeUsage()
{
    // The usage decides how a tool is inspected: on a locked template it stays, and the
    // buttons show it again.
    for (ovMTBase* tool : ovCore_ImageManager::instance()->selectedMTs())
    {
        if (tool && ovTemplateLock::refuse(tool->image()))
        {
            slotMTSelectionChanged();
            return;
        }
    }
    setOptionsEnabled(true);
    int usage = 0;
    QString checked;
    for (int i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->isChecked())
        {
            usage = options().at(i).usage;
            checked = m_buttons[i]->objectName();
        }
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QList<ovMTBase*> tools = manager->selectedMTs();
    const bool grouping = cb_basedOnGoupingArea->isChecked();
    // setUsage runs before the grouping flag is stored, so code that reacts to it at once still
    // reads the old flag.
    auto write = [grouping](ovMTBase* tool, int value) {
        tool->setProperty("AdditionalShowInfo", QString());
        tool->setUsage(value);
        tool->setProperty(kGroupingArea, grouping);
        tool->setProperty("IsDefect", false);
    };
    if (checked == QLatin1String("rb_alignmentTool"))
    {
        // One alignment tool per image: the earlier one gives up the role.
        if (ovImage* image = manager->processingImage())
            for (ovMTBase* tool : image->measurementTools())
                if (tool->usage() == kAlignmentUsage)
                    tool->setUsage(0);
        // Only the first selected tool takes the role and the others keep their usage. With tool 3
        // as the holder and 5 and 7 selected, 3 goes to 0, 5 gets 0x10 and 7 is untouched; had 5
        // been the holder, it would pass through 0 and get 0x10 again.
        if (!tools.isEmpty())
            write(tools.first(), kAlignmentUsage);
        return;
    }
    for (ovMTBase* tool : tools)
        write(tool, usage);
}

void ovDock_MTUsage::slotMTSelectionChanged()
{
    const QList<ovMTBase*> tools = ovCore_ImageManager::instance()->selectedMTs();
    QString ids;
    for (ovMTBase* tool : tools)
    {
        ids += QStringLiteral("%1 ").arg(tool->id());
        // A shown tool deleted (re-mapping, Clear All, another template) must not stay shown;
        // queued, since the image lists it until its deletion is done.
        connect(tool, &QObject::destroyed, this, &ovDock_MTUsage::slotMTSelectionChanged,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    }
    m_ids->setToolTip(ids);
    m_ids->setText(shownIds(ids));
    // One blocker per button, all held until the function returns by whichever path. The exclusive
    // group still unchecks the former button, since that does not depend on signals.
    std::vector<QSignalBlocker> blockers;
    for (QRadioButton* button : m_buttons)
        blockers.emplace_back(button);
    blockers.emplace_back(cb_basedOnGoupingArea);
    if (tools.isEmpty())
    {
        m_ids->setText(tr(kNoSelection));
        setOptionsEnabled(false);
        return;
    }
    setOptionsEnabled(true);
    // With several tools the buttons show the usage of the first one only, though a click then
    // writes to all of them, alignment excepted.
    ovMTBase* first = tools.first();
    for (int i = 0; i < m_buttons.size(); ++i)
        if (options().at(i).usage == first->usage())
            m_buttons[i]->setChecked(true);
    // A tool that was never given the property yields an invalid value, which reads as false.
    cb_basedOnGoupingArea->setChecked(first->property(kGroupingArea).toBool());
}

void ovDock_MTUsage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        // Sets the fixed texts only; the ID label is filled by the call that follows.
        retranslateUi();
        // The selection as it is, in the new language: "Please Select One MT" with none.
        slotMTSelectionChanged();
    }
    ovDockBase::changeEvent(event);
}
