/*
 * Shows the export choice as tick boxes and moves it between the screen and the settings store.
 * Three constant tables describe the boxes; setupUi turns them into check boxes kept in three
 * lists with their keys and labels, and loading, saving and translating just walk those lists. The
 * store holds the valid choice: OK writes the boxes to it, while Cancel and closing read it back,
 * so ticks that were not confirmed do not survive in a dialog that is shown again.
 */
#include "reports/ovMTBoardReportFormat.h"

#include "base/ovSettings.h"
#include "base/ovStyles.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpacerItem>

namespace {
// One tick box: its object name, its untranslated label and its settings key. The pointers refer
// to string literals, which live as long as the program, so the boxes can keep them without a
// copy.
struct BoxSpec
{
    const char* object;
    const char* label;
    const char* key;
};

// The order here is the order on screen, one grid column per entry. QT_TRANSLATE_NOOP only marks
// the label for the translation tools; its context has to be the class name, because retranslateUi
// looks the text up later with the class's own tr(). Changing a key would make a stored choice
// fall back to its default.
const BoxSpec kItemBoxes[] = {
    {"cb_name", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Name"), "MT_Board_Report_Format_Check_Name"},
    {"cb_id", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "ID"), "MT_Board_Report_Format_Check_ID"},
    {"cb_type", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Type"), "MT_Board_Report_Format_Check_Type"},
    {"cb_x", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "X(px)"), "MT_Board_Report_Format_Check_X"},
    {"cb_y", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Y(px)"), "MT_Board_Report_Format_Check_Y"},
    {"cb_w", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "W(px)"), "MT_Board_Report_Format_Check_W"},
    {"cb_h", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "H(px)"), "MT_Board_Report_Format_Check_H"},
    {"cb_result", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Result"), "MT_Board_Report_Format_Check_Result"},
    {"cb_defect", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Defect"), "MT_Board_Report_Format_Check_Defect"},
    {"cb_pinId", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Pin_ID"), "MT_Board_Report_Format_Check_Pin_ID"},
    {"cb_imagePath", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Image Path"),
     "MT_Board_Report_Format_Check_ImagePath"},
};

// These 21 entries fill two grid rows of 11 and 10, and setupUi places its spacers for that
// number, so check the layout there when adding one. Keys do not always follow the object names:
// cb_matchedBallSize is stored under a key ending in Size, cb_voidRatio under one ending in Void.
const BoxSpec kEvaluationBoxes[] = {
    {"cb_overhangSide", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Overhang(side)"),
     "Evaluation_Report_Format_Check_OverhangSide"},
    {"cb_overhangEnd", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Overhang(end)"),
     "Evaluation_Report_Format_Check_OverhangEnd"},
    {"cb_length", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Length"), "Evaluation_Report_Format_Check_Length"},
    {"cb_angle", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Angle"), "Evaluation_Report_Format_Check_Angle"},
    {"cb_area", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Area"), "Evaluation_Report_Format_Check_Area"},
    {"cb_areaRatio", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Area(%)"), "Evaluation_Report_Format_Check_AreaRatio"},
    {"cb_areaTarget", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Area(target)"),
     "Evaluation_Report_Format_Check_AreaTarget"},
    {"cb_volume", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Volume"), "Evaluation_Report_Format_Check_Volume"},
    {"cb_volumeRatio", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Volume(%)"),
     "Evaluation_Report_Format_Check_VolumeRatio"},
    {"cb_volumeTarget", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Volume(target)"),
     "Evaluation_Report_Format_Check_VolumeTarget"},
    {"cb_short", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Short"), "Evaluation_Report_Format_Check_Short"},
    {"cb_solderEdge", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Solder Edge"),
     "Evaluation_Report_Format_Check_SolderEdge"},
    {"cb_height", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Height"), "Evaluation_Report_Format_Check_Height"},
    {"cb_roundness", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Roundness"),
     "Evaluation_Report_Format_Check_Roundness"},
    {"cb_solderBalls", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Solder Balls"),
     "Evaluation_Report_Format_Check_SolderBall"},
    {"cb_matchedBallSize", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Size"), "Evaluation_Report_Format_Check_Size"},
    {"cb_moro", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Moro"), "Evaluation_Report_Format_Check_Moro"},
    {"cb_manhattan", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Manhattan"),
     "Evaluation_Report_Format_Check_Manhattan"},
    {"cb_count", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Count"), "Evaluation_Report_Format_Check_Count"},
    {"cb_boundary", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Boundary"), "Evaluation_Report_Format_Check_Boundary"},
    {"cb_voidRatio", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Void(%)"), "Evaluation_Report_Format_Check_Void"},
};

// Twelve entries, the same number as DefectColumns. The keys for X and Y end in a small letter
// here, unlike those of the item boxes.
const BoxSpec kDefectBoxes[] = {
    {"cb_defectID", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "ID"), "MT_Board_Defect_Report_Format_Check_ID"},
    {"cb_defectPinID", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Pin ID"),
     "MT_Board_Defect_Report_Format_Check_PinID"},
    {"cb_defectX", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "X"), "MT_Board_Defect_Report_Format_Check_x"},
    {"cb_defectY", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Y"), "MT_Board_Defect_Report_Format_Check_y"},
    {"cb_defectWidth", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Width"),
     "MT_Board_Defect_Report_Format_Check_Width"},
    {"cb_defectHeight", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Height"),
     "MT_Board_Defect_Report_Format_Check_Height"},
    {"cb_defectArea", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Area"), "MT_Board_Defect_Report_Format_Check_Area"},
    {"cb_defectDiameter", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Diameter"),
     "MT_Board_Defect_Report_Format_Check_Diameter"},
    {"cb_defectVoidArea", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Void Area(%)"),
     "MT_Board_Defect_Report_Format_Check_VoidArea"},
    {"cb_defectVoidDiameter", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Void Diameter(%)"),
     "MT_Board_Defect_Report_Format_Check_VoidDiameter"},
    {"cb_defectStatus", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "Status"),
     "MT_Board_Defect_Report_Format_Check_Status"},
    {"cb_defectNGReason", QT_TRANSLATE_NOOP("ovMTBoardReportFormat", "NG Reasons"),
     "MT_Board_Defect_Report_Format_Check_NGReason"},
};

// Stores the tick of the outer group box, which encloses the other groups.
const char* const kDataExportKey = "Evaluation_Report_Format_Data_Export";
// Stores the tick of the void group itself, not of one of its columns; without a stored value it
// counts as off.
const char* const kDefectExportKey = "MT_Board_Defect_Report_Format_Check_Defect";
// Holds a number, not a tick; slotOK writes it after the choice has been saved.
const char* const kItemCountKey = "MT_Board_Report_Format_Item_Count";

// Installs the grid on the given widget, which then owns it.
QGridLayout* boxGrid(QWidget* on)
{
    auto* grid = new QGridLayout(on);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    return grid;
}

// An expanding spacer for the end of a row: it takes the spare width, so the boxes stay together
// on the left. The layout it is added to takes ownership, so each row needs a new one.
QSpacerItem* rowEnd()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}
} // namespace

// The boxes must exist before loadSettings sets them. The size is fixed last, when the texts and
// the style sheet that affect the size hint are in place.
ovMTBoardReportFormat::ovMTBoardReportFormat(QWidget* parent) : QDialog(parent)
{
    setupUi();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    setStyleSheet(ovStyles::windowStyle());
    m_settings = ovSettings::instance();
    loadSettings();
    m_itemCount = 0;
    connect(btn_box, &QDialogButtonBox::accepted, this, &ovMTBoardReportFormat::slotOK);
    connect(btn_box, &QDialogButtonBox::rejected, this, &ovMTBoardReportFormat::slotCancel);
    setFixedSize(sizeHint());
}

ovMTBoardReportFormat::~ovMTBoardReportFormat() = default;

// Builds the widgets from the outside in, with each group's parent owning its content. The box
// texts are not set on the way; the closing call to retranslateUi fills them in.
void ovMTBoardReportFormat::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovMTBoardReportFormat"));
    auto* outer = new QGridLayout(this);
    outer->setSpacing(6);
    outer->setContentsMargins(11, 11, 11, 11);

    gb_dataExport = new QGroupBox(this);
    gb_dataExport->setObjectName(QStringLiteral("gb_dataExport"));
    // Clearing the tick of a checkable group box disables what is inside but leaves the inner
    // ticks as they are, so switching the export off and on again loses no column choice.
    gb_dataExport->setCheckable(true);
    auto* inner = boxGrid(gb_dataExport);

    gb_exportImage = new QGroupBox(gb_dataExport);
    gb_exportImage->setObjectName(QStringLiteral("gb_exportImage"));
    gb_exportImage->setCheckable(true);
    auto* imageGrid = boxGrid(gb_exportImage);
    auto* ratioGrid = new QGridLayout();
    ratioGrid->setSpacing(6);
    ratioGrid->setContentsMargins(0, 0, 0, 0);
    label = new QLabel(gb_exportImage);
    label->setObjectName(QStringLiteral("label"));
    sb_imgSizeRatio = new QDoubleSpinBox(gb_exportImage);
    sb_imgSizeRatio->setObjectName(QStringLiteral("sb_imgSizeRatio"));
    sb_imgSizeRatio->setDecimals(1);
    sb_imgSizeRatio->setRange(0.5, 1.0);
    sb_imgSizeRatio->setSingleStep(0.1);
    sb_imgSizeRatio->setValue(1.0);
    ratioGrid->addWidget(label, 0, 0);
    ratioGrid->addWidget(sb_imgSizeRatio, 0, 1);
    ratioGrid->addItem(rowEnd(), 0, 2);
    imageGrid->addLayout(ratioGrid, 0, 0);
    inner->addWidget(gb_exportImage, 0, 0);

    // Creates one check box per entry and appends it in table order, so an index in the list is
    // also the index in the table. The boxes belong to the group; the list only points to them.
    auto makeBoxes = [](QGroupBox* group, const BoxSpec* specs, int count, QList<Box>& into) {
        for (int i = 0; i < count; ++i)
        {
            auto* box = new QCheckBox(group);
            box->setObjectName(QString::fromLatin1(specs[i].object));
            // Mind the order: Box takes the key before the label, BoxSpec has the label before the
            // key. Both are plain character pointers, so a swap would compile and store the choice
            // under the labels.
            into.append({box, specs[i].key, specs[i].label});
        }
    };

    groupBox = new QGroupBox(gb_dataExport);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    auto* itemGrid = boxGrid(groupBox);
    makeBoxes(groupBox, kItemBoxes, int(std::size(kItemBoxes)), m_itemBoxes);
    for (int i = 0; i < m_itemBoxes.size(); ++i)
    {
        // Just a starting state: the constructor calls loadSettings afterwards, which replaces it
        // with the stored choice.
        m_itemBoxes[i].box->setChecked(true);
        itemGrid->addWidget(m_itemBoxes[i].box, 0, i);
    }
    itemGrid->addItem(rowEnd(), 0, int(m_itemBoxes.size()));
    inner->addWidget(groupBox, 1, 0);

    gb_evaluationItem = new QGroupBox(gb_dataExport);
    gb_evaluationItem->setObjectName(QStringLiteral("gb_evaluationItem"));
    auto* evalGrid = boxGrid(gb_evaluationItem);
    makeBoxes(gb_evaluationItem, kEvaluationBoxes, int(std::size(kEvaluationBoxes)), m_evaluationBoxes);
    for (int i = 0; i < m_evaluationBoxes.size(); ++i)
    {
        m_evaluationBoxes[i].box->setChecked(true);
        // Eleven boxes to a row: index 10 goes to row 0, column 10, index 11 starts row 1 at
        // column 0, and the last one, index 20, lands at row 1, column 9.
        evalGrid->addWidget(m_evaluationBoxes[i].box, i / 11, i % 11);
    }
    evalGrid->addItem(rowEnd(), 0, 11);
    // The second row ends at column 9, so its spacer starts at column 10 and spans two columns,
    // level with the end of the first row. A 22nd box would land in a cell this spacer covers.
    evalGrid->addItem(rowEnd(), 1, 10, 1, 2);
    inner->addWidget(gb_evaluationItem, 2, 0);

    gb_defectProperty = new QGroupBox(gb_dataExport);
    gb_defectProperty->setObjectName(QStringLiteral("gb_defectProperty"));
    gb_defectProperty->setCheckable(true);
    auto* defectGrid = boxGrid(gb_defectProperty);
    makeBoxes(gb_defectProperty, kDefectBoxes, int(std::size(kDefectBoxes)), m_defectBoxes);
    for (int i = 0; i < m_defectBoxes.size(); ++i)
        defectGrid->addWidget(m_defectBoxes[i].box, 1, i);
    defectGrid->addItem(rowEnd(), 1, int(m_defectBoxes.size()));
    inner->addWidget(gb_defectProperty, 3, 0);

    outer->addWidget(gb_dataExport, 0, 1);
    btn_box = new QDialogButtonBox(this);
    btn_box->setObjectName(QStringLiteral("btn_box"));
    btn_box->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    outer->addWidget(btn_box, 1, 1);

    // Must come after the three lists are filled, since it sets the text of the boxes found in
    // them.
    retranslateUi();
}

// The labels are kept untranslated in the lists, so this can run again after each change of
// language; ticks are not touched.
void ovMTBoardReportFormat::retranslateUi()
{
    setWindowTitle(tr("Export Setting"));
    gb_dataExport->setTitle(tr("Data Export"));
    gb_exportImage->setTitle(tr("Include Inspected Image"));
    label->setText(tr("Image Size Ratio"));
    groupBox->setTitle(tr("Property Setting"));
    gb_evaluationItem->setTitle(tr("PCB Evaluation Setting"));
    gb_defectProperty->setTitle(tr("Void Property Setting"));
    for (const QList<Box>* list : {&m_itemBoxes, &m_evaluationBoxes, &m_defectBoxes})
        for (const Box& b : *list)
            b.box->setText(tr(b.label));
}

// Overwrites the ticks on screen with the stored ones, which is also how unconfirmed changes are
// undone. A key that is not stored yet counts as ticked, except for the void group: with an empty
// store the columns are all on and the void group is off.
void ovMTBoardReportFormat::loadSettings()
{
    ovSettings* s = ovSettings::instance();
    for (const QList<Box>* list : {&m_itemBoxes, &m_evaluationBoxes, &m_defectBoxes})
        for (const Box& b : *list)
            b.box->setChecked(s->value(QString::fromLatin1(b.key), true).toBool());
    gb_dataExport->setChecked(s->value(QString::fromLatin1(kDataExportKey), true).toBool());
    gb_defectProperty->setChecked(s->value(QString::fromLatin1(kDefectExportKey), false).toBool());
}

// Writes every listed box, including those greyed out by an unticked group, so their choice is
// still there when the group is switched on again.
void ovMTBoardReportFormat::saveSettings()
{
    ovSettings* s = ovSettings::instance();
    for (const QList<Box>* list : {&m_itemBoxes, &m_evaluationBoxes, &m_defectBoxes})
        for (const Box& b : *list)
            s->setValue(QString::fromLatin1(b.key), b.box->isChecked());
    s->setValue(QString::fromLatin1(kDataExportKey), gb_dataExport->isChecked());
    s->setValue(QString::fromLatin1(kDefectExportKey), gb_defectProperty->isChecked());
}

// The order matters: itemCount() is static and works from the stored choice, so counting before
// saveSettings would give the number for the previous choice.
void ovMTBoardReportFormat::slotOK()
{
    saveSettings();
    // The builders work the count out from the stored choice at every export; the key is still
    // written for anything that reads it.
    m_itemCount = itemCount();
    ovSettings::instance()->setValue(QString::fromLatin1(kItemCountKey), m_itemCount);
    accept();
}

// Puts the boxes back to the stored choice, so the next showing does not start from the rejected
// ticks.
void ovMTBoardReportFormat::slotCancel()
{
    reject();
    loadSettings();
}

// Closing the window does not pass through slotCancel, so the unconfirmed ticks are dropped here
// as well.
void ovMTBoardReportFormat::closeEvent(QCloseEvent* event)
{
    loadSettings();
    QDialog::closeEvent(event);
}

// btn_box is the last widget setupUi creates. While it is null the labels and groups may not exist
// yet, and retranslateUi would use null pointers.
void ovMTBoardReportFormat::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && btn_box)
        retranslateUi();
    QDialog::changeEvent(event);
}
