/*
 * Builds a form from an object's attribute map and writes the edited texts back. The object's
 * VTYPE property selects the image or the tool branch, both when filling and when applying.
 * addRow() files each edit in m_edits under its attribute name, and applying lays those texts over
 * a freshly read map, so attributes without a row keep their current value. The order is
 * showImageProperties(), exec(), then applyProperties() on the same object, as runForTool() does.
 */
#include "shell/ovDialog_ImageProperty.h"

#include "core/ovCore_ImageManager.h"
#include "core/ovCore_TemplateLock.h"
#include "image/ovAttribute.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// Image attributes held as "1" or "0" but shown as "true" or "false". Filling and applying both
// ask this function, so the two conversions stay in step.
bool isFlagRow(const QString& name)
{
    return name == QLatin1String("Calibrated") || name == QLatin1String("UseRegistration");
}

// The image attributes' row labels, for the translation tools.
const char* const kImageLabels[] = {QT_TRANSLATE_NOOP("ovDialog_ImageProperty", "CaliSource"),
                                    QT_TRANSLATE_NOOP("ovDialog_ImageProperty", "CaliSourceValue"),
                                    QT_TRANSLATE_NOOP("ovDialog_ImageProperty", "CaliTarget"),
                                    QT_TRANSLATE_NOOP("ovDialog_ImageProperty", "CaliTargetValue"),
                                    QT_TRANSLATE_NOOP("ovDialog_ImageProperty", "Calibrated"),
                                    QT_TRANSLATE_NOOP("ovDialog_ImageProperty", "DefaultMax"),
                                    QT_TRANSLATE_NOOP("ovDialog_ImageProperty", "DefaultMin"),
                                    QT_TRANSLATE_NOOP("ovDialog_ImageProperty", "DisplayMax"),
                                    QT_TRANSLATE_NOOP("ovDialog_ImageProperty", "DisplayMin"),
                                    QT_TRANSLATE_NOOP("ovDialog_ImageProperty", "FilterSizePatch"),
                                    QT_TRANSLATE_NOOP("ovDialog_ImageProperty", "Resolution"),
                                    QT_TRANSLATE_NOOP("ovDialog_ImageProperty", "Scaled"),
                                    QT_TRANSLATE_NOOP("ovDialog_ImageProperty", "ScenePosX"),
                                    QT_TRANSLATE_NOOP("ovDialog_ImageProperty", "ScenePosY"),
                                    QT_TRANSLATE_NOOP("ovDialog_ImageProperty", "UseRegistration")};
} // namespace

ovDialog_ImageProperty::ovDialog_ImageProperty(QWidget* parent) : QDialog(parent)
{
    // Nothing reads the table at run time; this mention keeps the compiler from warning that it is
    // unused.
    Q_UNUSED(kImageLabels);
    setObjectName(QStringLiteral("ovDialog_ImageProperty"));
    setWindowTitle(tr("Image Property"));
    resize(767, 511);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);
    // A tool has more attributes than a 900 px screen has rows: they scroll, Save and Cancel stay
    // in sight below them.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    // Lets the rows widget take the width of the scroll area, so the line edits stretch with the
    // dialog.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* rows = new QWidget(scroll);
    rows->setObjectName(QStringLiteral("rows"));
    m_form = new QFormLayout(rows);
    m_form->setObjectName(QStringLiteral("formLayout"));
    m_form->setSpacing(6);
    m_form->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(rows);
    layout->addWidget(scroll);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    // Save only ends the dialog with Accepted. Writing the values is left to whoever ran it,
    // through applyProperties().
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

ovDialog_ImageProperty::~ovDialog_ImageProperty() = default;

int ovDialog_ImageProperty::rowCount() const
{
    return m_form->rowCount();
}

// The label is what the user reads and may be translated; the name is the attribute key that
// applying looks up, so it must stay untranslated.
QLineEdit* ovDialog_ImageProperty::addRow(const QString& label, const QString& name, const QString& value, bool enabled)
{
    auto* edit = new QLineEdit(value, this);
    edit->setEnabled(enabled);
    m_form->addRow(label, edit);
    m_edits.insert(name, edit);
    return edit;
}

void ovDialog_ImageProperty::fitToScreen()
{
    // As high as the rows ask, never higher than the screen the dialog opens on.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The cast relies on the constructor having installed a QVBoxLayout, and the lookup below on
    // the button box keeping the object name "buttonBox".
    auto* outer = static_cast<QVBoxLayout*>(layout());
    const QMargins margins = outer->contentsMargins();
    const auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    // The rows widget is asked directly, because a scroll area limits its own size hint and would
    // hide how much height a long form needs.
    const int wanted = margins.top() + margins.bottom() + outer->spacing() + buttons->sizeHint().height() +
                       m_form->parentWidget()->sizeHint().height();
    // Room for the window manager's title bar and frame.
    const int highest = screen->availableGeometry().height() - 60;
    // The width stays as it is. With 900 px available the limit is 840: rows asking for 1200 get
    // 840 and scroll, rows asking for 400 get 400 unless the dialog's minimum is larger.
    resize(width(), qMax(minimumSizeHint().height(), qMin(wanted, highest)));
}

// Rows are only added, never cleared, so a dialog is filled once. A null object or another VTYPE
// adds no rows.
void ovDialog_ImageProperty::showImageProperties(QObject* object)
{
    const QString type = object ? object->property("VTYPE").toString() : QString();
    if (type == QLatin1String("VIMAGE"))
    {
        auto* image = qobject_cast<ovImage*>(object);
        if (!image)
            return;
        const ovAttributeMap map = image->attributes();
        // Two passes put the editable attributes above the read-only ones. With A and C editable
        // and B read-only, the rows come out as A, C, B.
        for (const bool readOnly : {false, true})
            for (auto it = map.cbegin(); it != map.cend(); ++it)
            {
                if (it.value().readOnly != readOnly)
                    continue;
                const QString& name = it.key();
                // Looks the name up among the translations of kImageLabels; a name without a
                // translation is shown as it is.
                const QString label = name == QLatin1String("ID")
                                          ? name
                                          : QCoreApplication::translate("ovDialog_ImageProperty", name.toUtf8());
                QString value = it.value().value;
                // Anything other than exactly "1" shows as "false".
                if (isFlagRow(name))
                    value = value == QLatin1String("1") ? QStringLiteral("true") : QStringLiteral("false");
                addRow(label, name, value, !readOnly);
            }
        fitToScreen();
        return;
    }
    if (type == QLatin1String("VMT"))
    {
        auto* tool = qobject_cast<ovMTBase*>(object);
        if (!tool)
            return;
        // A local copy, so that ID and Name can be taken out once they have their fixed places at
        // the top; otherwise the loop would add them again.
        ovAttributeMap map = tool->toAttributes();
        addRow(QStringLiteral("ID"), QStringLiteral("ID"), map.value(QStringLiteral("ID")).value, false);
        addRow(QStringLiteral("Name"), QStringLiteral("Name"), map.value(QStringLiteral("Name")).value, true);
        map.remove(QStringLiteral("ID"));
        map.remove(QStringLiteral("Name"));
        // Unlike the image rows, these keep the map's order with read-only and editable ones
        // mixed, and use the raw keys as labels.
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            addRow(it.key(), it.key(), it.value().value, !it.value().readOnly);
        fitToScreen();
    }
}

void ovDialog_ImageProperty::applyProperties(QObject* object)
{
    const QString type = object ? object->property("VTYPE").toString() : QString();
    // A template, and every tool on one, changes only where its file may be written; what
    // changes is written to the file at once.
    ovImage* owner = nullptr;
    // The lock concerns an image, so a tool is judged by the image it sits on.
    if (auto* image = qobject_cast<ovImage*>(object))
        owner = image;
    else if (auto* tool = qobject_cast<ovMTBase*>(object))
        owner = tool->image();
    // Must come before applyUnlocked(): a refusal leaves the object exactly as it was.
    if (ovTemplateLock::refuse(owner))
        return;
    applyUnlocked(object, type);
    // Runs after the new values are set, so that the file update works from them.
    if (owner && owner->isTemplate())
        ovCore_ImageManager::instance()->slotUpdateTemplateFile(owner);
}

// Does no lock check of its own; call it only through applyProperties().
void ovDialog_ImageProperty::applyUnlocked(QObject* object, const QString& type)
{
    if (type == QLatin1String("VIMAGE"))
    {
        auto* image = qobject_cast<ovImage*>(object);
        if (!image)
            return;
        ovAttributeMap map = image->attributes();
        for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        {
            // Indexing the map with an unknown key would create an attribute, so edits without a
            // match are skipped.
            if (!map.contains(it.key()))
                continue;
            // Only the exact text "true" gives "1"; "True", "1" or an empty field gives "0".
            map[it.key()].value =
                isFlagRow(it.key())
                    ? (it.value()->text() == QLatin1String("true") ? QStringLiteral("1") : QStringLiteral("0"))
                    : it.value()->text();
        }
        image->setAttributes(map);
    }
    else if (type == QLatin1String("VMT"))
    {
        auto* tool = qobject_cast<ovMTBase*>(object);
        if (!tool)
            return;
        ovAttributeMap map = tool->toAttributes();
        // Disabled rows are copied as well, carrying the text they were filled with.
        for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
            if (map.contains(it.key()))
                map[it.key()].value = it.value()->text();
        tool->setAttributes(map);
    }
}

// Blocks until the dialog closes, and Cancel leaves the tool untouched. Without a parent, the
// height is fitted to the primary screen.
void ovDialog_ImageProperty::runForTool(ovMTBase* tool)
{
    ovDialog_ImageProperty dialog;
    dialog.showImageProperties(tool);
    if (dialog.exec() == QDialog::Accepted)
        dialog.applyProperties(tool);
}

void ovDialog_ImageProperty::changeEvent(QEvent* event)
{
    // Only the title is renewed here; row labels get their language when the form is filled.
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(tr("Image Property"));
    QDialog::changeEvent(event);
}
