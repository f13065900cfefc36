/*
 * Lets the user pick table columns and export options in a modal dialog, and produces the headers,
 * widths, ratios and row texts for the picked columns. A column is known by its index in
 * mtColumns() or voidColumns(), and that index keys the chosen, position, title and cell maps. The
 * constructor builds the boxes, loads the stored state, forces some boxes on or off and records
 * the choice with applyColumnChoice(); slotOK() records it again and saves it. Headers and rows
 * both go through inDisplayOrder() with the same maps, so their cells line up. Edited column boxes
 * do not reach the tables until OK.
 */
#include "reports/ovMTReportFormat.h"

#include "core/ovCore_ImageManager.h"
#include "docks/ovDock_MTReport.h"
#include "image/ovImage.h"
#include "image/ovVoid.h"
#include "mtbase/ovMTBase.h"
#include "mtools/ovMT_Angle2Lines.h"
#include "mtools/ovMT_Angle3Points.h"
#include "mtools/ovMT_CircleCircle.h"
#include "mtools/ovMT_FillingRatio.h"
#include "mtools/ovMT_Line.h"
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
const char* const kDataExportKey = "Defect_Report_Format_Data_Export";
const char* const kExportImageKey = "MT_Report_Format_Export_Image";
const char* const kImageRatioKey = "MT_Report_Format_Export_Image_Ratio";
const char* const kDefectKey = "Defect_Report_Format_Check_Defect";

// A box in the second row of the tool group. No entry is part of mtColumns(), so
// applyColumnChoice() passes over these boxes and they add no cell to a tool row.
struct ExtraBox
{
    // Serves as the widget's object name and as its key in m_boxes, so it must differ from the
    // names in both column lists: a second insert under one name would replace the first box.
    const char* box;
    // Untranslated source text; QT_TRANSLATE_NOOP only marks it for translation, and
    // retranslateUi() passes it through tr().
    const char* label;
    const char* key; // null: not stored
};
// setupUi() puts entry n into row 1, column n. The ten entries fill columns 0 to 9, next to the
// spacer in column 10, so an eleventh entry needs the spacer moved.
const ExtraBox kExtraBoxes[] = {
    {"cb_voidBigArea", QT_TRANSLATE_NOOP("ovMTReportFormat", "V.Big Area"), "MT_Report_Format_Check_VoidBigArea"},
    {"cb_voidBigRatio", QT_TRANSLATE_NOOP("ovMTReportFormat", "V. Big Ratio(%)"),
     "MT_Report_Format_Check_VoidBigRatio"},
    {"cb_voidCount", QT_TRANSLATE_NOOP("ovMTReportFormat", "Void Count"), "MT_Report_Format_Check_VoidCount"},
    {"cb_voidDiameter", QT_TRANSLATE_NOOP("ovMTReportFormat", "V. Dia.(%)"), "MT_Report_Format_Check_VoidDiameter"},
    {"cb_voidDiaBig", QT_TRANSLATE_NOOP("ovMTReportFormat", "V. Big Dia."), nullptr},
    {"cb_totalVoidDia", QT_TRANSLATE_NOOP("ovMTReportFormat", "V. Total Dia."),
     "MT_Report_Format_Check_TotalVoidDiameter"},
    {"cb_status", QT_TRANSLATE_NOOP("ovMTReportFormat", "Status"), "MT_Report_Format_Check_Status"},
    {"cb_comments", QT_TRANSLATE_NOOP("ovMTReportFormat", "Comments"), "MT_Report_Format_Check_Comments"},
    {"cb_index", QT_TRANSLATE_NOOP("ovMTReportFormat", "Index"), "MT_Report_Format_Check_Index"},
    {"cb_template", QT_TRANSLATE_NOOP("ovMTReportFormat", "Template"), "MT_Report_Format_Check_Template"},
};
// Held outside kExtraBoxes because it sits at the end of row 0, after the nine column boxes.
// Loading, saving and translating therefore each handle it separately.
const char* const kVoidAreaBox = "cb_voidArea";
const char* const kVoidAreaLabel = QT_TRANSLATE_NOOP("ovMTReportFormat", "V. Area(%)");
const char* const kVoidAreaKey = "MT_Report_Format_Check_VoidArea";

const QChar kSquare(0x00B2);

// Keeps trailing zeros: 12.3 with p = 2 gives "12.30".
QString fixed(double v, int p)
{
    return QString::number(v, 'f', p);
}

// Trailing zeros dropped: 12.30 is written 12.3.
QString shortNumber(double v, int p)
{
    return QStringLiteral("%1").arg(fixed(v, p).toDouble());
}
} // namespace

// The list index is the column's identity: m_mtChosen, m_mtPosition, m_mtTitles and the texts map
// in mtRowTexts() all use it. Inserting or moving an entry means renumbering the cells in
// mtRowTexts() as well.
const QList<ovMTReportFormat::Column>& ovMTReportFormat::mtColumns()
{
    // Each entry gives box name, box label, settings key, header title, width and ratio. Titles
    // stay untranslated here because the list is built once, while buildMtTitles() translates them
    // on each call and so follows a language change.
    static const QList<Column> columns = {
        {"cb_id", QT_TRANSLATE_NOOP("ovMTReportFormat", "ID"), "MT_Report_Format_Check_ID",
         QT_TRANSLATE_NOOP("ovMTReportFormat", "ID"), 30, 0.35},
        {"cb_type", QT_TRANSLATE_NOOP("ovMTReportFormat", "Type"), "MT_Report_Format_Check_Type",
         QT_TRANSLATE_NOOP("ovMTReportFormat", "Type"), 80, 0.82},
        {"cb_name", QT_TRANSLATE_NOOP("ovMTReportFormat", "Name"), "MT_Report_Format_Check_Name",
         QT_TRANSLATE_NOOP("ovMTReportFormat", "Name"), 80, 0.7},
        {"cb_x", QT_TRANSLATE_NOOP("ovMTReportFormat", "X"), "MT_Report_Format_Check_x",
         QT_TRANSLATE_NOOP("ovMTReportFormat", "X(%1)"), 60, 0.7},
        {"cb_y", QT_TRANSLATE_NOOP("ovMTReportFormat", "Y"), "MT_Report_Format_Check_y",
         QT_TRANSLATE_NOOP("ovMTReportFormat", "Y(%1)"), 60, 0.7},
        {"cb_width", QT_TRANSLATE_NOOP("ovMTReportFormat", "W"), "MT_Report_Format_Check_Width",
         QT_TRANSLATE_NOOP("ovMTReportFormat", "W(%1)"), 60, 0.7},
        {"cb_height", QT_TRANSLATE_NOOP("ovMTReportFormat", "H"), "MT_Report_Format_Check_Height",
         QT_TRANSLATE_NOOP("ovMTReportFormat", "H(%1)"), 60, 0.7},
        {"cb_length", QT_TRANSLATE_NOOP("ovMTReportFormat", "Len"), "MT_Report_Format_Check_Length",
         QT_TRANSLATE_NOOP("ovMTReportFormat", "Len(%1)"), 60, 0.82},
        {"cb_area", QT_TRANSLATE_NOOP("ovMTReportFormat", "Area"), "MT_Report_Format_Check_Area",
         QT_TRANSLATE_NOOP("ovMTReportFormat", "Area(%1%2)"), 80, 1.0},
    };
    return columns;
}

// Works like mtColumns(), with the index matching the texts map in voidRows(). Index 10, the
// status column, is also written out as a number in voidRows() and voidStatusColumn(), so it must
// change there too if entries move.
const QList<ovMTReportFormat::Column>& ovMTReportFormat::voidColumns()
{
    // The widths are 0 because only mtColumnWidths() reads that field, and it reads the tool list;
    // void columns are sized by their ratio alone.
    static const QList<Column> columns = {
        {"cb_defectID", QT_TRANSLATE_NOOP("ovMTReportFormat", "ID"), "Defect_Report_Format_Check_ID",
         QT_TRANSLATE_NOOP("ovMTReportFormat", "ID"), 0, 0.6},
        {"cb_defectROIID", QT_TRANSLATE_NOOP("ovMTReportFormat", "ROI ID"), "Defect_Report_Format_Check_ROIID",
         QT_TRANSLATE_NOOP("ovMTReportFormat", "ROI ID"), 0, 1.0},
        {"cb_defectX", QT_TRANSLATE_NOOP("ovMTReportFormat", "X"), "Defect_Report_Format_Check_x",
         QT_TRANSLATE_NOOP("ovMTReportFormat", "X(%1)"), 0, 1.2},
        {"cb_defectY", QT_TRANSLATE_NOOP("ovMTReportFormat", "Y"), "Defect_Report_Format_Check_y",
         QT_TRANSLATE_NOOP("ovMTReportFormat", "Y(%1)"), 0, 1.2},
        {"cb_defectWidth", QT_TRANSLATE_NOOP("ovMTReportFormat", "Width"), "Defect_Report_Format_Check_Width",
         QT_TRANSLATE_NOOP("ovMTReportFormat", "W(%1)"), 0, 1.2},
        {"cb_defectHeight", QT_TRANSLATE_NOOP("ovMTReportFormat", "Height"), "Defect_Report_Format_Check_Height",
         QT_TRANSLATE_NOOP("ovMTReportFormat", "H(%1)"), 0, 1.2},
        {"cb_defectArea", QT_TRANSLATE_NOOP("ovMTReportFormat", "Area"), "Defect_Report_Format_Check_Area",
         QT_TRANSLATE_NOOP("ovMTReportFormat", "Area(%1%2)"), 0, 1.2},
        {"cb_defectDiameter", QT_TRANSLATE_NOOP("ovMTReportFormat", "Diameter"), "Defect_Report_Format_Check_Diameter",
         QT_TRANSLATE_NOOP("ovMTReportFormat", "Dia.(%1)"), 0, 1.2},
        {"cb_defectVoidArea", QT_TRANSLATE_NOOP("ovMTReportFormat", "Void Area(%)"),
         "Defect_Report_Format_Check_VoidArea", QT_TRANSLATE_NOOP("ovMTReportFormat", "V. Area(%)"), 0, 1.2},
        {"cb_defectVoidDiameter", QT_TRANSLATE_NOOP("ovMTReportFormat", "Void Diameter(%)"),
         "Defect_Report_Format_Check_VoidDiameter", QT_TRANSLATE_NOOP("ovMTReportFormat", "V. Dia.(%)"), 0, 1.2},
        {"cb_defectStatus", QT_TRANSLATE_NOOP("ovMTReportFormat", "Status"), "Defect_Report_Format_Check_Status",
         QT_TRANSLATE_NOOP("ovMTReportFormat", "Status"), 0, 1.2},
        {"cb_defectNGReason", QT_TRANSLATE_NOOP("ovMTReportFormat", "NG Reasons"),
         "Defect_Report_Format_Check_NGReason", QT_TRANSLATE_NOOP("ovMTReportFormat", "NG Reasons"), 0, 2.0},
    };
    return columns;
}

// The order matters: the stored settings are loaded first, then the fixed boxes override them, and
// only then does applyColumnChoice() read the boxes. Overriding later would leave the maps with
// the stored values.
ovMTReportFormat::ovMTReportFormat(QWidget* parent) : QDialog(parent)
{
    setupUi();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    setStyleSheet(ovStyles::windowStyle());
    loadSettings();
    connect(m_buttons, &QDialogButtonBox::accepted, this, &ovMTReportFormat::slotOK);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &ovMTReportFormat::slotCancel);

    // The identity columns are always part of a row; these boxes choose nothing today.
    m_boxes.value(QStringLiteral("cb_id"))->setEnabled(false);
    // The tool table and its dock find a row's tool by the ID in the first column, so a stored
    // choice without the ID column (which the user cannot make here) is not taken over.
    m_boxes.value(QStringLiteral("cb_id"))->setChecked(true);
    // Only the user's access is blocked here; unlike cb_id, this box keeps the check state that
    // was loaded for it.
    m_boxes.value(QStringLiteral("cb_defectID"))->setEnabled(false);
    // These boxes are off whatever the settings hold, because a missing key loads as checked. The
    // next OK then writes false under their keys.
    for (const char* name : {kVoidAreaBox, "cb_voidDiameter", "cb_voidCount", "cb_status", "cb_comments"})
    {
        m_boxes.value(QLatin1String(name))->setChecked(false);
        m_boxes.value(QLatin1String(name))->hide();
    }
    // The same holds for the void group: it is hidden and switched off after loading, so a stored
    // true does not survive construction.
    m_defectProperty->hide();
    m_defectProperty->setChecked(false);

    buildMtTitles(nullptr);
    // Fills the still empty maps. Until this has run, mtColumnCount() is 0 and headers and rows
    // come out empty.
    applyColumnChoice();
    // Must follow the hide() calls, since a layout leaves hidden widgets out of its size hint;
    // taken earlier, the fixed size would keep room for them.
    setFixedSize(sizeHint());
    captureShownState();
}

// Builds the widgets and registers every check box in m_boxes. Grid positions are more than looks
// here: applyColumnChoice() reads the column order from them.
void ovMTReportFormat::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovMTReportFormat"));
    resize(974, 275);
    auto* mainGrid = new QGridLayout(this);
    mainGrid->setObjectName(QStringLiteral("gridLayout_2"));
    mainGrid->setSpacing(6);
    mainGrid->setContentsMargins(11, 11, 11, 11);

    m_dataExport = new QGroupBox(this);
    m_dataExport->setObjectName(QStringLiteral("gb_dataExport"));
    m_dataExport->setCheckable(true);
    auto* dataGrid = new QGridLayout(m_dataExport);
    dataGrid->setObjectName(QStringLiteral("gridLayout"));
    dataGrid->setSpacing(6);
    dataGrid->setContentsMargins(11, 11, 11, 11);

    m_exportImage = new QGroupBox(m_dataExport);
    m_exportImage->setObjectName(QStringLiteral("gb_exportImage"));
    m_exportImage->setCheckable(true);
    auto* imageOuter = new QGridLayout(m_exportImage);
    imageOuter->setObjectName(QStringLiteral("gridLayout_4"));
    auto* imageGrid = new QGridLayout;
    imageGrid->setObjectName(QStringLiteral("gridLayout_3"));
    imageGrid->setSpacing(6);
    m_ratioLabel = new QLabel(m_exportImage);
    m_ratioLabel->setObjectName(QStringLiteral("label"));
    m_imgSizeRatio = new QDoubleSpinBox(m_exportImage);
    m_imgSizeRatio->setObjectName(QStringLiteral("sb_imgSizeRatio"));
    m_imgSizeRatio->setDecimals(1);
    // The range also guards loading, since setValue() clamps: a stored 0.3 shows as 0.5.
    m_imgSizeRatio->setRange(0.5, 1.0);
    m_imgSizeRatio->setValue(1.0);
    imageGrid->addWidget(m_ratioLabel, 0, 0);
    imageGrid->addWidget(m_imgSizeRatio, 0, 1);
    imageGrid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    imageOuter->addLayout(imageGrid, 0, 0);
    dataGrid->addWidget(m_exportImage, 0, 0);

    // Object name and map key must be the same string: applyColumnChoice() matches by object name,
    // while the other methods look up by key and use the pointer without a null check, so an
    // unregistered name would crash.
    auto makeBox = [this](QWidget* parent, const char* name) {
        auto* box = new QCheckBox(parent);
        box->setObjectName(QLatin1String(name));
        m_boxes.insert(QLatin1String(name), box);
        return box;
    };

    m_mtGroup = new QGroupBox(m_dataExport);
    m_mtGroup->setObjectName(QStringLiteral("groupBox"));
    m_mtGrid = new QGridLayout(m_mtGroup);
    m_mtGrid->setObjectName(QStringLiteral("gridLayout_6"));
    int col = 0;
    // Boxes go in list order, so the display order starts out equal to the index order. col ends
    // at 9, the cell the void area box takes next.
    for (const Column& c : mtColumns())
        m_mtGrid->addWidget(makeBox(m_mtGroup, c.box), 0, col++);
    m_mtGrid->addWidget(makeBox(m_mtGroup, kVoidAreaBox), 0, col);
    col = 0;
    for (const ExtraBox& e : kExtraBoxes)
        m_mtGrid->addWidget(makeBox(m_mtGroup, e.box), 1, col++);
    // This box has no settings key, so loadSettings() leaves it alone and the state set here stays
    // as its start value.
    m_boxes.value(QStringLiteral("cb_voidDiaBig"))->setChecked(true);
    m_mtGrid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 10);
    m_mtGrid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 10);
    dataGrid->addWidget(m_mtGroup, 1, 0);

    m_defectProperty = new QGroupBox(m_dataExport);
    m_defectProperty->setObjectName(QStringLiteral("gb_defectProperty"));
    m_defectProperty->setCheckable(true);
    m_defectProperty->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    m_voidGrid = new QGridLayout(m_defectProperty);
    m_voidGrid->setObjectName(QStringLiteral("gridLayout_5"));
    col = 0;
    // Chains the tab order from the ratio field through the void boxes from left to right; each
    // box becomes the predecessor of the next.
    QWidget* previous = m_imgSizeRatio;
    setTabOrder(m_exportImage, m_imgSizeRatio);
    for (const Column& c : voidColumns())
    {
        QCheckBox* box = makeBox(m_defectProperty, c.box);
        m_voidGrid->addWidget(box, 1, col++);
        setTabOrder(previous, box);
        previous = box;
    }
    // The twelve void boxes take columns 0 to 11, so the spacer has to move if the list grows.
    m_voidGrid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 12);
    dataGrid->addWidget(m_defectProperty, 2, 0);

    mainGrid->addWidget(m_dataExport, 0, 0);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->setObjectName(QStringLiteral("btn_box"));
    mainGrid->addWidget(m_buttons, 1, 0);
    // Comes last because it sets text on every widget created above and would meet null pointers
    // any earlier.
    retranslateUi();
}

// Runs at construction and again on a language change. It also rebuilds both title maps, in
// pixels, as no image is at hand; the header methods rebuild them with the image's unit when
// called.
void ovMTReportFormat::retranslateUi()
{
    setWindowTitle(tr("Export Setting"));
    m_dataExport->setTitle(tr("Data Export"));
    m_exportImage->setTitle(tr("Include Inspected Image"));
    m_ratioLabel->setText(tr("Image Size Ratio"));
    m_mtGroup->setTitle(tr("MT Property Setting"));
    m_defectProperty->setTitle(tr("Void Property Setting"));
    for (const Column& c : mtColumns())
        m_boxes.value(QLatin1String(c.box))->setText(tr(c.label));
    m_boxes.value(QLatin1String(kVoidAreaBox))->setText(tr(kVoidAreaLabel));
    for (const ExtraBox& e : kExtraBoxes)
        m_boxes.value(QLatin1String(e.box))->setText(tr(e.label));
    for (const Column& c : voidColumns())
        m_boxes.value(QLatin1String(c.box))->setText(tr(c.label));
    buildMtTitles(nullptr);
    buildVoidTitles(nullptr);
}

// A key that is absent counts as checked, so a first start shows all columns; only the void group
// defaults to off. The result is not final: the constructor overrides several boxes afterwards.
void ovMTReportFormat::loadSettings()
{
    ovSettings* s = ovSettings::instance();
    auto load = [&](const char* box, const char* key) {
        if (key)
            m_boxes.value(QLatin1String(box))->setChecked(s->value(QLatin1String(key), true).toBool());
    };
    for (const Column& c : mtColumns())
        load(c.box, c.key);
    load(kVoidAreaBox, kVoidAreaKey);
    for (const ExtraBox& e : kExtraBoxes)
        load(e.box, e.key);
    for (const Column& c : voidColumns())
        load(c.box, c.key);
    m_dataExport->setChecked(s->value(QLatin1String(kDataExportKey), true).toBool());
    m_exportImage->setChecked(s->value(QLatin1String(kExportImageKey), true).toBool());
    m_imgSizeRatio->setValue(s->value(QLatin1String(kImageRatioKey), 1.0).toDouble());
    m_defectProperty->setChecked(s->value(QLatin1String(kDefectKey), false).toBool());
}

// Writes the current state of all boxes with a key, hidden ones included. Box and key pairs must
// match those in loadSettings().
void ovMTReportFormat::saveSettings()
{
    ovSettings* s = ovSettings::instance();
    auto save = [&](const char* box, const char* key) {
        if (key)
            s->setValue(QLatin1String(key), m_boxes.value(QLatin1String(box))->isChecked());
    };
    for (const Column& c : mtColumns())
        save(c.box, c.key);
    save(kVoidAreaBox, kVoidAreaKey);
    for (const ExtraBox& e : kExtraBoxes)
        save(e.box, e.key);
    for (const Column& c : voidColumns())
        save(c.box, c.key);
    s->setValue(QLatin1String(kDataExportKey), m_dataExport->isChecked());
    s->setValue(QLatin1String(kExportImageKey), m_exportImage->isChecked());
    s->setValue(QLatin1String(kImageRatioKey), m_imgSizeRatio->value());
    s->setValue(QLatin1String(kDefectKey), m_defectProperty->isChecked());
}

// Copies the boxes into the chosen and position maps and notes whether either table changed. The
// flags are cleared first, so they describe this call only. The first call reports a change,
// because the ID box is checked while the map is still empty.
void ovMTReportFormat::applyColumnChoice()
{
    m_mtChanged = false;
    m_voidChanged = false;
    // Walks the grid row by row and numbers only the checked column boxes. With ID, Type and X
    // checked and Name unchecked, indices 0, 1 and 3 get positions 0, 1 and 2.
    auto walk = [](QGridLayout* grid, const QList<Column>& columns, QMap<int, bool>& chosen, QMap<int, int>& position,
                   bool& changed) {
        int counter = 0;
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
            {
                QLayoutItem* item = grid->itemAtPosition(r, c);
                // Spacers and empty cells have no check box; they are skipped without using up a
                // position.
                auto* box = item ? qobject_cast<QCheckBox*>(item->widget()) : nullptr;
                if (!box)
                    continue;
                int index = -1;
                for (int i = 0; i < columns.size(); ++i)
                    if (box->objectName() == QLatin1String(columns[i].box))
                        index = i;
                // A box outside the column list, such as those of kExtraBoxes, must not advance
                // the counter, or the positions would have gaps.
                if (index < 0)
                    continue;
                if (chosen.value(index) != box->isChecked())
                    changed = true;
                chosen[index] = box->isChecked();
                if (box->isChecked())
                {
                    // An unchecked box keeps its old position, which does no harm because
                    // inDisplayOrder() looks at chosen columns only. Checking an earlier box
                    // shifts the later ones, and that counts as a change too.
                    if (position.value(index) != counter)
                        changed = true;
                    position[index] = counter++;
                }
            }
    };
    walk(m_mtGrid, mtColumns(), m_mtChosen, m_mtPosition, m_mtChanged);
    // These indices lie past the nine tool columns, 0 to 8. As false entries they are neither
    // counted by mtColumnCount() nor given a cell by inDisplayOrder().
    for (int i = 9; i <= 13; ++i)
        m_mtChosen[i] = false;
    walk(m_voidGrid, voidColumns(), m_voidChosen, m_voidPosition, m_voidChanged);
    // Switching the whole void group on or off counts as a change even if no column box was
    // touched.
    if (m_defectProperty->isChecked() != m_lastVoidGroupState)
        m_voidChanged = true;
    m_lastVoidGroupState = m_defectProperty->isChecked();
}

void ovMTReportFormat::buildMtTitles(const ovImage* image)
{
    // Without an image there is no calibration unit to name, so the titles fall back to pixels.
    const QString unit = image ? ovImage::unitAbbreviation(image->caliTargetUnit()) : QStringLiteral("px");
    for (int i = 0; i < mtColumns().size(); ++i)
    {
        QString title = tr(mtColumns()[i].title);
        // %2 is tested first because a title with %2 also holds %1, and the other branch would
        // leave %2 standing. "Area(%1%2)" becomes "Area(px²)" without an image. Titles with
        // neither marker skip arg(), which would warn about a missing marker.
        if (title.contains(QLatin1String("%2")))
            title = title.arg(unit).arg(kSquare);
        else if (title.contains(QLatin1String("%1")))
            title = title.arg(unit);
        m_mtTitles[i] = title;
    }
}

// Follows the same steps as buildMtTitles(). Percent titles such as "V. Area(%)" hold no numbered
// marker and stay as they are.
void ovMTReportFormat::buildVoidTitles(const ovImage* image)
{
    const QString unit = image ? ovImage::unitAbbreviation(image->caliTargetUnit()) : QStringLiteral("px");
    for (int i = 0; i < voidColumns().size(); ++i)
    {
        QString title = tr(voidColumns()[i].title);
        if (title.contains(QLatin1String("%2")))
            title = title.arg(unit).arg(kSquare);
        else if (title.contains(QLatin1String("%1")))
            title = title.arg(unit);
        m_voidTitles[i] = title;
    }
}

// Collects the chosen indices, sorts them by position and returns their texts. With indices 0, 1
// and 3 at positions 0, 1 and 2, the result is texts 0, 1 and 3. It keeps no state, so headers,
// widths, ratios and rows agree as long as they pass the same two maps.
QStringList ovMTReportFormat::inDisplayOrder(const QMap<int, bool>& chosen, const QMap<int, int>& position,
                                             const QMap<int, QString>& texts)
{
    QList<QPair<int, int>> order; // position, index
    for (auto it = chosen.cbegin(); it != chosen.cend(); ++it)
        if (it.value())
            order.append({position.value(it.key()), it.key()});
    // Being stable, the sort leaves equal positions in index order.
    std::stable_sort(order.begin(), order.end(),
                     [](const QPair<int, int>& a, const QPair<int, int>& b) { return a.first < b.first; });
    QStringList out;
    // A chosen index without a text yields an empty string rather than no cell, which keeps the
    // later cells under their headers.
    for (const auto& entry : order)
        out << texts.value(entry.second);
    return out;
}

int ovMTReportFormat::mtColumnCount() const
{
    int n = 0;
    for (bool chosen : m_mtChosen)
        n += chosen ? 1 : 0;
    return n;
}

// Rebuilds the titles on every call, because the unit depends on the image passed and an earlier
// call may have used another one.
QStringList ovMTReportFormat::mtHeaderTitles(const ovImage* image)
{
    buildMtTitles(image);
    return inDisplayOrder(m_mtChosen, m_mtPosition, m_mtTitles);
}

QStringList ovMTReportFormat::voidHeaderTitles(const ovImage* image)
{
    buildVoidTitles(image);
    return inDisplayOrder(m_voidChosen, m_voidPosition, m_voidTitles);
}

// Sends the widths through inDisplayOrder() as text, so that they follow the same order as the
// titles. With ID and X chosen the result is 30, 60.
QList<int> ovMTReportFormat::mtColumnWidths() const
{
    QMap<int, QString> widths;
    for (int i = 0; i < mtColumns().size(); ++i)
        widths[i] = QString::number(mtColumns()[i].width);
    QList<int> out;
    for (const QString& w : inDisplayOrder(m_mtChosen, m_mtPosition, widths))
        out << w.toInt();
    return out;
}

QList<double> ovMTReportFormat::mtColumnRatios() const
{
    QMap<int, QString> ratios;
    // Seventeen significant digits are enough for a double to come back unchanged from text, so
    // 0.35 returns as exactly the same value.
    for (int i = 0; i < mtColumns().size(); ++i)
        ratios[i] = QString::number(mtColumns()[i].ratio, 'g', 17);
    QList<double> out;
    for (const QString& r : inDisplayOrder(m_mtChosen, m_mtPosition, ratios))
        out << r.toDouble();
    return out;
}

QList<double> ovMTReportFormat::voidColumnRatios() const
{
    QMap<int, QString> ratios;
    for (int i = 0; i < voidColumns().size(); ++i)
        ratios[i] = QString::number(voidColumns()[i].ratio, 'g', 17);
    QList<double> out;
    for (const QString& r : inDisplayOrder(m_voidChosen, m_voidPosition, ratios))
        out << r.toDouble();
    return out;
}

int ovMTReportFormat::mtStatusColumn() const
{
    return m_mtPosition.value(16);
}

int ovMTReportFormat::voidStatusColumn() const
{
    return m_voidPosition.value(10);
}

bool ovMTReportFormat::isMTStatusChecked() const
{
    return m_boxes.value(QStringLiteral("cb_status"))->isChecked();
}

// Reads the live widget, not a choice recorded at OK, so while the dialog is open the answer
// follows the user's clicks. The other is...() queries do the same.
bool ovMTReportFormat::isVoidTableIncluded() const
{
    return m_defectProperty->isChecked();
}

bool ovMTReportFormat::isDataExported() const
{
    return m_dataExport->isChecked();
}

// Independent of isDataExported(): unchecking the outer group box only disables this one and
// leaves its check state, so a caller that needs both must ask both.
bool ovMTReportFormat::isImageIncluded() const
{
    return m_exportImage->isChecked();
}

// The dialog result tells the caller whether a column choice changed: accepted if so, rejected if
// not. Data export, image and ratio settings are saved either way but do not affect the result.
void ovMTReportFormat::slotOK()
{
    // Must run before the dock is told to update, as the maps and change flags it sets are what
    // the steps below rely on.
    applyColumnChoice();
    saveSettings();
    // Makes the confirmed state the one to go back to, so a restore that runs while the dialog
    // closes does not undo it.
    captureShownState();
    if (!m_mtChanged && !m_voidChanged)
    {
        reject();
        return;
    }
    // Only a change in the tool columns concerns the dock's table. The dock may be absent, hence
    // the null check.
    if (m_mtChanged)
        if (ovDock_MTReport* dock = ovCore_ImageManager::instance()->mtReportDock())
            dock->slotUpdateTable();
    accept();
}

// Restoring the boxes is enough: the chosen and position maps are changed only on OK, so they
// still match the restored state.
void ovMTReportFormat::slotCancel()
{
    reject();
    restoreShownState();
}

// Closing the window does not pass through slotCancel(), so the edits are taken back here.
void ovMTReportFormat::closeEvent(QCloseEvent* event)
{
    restoreShownState();
    QDialog::closeEvent(event);
}

// Taken at each showing, so Cancel returns to the state at this opening and not to the one at
// construction.
void ovMTReportFormat::showEvent(QShowEvent* event)
{
    captureShownState();
    QDialog::showEvent(event);
}

void ovMTReportFormat::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

// Cancel gives back what the dialog showed when it opened. Reloading the stored keys instead
// would turn the hidden, forced-off boxes (Status above all) on whenever their key is absent.
void ovMTReportFormat::captureShownState()
{
    m_shownChecks.clear();
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        m_shownChecks.insert(it.key(), it.value()->isChecked());
    m_shownChecks.insert(QStringLiteral("gb_dataExport"), m_dataExport->isChecked());
    m_shownChecks.insert(QStringLiteral("gb_exportImage"), m_exportImage->isChecked());
    m_shownChecks.insert(QStringLiteral("gb_defectProperty"), m_defectProperty->isChecked());
    m_shownRatio = m_imgSizeRatio->value();
}

// Fallbacks apply if nothing was captured: a box keeps its present state, and the groups use the
// same defaults as loadSettings().
void ovMTReportFormat::restoreShownState()
{
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        it.value()->setChecked(m_shownChecks.value(it.key(), it.value()->isChecked()));
    m_dataExport->setChecked(m_shownChecks.value(QStringLiteral("gb_dataExport"), true));
    m_exportImage->setChecked(m_shownChecks.value(QStringLiteral("gb_exportImage"), true));
    m_defectProperty->setChecked(m_shownChecks.value(QStringLiteral("gb_defectProperty"), false));
    m_imgSizeRatio->setValue(m_shownRatio);
}

// The order is a contract with the status index: mtRowTexts() reports 2, which picks the (36, 36,
// 36) entry.
QList<QColor> ovMTReportFormat::statusColors()
{
    return {QColor(Qt::darkGreen), QColor(Qt::red), QColor(36, 36, 36), QColor(Qt::black)};
}

// Fills a text for every column and lets inDisplayOrder() pick the chosen ones. Without a tool, an
// image or a chosen column it returns an empty list and leaves *statusIndex untouched.
QStringList ovMTReportFormat::mtRowTexts(const ovMTBase* tool, int* statusIndex) const
{
    if (!tool || !tool->image() || mtColumnCount() == 0)
        return {};
    if (statusIndex)
        *statusIndex = 2;
    const int p = tool->precision();
    const ovImage* image = tool->image();
    const QRectF r = tool->pointsBoundingRect();
    const QString none = QStringLiteral("--");
    auto len = [&](double v) { return fixed(image->calibratedLength(v), p); };

    QString lenText = none;
    const int type = tool->typeId();
    // Closed shapes are settled first, so the type numbers further down apply to open tools only.
    // Whenever neither type nor cast fits, the cell stays "--".
    if (tool->isClosedShape())
    {
        if (type == 7)
            if (auto* cc = dynamic_cast<const ovMT_CircleCircle*>(tool))
                lenText = QStringLiteral("dist:%1").arg(shortNumber(image->calibratedLength(cc->centerDistance()), p));
    }
    else if (type == 2 || type == 18 || type == 19 || type == 20 || type == 21 || type == 23 || type == 30 ||
             type == 31)
    {
        if (auto* line = dynamic_cast<const ovMT_Line*>(tool))
        {
            double v = image->calibratedLength(line->length());
            const QPointF a = line->startPoint(), b = line->endPoint();
            // These two types carry a sign for direction. For type 30, a start at y = 40 and an
            // end at y = 10 turn a length of 30 into -30; type 31 does the same along x.
            if ((type == 30 && a.y() > b.y()) || (type == 31 && a.x() > b.x()))
                v = -v;
            lenText = shortNumber(v, p);
        }
    }
    else if (type == 27)
    {
        if (auto* fr = dynamic_cast<const ovMT_FillingRatio*>(tool))
            lenText = shortNumber(image->calibratedLength(fr->baseLength()), p);
    }
    else if (type == 17)
    {
        // Angles do not go through calibratedLength(), as they do not depend on the image scale;
        // the "ang:" prefix sets them apart from lengths in the same column.
        if (auto* a = dynamic_cast<const ovMT_Angle2Lines*>(tool))
            lenText = QStringLiteral("ang:%1").arg(shortNumber(a->angle(), p));
    }
    else if (type == 16)
    {
        if (auto* a = dynamic_cast<const ovMT_Angle3Points*>(tool))
            lenText = QStringLiteral("ang:%1").arg(shortNumber(a->angle(), p));
    }

    // Position and size read "--" until the tool is finished; the length and area cells do not
    // depend on this.
    const bool finished = tool->isFinished();
    QMap<int, QString> texts;
    texts[0] = QString::number(tool->id());
    texts[1] = tool->typeName();
    texts[2] = tool->name();
    texts[3] = finished ? len(r.left()) : none;
    texts[4] = finished ? len(r.top()) : none;
    texts[5] = finished ? len(r.width()) : none;
    texts[6] = finished ? len(r.height()) : none;
    texts[7] = lenText;
    texts[8] = tool->isClosedShape() ? fixed(image->calibratedArea(tool->area()), p) : none;
    return inDisplayOrder(m_mtChosen, m_mtPosition, texts);
}

// Builds one row per void and, while the status column is chosen, one flag per row in the same
// order, so flag n belongs to row n. If Status is not chosen, the flags end up empty.
QList<QStringList> ovMTReportFormat::voidRows(const ovMTBase* region)
{
    bool any = false;
    for (bool chosen : m_voidChosen)
        any = any || chosen;
    if (!region || !region->image() || !any)
        return {};
    m_voidStatusFlags.clear();
    const int p = region->precision();
    const ovImage* image = region->image();
    const bool statusChosen = m_voidChosen.value(10);
    QList<QStringList> rows;
    for (ovVoid* v : region->voids())
    {
        QMap<int, QString> texts;
        texts[0] = QString::number(v->number());
        // A void without an owner is listed under the region's own id.
        const int ownerId = v->owner() ? v->owner()->id() : region->id();
        texts[1] = QString::number(ownerId);
        // A pin id of -1 means none. Owner 5 with pin 3 reads "5_3".
        if (v->pinId() != -1)
            texts[1] += QStringLiteral("_%1").arg(v->pinId());
        // Reports the centre, not the corner: x = 10 and w = 4 give 12 before calibration.
        texts[2] = fixed(image->calibratedLength(v->x() + v->w() * 0.5), p);
        texts[3] = fixed(image->calibratedLength(v->y() + v->h() * 0.5), p);
        texts[4] = fixed(image->calibratedLength(v->w()), p);
        texts[5] = fixed(image->calibratedLength(v->h()), p);
        texts[6] = fixed(image->calibratedArea(v->area()), p);
        texts[7] = fixed(image->calibratedLength(v->diameter()), p);
        // The ratios are fractions: 0.125 with one decimal reads "12.5". The percent sign stands
        // in the header.
        texts[8] = fixed(v->areaRatio() * 100.0, p);
        texts[9] = fixed(v->diameterRatio() * 100.0, p);
        texts[10] = v->isNG() ? tr("NG") : tr("Good");
        if (statusChosen)
            m_voidStatusFlags << (v->isNG() ? 1 : 0);
        texts[11] = v->ngText().isEmpty() ? tr("Good") : v->ngText();
        rows << inDisplayOrder(m_voidChosen, m_voidPosition, texts);
    }
    return rows;
}
