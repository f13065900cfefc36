/*
 * Builds the dialog in code, with the widgets themselves as the only store of the settings:
 * setters write into check boxes, radio buttons, a spin box, a combo box and a table, and getters
 * read them back. The constructor builds the pages, takes the subtraction page out of the tabs and
 * connects the buttons. A preprocessing script enters through setScript() as text, becomes table
 * rows that the operator can reorder or remove, and leaves through script() as text again. A
 * caller fills the dialog before showing it and reads the getters after it was accepted. Read-only
 * mode blocks both editing and accepting.
 */
#include "core/ovvDialog_AlignmentSetting.h"

#include "base/ovStyles.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

ovvDialog_AlignmentSetting::ovvDialog_AlignmentSetting(QWidget* parent) : QDialog(parent)
{
    // Has to come first: everything below dereferences widgets that are null until setupUi() has
    // made them.
    setupUi();
    // Subtraction is kept in the settings but not offered.
    const int page = tabWidget->indexOf(tab_3);
    tab_3->hide();
    // removeTab() takes the page out without deleting it, so cb_subtraction stays alive and
    // isSubtraction() and setSubtraction() keep working. The page was the last tab, so the indexes
    // of the other three do not change.
    tabWidget->removeTab(page);
    cb_subtraction->setChecked(false);

    // One handler receives every button of the box and decides by the button's role, so that the
    // read-only state is checked before the dialog is accepted.
    connect(buttonBox, &QDialogButtonBox::clicked, this, &ovvDialog_AlignmentSetting::slotButtonClicked);
    connect(tb_removeRow, &QToolButton::clicked, this, &ovvDialog_AlignmentSetting::slotRemoveFilter);
    // Both arrows share one slot, which tells them apart by sender().
    connect(tb_shiftUp, &QToolButton::clicked, this, &ovvDialog_AlignmentSetting::slotChangeSequence);
    connect(tb_shiftDown, &QToolButton::clicked, this, &ovvDialog_AlignmentSetting::slotChangeSequence);
}

// Deletes the removed page only when nothing owns it. If it still has a parent, Qt deletes it
// together with that parent. The children are still alive while this body runs, so tab_3 can be
// read here.
ovvDialog_AlignmentSetting::~ovvDialog_AlignmentSetting()
{
    // The page taken out of the tab widget has no parent any more.
    if (tab_3 && !tab_3->parent())
        delete tab_3;
}

// Creates widgets and layouts only; nearly all visible texts are left to retranslateUi(). The
// order of the addTab() calls fixes the tab indexes: General 0, Advanced 1, Preprocessing 2,
// Subtraction 3. Pages are created without a parent and get one from addTab().
void ovvDialog_AlignmentSetting::setupUi()
{
    setObjectName(QStringLiteral("ovvDialog_AlignmentSetting"));
    resize(690, 426);
    setStyleSheet(ovStyles::windowStyle());
    auto* top = new QVBoxLayout(this);

    auto* header = new QHBoxLayout;
    label_9 = new QLabel(this);
    label_9->setObjectName(QStringLiteral("label_9"));
    QFont small = label_9->font();
    small.setPointSize(11);
    label_9->setFont(small);
    label_template = new QLabel(this);
    label_template->setObjectName(QStringLiteral("label_template"));
    QFont big(QStringLiteral("Arial Black"), 12);
    label_template->setFont(big);
    label_template->setStyleSheet(QStringLiteral("color: rgb(255, 85, 0);"));
    label_template->setWordWrap(true);
    header->addWidget(label_9);
    header->addWidget(label_template, 1);
    top->addLayout(header);

    tabWidget = new QTabWidget(this);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));

    // General
    tab = new QWidget;
    tab->setObjectName(QStringLiteral("tab"));
    auto* general = new QGridLayout(tab);
    cb_setUseAlignment = new QCheckBox(tab);
    cb_setUseAlignment->setObjectName(QStringLiteral("cb_setUseAlignment"));
    label_useAlignment = new QLabel(tab);
    general->addWidget(cb_setUseAlignment, 0, 0, 1, 2);
    general->addWidget(label_useAlignment, 0, 2);
    cb_useHybrid = new QCheckBox(tab);
    cb_useHybrid->setObjectName(QStringLiteral("cb_useHybrid"));
    label_hybrid = new QLabel(tab);
    general->addWidget(cb_useHybrid, 2, 0, 1, 2);
    general->addWidget(label_hybrid, 2, 2);
    label_score = new QLabel(tab);
    spin_score = new QSpinBox(tab);
    spin_score->setObjectName(QStringLiteral("spin_score"));
    // The range has to be set before the value: a new spin box ends at 99 and would cut 1000 down
    // to that.
    spin_score->setRange(0, 900000);
    spin_score->setValue(1000);
    label_scoreHelp = new QLabel(tab);
    general->addWidget(label_score, 3, 0);
    general->addWidget(spin_score, 3, 1);
    general->addWidget(label_scoreHelp, 3, 2);
    label_speed = new QLabel(tab);
    cb_speed = new QComboBox(tab);
    cb_speed->setObjectName(QStringLiteral("cb_speed"));
    label_speedHelp = new QLabel(tab);
    general->addWidget(label_speed, 4, 0);
    general->addWidget(cb_speed, 4, 1);
    general->addWidget(label_speedHelp, 4, 2);
    general->setRowStretch(5, 1);
    tabWidget->addTab(tab, QString());

    // Advanced
    tab_2 = new QWidget;
    tab_2->setObjectName(QStringLiteral("tab_2"));
    auto* advanced = new QVBoxLayout(tab_2);
    gb_algorithms = new QGroupBox(tab_2);
    gb_algorithms->setObjectName(QStringLiteral("gb_algorithms"));
    auto* algorithms = new QGridLayout(gb_algorithms);
    rb_affine = new QRadioButton(gb_algorithms);
    rb_affine->setObjectName(QStringLiteral("rb_affine"));
    rb_affine->setChecked(true);
    label_affine = new QLabel(gb_algorithms);
    rb_rigid = new QRadioButton(gb_algorithms);
    rb_rigid->setObjectName(QStringLiteral("rb_rigid"));
    cb_largeAngle = new QCheckBox(gb_algorithms);
    cb_largeAngle->setObjectName(QStringLiteral("cb_largeAngle"));
    label_rigid = new QLabel(gb_algorithms);
    // Exactly one of the two radio buttons is checked at a time, which algorithm() relies on when
    // it looks at rb_affine alone. The large-angle box is not in the group and keeps its own state
    // whichever algorithm is chosen.
    auto* exclusive = new QButtonGroup(gb_algorithms);
    exclusive->setExclusive(true);
    exclusive->addButton(rb_affine);
    exclusive->addButton(rb_rigid);
    algorithms->addWidget(rb_affine, 0, 0);
    algorithms->addWidget(label_affine, 1, 0, 1, 2);
    algorithms->addWidget(rb_rigid, 2, 0);
    algorithms->addWidget(cb_largeAngle, 2, 1);
    algorithms->addWidget(label_rigid, 3, 0, 1, 2);
    advanced->addWidget(gb_algorithms);
    cb_edge = new QCheckBox(tab_2);
    cb_edge->setObjectName(QStringLiteral("cb_edge"));
    label_edge = new QLabel(tab_2);
    advanced->addWidget(cb_edge);
    advanced->addWidget(label_edge);
    advanced->addStretch(1);
    tabWidget->addTab(tab_2, QString());

    // Preprocessing
    tab_4 = new QWidget;
    tab_4->setObjectName(QStringLiteral("tab_4"));
    auto* prep = new QVBoxLayout(tab_4);
    label_preprocessing = new QLabel(tab_4);
    prep->addWidget(label_preprocessing);
    auto* row = new QHBoxLayout;
    auto* buttons = new QVBoxLayout;
    // The buttons become children of tab_4, so the page must exist before the first call.
    auto makeButton = [this](const char* name, const char* icon) {
        auto* b = new QToolButton(tab_4);
        b->setObjectName(QLatin1String(name));
        b->setIcon(QIcon(QLatin1String(icon)));
        b->setAutoRaise(true);
        return b;
    };
    tb_shiftUp = makeButton("tb_shiftUp", ":/ORVI/Icons/board/arrow_up.svg");
    tb_shiftDown = makeButton("tb_shiftDown", ":/ORVI/Icons/board/arrow_down.svg");
    tb_removeRow = makeButton("tb_removeRow", ":/ORVI/Icons/capture_close.png");
    buttons->addWidget(tb_shiftUp);
    buttons->addWidget(tb_shiftDown);
    buttons->addWidget(tb_removeRow);
    buttons->addStretch(1);
    row->addLayout(buttons);
    tw_filterList = new QTableWidget(0, 2, tab_4);
    tw_filterList->setObjectName(QStringLiteral("tw_filterList"));
    // Cells cannot be typed into; the list changes only through setScript(), the two arrows and
    // the remove button.
    tw_filterList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Selecting a row selects both of its cells, so the selection usually holds two items per row;
    // selectedRows() reduces them to one row number.
    tw_filterList->setSelectionBehavior(QAbstractItemView::SelectRows);
    tw_filterList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tw_filterList->horizontalHeader()->setStretchLastSection(true);
    row->addWidget(tw_filterList, 1);
    prep->addLayout(row);
    tabWidget->addTab(tab_4, QString());

    // Subtraction
    tab_3 = new QWidget;
    tab_3->setObjectName(QStringLiteral("tab_3"));
    auto* sub = new QVBoxLayout(tab_3);
    cb_subtraction = new QCheckBox(tab_3);
    cb_subtraction->setObjectName(QStringLiteral("cb_subtraction"));
    sub->addWidget(cb_subtraction);
    sub->addStretch(1);
    tabWidget->addTab(tab_3, QString());

    top->addWidget(tabWidget, 1);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    top->addWidget(buttonBox);

    // Needs every widget to exist and every page to be in the tab widget, since the tab titles are
    // set by looking up the page's index.
    retranslateUi();
    // Opens the dialog on the Preprocessing page.
    tabWidget->setCurrentIndex(2);
}

void ovvDialog_AlignmentSetting::retranslateUi()
{
    setWindowTitle(tr("Alignment Settings"));
    label_9->setText(tr("Selected Template: "));
    // Placeholder until setInfoText() is called; running this method again would put it back.
    label_template->setText(tr("TextLabel"));
    tabWidget->setTabText(tabWidget->indexOf(tab), tr("General"));
    cb_setUseAlignment->setText(tr("Use Image Alignment"));
    label_useAlignment->setText(tr("Set use image alignment or not for selected template."));
    cb_useHybrid->setText(tr("Use Hybrid Alignment"));
    label_hybrid->setText(tr("Try more times to get better result."));
    label_score->setText(tr("Set Maximum Alignment Score"));
    label_scoreHelp->setText(
        tr("If the alignment score larger than this, Alignment Error will be shown. \nDefault value is 1000."));
    label_speed->setText(tr("Set Alignment Speed"));
    label_speedHelp->setText(tr("x1 = slow but more accurate\nX4 = normal\nX16 = quite fast, but less accurate"));
    // Clearing first keeps a repeated call from doubling the items. It also loses the chosen
    // speed: the refilled box stands on its first item, "x1".
    cb_speed->clear();
    // Left untranslated because these texts are the values that speed() returns and setSpeed()
    // looks for.
    cb_speed->addItems({QStringLiteral("x1"), QStringLiteral("x4"), QStringLiteral("x16")});
    tabWidget->setTabText(tabWidget->indexOf(tab_2), tr("Advanced"));
    gb_algorithms->setTitle(tr("Set Alignment Algorithms"));
    rb_affine->setText(tr("Use Affine Transformation"));
    label_affine->setText(tr("Affine Transformation includes: Translation, Rotation, Scaling, Shear."));
    rb_rigid->setText(tr("Use Rigid Transformation"));
    cb_largeAngle->setText(tr("With Large Angle Rotation"));
    label_rigid->setText(tr("Rigid Transformation includes: Translation, Rotation."));
    cb_edge->setText(tr("Use Edge-based Alignment"));
    label_edge->setText(
        tr("If uncheck, use intensity-based alignment\nIf checked, use edge-based alignment.\nEdge-based "
           "alignment is suitable for quite different images but lose stablility."));
    tabWidget->setTabText(tabWidget->indexOf(tab_4), tr("Preprocessing"));
    label_preprocessing->setText(tr("Preprocessing for target image before doing registration."));
    tb_shiftUp->setText(tr("Up"));
    tb_shiftUp->setToolTip(tr("Up"));
    tb_shiftDown->setText(tr("Down"));
    tb_shiftDown->setToolTip(tr("Down"));
    tb_removeRow->setText(tr("r"));
    tb_removeRow->setToolTip(tr("Remove"));
    tw_filterList->setHorizontalHeaderLabels({tr("Filter"), tr("Parameter")});
    // True while setupUi() runs; once the constructor has removed the page, indexOf() gives -1 and
    // the title is skipped.
    if (tabWidget->indexOf(tab_3) >= 0)
        tabWidget->setTabText(tabWidget->indexOf(tab_3), tr("Subtraction"));
    cb_subtraction->setText(tr("Enable Subtraction"));
}

void ovvDialog_AlignmentSetting::setInfoText(const QString& text)
{
    label_template->setText(text);
}

bool ovvDialog_AlignmentSetting::isUseImageAlignment() const
{
    return cb_setUseAlignment->isChecked();
}

void ovvDialog_AlignmentSetting::setUseImageAlignment(bool on)
{
    cb_setUseAlignment->setChecked(on);
}

int ovvDialog_AlignmentSetting::algorithm() const
{
    return rb_affine->isChecked() ? 0 : 1;
}

// Checking one button unchecks the other through the exclusive group. The number itself is not
// kept: setAlgorithm(5) reads back as 1.
void ovvDialog_AlignmentSetting::setAlgorithm(int algorithm)
{
    if (algorithm == 0)
        rb_affine->setChecked(true);
    else
        rb_rigid->setChecked(true);
}

bool ovvDialog_AlignmentSetting::isLargeAngle() const
{
    return cb_largeAngle->isChecked();
}

void ovvDialog_AlignmentSetting::setLargeAngle(bool on)
{
    cb_largeAngle->setChecked(on);
}

int ovvDialog_AlignmentSetting::maxScore() const
{
    return spin_score->value();
}

// The spin box clamps the score to 0..900000, so 1000000 reads back as 900000 and -5 as 0.
void ovvDialog_AlignmentSetting::setMaxScore(int score)
{
    spin_score->setValue(score);
}

bool ovvDialog_AlignmentSetting::isUseEdge() const
{
    return cb_edge->isChecked();
}

void ovvDialog_AlignmentSetting::setUseEdge(bool on)
{
    cb_edge->setChecked(on);
}

bool ovvDialog_AlignmentSetting::isHybrid() const
{
    return cb_useHybrid->isChecked();
}

void ovvDialog_AlignmentSetting::setHybrid(bool on)
{
    cb_useHybrid->setChecked(on);
}

QString ovvDialog_AlignmentSetting::speed() const
{
    return cb_speed->currentText();
}

// findText() gives -1 when nothing matches, and index -1 clears the selection. Case counts: "x4"
// is found, "X4" is not.
void ovvDialog_AlignmentSetting::setSpeed(const QString& speed)
{
    cb_speed->setCurrentIndex(cb_speed->findText(speed, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// The check box is on the page taken out of the tabs, so the operator cannot change it: the result
// is false or whatever setSubtraction() last set.
bool ovvDialog_AlignmentSetting::isSubtraction() const
{
    return cb_subtraction->isChecked();
}

void ovvDialog_AlignmentSetting::setSubtraction(bool on)
{
    cb_subtraction->setChecked(on);
}

// Joins the rows in table order, without a final line break; an empty table gives an empty string.
// The blank is written even when the parameter is empty, so a line "abc" passed to setScript()
// comes back as "abc ".
QString ovvDialog_AlignmentSetting::script() const
{
    QStringList lines;
    for (int r = 0; r < tw_filterList->rowCount(); ++r)
    {
        const QTableWidgetItem* filter = tw_filterList->item(r, 0);
        const QTableWidgetItem* parameter = tw_filterList->item(r, 1);
        lines.append((filter ? filter->text() : QString()) + QLatin1Char(' ') +
                     (parameter ? parameter->text() : QString()));
    }
    return lines.join(QLatin1Char('\n'));
}

// Replaces the whole list rather than adding to it.
void ovvDialog_AlignmentSetting::setScript(const QString& script)
{
    tw_filterList->setRowCount(0);
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (const QString& line : lines)
    {
        // Empty lines make no row, so a trailing line break or a blank line between filters
        // disappears from what script() returns.
        if (line.isEmpty())
            continue;
        // Only the first blank separates: "abc 3 5" becomes filter "abc" and parameter "3 5". A
        // line without a blank is all filter, with an empty parameter.
        const int blank = line.indexOf(QLatin1Char(' '));
        const QString filter = blank < 0 ? line : line.left(blank);
        const QString parameter = blank < 0 ? QString() : line.mid(blank + 1);
        const int r = tw_filterList->rowCount();
        tw_filterList->insertRow(r);
        // The table takes ownership of the items. Both cells are filled even when the parameter is
        // empty, because moveRows() skips a column whose cell has no item.
        tw_filterList->setItem(r, 0, new QTableWidgetItem(filter));
        tw_filterList->setItem(r, 1, new QTableWidgetItem(parameter));
    }
}

// Disabling the tab widget disables every page in it, the filter buttons included. Cancel stays
// enabled so the dialog can still be closed.
void ovvDialog_AlignmentSetting::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    tabWidget->setEnabled(!readOnly);
    if (QAbstractButton* ok = buttonBox->button(QDialogButtonBox::Ok))
        ok->setEnabled(!readOnly);
}

void ovvDialog_AlignmentSetting::slotButtonClicked(QAbstractButton* button)
{
    const QDialogButtonBox::ButtonRole role = buttonBox->buttonRole(button);
    // The read-only flag is tested here as well as through the disabled OK button, so calling the
    // slot directly cannot accept either. Any other role, such as that of Cancel, rejects.
    if ((role == QDialogButtonBox::AcceptRole || role == QDialogButtonBox::ApplyRole) && !m_readOnly)
        accept();
    else
        reject();
}

QList<int> ovvDialog_AlignmentSetting::selectedRows(bool up) const
{
    QList<int> rows;
    const QList<QTableWidgetItem*> items = tw_filterList->selectedItems();
    for (const QTableWidgetItem* item : items)
    {
        if (!rows.contains(item->row()))
            rows.append(item->row());
    }
    // The order is the one in which the rows can be handled one after another; it also puts the
    // row nearest the edge being moved towards first, which moveRows() tests.
    if (up)
        std::sort(rows.begin(), rows.end());
    else
        std::sort(rows.begin(), rows.end(), std::greater<int>());
    return rows;
}

// Moves the selected rows one place by swapping each with its neighbour, starting at the leading
// edge. With A, B, C and the last two selected, moving up takes row 1 and then row 2: B, A, C,
// then B, C, A. The opposite order would give C, A, B and tear the block apart.
void ovvDialog_AlignmentSetting::moveRows(bool up)
{
    const QList<int> rows = selectedRows(up);
    if (rows.isEmpty())
        return;
    // When the leading row is already at the edge nothing moves, not even selected rows further
    // away: with rows 0 and 3 selected, up leaves both in place.
    if (up && rows.first() == 0)
        return;
    // The rows are in descending order here, so the first one is the lowest in the table.
    if (!up && rows.first() == tw_filterList->rowCount() - 1)
        return;
    const int step = up ? -1 : 1;
    for (int r : rows)
    {
        const int n = r + step;
        for (int c = 0; c < 2; ++c)
        {
            QTableWidgetItem* a = tw_filterList->item(r, c);
            QTableWidgetItem* b = tw_filterList->item(n, c);
            if (!a || !b)
                continue;
            // Only the texts change places; the items stay in their cells, so the table's
            // ownership is untouched.
            const QString text = a->text();
            a->setText(b->text());
            b->setText(text);
            // The selection follows the text, so the same arrow can be pressed repeatedly. The row
            // numbers were collected before the loop and are not affected by this.
            a->setSelected(false);
            b->setSelected(true);
        }
    }
}

// Any sender other than the up button means down, including a direct call, where sender() is null.
void ovvDialog_AlignmentSetting::slotChangeSequence()
{
    moveRows(sender() == tb_shiftUp);
}

void ovvDialog_AlignmentSetting::slotRemoveFilter()
{
    // Descending order keeps the remaining numbers valid: with rows 1 and 3 selected, removing 1
    // first would turn the old row 3 into row 2.
    const QList<int> rows = selectedRows(false);
    for (int r : rows)
        tw_filterList->removeRow(r);
}
