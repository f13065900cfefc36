/*
 * Shows the balls of a BGA robot in a dockable table and writes typed values back into the pins.
 * setPins hands the pins to the model, which builds its columns from the checks switched on, and a
 * sorting proxy stands between model and view. An edit goes through setData, which tests the
 * template lock, changes the edited pin and the ticked ones, copies base values to the robot and
 * updates a template's file. Ticks and selection are kept on the pins as the dynamic properties
 * "Checked" and "Selection". The pins are not owned: guarded pointers turn null when a pin is
 * deleted, and its row stays but reads empty.
 */
#include "board/engine/ovPinEditor.h"
#include "core/ovCore_TemplateLock.h"

#include "base/ovLog.h"
#include "base/ovUserDatabase.h"
#include "board/engine/ovPin.h"
#include "board/engine/ovbRobot.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSpacerItem>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Both units are spelled as UTF-8 bytes, so they need fromUtf8 and do not depend on the encoding
// the source is read in.
const QString kAreaUnit = QString::fromUtf8("px\xc2\xb2");
const QString kVolumeUnit = QString::fromUtf8("px\xc2\xb3");

// Keeps trailing zeros: 12.5 with two decimals gives "12.50".
QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// Six significant digits without trailing zeros: 12.5 stays "12.5", while 1234567 turns into
// "1.23457e+06".
QString general(double value)
{
    return QString::number(value, 'g', 6);
}

QString withUnit(const QString& number, const QString& unit)
{
    // The two-argument arg fills both places in one pass, so a unit of "%" is never taken for a
    // place marker: "83.45" and "%" give "83.45 %".
    return QStringLiteral("%1 %2").arg(number, unit);
}

// Columns whose cells are shown but never edited in the table.
bool isReadOnlyColumn(const QString& column)
{
    return column == QLatin1String("ID") || column == QLatin1String("Volume") || column == QLatin1String("Height") ||
           column == QLatin1String("Area") || column == QLatin1String("Volume[base]");
}

// Columns that setData refuses (measured values and the number itself).
bool isMeasuredColumn(const QString& column)
{
    return column == QLatin1String("ID") || column == QLatin1String("Area") || column == QLatin1String("Volume") ||
           column == QLatin1String("Height");
}

// A number typed into a cell; a text that is no number is refused instead of becoming 0.
bool toNumber(const QVariant& value, double& number)
{
    bool ok = false;
    // QVariant reads a text by the C locale, with a point as the decimal sign. On failure the
    // number is 0 and only the result tells it from a typed 0.
    number = value.toDouble(&ok);
    // Second try by the user's default locale: under a German one "1,5" fails above and reads as
    // 1.5 here.
    if (!ok && value.type() == QVariant::String)
        number = QLocale().toDouble(value.toString(), &ok);
    return ok;
}

// Takes whatever toNumber accepts and rounds it to the nearest whole number: "7.6" gives 8. On
// refusal the caller's integer is left as it was.
bool toInteger(const QVariant& value, int& number)
{
    double real = 0.0;
    if (!toNumber(value, real))
        return false;
    number = qRound(real);
    return true;
}
} // namespace

// --- model

ovPinItemModel::ovPinItemModel(QObject* parent) : QAbstractTableModel(parent) {}

// Replaces rows and columns together inside one model reset, so the proxy and the view drop every
// old index. It also clears the tick and selection marks on the pins, so a new list starts with
// nothing marked.
void ovPinItemModel::setPins(const QList<ovPin*>& pins, ovMTBase* robot)
{
    beginResetModel();
    m_pins.clear();
    for (ovPin* pin : pins)
        m_pins.append(QPointer<ovPin>(pin));
    m_robot = robot;
    m_columns.clear();

    // A column group is shown for all rows as soon as one pin has the check on. With area checked
    // on a single pin out of 200, every row gets the area cells.
    bool area = false, volume = false, shortCheck = false, bounding = false, baseArea = false, height = false,
         baseHeight = false;
    for (ovPin* pin : pins)
    {
        if (!pin)
            continue;
        area = area || pin->checkArea();
        volume = volume || pin->checkVolume();
        shortCheck = shortCheck || pin->checkShort();
        bounding = bounding || pin->checkBounding();
        baseArea = baseArea || pin->useBaseArea();
        height = height || pin->checkSolderHeight();
        baseHeight = baseHeight || pin->useSolderBaseHeight();
        pin->setProperty("Selection", false);
        // Stored as a boolean: reads as check state 0 and is written to the file as "false".
        pin->setProperty("Checked", false);
    }

    // The captions added from here on are also the keys that data, flags, applyEdit and setData
    // compare with, so a renamed or translated caption must change in all of them. ID has to stay
    // first: flags puts the check box in column 0 and the dock reads the pin's number from there.
    if (robot)
        m_columns << QStringLiteral("ID") << QStringLiteral("Name");
    if (area)
    {
        m_columns << QStringLiteral("Area");
        if (baseArea)
            m_columns << QStringLiteral("Area[base]");
        m_columns << QStringLiteral("Area[min]") << QStringLiteral("Area[max]");
    }
    if (height)
    {
        m_columns << QStringLiteral("Height");
        if (baseHeight)
            m_columns << QStringLiteral("Height[base]");
        m_columns << QStringLiteral("Height[offset]") << QStringLiteral("H[min offset]")
                  << QStringLiteral("H[max offset]");
    }
    if (volume)
    {
        m_columns << QStringLiteral("Volume");
        if (baseArea || baseHeight)
            m_columns << QStringLiteral("Volume[base]");
        m_columns << QStringLiteral("Volume[min]") << QStringLiteral("Volume[max]");
    }
    if (shortCheck)
        m_columns << QStringLiteral("Short");
    if (bounding)
        m_columns << QStringLiteral("Boundary") << QStringLiteral("Boundary[W]") << QStringLiteral("Boundary[H]");
    endResetModel();
}

ovPin* ovPinItemModel::pinAt(int row) const
{
    // Rows follow the order of the list given to setPins, not the sorted order on screen. Null
    // means a row out of range, a null entry in that list or a pin deleted since.
    return row >= 0 && row < m_pins.size() ? m_pins.at(row).data() : nullptr;
}

int ovPinItemModel::rowCount(const QModelIndex&) const
{
    return m_pins.size();
}

int ovPinItemModel::columnCount(const QModelIndex&) const
{
    return m_columns.size();
}

QVariant ovPinItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns.at(section);
    return QVariant();
}

// Tells whether the robot wants measured values shown as ratios. Only "IsUseAreaRatio" is
// compared, and any other name answers for the volume. No robot, or one that is not an ovbRobot,
// gives false, and the cells then show absolute sizes.
bool ovPinItemModel::robotFlag(const char* name) const
{
    const auto* robot = qobject_cast<const ovbRobot*>(m_robot.data());
    if (!robot)
        return false;
    if (qstrcmp(name, "IsUseAreaRatio") == 0)
        return robot->IsUseAreaRatio;
    return robot->IsUseVolumeRatio;
}

QVariant ovPinItemModel::data(const QModelIndex& index, int role) const
{
    // Answered before the index is looked at, since the alignment is the same for every cell.
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignHCenter | Qt::AlignVCenter);
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || index.column() >= m_columns.size())
        return QVariant();
    const ovPin* pin = pinAt(index.row());
    if (!pin)
        return QVariant();
    const QString& column = m_columns.at(index.column());

    // An invalid QVariant means no check box at all, so only the ID column draws one. The stored
    // mark is false, 0 or 2, which read as unchecked, unchecked and checked.
    if (role == Qt::CheckStateRole)
        return column == QLatin1String("ID") ? QVariant(pin->property("Checked").toInt()) : QVariant();

    // Texts for the eye, with units. They do not parse back as numbers, which is why editing and
    // sorting use the edit role instead.
    if (role == Qt::DisplayRole)
    {
        if (column == QLatin1String("ID"))
            return pin->id();
        if (column == QLatin1String("Name"))
            return pin->name();
        // The ratio is a fraction and is shown as a percentage: 0.8345 becomes "83.45 %". Without
        // the robot's ratio flag the measured size appears with one decimal.
        if (column == QLatin1String("Area"))
            return robotFlag("IsUseAreaRatio") ? withUnit(fixed(100.0 * pin->areaRatio(0), 2), QStringLiteral("%"))
                                               : withUnit(fixed(pin->areaSize(0), 1), kAreaUnit);
        if (column == QLatin1String("Area[base]"))
            return withUnit(fixed(pin->areaSize(2), 1), kAreaUnit);
        // areaCompare decides only the unit behind the limit: 0 stands for percent, any other
        // value for square pixels. The number is shown as stored and not converted; the volume
        // limits work in the same way through volumeCompare.
        if (column == QLatin1String("Area[min]"))
            return withUnit(fixed(pin->areaMin(), 1), pin->areaCompare() != 0 ? kAreaUnit : QStringLiteral("%"));
        if (column == QLatin1String("Area[max]"))
            return withUnit(fixed(pin->areaMax(), 1), pin->areaCompare() != 0 ? kAreaUnit : QStringLiteral("%"));
        if (column == QLatin1String("Height"))
            return general(pin->solderHeight(0));
        if (column == QLatin1String("Height[base]"))
            return fixed(pin->solderHeight(2), 1);
        if (column == QLatin1String("Height[offset]"))
            return fixed(pin->solderBKReference(), 1);
        if (column == QLatin1String("H[min offset]"))
            return general(pin->solderHeightMin());
        if (column == QLatin1String("H[max offset]"))
            return general(pin->solderHeightMax());
        if (column == QLatin1String("Volume"))
            return robotFlag("IsUseVolumeRatio") ? withUnit(fixed(100.0 * pin->volumeRatio(0), 2), QStringLiteral("%"))
                                                 : withUnit(fixed(pin->volumeSize(0), 1), kVolumeUnit);
        if (column == QLatin1String("Volume[base]"))
            return withUnit(fixed(pin->volumeSize(2), 1), kVolumeUnit);
        if (column == QLatin1String("Volume[min]"))
            return withUnit(fixed(pin->volumeMin(), 1), pin->volumeCompare() != 0 ? kVolumeUnit : QStringLiteral("%"));
        if (column == QLatin1String("Volume[max]"))
            return withUnit(fixed(pin->volumeMax(), 1), pin->volumeCompare() != 0 ? kVolumeUnit : QStringLiteral("%"));
        if (column == QLatin1String("Short"))
            return pin->checkShort();
        if (column == QLatin1String("Boundary"))
            return pin->checkBounding();
        if (column == QLatin1String("Boundary[W]"))
            return pin->boundingWidth();
        if (column == QLatin1String("Boundary[H]"))
            return pin->boundingHeight();
        return QVariant();
    }

    // Bare values without units, so that a text put into a cell editor can be read back by
    // toNumber. The switches stay booleans, for which Qt's default delegate offers a choice of
    // true and false instead of a text field. ovPinSortProxy compares these same values.
    if (role == Qt::EditRole)
    {
        if (column == QLatin1String("ID"))
            return pin->id();
        if (column == QLatin1String("Name"))
            return pin->name();
        // This cell cannot be edited, so the value serves the sorting: rows go by absolute size
        // even while the cell shows a percentage.
        if (column == QLatin1String("Area"))
            return fixed(pin->areaSize(0), 1);
        if (column == QLatin1String("Area[base]"))
            return fixed(pin->areaSize(2), 1);
        if (column == QLatin1String("Area[min]"))
            return fixed(pin->areaMin(), 1);
        if (column == QLatin1String("Area[max]"))
            return fixed(pin->areaMax(), 1);
        if (column == QLatin1String("Height"))
            return fixed(pin->solderHeight(0), 1);
        if (column == QLatin1String("Height[base]"))
            return fixed(pin->solderHeight(2), 1);
        if (column == QLatin1String("Height[offset]"))
            return general(pin->solderBKReference());
        if (column == QLatin1String("H[min offset]"))
            return fixed(pin->solderHeightMin(), 1);
        if (column == QLatin1String("H[max offset]"))
            return fixed(pin->solderHeightMax(), 1);
        if (column == QLatin1String("Volume"))
            return fixed(pin->volumeSize(0), 1);
        if (column == QLatin1String("Volume[base]"))
            return fixed(pin->volumeSize(2), 1);
        if (column == QLatin1String("Volume[min]"))
            return fixed(pin->volumeMin(), 1);
        if (column == QLatin1String("Volume[max]"))
            return fixed(pin->volumeMax(), 1);
        if (column == QLatin1String("Short"))
            return pin->checkShort();
        if (column == QLatin1String("Boundary"))
            return pin->checkBounding();
        if (column == QLatin1String("Boundary[W]"))
            return pin->boundingWidth();
        if (column == QLatin1String("Boundary[H]"))
            return pin->boundingHeight();
    }
    return QVariant();
}

Qt::ItemFlags ovPinItemModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return Qt::NoItemFlags;
    if (index.column() == 0)
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    // Decides only whether the view opens an editor. setData makes its own test with
    // isMeasuredColumn, so a call from code is refused for measured values too.
    if (isReadOnlyColumn(m_columns.at(index.column())))
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

// Asked before an edit touches any pin. Without a robot there is no image to ask about, and edits
// are let through.
bool ovPinItemModel::editsLocked() const
{
    // The pins of a template are its references: only an administrator changes them.
    return m_robot && ovTemplateLock::refuse(m_robot->image());
}

// Writes one value into one pin. False means that nothing was written: the text is parsed before
// any setter runs, and an unknown column is refused. The outcome depends on column and value
// alone, so what one pin accepts, the other pins accept as well.
bool ovPinItemModel::applyEdit(ovPin* pin, const QString& column, const QVariant& value)
{
    double number = 0.0;
    int integer = 0;
    if (column == QLatin1String("Name"))
        pin->setName(value.toString());
    else if (column == QLatin1String("Short"))
        pin->setCheckShort(value.toBool());
    else if (column == QLatin1String("Boundary"))
        pin->setCheckBounding(value.toBool());
    else if (column == QLatin1String("Boundary[W]") || column == QLatin1String("Boundary[H]"))
    {
        // Margins are whole pixels: "7.6" is stored as 8, and "-3" ends up as 0 after the clamp
        // below.
        if (!toInteger(value, integer))
            return false;
        // A negative margin would give the ball a window of negative size.
        integer = qMax(0, integer);
        if (column == QLatin1String("Boundary[W]"))
            pin->setBoundingWidth(integer);
        else
            pin->setBoundingHeight(integer);
    }
    else
    {
        // All the columns left over hold real numbers, so one parse ahead of the chain serves them
        // all.
        if (!toNumber(value, number))
            return false;
        if (column == QLatin1String("Area[base]"))
            pin->setAreaSize(number, 2);
        else if (column == QLatin1String("Area[min]"))
            pin->setAreaMin(number);
        else if (column == QLatin1String("Area[max]"))
            pin->setAreaMax(number);
        else if (column == QLatin1String("Height[base]"))
            pin->setSolderHeight(number, 2);
        else if (column == QLatin1String("Height[offset]"))
            pin->setSolderBKReference(number);
        else if (column == QLatin1String("H[min offset]"))
            pin->setSolderHeightMin(number);
        else if (column == QLatin1String("H[max offset]"))
            pin->setSolderHeightMax(number);
        else if (column == QLatin1String("Volume[base]"))
            pin->setVolumeSize(number, 2);
        else if (column == QLatin1String("Volume[min]"))
            pin->setVolumeMin(number);
        else if (column == QLatin1String("Volume[max]"))
            pin->setVolumeMax(number);
        else
            return false;
    }
    return true;
}

// Order matters here: ticks are handled first and need no permission, then measured columns and
// locked templates are refused, and only then is a pin changed. Every false return leaves the pins
// as they were.
bool ovPinItemModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return false;
    ovPin* pin = pinAt(index.row());
    if (!pin)
        return false;
    const QString column = m_columns.at(index.column());

    if (role == Qt::CheckStateRole)
    {
        if (column != QLatin1String("ID"))
            return QAbstractTableModel::setData(index, value, role);
        // The tick goes onto the pin, where the dock's buttons and the loop over ticked pins below
        // find it. It ranks before the lock test because it changes no limit or reference value.
        pin->setProperty("Checked", value.toInt());
        emit dataChanged(index, index, {Qt::CheckStateRole});
        emit sigUpdate();
        return true;
    }
    if (role != Qt::EditRole)
        return QAbstractTableModel::setData(index, value, role);
    if (isMeasuredColumn(column))
        return false;
    if (editsLocked())
        return false;

    // The edited pin and every ticked pin take the same value; a value that cannot be read
    // changes none of them.
    if (!applyEdit(pin, column, value))
        return false;
    // The edited row need not be ticked itself. With three other pins ticked, typing 60 into
    // Area[min] sets four pins. This holds for every editable column, Name included.
    for (const QPointer<ovPin>& other : qAsConst(m_pins))
    {
        if (other && other != pin && other->property("Checked").toInt() != 0)
            applyEdit(other, column, value);
    }

    // Base values and the height offset are also kept on the robot as a whole, under property
    // names of their own. The other columns belong to the pins alone.
    if (m_robot)
    {
        double number = 0.0;
        // The result can be ignored: for the four columns used below applyEdit has already parsed
        // this value. A name that is no number gets here too, but its number is not used.
        toNumber(value, number);
        if (column == QLatin1String("Area[base]"))
            m_robot->setProperty("AreaBaseSize", number);
        else if (column == QLatin1String("Volume[base]"))
            m_robot->setProperty("VolumeBaseSize", number);
        else if (column == QLatin1String("Height[offset]"))
            m_robot->setProperty("HeightReference", number);
        else if (column == QLatin1String("Height[base]"))
            m_robot->setProperty("SolderBaseHeight", number);
    }
    // The margins change the window drawn around a ball, so these two columns also notify
    // listeners outside the table. The template update comes last, when the edited pin, the ticked
    // pins and the robot all hold the new value.
    emit dataChanged(index, index);
    if (column == QLatin1String("Boundary[W]") || column == QLatin1String("Boundary[H]"))
        emit sigUpdate();
    // A template's pins judge every board: the file takes the edit at once, as the next session
    // reads it (the lock was checked above).
    if (m_robot && m_robot->imageKind() == ovImage::KindTemplate)
        ovCore_ImageManager::instance()->slotUpdateTemplateFile(m_robot.data());
    return true;
}

// --- sorting

bool ovPinSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // The display texts carry units, so "9.0 px" and "10.0 px" would sort as text, with 10 first.
    // The edit values compare as numbers, and booleans count as 0 and 1, which puts false before
    // true.
    const QVariant a = sourceModel()->data(left, Qt::EditRole);
    const QVariant b = sourceModel()->data(right, Qt::EditRole);
    bool okA = false, okB = false;
    const double x = a.toDouble(&okA);
    const double y = b.toDouble(&okB);
    // Numbers are compared only when both sides are numeric: names "9" and "10" sort by value,
    // while "A1" against "10" falls back to the locale's text order.
    if (okA && okB)
        return x < y;
    return QString::localeAwareCompare(a.toString(), b.toString()) < 0;
}

// --- dock

ovPinEditor::ovPinEditor(QWidget* parent) : QDockWidget(parent, Qt::WindowFlags())
{
    // Must run first, because it creates the table and the buttons that everything below connects
    // to.
    setupUi();
    // Model and proxy get no parent, so the destructor has to delete them.
    m_model = new ovPinItemModel(nullptr);
    connect(m_model, &ovPinItemModel::sigUpdate, this, &ovPinEditor::sigUpdate);

    m_proxy = new ovPinSortProxy(nullptr);
    m_proxy->setSourceModel(m_model);
    // The order is fixed: setModel gives the view a selection model of its own, which
    // setSelectionModel then replaces, and Qt accepts the replacement only if it works on the same
    // model as the view, here the proxy.
    tableView->setModel(m_proxy);
    m_selection = new QItemSelectionModel(m_proxy, this);
    tableView->setSelectionModel(m_selection);
    connect(m_selection, &QItemSelectionModel::selectionChanged, this, &ovPinEditor::slotSelectionChanged);

    // Sorts at once and again on header clicks. Only the proxy's rows move, so from here on a row
    // on screen is no index into the pin lists.
    tableView->setSortingEnabled(true);
    tableView->verticalHeader()->hide();
    tableView->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tableView->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    tableView->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section {background-color:rgb(64,64,64); border:1px solid #202020;color:#808080;}"
                       "QHeaderView::section:checked{background-color:gray;color:#FFFFFF;}"));
    tableView->setStyleSheet(QStringLiteral("QTableView {border:0px;}"));

    connect(tb_selectAll, &QToolButton::clicked, this, &ovPinEditor::slotSelectAll);
    connect(tb_invert, &QToolButton::clicked, this, &ovPinEditor::slotInvertSelection);
    connect(tb_clear, &QToolButton::clicked, this, &ovPinEditor::slotClearSelection);
}

ovPinEditor::~ovPinEditor()
{
    // Taken down from the outside in: the view lets go of the proxy, then the proxy goes before
    // the model it reads from. The selection model is a child of the dock and is deleted with it.
    tableView->setModel(nullptr);
    delete m_proxy;
    delete m_model;
}

void ovPinEditor::setupUi()
{
    // A name given by the creator is kept. QMainWindow tells docks apart by object name when it
    // saves and restores its layout.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovPinEditor"));
    resize(902, 292);
    widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    horizontalLayout = new QHBoxLayout(widget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(6);

    // Builds one button of the left column with an icon from the current style. Order of calls is
    // order on screen, from top to bottom.
    auto makeButton = [this](const char* name, QStyle::StandardPixmap icon) {
        auto* button = new QToolButton(widget);
        button->setObjectName(QLatin1String(name));
        button->setAutoRaise(true);
        button->setIcon(style()->standardIcon(icon));
        verticalLayout->addWidget(button);
        return button;
    };
    tb_selectAll = makeButton("tb_selectAll", QStyle::SP_DialogApplyButton);
    tb_invert = makeButton("tb_invert", QStyle::SP_BrowserReload);
    tb_clear = makeButton("tb_clear", QStyle::SP_DialogResetButton);
    // Takes up the spare height, which keeps the buttons together at the top.
    verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    verticalLayout->addItem(verticalSpacer);
    horizontalLayout->addLayout(verticalLayout);

    tableView = new QTableView(widget);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->verticalHeader()->setVisible(false);
    horizontalLayout->addWidget(tableView);
    setWidget(widget);
    // Comes after the widgets exist, since it writes into the buttons.
    retranslateUi();
}

// Holds every translated text of the dock, so it can be run again after a language change without
// rebuilding the widgets.
void ovPinEditor::retranslateUi()
{
    setWindowTitle(tr("BGA Pin Editor"));
    tb_selectAll->setToolTip(tr("Select All Rows"));
    tb_selectAll->setText(tr("..."));
    tb_invert->setToolTip(tr("Invert Selection"));
    tb_invert->setText(tr("..."));
    tb_clear->setToolTip(tr("Clear All Selection"));
    tb_clear->setText(tr("..."));
}

// The dock keeps its own guarded list beside the model's, because its slots look pins up by number
// or walk through all of them, whatever the sorting. Both lists must come from the same call to
// stay in step.
void ovPinEditor::setPins(const QList<ovPin*>& pins, ovMTBase* robot)
{
    m_model->setPins(pins, robot);
    m_pins.clear();
    for (ovPin* pin : pins)
        m_pins.append(QPointer<ovPin>(pin));
}

// Walks the list and returns the first living pin with this number, so of two pins with equal
// numbers the earlier one is found. Null when there is none.
ovPin* ovPinEditor::pinById(int id) const
{
    for (const QPointer<ovPin>& pin : m_pins)
        if (pin && pin->id() == id)
            return pin;
    return nullptr;
}

// Carries the table's selection over to the pins. Qt passes only the cells that changed, and the
// old ones are handled first: going from Name to Area within one row clears the mark and then sets
// it again. The other way round the pin would end up unmarked.
void ovPinEditor::slotSelectionChanged(QItemSelection newSelection, QItemSelection oldSelection)
{
    for (const QModelIndex& index : oldSelection.indexes())
    {
        // The indexes are proxy rows, which sorting rearranges, so the pin is found through the
        // number shown in the first column of its row.
        const int id = m_proxy->index(index.row(), 0).data(Qt::DisplayRole).toInt();
        if (ovPin* pin = pinById(id))
            pin->setProperty("Selection", false);
    }
    for (const QModelIndex& index : newSelection.indexes())
    {
        const int id = m_proxy->index(index.row(), 0).data(Qt::DisplayRole).toInt();
        if (ovPin* pin = pinById(id))
        {
            pin->setProperty("Selection", true);
            // Selecting the ID cell also ticks the pin, with 2 as Qt's checked state. Deselecting
            // does not untick it, so ticks add up over several clicks until a button or the check
            // box removes them.
            if (index.column() == 0)
                pin->setProperty("Checked", 2);
        }
    }
    emit sigUpdate();
}

// Common end of the three button slots. They write to the pins directly and no dataChanged is
// sent, so the table is repainted here by hand. Clearing the selection resets the "Selection"
// marks through slotSelectionChanged but leaves the ticks just set.
void ovPinEditor::afterButton()
{
    tableView->clearSelection();
    tableView->viewport()->update();
    emit sigUpdate();
}

// Ticks every pin instead of selecting table rows; the ticks are what makes a later edit apply to
// all of them.
void ovPinEditor::slotSelectAll()
{
    for (const QPointer<ovPin>& pin : qAsConst(m_pins))
        if (pin)
            pin->setProperty("Checked", 2);
    afterButton();
}

void ovPinEditor::slotInvertSelection()
{
    for (const QPointer<ovPin>& pin : qAsConst(m_pins))
        if (pin)
            pin->setProperty("Checked", pin->property("Checked").toInt() == 2 ? 0 : 2);
    afterButton();
}

// Removes the ticks from all pins, after which an edit changes only the pin in the edited row.
void ovPinEditor::slotClearSelection()
{
    for (const QPointer<ovPin>& pin : qAsConst(m_pins))
        if (pin)
            pin->setProperty("Checked", 0);
    afterButton();
}
