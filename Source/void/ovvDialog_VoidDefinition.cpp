/*
 * Lets the user set the limits that make the selected ROIs NG. Limits are typed in the image's
 * calibrated unit, converted into pixels and kept on the tools as condition records and dynamic
 * properties. A new condition goes onto the tools at once and is noted in m_added so that Cancel
 * can take it back, while a removal is only noted in m_marked until Apply carries it out. The
 * optional ASTM tab turns a reference level into such conditions. The form follows the selected
 * tools and the processing image, and adding and applying are refused while a template is locked.
 */
#include "void/ovvDialog_VoidDefinition.h"

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "base/ovUserDatabase.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "mtbase/ovDefectCondition.h"
#include "mtbase/ovMTBase.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {
// The sign for a side without a limit, both in the boxes and in the stored properties. The code
// that reads ROI parameters compares with the same text, so the two must stay equal.
const QString kOpen = QStringLiteral("--");

// Decides whether the ASTM tab is offered. It is read in the constructor and again on each show(),
// so a change takes effect when the dialog is next shown.
const char* const kAstmSetting = "OVSETTINGS_CASTING_ENABLE_ASTM";

// Describes one line of the form: object names, caption, the kind that decides the unit
// conversion, the keys for remembered values and the preset lists of its two boxes.
struct Row
{
    const char* useName;
    const char* useText;
    const char* minName;
    const char* maxName;
    ovvDialog_VoidDefinition::Kind kind;
    const char* remUse;
    const char* remMin;
    const char* remMax;
    // Values of Lists; the lower and the upper box of a line may offer different presets.
    int minList;
    int maxList;
};

// Names the preset lists that presetList returns.
enum Lists
{
    ListLengths,
    ListCounts,
    ListFine,
    ListLarge,
    ListLargeNo5
};

const Row kRows[ovDefectCondition::MeasureCount] = {
    {"cb_useWidth", QT_TRANSLATE_NOOP("ovvDialog_VoidDefinition", "Void Width in : "), "comboBox_minWidth",
     "comboBox_maxWidth", ovvDialog_VoidDefinition::KindLength, "REM_Defect_UseWidth", "REM_Defect_MinWidth",
     "REM_Defect_MaxWidth", ListLengths, ListLengths},
    {"cb_useHeight", QT_TRANSLATE_NOOP("ovvDialog_VoidDefinition", "Void Height in : "), "comboBox_minHeight",
     "comboBox_maxHeight", ovvDialog_VoidDefinition::KindLength, "REM_Defect_UseHeight", "REM_Defect_MinHeight",
     "REM_Defect_MaxHeight", ListLengths, ListLengths},
    {"cb_useArea", QT_TRANSLATE_NOOP("ovvDialog_VoidDefinition", "Void Area in : "), "comboBox_minArea",
     "comboBox_maxArea", ovvDialog_VoidDefinition::KindArea, "REM_Defect_UseArea", "REM_Defect_MinArea",
     "REM_Defect_MaxArea", ListLengths, ListLengths},
    {"cb_useDia", QT_TRANSLATE_NOOP("ovvDialog_VoidDefinition", "Void Dia. in : "), "comboBox_minDia",
     "comboBox_maxDia", ovvDialog_VoidDefinition::KindLength, "REM_Defect_UseDia", "REM_Defect_MinDia",
     "REM_Defect_MaxDia", ListLengths, ListLengths},
    {"cb_useVoidsCountInROI", QT_TRANSLATE_NOOP("ovvDialog_VoidDefinition", "Total Voids Count in :"),
     "comboBox_minVoidsCount", "comboBox_maxVoidsCount", ovvDialog_VoidDefinition::KindCount,
     "REM_Defect_UseVoidsCount", "REM_Defect_MinVoidsCount", "REM_Defect_MaxVoidsCount", ListCounts, ListCounts},
    {"cb_useMaxVoidAreaInROI", QT_TRANSLATE_NOOP("ovvDialog_VoidDefinition", "Biggest Void Area Ratio in :"),
     "comboBox_minMaxVoidAreaInROI", "comboBox_maxMaxVoidAreaInROI", ovvDialog_VoidDefinition::KindRatio,
     "REM_Defect_UseMaxDefectInROI", "REM_Defect_MaxDefectMinInROI", "REM_Defect_MaxDefectMaxInROI", ListFine,
     ListFine},
    {"cb_useMaxVoidDiaInROI", QT_TRANSLATE_NOOP("ovvDialog_VoidDefinition", "Biggest Void Dia. Ratio in :"),
     "comboBox_minMaxVoidDiaInROI", "comboBox_maxMaxVoidDiaInROI", ovvDialog_VoidDefinition::KindRatio,
     "REM_Defect_UseMaxVoidDiaInROI", "REM_Defect_MaxVoidDiaMinInROI", "REM_Defect_MaxVoidDiaMaxInROI", ListFine,
     ListLarge},
    {"cb_useVoidsAreaInROI", QT_TRANSLATE_NOOP("ovvDialog_VoidDefinition", "Total Voids Area Ratio in : "),
     "comboBox_minVoidsAreaInROI", "comboBox_maxVoidsAreaInROI", ovvDialog_VoidDefinition::KindRatio,
     "REM_Defect_UseTotalDefectInROI", "REM_Defect_TotalDefectMinInROI", "REM_Defect_TotalDefectMaxInROI", ListFine,
     ListFine},
    {"cb_useVoidsDiaInROI", QT_TRANSLATE_NOOP("ovvDialog_VoidDefinition", "Total Voids Dia. Ratio in:"),
     "comboBox_minVoidsDiaInROI", "comboBox_maxVoidsDiaInROI", ovvDialog_VoidDefinition::KindRatio,
     "REM_Defect_UseVoidsDiaInROI", "REM_Defect_VoidsDiaMinInROI", "REM_Defect_VoidsDiaMaxInROI", ListCounts,
     ListLargeNo5},
};

// The lists are suggestions, since the boxes are editable. Each starts with "--", so index 0 means
// no limit.
QStringList presetList(int list)
{
    switch (list)
    {
    case ListLengths:
        return {"--", "1", "5", "10", "50", "100", "500", "1000", "5000", "10000"};
    case ListCounts:
        return {"--", "1", "5", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"};
    case ListFine:
        return {"--", "0.5", "1", "5", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"};
    case ListLarge:
        return {"--", "1", "5", "10", "20", "50", "100", "150", "200", "500", "1000"};
    // Reached by ListLargeNo5: the values of ListLarge without the 5.
    default:
        return {"--", "1", "10", "20", "50", "100", "150", "200", "500", "1000"};
    }
}

// Describes one label option: its widgets, its setting keys, its two default texts and the name
// from which the tool's properties are built.
struct LabelOption
{
    const char* check;
    const char* edit;
    const char* remShow;
    const char* remText;
    // firstText is the untranslated default for a setting not yet stored, resetText the one that
    // gets translated. They can differ by a space, which is why changeEvent compares with both.
    const char* firstText;
    const char* resetText;
    const char* property;
};

const LabelOption kLabels[5] = {
    {"cb_labelCount", "le_labelCount", "REM_Defect_UseLabelCount", "REM_Defect_LabelCount",
     "count = ", QT_TRANSLATE_NOOP("ovvDialog_VoidDefinition", "count = "), "LabelCount"},
    {"cb_labelBiggestArea", "le_labelBiggestArea", "REM_Defect_UseLabelBiggestArea", "REM_Defect_LabelBiggestArea",
     "biggest area = ", QT_TRANSLATE_NOOP("ovvDialog_VoidDefinition", "biggest area = "), "LabelBiggestArea"},
    {"cb_labelBiggestDia", "le_labelBiggestDia", "REM_Defect_UseLabelBiggestDia", "REM_Defect_LabelBiggestDia",
     "biggest dia. =", QT_TRANSLATE_NOOP("ovvDialog_VoidDefinition", "biggest dia. = "), "LabelBiggestDia"},
    {"cb_labelVoidsArea", "le_labelVoidsArea", "REM_Defect_UseLabelVoidsArea", "REM_Defect_LabelVoidsArea",
     "voids area =", QT_TRANSLATE_NOOP("ovvDialog_VoidDefinition", "voids area = "), "LabelVoidsArea"},
    {"cb_labelVoidsDia", "le_labelVoidsDia", "REM_Defect_UseLabelVoidsDia", "REM_Defect_LabelVoidsDia",
     "voids dia. = ", QT_TRANSLATE_NOOP("ovvDialog_VoidDefinition", "voids dia. = "), "LabelVoidsDia"},
};

const char* const kUnitNames[8] = {"cal_1", "cal_2", "cal_3", "cal_4", "cal_5", "cal_6", "cal_7", "cal_8"};

ovSettings* settings()
{
    return ovSettings::instance();
}

bool readNumber(const QString& text, double* value)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

} // namespace

ovvDialog_VoidDefinition::ovvDialog_VoidDefinition(QWidget* parent) : QDialog(parent)
{
    // The widgets must exist before anything below touches them, and the remembered texts are
    // filled in before the limit boxes are connected.
    setupUi();
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    loadRememberedValues();

    connect(tb_apply, &QToolButton::clicked, this, &ovvDialog_VoidDefinition::slotApplyParameterToSelectedROI);
    // OK and Apply share one slot; it looks at the sender to decide whether to close the dialog
    // afterwards.
    connect(tb_accept, &QToolButton::clicked, this, &ovvDialog_VoidDefinition::slotApplyParameterToSelectedROI);
    connect(tb_reject, &QToolButton::clicked, this, &ovvDialog_VoidDefinition::slotRejectDialog);
    connect(tb_reset, &QToolButton::clicked, this, &ovvDialog_VoidDefinition::slotResetParameters);
    connect(tw_displayConditions, &QTableWidget::itemSelectionChanged, this,
            &ovvDialog_VoidDefinition::slotItemSelectionChanged);

    // Rows are inserted first and then filled cell by cell. With sorting on, a row could move
    // between the two setItem calls and the second cell would land in another row.
    tw_displayConditions->setSortingEnabled(false);
    tw_displayConditions->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    tw_displayConditions->horizontalHeader()->setStretchLastSection(true);
    tw_displayConditions->setStyleSheet(
        QStringLiteral("QTableWidget {gridline-color: #303030;border:1px solid #202020;}"));
    tw_displayConditions->horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section {background-color:#303030;color:white;border:1px solid #404040;height:18px;}"));
    tw_displayConditions->verticalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section {background-color:#404040;color:white;border:1px solid #505050;width:20px;height:7px;}"));
    tw_displayConditions->verticalHeader()->hide();
    tw_displayConditions->setSelectionBehavior(QAbstractItemView::SelectRows);
    tw_displayConditions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tw_displayConditions->setColumnCount(2);
    tw_displayConditions->setHorizontalHeaderLabels({tr("index"), tr("condition")});
    tw_displayConditions->setColumnWidth(0, 50);
    tw_displayConditions->setColumnWidth(1, 631);

    connect(tb_addCondition, &QToolButton::clicked, this, &ovvDialog_VoidDefinition::slotAddCondition);
    connect(bt_remove, &QPushButton::clicked, this, &ovvDialog_VoidDefinition::slotRemoveConditions);

    connect(cb_enableASTM, &QCheckBox::clicked, this, &ovvDialog_VoidDefinition::slotUpdateAstm);
    // `activated` reports only choices made by the user, so filling or retranslating the boxes
    // does not start a search.
    connect(cb_astmType, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { slotChooseASTMType(cb_astmType->itemData(index).toString()); });
    connect(cb_levels, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { slotChooseASTMLevels(cb_levels->itemData(index).toString()); });
    connect(cb_thickness, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { slotChooseASTMThickness(cb_thickness->itemData(index).toString()); });

    // From here on the dialog follows the program: the selection refreshes the form, and a change
    // of image or of user rights renews the lock.
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    connect(manager, &ovCore_ImageManager::sigMTSelected, this, &ovvDialog_VoidDefinition::slotUpdateDialog);
    connect(manager, &ovCore_ImageManager::sigSetProcessingImage, this,
            &ovvDialog_VoidDefinition::slotSetProcessingImage);
    connect(manager, &ovCore_ImageManager::sigRemoveVImage, this, &ovvDialog_VoidDefinition::slotRemoveVImage);
    connect(ovUserDatabase::instance(), &ovUserDatabase::sigAdminPerssionChanged, this,
            &ovvDialog_VoidDefinition::slotUpdateLock);

    // An editable combo box completes typed text from its list by default, so typing 5 could turn
    // into 50. Without a completer the number stays as typed.
    for (const Group& g : qAsConst(m_groups))
    {
        g.minimum->setCompleter(nullptr);
        g.maximum->setCompleter(nullptr);
        connect(g.minimum, &QComboBox::editTextChanged, this, &ovvDialog_VoidDefinition::slotEditTextChanged);
        connect(g.maximum, &QComboBox::editTextChanged, this, &ovvDialog_VoidDefinition::slotEditTextChanged);
    }

    // removeTab takes the page out of the tab bar but does not delete it, so show() can add the
    // same page again later.
    if (settings()->value(QLatin1String(kAstmSetting), false).toBool())
        loadAstmStandards();
    else
        tabWidget->removeTab(tabWidget->indexOf(tab_astm));
    // The image has to be set before slotUpdateLock, because the lock depends on whether it is a
    // template.
    m_image = manager->processingImage();
    slotUpdateLock();
}

// The marked conditions are copies owned by the dialog. The records listed in m_added belong to
// the tools and must not be deleted here.
ovvDialog_VoidDefinition::~ovvDialog_VoidDefinition()
{
    qDeleteAll(m_marked);
}

// Creates the widgets and fills m_groups, m_unitLabels, m_labelChecks and m_labelTexts, which the
// other methods address by position. It must run once only, since a second run would append to
// those lists.
void ovvDialog_VoidDefinition::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovvDialog_VoidDefinition"));
    resize(1087, 625);
    gridLayout_4 = new QGridLayout(this);
    gridLayout_4->setObjectName(QStringLiteral("gridLayout_4"));
    gridLayout_4->setSpacing(6);
    gridLayout_4->setContentsMargins(11, 11, 11, 11);

    label_7 = new QLabel(this);
    label_7->setObjectName(QStringLiteral("label_7"));
    label_7->setFixedSize(360, 400);
    label_7->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A void in a solder joint with the measures the rows name (drawn with its words by
    // retranslateUi).
    label_7->setScaledContents(true);
    gridLayout_4->addWidget(label_7, 0, 0, 2, 1);

    tabWidget = new QTabWidget(this);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    tab_roi = new QWidget();
    tab_roi->setObjectName(QStringLiteral("tab_roi"));
    tab_roi->setLayoutDirection(Qt::LeftToRight);
    auto* gridLayout_5 = new QGridLayout(tab_roi);
    gridLayout_5->setObjectName(QStringLiteral("gridLayout_5"));
    gridLayout_5->setSpacing(6);
    gridLayout_5->setContentsMargins(11, 11, 11, 11);
    label_info = new QLabel(tab_roi);
    label_info->setObjectName(QStringLiteral("label_info"));
    label_info->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    gridLayout_5->addWidget(label_info, 0, 0);
    gb_roiSettings = new QGroupBox(tab_roi);
    gb_roiSettings->setObjectName(QStringLiteral("gb_roiSettings"));
    gb_roiSettings->setFocusPolicy(Qt::NoFocus);
    auto* gridLayout_3 = new QGridLayout(gb_roiSettings);
    gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
    gridLayout_3->setSpacing(6);
    gridLayout_3->setContentsMargins(11, 11, 11, 11);
    gridLayout_5->addWidget(gb_roiSettings, 2, 0);

    const char* const tildeNames[9] = {"label",   "label_2", "label_3", "label_4",         "label_8",
                                       "label_5", "label_9", "label_6", "label_toBumpVoid"};
    const char* const minUnit[9] = {
        "cal_1", "cal_3", "cal_5", "cal_7", nullptr, "label_21", "label_23", "label_22", "label_minBumpVoid"};
    const char* const maxUnit[9] = {
        "cal_2", "cal_4", "cal_6", "cal_8", nullptr, "label_19", "label_24", "label_20", "label_maxBumpVoid"};
    auto centred = [&](const char* name) {
        auto* label = new QLabel(gb_roiSettings);
        label->setObjectName(QLatin1String(name));
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    // Filled with eight null pointers beforehand, so that the loop can assign by index.
    m_unitLabels = QVector<QLabel*>(8, nullptr).toList();
    for (int r = 0; r < ovDefectCondition::MeasureCount; ++r)
    {
        const Row& row = kRows[r];
        Group g;
        g.kind = row.kind;
        g.remUse = row.remUse;
        g.remMin = row.remMin;
        g.remMax = row.remMax;
        g.use = new QCheckBox(gb_roiSettings);
        g.use->setObjectName(QLatin1String(row.useName));
        g.use->setChecked(true);
        gridLayout_3->addWidget(g.use, r, 0);
        // Builds one limit box; used for both sides of a line so that they behave alike.
        auto makeBox = [&](const char* name, int list) {
            auto* box = new QComboBox(gb_roiSettings);
            box->setObjectName(QLatin1String(name));
            box->setEditable(true);
            box->setMinimumWidth(80);
            // Keeps a typed value out of the drop-down list when Enter is pressed, so the presets
            // stay as they are.
            box->setInsertPolicy(QComboBox::NoInsert);
            box->addItems(presetList(list));
            box->setCurrentIndex(0);
            box->setEditText(kOpen);
            return box;
        };
        g.minimum = makeBox(row.minName, row.minList);
        g.maximum = makeBox(row.maxName, row.maxList);
        gridLayout_3->addWidget(g.minimum, r, 1);
        gridLayout_3->addWidget(g.maximum, r, 4);
        if (minUnit[r])
        {
            QLabel* a = centred(minUnit[r]);
            QLabel* b = centred(maxUnit[r]);
            a->setMinimumWidth(20);
            b->setMinimumWidth(20);
            gridLayout_3->addWidget(a, r, 2);
            gridLayout_3->addWidget(b, r, 5);
            if (r < 4)
            {
                m_unitLabels[2 * r] = a;
                m_unitLabels[2 * r + 1] = b;
            }
            else
            {
                a->setText(QStringLiteral("%"));
                b->setText(QStringLiteral("%"));
            }
        }
        QLabel* tilde = centred(tildeNames[r]);
        tilde->setText(QStringLiteral("~"));
        gridLayout_3->addWidget(tilde, r, 3);
        m_groups << g;
    }
    gridLayout_3->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 6);
    tb_addCondition = new QToolButton(gb_roiSettings);
    tb_addCondition->setObjectName(QStringLiteral("tb_addCondition"));
    tb_addCondition->setMaximumSize(94, 20);
    tb_addCondition->setFocusPolicy(Qt::NoFocus);
    gridLayout_3->addWidget(tb_addCondition, 0, 8);
    for (int i = 0; i < 5; ++i)
    {
        auto* check = new QCheckBox(gb_roiSettings);
        check->setObjectName(QLatin1String(kLabels[i].check));
        // Only a starting state, with the last two options ticked; loadRememberedValues overwrites
        // it in the constructor.
        check->setChecked(i >= 3);
        auto* edit = new QLineEdit(gb_roiSettings);
        edit->setObjectName(QLatin1String(kLabels[i].edit));
        // Row 4 + i puts each option on the line of its measure, for example option 0 beside the
        // void count.
        gridLayout_3->addWidget(check, 4 + i, 7);
        gridLayout_3->addWidget(edit, 4 + i, 8);
        m_labelChecks << check;
        m_labelTexts << edit;
    }

    tabWidget->addTab(tab_roi, QString());

    tab_astm = new QWidget();
    tab_astm->setObjectName(QStringLiteral("tab_astm"));
    auto* gridLayout = new QGridLayout(tab_astm);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(11, 11, 11, 11);
    cb_enableASTM = new QCheckBox(tab_astm);
    cb_enableASTM->setObjectName(QStringLiteral("cb_enableASTM"));
    gridLayout->addWidget(cb_enableASTM, 0, 0);
    cb_astmType = new QComboBox(tab_astm);
    cb_astmType->setObjectName(QStringLiteral("cb_astmType"));
    // Each item carries the English name the standards table is matched against; the item texts
    // are only what the user reads (retranslateUi).
    cb_astmType->addItem(QStringLiteral("E155"), QStringLiteral("E155"));
    gridLayout->addWidget(cb_astmType, 0, 1);
    cb_levels = new QComboBox(tab_astm);
    cb_levels->setObjectName(QStringLiteral("cb_levels"));
    cb_levels->addItem(QString(), QStringLiteral("Levels"));
    // The data must keep exactly one space: the search splits "Level 3" there to get the number 3.
    for (int level = 1; level <= 8; ++level)
        cb_levels->addItem(QString(), QStringLiteral("Level %1").arg(level));
    gridLayout->addWidget(cb_levels, 0, 2);
    cb_thickness = new QComboBox(tab_astm);
    cb_thickness->setObjectName(QStringLiteral("cb_thickness"));
    // "1/4" and "3/4" have to match the thickness texts that the standards loader writes into its
    // rows.
    for (const char* thickness : {"Thickness", "1/4", "3/4"})
        cb_thickness->addItem(QString::fromLatin1(thickness), QString::fromLatin1(thickness));
    gridLayout->addWidget(cb_thickness, 0, 3);
    cb_astmDisplay = new QTextEdit(tab_astm);
    cb_astmDisplay->setObjectName(QStringLiteral("cb_astmDisplay"));
    gridLayout->addWidget(cb_astmDisplay, 1, 0, 1, 4);
    tabWidget->addTab(tab_astm, QString());
    gridLayout_4->addWidget(tabWidget, 0, 1);

    frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setMinimumHeight(32);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto* horizontalLayout = new QHBoxLayout(frame);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(2);
    horizontalLayout->setContentsMargins(2, 2, 2, 2);
    auto button = [&](const char* name) {
        auto* b = new QToolButton(frame);
        b->setObjectName(QLatin1String(name));
        b->setMinimumWidth(60);
        return b;
    };
    tb_reset = button("tb_reset");
    horizontalLayout->addWidget(tb_reset);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    tb_accept = button("tb_accept");
    tb_reject = button("tb_reject");
    tb_apply = button("tb_apply");
    horizontalLayout->addWidget(tb_accept);
    horizontalLayout->addWidget(tb_reject);
    horizontalLayout->addWidget(tb_apply);
    gridLayout_4->addWidget(frame, 2, 1);

    gb_conditions = new QGroupBox(this);
    gb_conditions->setObjectName(QStringLiteral("gb_conditions"));
    auto* gridLayout_6 = new QGridLayout(gb_conditions);
    gridLayout_6->setObjectName(QStringLiteral("gridLayout_6"));
    gridLayout_6->setSpacing(6);
    gridLayout_6->setContentsMargins(11, 11, 11, 11);
    label_10 = new QLabel(gb_conditions);
    label_10->setObjectName(QStringLiteral("label_10"));
    QFont bold = label_10->font();
    bold.setBold(true);
    label_10->setFont(bold);
    gridLayout_6->addWidget(label_10, 0, 0);
    bt_remove = new QPushButton(gb_conditions);
    bt_remove->setObjectName(QStringLiteral("bt_remove"));
    bt_remove->setMaximumSize(75, 23);
    gridLayout_6->addWidget(bt_remove, 0, 1);
    tw_displayConditions = new QTableWidget(gb_conditions);
    tw_displayConditions->setObjectName(QStringLiteral("tw_displayConditions"));
    tw_displayConditions->setMinimumWidth(683);
    tw_displayConditions->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    tw_displayConditions->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    tw_displayConditions->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    gridLayout_6->addWidget(tw_displayConditions, 2, 0, 1, 2);
    gridLayout_4->addWidget(gb_conditions, 1, 1);

    // Each call links two widgets, so the calls must form an unbroken chain. It covers the first
    // three lines: tick box, lower limit, upper limit, next line.
    setTabOrder(m_groups[0].use, m_groups[0].minimum);
    setTabOrder(m_groups[0].minimum, m_groups[0].maximum);
    setTabOrder(m_groups[0].maximum, m_groups[1].use);
    setTabOrder(m_groups[1].use, m_groups[1].minimum);
    setTabOrder(m_groups[1].minimum, m_groups[1].maximum);
    setTabOrder(m_groups[1].maximum, m_groups[2].use);
    setTabOrder(m_groups[2].use, m_groups[2].minimum);
    setTabOrder(m_groups[2].minimum, m_groups[2].maximum);

    // Has to come after all widgets are created, because it writes texts into nearly all parts of
    // the dialog.
    retranslateUi();
    tabWidget->setCurrentIndex(0);
}

// Runs at the end of setupUi and again on each language change, so it may only set texts and must
// not add widgets or items.
void ovvDialog_VoidDefinition::retranslateUi()
{
    setWindowTitle(tr("Void Settings For ROI"));
    label_7->setPixmap(definitionPicture());
    tabWidget->setTabText(tabWidget->indexOf(tab_roi), tr("ORVI Evaluation"));
    // A removed tab loses its title. The page carries the translated title in its accessible
    // description, from which show() takes it when it adds the tab again.
    tab_astm->setAccessibleName(tr("ASTM Evaluation"));
    tab_astm->setAccessibleDescription(tr("ASTM Evaluation"));
    // indexOf gives -1 while the tab is taken out.
    if (tabWidget->indexOf(tab_astm) >= 0)
        tabWidget->setTabText(tabWidget->indexOf(tab_astm), tr("ASTM Evaluation"));
    // The remaining label texts (one line is AND, the lines are OR, as the judgement does).
    label_10->setText(tr("Relationship of one line : AND, Relationship of each lines : OR"));
    gb_roiSettings->setTitle(tr("ROI is NG if its"));
    gb_conditions->setTitle(tr("Conditions"));
    bt_remove->setText(tr("Remove"));
    tb_addCondition->setText(tr("Add Condition"));
    // The context given here must equal the one in the QT_TRANSLATE_NOOP entries of kRows, or the
    // lookup finds nothing and the English text stays.
    for (int r = 0; r < m_groups.size(); ++r)
        m_groups[r].use->setText(QCoreApplication::translate("ovvDialog_VoidDefinition", kRows[r].useText));
    m_groups[8].use->setToolTip(tr("Total Void Diameter Ratio in ROI (Void Diameter / Bump Diameter)"));
    for (QCheckBox* check : qAsConst(m_labelChecks))
        check->setText(tr("Show Label"));
    tb_reset->setText(tr("Reset"));
    tb_accept->setText(tr("OK"));
    tb_reject->setText(tr("Cancel"));
    tb_apply->setText(tr("Apply"));
    cb_enableASTM->setText(tr("Enable ASTM Evaluation "));
    // Only the visible texts change; the item data used for the search stays English.
    cb_levels->setItemText(0, tr("Levels"));
    for (int i = 1; i < cb_levels->count(); ++i)
        cb_levels->setItemText(i, tr("Level %1").arg(i));
    cb_thickness->setItemText(0, tr("Thickness"));
}

QPixmap ovvDialog_VoidDefinition::definitionPicture()
{
    // The drawing of a void in a solder joint, with its measures named in the interface language
    // over the places where the picture keeps its own English words.
    QImage picture(QStringLiteral(":/VUDEriridazod/Icons/images/defect_definition.png"));
    // Without the picture the result is a null pixmap, and the label stays empty.
    if (picture.isNull())
        return QPixmap();
    // QPainter cannot draw on images with a colour table, so the picture is brought into a 32-bit
    // format first.
    picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    const QColor joint(90, 90, 90);
    const QColor background(40, 40, 40);
    // Blanks out the words inside the picture before the translated ones are drawn. The
    // coordinates are picture pixels and fit this drawing only; another picture needs other
    // rectangles.
    painter.fillRect(QRect(124, 106, 84, 22), joint);
    painter.fillRect(QRect(213, 154, 62, 22), joint);
    painter.fillRect(QRect(0, 340, 360, 60), background);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = painter.font();
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(QColor(255, 200, 0));
    painter.drawText(QRect(100, 106, 132, 22), Qt::AlignCenter, tr("Width"));
    painter.drawText(QRect(214, 154, 144, 22), Qt::AlignLeft | Qt::AlignVCenter, tr("Height"));
    painter.setPen(QColor(220, 220, 220));
    painter.drawText(QRect(0, 344, 360, 20), Qt::AlignCenter, tr("Void ratio = voids area / ROI area"));
    painter.drawText(QRect(0, 364, 360, 20), Qt::AlignCenter, tr("Dia. ratio = void dia. / ROI dia."));
    // The painter has to let go of the image before the image is converted into a pixmap.
    painter.end();
    return QPixmap::fromImage(picture);
}

// On a language change the order matters: the label texts are compared with m_labelDefaults of the
// former language first, and only then is that list filled anew.
void ovvDialog_VoidDefinition::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        retranslateUi();
        // The table's captions and the selection line, written once, follow too.
        tw_displayConditions->setHorizontalHeaderLabels({tr("index"), tr("condition")});
        showSelectionInfo(selectedTools());
        // A label text still as the dialog wrote it (its first text, or its reset text in the
        // language before) reads in the new language; one the user typed stays.
        for (int i = 0; i < 5 && i < m_labelTexts.size(); ++i)
        {
            // A text counts as untouched when it equals the first text, the untranslated reset
            // text or the reset text of the former language; value(i) gives an empty text if the
            // list is shorter.
            const QString shown = m_labelTexts[i]->text();
            if (shown == QLatin1String(kLabels[i].firstText) || shown == QLatin1String(kLabels[i].resetText) ||
                shown == m_labelDefaults.value(i))
                m_labelTexts[i]->setText(QCoreApplication::translate("ovvDialog_VoidDefinition", kLabels[i].resetText));
        }
        // Holds the texts of the new language now, ready for comparison at the next change.
        m_labelDefaults.clear();
        for (int i = 0; i < 5; ++i)
            m_labelDefaults << QCoreApplication::translate("ovvDialog_VoidDefinition", kLabels[i].resetText);
    }
    QDialog::changeEvent(event);
}

void ovvDialog_VoidDefinition::closeEvent(QCloseEvent* event)
{
    // Closing the window is a Cancel: conditions added but not applied do not stay behind.
    if (!m_added.isEmpty() || !m_marked.isEmpty())
    {
        // The event is refused because slotRejectDialog hides the dialog itself through reject(),
        // after emptying both lists.
        event->ignore();
        slotRejectDialog();
        return;
    }
    QDialog::closeEvent(event);
}

// Locked means a template is open and the user is no administrator. Without an image nothing is
// locked.
bool ovvDialog_VoidDefinition::isLocked() const
{
    return m_image && m_image->isTemplate() && !ovUserDatabase::instance()->isAdministrator();
}

// Disables the whole dialog, buttons included, and says why in the title. It must run whenever the
// image or the user's rights change.
void ovvDialog_VoidDefinition::slotUpdateLock()
{
    const bool locked = isLocked();
    setEnabled(!locked);
    setWindowTitle(locked ? tr("Void Settings For ROI (Template Locked)") : tr("Void Settings For ROI"));
}

void ovvDialog_VoidDefinition::setUnitLabels(const QString& unit)
{
    // Nothing remembered yet (a first start) means pixels, as the dialog's own line says.
    const QString shown = unit.isEmpty() ? QStringLiteral("px") : unit;
    // With "mm", labels 4 and 5 of the area line read "mm²" and the others "mm".
    for (int i = 0; i < m_unitLabels.size(); ++i)
        if (m_unitLabels[i])
            m_unitLabels[i]->setText(i == 4 || i == 5 ? shown + QChar(0x00B2) : shown);
}

// Does not remember an earlier state: calling it with false switches the signals on whatever they
// were before. Calls must therefore not be nested.
void ovvDialog_VoidDefinition::blockLimitBoxSignals(bool block)
{
    for (const Group& g : qAsConst(m_groups))
    {
        g.minimum->blockSignals(block);
        g.maximum->blockSignals(block);
    }
}

// Sets one box without starting slotEditTextChanged, and puts back the earlier blocking state, so
// it also works while the signals are already blocked.
void ovvDialog_VoidDefinition::setEditTextSilently(QComboBox* box, const QString& text)
{
    const bool old = box->blockSignals(true);
    box->setEditText(text);
    box->blockSignals(old);
}

// Asks the image manager on each call, so no stale list of tools is kept in the dialog.
QList<ovMTBase*> ovvDialog_VoidDefinition::selectedTools() const
{
    return ovCore_ImageManager::instance()->selectedMTs();
}

// --- remembered values

void ovvDialog_VoidDefinition::loadRememberedValues()
{
    setUnitLabels(settings()->value(QStringLiteral("REM_Defect_CalibrationUnit"), QString()).toString());
    // With blocked signals the text is kept as stored, even a "0" that slotEditTextChanged would
    // turn into "--". Both mean no limit, since limitPixels takes numbers up to 0 as open.
    blockLimitBoxSignals(true);
    for (const Group& g : qAsConst(m_groups))
    {
        g.use->setChecked(settings()->value(QLatin1String(g.remUse), false).toBool());
        g.minimum->setEditText(settings()->value(QLatin1String(g.remMin), QStringLiteral("0")).toString());
        g.maximum->setEditText(settings()->value(QLatin1String(g.remMax), QStringLiteral("0")).toString());
    }
    blockLimitBoxSignals(false);
    for (int i = 0; i < 5; ++i)
        m_labelChecks[i]->setChecked(settings()->value(QLatin1String(kLabels[i].remShow), false).toBool());
    for (int i = 0; i < 5; ++i)
        m_labelTexts[i]->setText(
            settings()->value(QLatin1String(kLabels[i].remText), QLatin1String(kLabels[i].firstText)).toString());
    // Remembers how the default texts read in the present language, so that changeEvent can tell
    // them from texts the user typed.
    m_labelDefaults.clear();
    for (int i = 0; i < 5; ++i)
        m_labelDefaults << QCoreApplication::translate("ovvDialog_VoidDefinition", kLabels[i].resetText);
}

// Stores the form for the next start. What is stored depends on the first selected tool: its list
// of conditions if it has one, otherwise the limit lines. Unit and label options are stored in
// each case.
void ovvDialog_VoidDefinition::saveRememberedValues()
{
    settings()->setValue(QStringLiteral("REM_Defect_CalibrationUnit"), m_unitLabels[0]->text());
    // Without an image only the first four lines are stored. With an image it is none when the
    // first tool has conditions, and all of them when it has none or nothing is selected.
    int groups = 4;
    if (m_image)
    {
        const QList<ovMTBase*> selected = selectedTools();
        ovMTBase* first = selected.value(0);
        const int n = first ? first->defectConditions().size() : 0;
        if (n > 0)
        {
            settings()->setValue(QStringLiteral("REM_Defect_ConditionCount"), n);
            const QStringList texts = first->conditionText();
            // The keys count from 1 and the list from 0. value() gives an empty text if there are
            // fewer texts than conditions.
            for (int i = 1; i <= n; ++i)
                settings()->setValue(QStringLiteral("REM_Defect_Condition_%1").arg(i), texts.value(i - 1));
            groups = 0;
        }
        else
        {
            groups = m_groups.size();
        }
    }
    for (int i = 0; i < groups; ++i)
    {
        const Group& g = m_groups[i];
        settings()->setValue(QLatin1String(g.remUse), g.use->isChecked());
        settings()->setValue(QLatin1String(g.remMin), g.minimum->currentText());
        settings()->setValue(QLatin1String(g.remMax), g.maximum->currentText());
    }
    for (int i = 0; i < 5; ++i)
    {
        settings()->setValue(QLatin1String(kLabels[i].remShow), m_labelChecks[i]->isChecked());
        settings()->setValue(QLatin1String(kLabels[i].remText), m_labelTexts[i]->text());
    }
}

// Starts from a reset form, then takes one of two ways: a tool with conditions gets an empty form
// and its list in the table, a tool without them gets the remembered limits.
void ovvDialog_VoidDefinition::initFromSelection()
{
    ovMTBase* first = selectedTools().value(0);
    slotResetParameters();
    if (!first)
        return;
    if (!first->defectConditions().isEmpty())
    {
        for (const Group& g : qAsConst(m_groups))
        {
            g.use->setChecked(false);
            g.minimum->setEditText(kOpen);
            g.maximum->setEditText(kOpen);
        }
        slotUpdateTable(first);
        return;
    }
    for (const Group& g : qAsConst(m_groups))
    {
        // The signals are not blocked here, so a remembered text that is empty or 0 passes through
        // slotEditTextChanged and appears as "--".
        g.use->setChecked(settings()->value(QLatin1String(g.remUse), false).toBool());
        g.minimum->setEditText(settings()->value(QLatin1String(g.remMin), QString()).toString());
        g.maximum->setEditText(settings()->value(QLatin1String(g.remMax), QString()).toString());
    }
}

// Puts the form back to no limits and default label texts. The tools keep their condition records,
// but unless the template is locked their properties are written again with the reset label
// options.
void ovvDialog_VoidDefinition::slotResetParameters()
{
    setUnitLabels(m_image ? m_image->caliTargetUnitShort() : QStringLiteral("px"));
    for (const Group& g : qAsConst(m_groups))
    {
        g.use->setChecked(false);
        // When this changes the text, slotEditTextChanged runs and shows the 0 as "--".
        g.minimum->setEditText(QStringLiteral("0"));
        g.maximum->setEditText(QStringLiteral("0"));
    }
    for (int i = 0; i < 5; ++i)
    {
        m_labelChecks[i]->setChecked(false);
        m_labelTexts[i]->setText(QCoreApplication::translate("ovvDialog_VoidDefinition", kLabels[i].resetText));
    }
    // On a locked template the form is reset while the tools stay untouched.
    if (isLocked())
        return;
    for (ovMTBase* tool : selectedTools())
        for (int k = 0; k < tool->defectConditions().size(); ++k)
            writeConditionProperties(tool, k);
}

// --- limits

QString ovvDialog_VoidDefinition::cleanLimit(const QString& text)
{
    // Reduces typed text to digits and at most one point: "1a2.5.3" becomes "12.53", "-5" becomes
    // "5", and a lone "-", an empty text or "0" becomes "--".
    if (text == QLatin1String("-") || text == kOpen)
        return kOpen;
    QString cleaned;
    bool point = false;
    for (const QChar c : text)
    {
        // isDigit also accepts the digits of other scripts; digitValue turns them into 0 to 9 so
        // that the later number conversion can read them.
        if (c.isDigit())
            cleaned += QChar(QLatin1Char(char('0' + c.digitValue())));
        else if (c == QLatin1Char('.') && !point)
        {
            cleaned += c;
            point = true;
        }
    }
    double v = 0.0;
    // A single point is no number yet but is returned as it is, so that ".5" can be typed key by
    // key.
    if (cleaned.isEmpty() || cleaned == QLatin1String(".") || (readNumber(cleaned, &v) && v <= 0.0))
        return cleaned == QLatin1String(".") ? cleaned : kOpen;
    return cleaned;
}

void ovvDialog_VoidDefinition::slotEditTextChanged(const QString& text)
{
    // Only the box that sent the signal is cleaned. A direct call has no sender and does nothing.
    auto* box = qobject_cast<QComboBox*>(sender());
    if (!box)
        return;
    // Every box treats empty and 0 as no limit; a typed point stays so that 0.5 can be typed.
    blockLimitBoxSignals(true);
    const QString cleaned = cleanLimit(text);
    // Written back only when something changed, because setting the text moves the cursor to the
    // end and would disturb typing in the middle of a number.
    if (cleaned != text)
        box->setEditText(cleaned);
    blockLimitBoxSignals(false);
}

// Only two readable numbers can make a range invalid: "10" to "5" fails, while "5" to "5" and "--"
// to "5" pass. An unreadable side also passes, and limitPixels later treats it as no limit.
bool ovvDialog_VoidDefinition::isRangeValid(const QString& minimum, const QString& maximum)
{
    auto open = [](const QString& t) {
        const QString s = t.trimmed();
        return s.isEmpty() || s == QLatin1String("-") || s == kOpen;
    };
    if (open(minimum) || open(maximum))
        return true;
    double lo = 0.0, hi = 0.0;
    if (!readNumber(minimum, &lo) || !readNumber(maximum, &hi))
        return true;
    return lo <= hi;
}

double ovvDialog_VoidDefinition::justAbove(double value)
{
    // Zero, negative and non-finite values go back unchanged, since log10 gives no usable step for
    // them.
    if (!(value > 0.0) || !std::isfinite(value))
        return value;
    // The step is one unit in the sixth significant digit. For 2.5 the power is 0, the step
    // 0.00001 and the result 2.50001.
    const double unit = std::pow(10.0, std::floor(std::log10(value)) - 5.0);
    // The small 1e-9 covers rounding: 2.5 divided by the step may come out just below 250000, and
    // floor would then lose a whole step and return 2.5 itself. The detour over text trims the
    // product to six digits.
    return QString::number((std::floor(value / unit + 1e-9) + 1.0) * unit, 'g', 6).toDouble();
}

// Converts a box text into the value a condition stores. -1 means no limit and is the result for
// "--", unreadable text and numbers up to 0. Counts and ratios pass through unchanged, and so does
// everything while there is no image. At 0.01 mm per pixel a length of 0.5 becomes 50.
double ovvDialog_VoidDefinition::limitPixels(int measure, const QString& text) const
{
    double v = 0.0;
    if (!readNumber(text, &v) || v <= 0.0)
        return -1.0;
    const Kind kind = m_groups[measure].kind;
    if (m_image && kind == KindLength)
        v = m_image->toPixelLength(v);
    else if (m_image && kind == KindArea)
        v = m_image->toPixelArea(v);
    return v;
}

// The same conversion as text for the tool's properties, with "--" where limitPixels reports no
// limit.
QString ovvDialog_VoidDefinition::limitToPixels(int measure, const QString& text) const
{
    const double v = limitPixels(measure, text);
    return v < 0.0 ? kOpen : ovDefectCondition::limitText(v);
}

// The way back from stored pixels to the text of a box. It shows six significant digits, so
// reading a shown value back may differ slightly from the stored one.
QString ovvDialog_VoidDefinition::limitFromPixels(int measure, const QString& stored) const
{
    double v = 0.0;
    if (!readNumber(stored, &v) || v <= 0.0)
        return kOpen;
    const Kind kind = m_groups[measure].kind;
    if (m_image && kind == KindLength)
        v = m_image->calibratedLength(v);
    else if (m_image && kind == KindArea)
        v = m_image->calibratedArea(v);
    return QString::number(v, 'g', 6);
}

// Collects the whole form into one record. The measures ticked in it belong together, as one line
// of the table is an AND.
ovDefectCondition ovvDialog_VoidDefinition::conditionFromForm() const
{
    ovDefectCondition c;
    for (int m = 0; m < ovDefectCondition::MeasureCount; ++m)
    {
        const Group& g = m_groups[m];
        c.use[m] = g.use->isChecked();
        c.minimum[m] = -1.0;
        c.maximum[m] = -1.0;
        // An unticked measure keeps -1 on both sides even if its boxes hold numbers, so leftover
        // text does not get into the record.
        if (!c.use[m])
            continue;
        // Unrounded: a limit just above an allowed value must stay above it in pixels.
        c.minimum[m] = limitPixels(m, g.minimum->currentText());
        c.maximum[m] = limitPixels(m, g.maximum->currentText());
    }
    return c;
}

// Writes a tool's condition into its properties, chosen by `index`: below 0 takes the form itself
// as the single condition, a valid index takes that record of the tool. An index past the end
// writes only the count, the defined mark and the label options.
void ovvDialog_VoidDefinition::writeConditionProperties(ovMTBase* tool, int index)
{
    if (!tool)
        return;
    // Renewed on each call, so that the count agrees with the list when the ROI's parameters are
    // read for an inspection.
    tool->setProperty("DefectConditionCount", tool->defectConditions().size());
    tool->setProperty("DefectDefined", true);
    if (index < 0)
    {
        const QString prefix = QStringLiteral("Defect");
        for (int m = 0; m < ovDefectCondition::MeasureCount; ++m)
        {
            const Group& g = m_groups[m];
            // The temporary byte array lives until the end of the statement, so the pointer passed
            // to setProperty is valid during the call. Storing constData() in a variable first
            // would leave it dangling.
            tool->setProperty((prefix + ovDefectCondition::useKey(m)).toLatin1().constData(), g.use->isChecked());
            tool->setProperty((prefix + ovDefectCondition::minKey(m)).toLatin1().constData(),
                              limitToPixels(m, g.minimum->currentText()));
            tool->setProperty((prefix + ovDefectCondition::maxKey(m)).toLatin1().constData(),
                              limitToPixels(m, g.maximum->currentText()));
        }
    }
    else if (index < tool->defectConditions().size())
    {
        tool->defectConditions().at(index)->writeProperties(tool);
    }
    for (int i = 0; i < 5; ++i)
    {
        // Gives pairs such as "DefectUseLabelCount" for the tick and "DefectLabelCount" for the
        // text.
        const QString name = QStringLiteral("DefectUse") + QLatin1String(kLabels[i].property);
        tool->setProperty(name.toLatin1().constData(), m_labelChecks[i]->isChecked());
        const QString text = QStringLiteral("Defect") + QLatin1String(kLabels[i].property);
        tool->setProperty(text.toLatin1().constData(), m_labelTexts[i]->text());
    }
}

// --- following the selection and the image

void ovvDialog_VoidDefinition::showSelectionInfo(const QList<ovMTBase*>& selected)
{
    if (selected.isEmpty())
    {
        label_info->setText(m_image
                                ? tr("0 ROI Selected. Image Calibration is [%1]").arg(m_image->caliTargetUnitShort())
                                : tr("0 ROI Selected. No Image"));
        return;
    }
    // The scale is taken from the image of the first selected tool, not from m_image. It shows the
    // length of one pixel, such as 0.01mm, or 1px when the tool has no image.
    const ovImage* image = selected.first()->image();
    label_info->setText(tr(" %1 ROIs Selected. Image Calibration is [%2%3]")
                            .arg(selected.size())
                            .arg(QString::number(image ? image->calibratedLength(1.0) : 1.0, 'g', 6),
                                 image ? image->caliTargetUnitShort() : QStringLiteral("px")));
}

// Brings the form in line with the first selected tool; the others are not compared with it. The
// table is emptied in each case. Without a selection, or when the tool has no defined limits, the
// form keeps what the user typed.
void ovvDialog_VoidDefinition::slotUpdateDialog()
{
    const QList<ovMTBase*> selected = selectedTools();
    tw_displayConditions->setRowCount(0);
    showSelectionInfo(selected);
    if (selected.isEmpty())
        return;
    ovMTBase* first = selected.first();
    if (!first->property("DefectDefined").toBool())
        return;
    const QString prefix = QStringLiteral("Defect");
    // No records and a count of 0 means the tool holds the single condition in its properties, so
    // the limits come from there and are converted from pixels into the shown unit.
    if (first->property("DefectConditionCount").toInt() == 0 && first->defectConditions().isEmpty())
    {
        // The converted texts are shown as they are; cleaning them through slotEditTextChanged is
        // not needed.
        blockLimitBoxSignals(true);
        for (int m = 0; m < m_groups.size(); ++m)
        {
            const Group& g = m_groups[m];
            g.use->setChecked(first->property((prefix + ovDefectCondition::useKey(m)).toLatin1().constData()).toBool());
            g.minimum->setEditText(limitFromPixels(
                m, first->property((prefix + ovDefectCondition::minKey(m)).toLatin1().constData()).toString()));
            g.maximum->setEditText(limitFromPixels(
                m, first->property((prefix + ovDefectCondition::maxKey(m)).toLatin1().constData()).toString()));
        }
        blockLimitBoxSignals(false);
        // The texts above were converted with the calibration of m_image, so the labels must show
        // that image's unit.
        if (m_image)
            setUnitLabels(m_image->caliTargetUnitShort());
    }
    else if (m_image && m_image->measurementTools().contains(first))
    {
        blockLimitBoxSignals(true);
        for (const Group& g : qAsConst(m_groups))
        {
            g.use->setChecked(false);
            g.minimum->setEditText(kOpen);
            g.maximum->setEditText(kOpen);
        }
        blockLimitBoxSignals(false);
        slotUpdateTable(first);
    }
}

// Rebuilds the table from the tool's texts. A null tool leaves it empty.
void ovvDialog_VoidDefinition::slotUpdateTable(ovMTBase* mt)
{
    tw_displayConditions->setRowCount(0);
    if (!mt)
        return;
    const QStringList texts = mt->conditionText();
    bool wide = false;
    for (int k = 0; k < texts.size(); ++k)
    {
        const int row = tw_displayConditions->rowCount();
        tw_displayConditions->insertRow(row);
        auto* index = new QTableWidgetItem(QString::number(k + 1));
        // Keeps the record's position in the tool's list. Table rows shift when some are removed,
        // so slotRemoveConditions relies on this number and not on the row.
        index->setData(Qt::UserRole, k);
        auto* text = new QTableWidgetItem(texts.at(k));
        for (QTableWidgetItem* item : {index, text})
        {
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            item->setTextAlignment(Qt::AlignCenter);
        }
        tw_displayConditions->setItem(row, 0, index);
        tw_displayConditions->setItem(row, 1, text);
        // Once a text of 108 or more characters has appeared, `wide` stays true and later short
        // rows do not narrow the column again.
        wide = wide || texts.at(k).size() >= 108;
        tw_displayConditions->setColumnWidth(1, wide ? 1000 : 631);
    }
}

void ovvDialog_VoidDefinition::slotSetProcessingImage(ovImage* image)
{
    // Cuts all signals of the former image to this dialog, so that its calibration changes no
    // longer refresh the form.
    if (m_image)
        disconnect(m_image, nullptr, this, nullptr);
    m_image = image;
    if (image)
        connect(image, &ovImage::sigUpdateCalibrationInfo, this, &ovvDialog_VoidDefinition::slotUpdateDialog,
                Qt::UniqueConnection);
    // Both updates read m_image, so they come after the assignment.
    slotUpdateLock();
    slotUpdateDialog();
}

void ovvDialog_VoidDefinition::slotRemoveVImage(ovImage* image)
{
    // Removing another image leaves the pending additions and marks alone. The image must still
    // exist at this point, because its signals are disconnected next.
    if (image && image == m_image)
    {
        disconnect(image, nullptr, this, nullptr);
        m_image = nullptr;
        // The conditions added to its tools went with them.
        m_added.clear();
        // The marks are the dialog's own copies, so they are deleted here, not merely forgotten.
        qDeleteAll(m_marked);
        m_marked.clear();
        slotUpdateLock();
    }
    slotUpdateDialog();
}

// --- adding, removing, cancelling

void ovvDialog_VoidDefinition::slotAddCondition()
{
    // An image, a selection and an open lock are all required before the form is read, so a
    // refused click leaves tools and form unchanged.
    if (!m_image)
    {
        QMessageBox::warning(this, tr("No Images"), tr("No images. Please load image or template."));
        return;
    }
    const QList<ovMTBase*> selected = selectedTools();
    if (selected.isEmpty())
    {
        QMessageBox::warning(this, tr("No Selected"), tr("No selected MT. Please select any MT."));
        return;
    }
    if (isLocked())
    {
        ovLog::log(tr("Template is Locked."), 2);
        return;
    }
    // Built once before the loop, so each selected tool receives the same limits in pixels.
    const ovDefectCondition record = conditionFromForm();
    // The QPointer becomes null if the tool is deleted meanwhile. The record pointer beside it is
    // only compared with the tool's list on Cancel, not followed.
    QList<QPair<QPointer<ovMTBase>, ovDefectCondition*>> placed;
    for (ovMTBase* tool : selected)
    {
        // Each tool owns its records: every selected tool gets its own copy of the line.
        auto* copy = new ovDefectCondition(record);
        tool->addDefectCondition(copy);
        tool->setProperty("DefectDefined", true);
        placed.append(qMakePair(QPointer<ovMTBase>(tool), copy));
    }
    // The new row is numbered after the list of the last selected tool. If that tool now has three
    // records, the row shows 3 and stores index 2.
    ovMTBase* last = selected.last();
    // Keeps the table from reporting selection changes while the row is only half filled.
    const bool old = tw_displayConditions->blockSignals(true);
    const int row = tw_displayConditions->rowCount();
    tw_displayConditions->insertRow(row);
    const int index = last->defectConditions().size() - 1;
    auto* number = new QTableWidgetItem(QString::number(index + 1));
    number->setData(Qt::UserRole, index);
    auto* text = new QTableWidgetItem(last->conditionText().value(index));
    for (QTableWidgetItem* item : {number, text})
    {
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        item->setTextAlignment(Qt::AlignCenter);
    }
    tw_displayConditions->setItem(row, 0, number);
    tw_displayConditions->setItem(row, 1, text);
    if (text->text().size() >= 108)
        tw_displayConditions->setColumnWidth(1, 1000);
    tw_displayConditions->blockSignals(old);
    // Empties the form for the next line without running the text slot for each box.
    for (const Group& g : qAsConst(m_groups))
    {
        g.use->setChecked(false);
        setEditTextSilently(g.minimum, kOpen);
        setEditTextSilently(g.maximum, kOpen);
    }
    // One entry per click, holding all tools it reached; slotRejectDialog goes through these
    // entries backwards.
    m_added.append(placed);
}

// Takes the selected rows out of the table and notes their conditions for removal. The tools keep
// their records until Apply, so Cancel only has to drop the notes.
void ovvDialog_VoidDefinition::slotRemoveConditions()
{
    const QList<ovMTBase*> selected = selectedTools();
    if (selected.isEmpty())
        return;
    ovMTBase* first = selected.first();
    if (first->defectConditions().isEmpty())
    {
        QMessageBox::warning(this, tr("No Conditions"), tr("No conditions. Please add conditions."));
        return;
    }
    const bool old = tw_displayConditions->blockSignals(true);
    QList<int> rows;
    for (const QModelIndex& index : tw_displayConditions->selectionModel()->selectedRows())
        rows << index.row();
    // selectedRows gives no fixed order, and the removal below depends on ascending rows.
    std::sort(rows.begin(), rows.end());
    const QList<ovDefectCondition*> records = first->defectConditions();
    for (int row : qAsConst(rows))
    {
        const int k = tw_displayConditions->item(row, 0)->data(Qt::UserRole).toInt();
        // Stored as a copy, since Apply looks for equal conditions on each selected tool and not
        // for this one record. An index outside the list is passed over.
        if (k >= 0 && k < records.size())
            m_marked.append(new ovDefectCondition(*records.at(k)));
    }
    // Works from the bottom up: removing row 1 first would turn row 3 into row 2, and the wrong
    // line would go.
    for (int i = rows.size() - 1; i >= 0; --i)
        tw_displayConditions->removeRow(rows.at(i));
    tw_displayConditions->blockSignals(old);
}

// Undoes what was added since the last Apply and forgets the marked removals, then closes.
// Conditions that were already applied are no longer in m_added and stay.
void ovvDialog_VoidDefinition::slotRejectDialog()
{
    if (m_image)
    {
        bool changed = false;
        for (int i = m_added.size() - 1; i >= 0; --i)
        {
            for (const auto& placed : qAsConst(m_added[i]))
            {
                // The tool was deleted in the meantime, and there is nothing left to take back.
                if (!placed.first)
                    continue;
                // Searched by pointer at this moment, since earlier removals may have shifted the
                // positions; -1 means the record is gone already.
                const int index = placed.first->defectConditions().indexOf(placed.second);
                if (index >= 0)
                {
                    placed.first->removeDefectCondition(index);
                    placed.first->setProperty("DefectConditionCount", placed.first->defectConditions().size());
                    changed = true;
                }
            }
        }
        // The template file is written only if a record was really taken back.
        if (changed && m_image->isTemplate())
            ovCore_ImageManager::instance()->slotUpdateTemplateFile(m_image.data());
    }
    m_added.clear();
    qDeleteAll(m_marked);
    m_marked.clear();
    reject();
}

// --- applying

void ovvDialog_VoidDefinition::slotApplyParameterToSelectedROI()
{
    // sender() is meaningful only while the slot runs for a signal, so the answer is stored first
    // and used at the end.
    const bool fromOk = sender() == tb_accept;
    // The ranges are checked before anything is written; one reversed range stops the whole action
    // and leaves each tool as it was.
    const int checked[8] = {0, 1, 2, 3, 5, 6, 7, 8};
    for (int m : checked)
    {
        if (!isRangeValid(m_groups[m].minimum->currentText(), m_groups[m].maximum->currentText()))
        {
            QMessageBox::warning(nullptr, tr("Invalid Input value"),
                                 tr("Check Input value. Minimum value can't be higher than Maximum value."));
            return;
        }
    }
    if (m_image)
    {
        if (isLocked())
        {
            ovLog::log(tr("Template is Locked."), 2);
            return;
        }
        // Must run before the loop, because it fills m_astmLines. If it refuses, it has shown its
        // reason, and the dialog stays open with the tools unchanged.
        if (cb_enableASTM->isChecked() && !applyAstm())
            return;
        const QList<ovMTBase*> selected = selectedTools();
        // With an image but no selected tool nothing is stored, and the dialog stays open even
        // after OK.
        if (selected.isEmpty())
            return;
        const bool astm = cb_enableASTM->isChecked();
        for (ovMTBase* tool : selected)
        {
            if (astm)
            {
                // A line is added only if the tool has no equal one, so pressing Apply twice with
                // the same standard does not double it.
                for (const ovDefectCondition& line : qAsConst(m_astmLines))
                {
                    bool present = false;
                    for (const ovDefectCondition* record : tool->defectConditions())
                        present = present || *record == line;
                    if (!present)
                        tool->addDefectCondition(new ovDefectCondition(line));
                }
            }
            // Each mark removes at most one equal record per tool: of two identical lines, one
            // mark leaves one. The loop ends after a removal because `records` is a copy of the
            // list from before it.
            for (const ovDefectCondition* marked : qAsConst(m_marked))
            {
                const QList<ovDefectCondition*> records = tool->defectConditions();
                for (int k = 0; k < records.size(); ++k)
                {
                    if (*records.at(k) == *marked)
                    {
                        tool->removeDefectCondition(k);
                        break;
                    }
                }
            }
            // Counted after additions and removals. A tool left without records gets the form
            // itself as its single condition.
            const int n = tool->defectConditions().size();
            if (n == 0)
                writeConditionProperties(tool, -1);
            for (int k = 0; k < n; ++k)
                writeConditionProperties(tool, k);
        }
        // The form is saved before slotUpdateDialog, which overwrites it with the values of the
        // first tool.
        saveRememberedValues();
        slotUpdateDialog();
        // What has been applied can no longer be cancelled, so both lists start empty again.
        m_added.clear();
        qDeleteAll(m_marked);
        m_marked.clear();
        // Sent after all properties are written, since the inspection takes its parameters from
        // the ROIs.
        emit sigInspectMTs();
        // Tested again because the code that reacts to the signal may have changed the processing
        // image.
        if (m_image && m_image->isTemplate())
            ovCore_ImageManager::instance()->slotUpdateTemplateFile(m_image.data());
    }
    // Also reached without an image: OK then simply closes the dialog.
    if (fromOk)
        accept();
}

// --- ASTM

void ovvDialog_VoidDefinition::show()
{
    // QWidget::show is not virtual, so the tab is brought up to date only when show() is called on
    // this class; a call through a QWidget pointer skips the lines below.
    QDialog::show();
    if (settings()->value(QLatin1String(kAstmSetting), false).toBool())
    {
        // The table is read once and kept; it is tried again at the next show only while it is
        // empty.
        if (m_standards.isEmpty())
            loadAstmStandards();
        if (tabWidget->indexOf(tab_astm) < 0)
            tabWidget->addTab(tab_astm, tab_astm->accessibleDescription());
    }
    else
    {
        const int index = tabWidget->indexOf(tab_astm);
        // The page stays alive after this, so its choices are still there when the tab comes back.
        if (index >= 0)
            tabWidget->removeTab(index);
    }
}

void ovvDialog_VoidDefinition::loadAstmStandards()
{
    // Built only for the comparison below: the log names the file when it came from the program's
    // folder and not from the configuration folder.
    const QString configs = QDir(ovSettings::configsDir()).filePath(QStringLiteral("ASTM.xml"));
    QString path = ovvASTMStandard::locate(ovSettings::configsDir(), QCoreApplication::applicationDirPath());
    // Without a file the list stays empty, so no standard can be found or applied later.
    if (path.isEmpty())
        return;
    if (path != configs)
        ovLog::log(QStringLiteral("ASTM File: %1").arg(QFileInfo(path).fileName()), 0);
    QString error;
    if (!ovvASTMStandard::load(path, m_standards, &error))
        ovLog::log(tr("IM: Can not open e155 file (%1)").arg(path), 2);
}

// Lists all rows that fit the three choices, but sets m_currentStandard only when exactly one
// fits. With several, for instance when the level is left at "Levels", it stays -1 and applyAstm
// refuses.
void ovvDialog_VoidDefinition::showASTMStandards(const QString& type, const QString& level, const QString& thickness)
{
    cb_astmDisplay->clear();
    m_currentStandard = -1;
    const QList<int> found = ovvASTMStandard::match(m_standards, type, level, thickness);
    for (int i : found)
        cb_astmDisplay->append(m_standards.at(i).displayText());
    if (found.size() == 1)
        m_currentStandard = found.first();
}

// Repeats the search with the present data of all three boxes.
void ovvDialog_VoidDefinition::slotUpdateAstm()
{
    showASTMStandards(cb_astmType->currentData().toString(), cb_levels->currentData().toString(),
                      cb_thickness->currentData().toString());
}

// The new choice comes as the argument and the other two from their boxes; the level and thickness
// slots work the same way.
void ovvDialog_VoidDefinition::slotChooseASTMType(const QString& text)
{
    showASTMStandards(text, cb_levels->currentData().toString(), cb_thickness->currentData().toString());
}

void ovvDialog_VoidDefinition::slotChooseASTMLevels(const QString& text)
{
    showASTMStandards(cb_astmType->currentData().toString(), text, cb_thickness->currentData().toString());
}

void ovvDialog_VoidDefinition::slotChooseASTMThickness(const QString& text)
{
    showASTMStandards(cb_astmType->currentData().toString(), cb_levels->currentData().toString(), text);
}

// Turns the chosen level into limits in the form and into m_astmLines, which Apply then copies
// onto the tools. The three checks come before the first change, so a refusal leaves the form as
// it was.
bool ovvDialog_VoidDefinition::applyAstm()
{
    if (m_currentStandard < 0 || m_currentStandard >= m_standards.size())
    {
        QMessageBox::warning(this, tr("ASTM Standard Issue"), tr("Selected ASTM standards are conflicted"));
        return false;
    }
    if (!m_image || !m_image->isCalibrated())
    {
        QMessageBox::warning(this, tr("Image is Not Calibrated"),
                             tr("Image is not calibrated, please calibrate image first"));
        return false;
    }
    // The values of the table are millimetres and the form converts with the image's calibration,
    // so another unit would give wrong pixel limits.
    if (m_image->caliTargetUnit() != QLatin1String("millimeter"))
    {
        QMessageBox::warning(this, tr("Image Calibrated"), tr("Please calibrate image to Millimeter"));
        return false;
    }
    // The level allows voids up to the diameter A (mm) and up to `count` voids: a line is NG
    // from just above those values on. The boxes show millimetres, like their labels; the
    // conditions written from them are converted into pixels.
    const ovvASTMStandard& s = m_standards.at(m_currentStandard);
    // Despite its name the field holds a diameter. For 2.5 the length limit is 2.50001; the circle
    // has 4.90874 square millimetres after rounding up in the sixth digit.
    const double diameter = s.area;
    const QString a = QString::number(justAbove(diameter), 'g', 6);
    const double circle = M_PI * (diameter / 2.0) * (diameter / 2.0);
    const QString area = QString::number(justAbove(circle), 'g', 6);
    // Ticks a measure and sets its sides. A null text leaves that side as it is, which the count
    // uses for its upper limit.
    auto set = [&](int m, const QString& lo, const QString& hi) {
        m_groups[m].use->setChecked(true);
        if (!lo.isNull())
            setEditTextSilently(m_groups[m].minimum, lo);
        if (!hi.isNull())
            setEditTextSilently(m_groups[m].maximum, hi);
    };
    set(ovDefectCondition::Width, a, QStringLiteral("10000"));
    set(ovDefectCondition::Height, a, QStringLiteral("10000"));
    set(ovDefectCondition::Area, area, QStringLiteral("1000000"));
    // Only the ticks are cleared; the texts in the two ratio lines stay.
    m_groups[ovDefectCondition::TotalDefectRatio].use->setChecked(false);
    m_groups[ovDefectCondition::MaxDefectRatio].use->setChecked(false);
    set(ovDefectCondition::VoidsCount, QString::number(s.count + 1), QString());

    // Exceeding any one of the allowed values makes the ROI NG, so each becomes a line of its
    // own (the measures of one line must all be met together).
    m_astmLines.clear();
    const int measures[4] = {ovDefectCondition::Width, ovDefectCondition::Height, ovDefectCondition::Area,
                             ovDefectCondition::VoidsCount};
    // Read after the limits are set, so it holds them converted into pixels. The lines below take
    // their values from it.
    const ovDefectCondition form = conditionFromForm();
    for (int m : measures)
    {
        ovDefectCondition line;
        for (int j = 0; j < ovDefectCondition::MeasureCount; ++j)
        {
            // -1 means no limit, so the measures that this line does not use cannot restrict it.
            line.minimum[j] = -1.0;
            line.maximum[j] = -1.0;
        }
        line.use[m] = true;
        line.minimum[m] = form.minimum[m];
        // The count has no upper end, whatever its box shows: with 3 voids allowed, the line
        // applies from 4 upwards.
        line.maximum[m] = m == ovDefectCondition::VoidsCount ? -1.0 : form.maximum[m];
        m_astmLines.append(line);
    }
    return true;
}
