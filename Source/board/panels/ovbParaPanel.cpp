/*
 * Builds a form of editors, binds them to fields of robots and tools, and keeps both sides in
 * step. setRobot loads one tool into the widgets with their signals blocked. A user's edit runs
 * through editorChanged, which writes it at once to the served tools of the host's selection,
 * notes them as pending and starts a timer. When edits pause, settle inspects the pending robots,
 * has the host save them and refreshes its preview. Editors have to be registered through
 * connectEditor, since both the reporting of edits and the blocking of signals work from that
 * registration.
 */
#include "board/panels/ovbParaPanel.h"

#include "base/ovLog.h"
#include "base/ovUserDatabase.h"
#include "board/engine/ovbRobot.h"
#include "board/panels/ovbPanelHost.h"
#include "core/ovCore_TemplateLock.h"
#include "image/ovImage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

namespace {
// Long enough to take a held spin box's auto-repeat (about 10 steps a second) as one edit, short
// enough that a single click re-inspects without a noticeable wait.
constexpr int kSettleMs = 250;
} // namespace

// The context is used both as the object name and as the translation context of the texts in the
// form.
ovbParaPanel::ovbParaPanel(const QString& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(context);
    m_settleTimer = new QTimer(this);
    // Each edit starts this single-shot timer afresh, so a run of edits settles once. With 250 ms,
    // edits at 0, 100 and 200 ms lead to one settle at about 450 ms.
    m_settleTimer->setSingleShot(true);
    m_settleTimer->setInterval(kSettleMs);
    connect(m_settleTimer, &QTimer::timeout, this, &ovbParaPanel::settle);
}

ovbParaPanel::~ovbParaPanel() = default;

void ovbParaPanel::setSettleDelay(int ms)
{
    m_settleTimer->setInterval(ms);
}

void ovbParaPanel::serve(std::initializer_list<int> typeIds)
{
    // Replaces the earlier list. Until it is called with some types, the panel serves no tool.
    m_types = typeIds;
}

bool ovbParaPanel::serves(const ovMTBase* tool) const
{
    return tool && m_types.contains(tool->typeId());
}

// --- form

QLabel* ovbParaPanel::label(const char* name, const char* text)
{
    auto* w = new QLabel(this);
    w->setObjectName(QString::fromLatin1(name));
    w->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Goes through setText so that the untranslated text is remembered for a language change. A
    // label is not registered as an editor.
    setText(w, text);
    return w;
}

QCheckBox* ovbParaPanel::check(const char* name, const char* text, bool checked)
{
    auto* w = new QCheckBox(this);
    w->setObjectName(QString::fromLatin1(name));
    w->setChecked(checked);
    setText(w, text);
    // Connected after the initial state is set, so that building the form is not taken for an
    // edit.
    connectEditor(w);
    return w;
}

QRadioButton* ovbParaPanel::radio(const char* name, const char* text, bool checked)
{
    auto* w = new QRadioButton(this);
    w->setObjectName(QString::fromLatin1(name));
    w->setChecked(checked);
    setText(w, text);
    connectEditor(w);
    return w;
}

QSpinBox* ovbParaPanel::spin(const char* name, int min, int max, int value, const char* suffix, bool flat)
{
    auto* w = new QSpinBox(this);
    w->setObjectName(QString::fromLatin1(name));
    // The range comes before the value, because setValue clamps to the range in force: 150 set
    // under the default range of 0 to 99 would become 99.
    w->setRange(min, max);
    w->setValue(value);
    w->setSuffix(QString::fromUtf8(suffix));
    w->setAlignment(Qt::AlignCenter);
    if (flat)
    {
        w->setMaximumWidth(80);
        w->setFrame(false);
        w->setButtonSymbols(QAbstractSpinBox::NoButtons);
    }
    // A box with arrows takes the width of its widest value beside them (a learnt base area
    // runs to thousands of square pixels).

    connectEditor(w);
    return w;
}

QDoubleSpinBox* ovbParaPanel::dspin(const char* name, double min, double max, double value, double step, int decimals)
{
    auto* w = new QDoubleSpinBox(this);
    w->setObjectName(QString::fromLatin1(name));
    // Decimals are set first, because range and value are rounded to them: 0.125 set under the
    // default of two decimals would lose its third digit.
    w->setDecimals(decimals);
    w->setRange(min, max);
    w->setSingleStep(step);
    w->setValue(value);
    w->setAlignment(Qt::AlignCenter);
    w->setMaximumWidth(80);
    w->setFrame(false);
    w->setButtonSymbols(QAbstractSpinBox::NoButtons);
    connectEditor(w);
    return w;
}

QComboBox* ovbParaPanel::combo(const char* name, std::initializer_list<const char*> items)
{
    auto* w = new QComboBox(this);
    w->setObjectName(QString::fromLatin1(name));
    // Measured again whenever its items are translated anew: sized once, it kept the width of
    // the language it was first shown in.
    w->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Keeps the source texts in item order, so retranslateUi can translate item i from text i.
    QList<QByteArray>& texts = m_items[w];
    for (const char* item : items)
    {
        texts.append(QByteArray(item));
        w->addItem(QCoreApplication::translate(m_context.toLatin1().constData(), item));
    }
    // Adding the first item has already made it current; the connection comes afterwards and
    // listens to user choices only.
    connectEditor(w);
    return w;
}

QGroupBox* ovbParaPanel::group(const char* name, const char* title, bool checkable)
{
    auto* w = new QGroupBox(this);
    w->setObjectName(QString::fromLatin1(name));
    setText(w, title);
    // Only a checkable group holds a value, so only then is it registered as an editor.
    if (checkable)
    {
        w->setCheckable(true);
        w->setChecked(true);
        connectEditor(w);
    }
    return w;
}

void ovbParaPanel::setText(QWidget* widget, const char* text)
{
    // One source text is kept per widget, and a later call replaces it. The map holds plain
    // pointers that retranslateUi follows, so a widget given a text here must live as long as the
    // panel uses the map.
    m_texts[widget] = QByteArray(text);
    const QString shown = QCoreApplication::translate(m_context.toLatin1().constData(), text);
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(shown);
    else if (auto* box = qobject_cast<QGroupBox*>(widget))
        box->setTitle(shown);
    else if (auto* text = qobject_cast<QLabel*>(widget))
        text->setText(shown);
}

void ovbParaPanel::setTip(QWidget* widget, const char* tip)
{
    m_tips[widget] = QByteArray(tip);
    widget->setToolTip(QCoreApplication::translate(m_context.toLatin1().constData(), tip));
}

void ovbParaPanel::retranslateUi()
{
    const QByteArray context = m_context.toLatin1();
    for (auto it = m_texts.constBegin(); it != m_texts.constEnd(); ++it)
    {
        const QString shown = QCoreApplication::translate(context.constData(), it.value().constData());
        if (auto* button = qobject_cast<QAbstractButton*>(it.key()))
            button->setText(shown);
        else if (auto* box = qobject_cast<QGroupBox*>(it.key()))
            box->setTitle(shown);
        else if (auto* text = qobject_cast<QLabel*>(it.key()))
            text->setText(shown);
    }
    for (auto it = m_tips.constBegin(); it != m_tips.constEnd(); ++it)
        it.key()->setToolTip(QCoreApplication::translate(context.constData(), it.value().constData()));
    // Items are refilled in place: the index (which is what robots store) is kept, and no
    // signal reaches the write path.
    for (auto it = m_items.constBegin(); it != m_items.constEnd(); ++it)
    {
        const bool blocked = it.key()->blockSignals(true);
        // Stops at the shorter of the two lists, so items added or removed after combo() do no
        // harm to the loop.
        for (int i = 0; i < it.value().size() && i < it.key()->count(); ++i)
            it.key()->setItemText(i, QCoreApplication::translate(context.constData(), it.value().at(i).constData()));
        it.key()->blockSignals(blocked);
    }
}

void ovbParaPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void ovbParaPanel::row(QGridLayout* grid, int r, std::initializer_list<QWidget*> cells)
{
    int column = 0;
    for (QWidget* cell : cells)
    {
        // A null cell leaves its column empty: {a, nullptr, b} puts a in column 0 and b in column
        // 2.
        if (cell)
            grid->addWidget(cell, r, column);
        ++column;
    }
}

void ovbParaPanel::enables(QWidget* control, std::initializer_list<QWidget*> targets, bool inverted)
{
    Enable e{control, targets, inverted};
    // Recorded as well as connected, because the connection reacts to later toggles only;
    // applyEnables uses the record to set the state after a load.
    m_enables.append(e);
    // The rule is captured by value, since the local one is gone by the time the control is
    // toggled.
    auto apply = [e](bool on) {
        for (QWidget* target : e.targets)
            target->setEnabled(e.inverted ? !on : on);
    };
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        connect(button, &QAbstractButton::toggled, this, apply);
    else if (auto* box = qobject_cast<QGroupBox*>(control))
        connect(box, &QGroupBox::toggled, this, apply);
}

void ovbParaPanel::applyEnables()
{
    // Loading blocks the editors' signals, so the connections made in enables() do not run then
    // and the targets are set from the loaded values here.
    for (const Enable& e : qAsConst(m_enables))
    {
        const bool on = widgetValue(e.control).toBool();
        for (QWidget* target : e.targets)
            target->setEnabled(e.inverted ? !on : on);
    }
}

// --- widget values

QVariant ovbParaPanel::widgetValue(const QWidget* widget)
{
    // Check boxes, radios and push buttons share the first case. A combo box answers its index, -1
    // when nothing is chosen, and a widget of another kind gives an invalid value.
    if (auto* w = qobject_cast<const QAbstractButton*>(widget))
        return w->isChecked();
    if (auto* w = qobject_cast<const QGroupBox*>(widget))
        return w->isChecked();
    if (auto* w = qobject_cast<const QSpinBox*>(widget))
        return w->value();
    if (auto* w = qobject_cast<const QDoubleSpinBox*>(widget))
        return w->value();
    if (auto* w = qobject_cast<const QComboBox*>(widget))
        return w->currentIndex();
    return QVariant();
}

void ovbParaPanel::setWidgetValue(QWidget* widget, const QVariant& value)
{
    // The counterpart of widgetValue. Spin boxes clamp to their range, so the value shown can
    // differ from the one stored; loading does not write the clamped value back.
    if (auto* w = qobject_cast<QAbstractButton*>(widget))
        w->setChecked(value.toBool());
    else if (auto* w = qobject_cast<QGroupBox*>(widget))
        w->setChecked(value.toBool());
    else if (auto* w = qobject_cast<QSpinBox*>(widget))
        w->setValue(value.toInt());
    else if (auto* w = qobject_cast<QDoubleSpinBox*>(widget))
        w->setValue(value.toDouble());
    else if (auto* w = qobject_cast<QComboBox*>(widget))
        // A stored choice no item matches shows no item.
        w->setCurrentIndex(value.toInt() < 0 ? -1 : qMin(value.toInt(), w->count() - 1));
}

QWidget* ovbParaPanel::editor(const QString& objectName) const
{
    // Registered editors come first, then other children by name; null when neither has it. With
    // equal names the first one registered wins.
    for (QWidget* w : m_editors)
        if (w->objectName() == objectName)
            return w;
    return findChild<QWidget*>(objectName);
}

// --- bindings

ovbParaPanel::Binding& ovbParaPanel::bindField(QWidget* widget, const QString& key,
                                               std::function<QVariant(ovMTBase*)> read,
                                               std::function<void(ovMTBase*, const QVariant&)> write, Shown shown)
{
    Binding b;
    b.widget = widget;
    b.key = key;
    b.shown = shown;
    b.read = std::move(read);
    b.write = std::move(write);
    // One widget may have several bindings; editorChanged writes each of them.
    m_bindings.append(b);
    return m_bindings.last();
}

ovbParaPanel::Binding& ovbParaPanel::bindProperty(QWidget* widget, const char* key, const QVariant& whenAbsent,
                                                  Shown shown)
{
    // Copied, so that the two functions own the property name and do not depend on the caller's
    // pointer.
    const QByteArray name(key);
    Binding& b = bindField(
        widget, QString::fromLatin1(key), [name](ovMTBase* r) { return r->property(name.constData()); },
        [name](ovMTBase* r, const QVariant& v) { r->setProperty(name.constData(), v); }, shown);
    // Used by setRobot when the property was never set on the tool and so reads as invalid. An
    // invalid default means there is none.
    b.whenAbsent = whenAbsent;
    return b;
}

ovbParaPanel::Binding& ovbParaPanel::bindList(QWidget* widget, const char* key, QVector<int> ovbRobot::*list,
                                              Shown shown)
{
    return bindField(
        widget, QString::fromLatin1(key),
        [list](ovMTBase* t) -> QVariant {
            auto* r = qobject_cast<ovbRobot*>(t);
            if (!r)
                return QVariant();
            const QVector<int>& values = r->*list;
            // Only the first entry is shown, and an empty list reads as 0. That is a valid value,
            // so no default for absent values steps in.
            return values.isEmpty() ? 0 : values.first();
        },
        [list, shown](ovMTBase* t, const QVariant& v) {
            auto* r = qobject_cast<ovbRobot*>(t);
            if (!r)
                return;
            QVector<int>& values = r->*list;
            // With LandEntries the value goes to entries 0 and 2 and entry 1 is left as it is:
            // writing 9 turns {5, 6, 7} into {9, 6, 9}, and an empty list into {9, 0, 9}.
            const int minSize = shown == Shown::LandEntries ? 3 : 1;
            if (values.size() < minSize)
                values.resize(minSize);
            values[0] = v.toInt();
            if (shown == Shown::LandEntries)
                values[2] = v.toInt();
        },
        shown);
}

ovbParaPanel::Binding& ovbParaPanel::bindEntry(QWidget* widget, const char* key, QVector<int> ovbRobot::*list,
                                               int index)
{
    return bindField(
        widget, QStringLiteral("%1[%2]").arg(QString::fromLatin1(key)).arg(index),
        [list, index](ovMTBase* t) -> QVariant {
            auto* r = qobject_cast<ovbRobot*>(t);
            // An entry beyond the end of the list reads as 0; a tool that is no robot reads as
            // invalid.
            return r ? (r->*list).value(index) : QVariant();
        },
        [list, index](ovMTBase* t, const QVariant& v) {
            auto* r = qobject_cast<ovbRobot*>(t);
            if (!r)
                return;
            QVector<int>& values = r->*list;
            // The list grows just far enough, with zeros in between: index 4 on a list of two
            // gives five entries, of which 2 and 3 are 0.
            if (values.size() <= index)
                values.resize(index + 1);
            values[index] = v.toInt();
        });
}

void ovbParaPanel::connectEditor(QWidget* widget)
{
    m_editors.append(widget);
    // The order of the tests matters: check boxes and radios are QAbstractButtons too and must be
    // caught before the general case, which listens to clicks instead of toggles. A widget should
    // be registered once only, or each edit would be reported twice.
    if (auto* w = qobject_cast<QCheckBox*>(widget))
        connect(w, &QCheckBox::toggled, this, [this, w] { editorChanged(w); });
    else if (auto* w = qobject_cast<QRadioButton*>(widget))
        // Only the radio that becomes checked speaks for its group.
        connect(w, &QRadioButton::toggled, this, [this, w](bool on) {
            if (on)
                editorChanged(w);
        });
    else if (auto* w = qobject_cast<QAbstractButton*>(widget))
        connect(w, &QAbstractButton::clicked, this, [this, w] { editorChanged(w); });
    else if (auto* w = qobject_cast<QGroupBox*>(widget))
        connect(w, &QGroupBox::toggled, this, [this, w] { editorChanged(w); });
    else if (auto* w = qobject_cast<QSpinBox*>(widget))
        connect(w, QOverload<int>::of(&QSpinBox::valueChanged), this, [this, w] { editorChanged(w); });
    else if (auto* w = qobject_cast<QDoubleSpinBox*>(widget))
        connect(w, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this, w] { editorChanged(w); });
    else if (auto* w = qobject_cast<QComboBox*>(widget))
        connect(w, QOverload<int>::of(&QComboBox::activated), this, [this, w] { editorChanged(w); });
}

void ovbParaPanel::watch(QWidget* widget)
{
    // For widgets made outside the helpers above. Without a binding, an edit reaches afterWrite
    // under the widget's object name.
    connectEditor(widget);
}

void ovbParaPanel::blockEditorSignals(bool block)
{
    // The block is a plain flag and does not count: inside a blocked stretch, an inner call with
    // false already lets the signals through again.
    for (QWidget* w : qAsConst(m_editors))
        w->blockSignals(block);
}

QList<ovMTBase*> ovbParaPanel::servedSelection() const
{
    QList<ovMTBase*> out;
    // Without a host there is no selection, so an edit writes to nothing.
    if (!m_host)
        return out;
    for (ovbRobot* r : m_host->selectedRobots())
        if (serves(r))
            out.append(r);
    for (ovMTBase* t : m_host->selectedTools())
        if (serves(t))
            out.append(t);
    return out;
}

void ovbParaPanel::touch(ovMTBase* robot)
{
    // Each tool waits once, however many edits it receives before the panel settles.
    for (const QPointer<ovMTBase>& p : qAsConst(m_pending))
        if (p == robot)
            return;
    m_pending.append(robot);
}

// --- load

void ovbParaPanel::setRobot(QObject* object)
{
    // Edits still waiting belong to the robots they were made on.
    if (!m_pending.isEmpty())
        settle();
    auto* tool = qobject_cast<ovMTBase*>(object);
    // Null when the object is no tool, which empties the panel's reference.
    m_robot = tool;
    // Called before the check below, so it also runs for null and for tools the panel does not
    // serve.
    prepare(tool);
    if (!serves(tool))
        return;
    // Without the block, each value set here would come back as an edit and be written to the
    // whole selection.
    blockEditorSignals(true);
    for (const Binding& b : qAsConst(m_bindings))
    {
        QVariant value = b.read(tool);
        // Only a field that reads as invalid takes its default; a stored 0 or false is kept.
        if (!value.isValid() && b.whenAbsent.isValid())
        {
            // A locked template's robot stays as its file holds it: the default is only shown.
            if (!ovTemplateLock::isLocked(tool->image()))
                b.write(tool, b.whenAbsent);
            value = b.whenAbsent;
        }
        switch (b.shown)
        {
        case Shown::Inverted:
            setWidgetValue(b.widget, !value.toBool());
            break;
        case Shown::RatioIndex:
            // A true flag is item 0 and a false one item 1. editorChanged turns it back the same
            // way, so the two must be changed together.
            setWidgetValue(b.widget, value.toBool() ? 0 : 1);
            break;
        default:
            setWidgetValue(b.widget, value);
            break;
        }
    }
    // Follows the loop because it reads the loaded widget values. The hooks after it also run
    // while signals are blocked, so what they set in registered editors is not taken for an edit.
    applyEnables();
    afterLoad(tool);
    refreshDependentWidgets();
    blockEditorSignals(false);
}

// --- write

void ovbParaPanel::editorChanged(QWidget* widget)
{
    // Inspection parameters are an administrator's: a disabled panel is not the only guard, so a
    // change that reaches the panel otherwise is refused and the widgets show the robot again.
    if (!ovUserDatabase::instance()->isAdministrator())
    {
        ovLog::instance()->showLogInfo(tr("Inspection parameters can be changed by an administrator only."), 2);
        // Reloading blocks the editors, so putting the old values back does not lead here again.
        setRobot(m_robot.data());
        return;
    }
    // Names the edited widget while the writes and the refresh of dependent widgets run; it is
    // cleared right after.
    m_editing = widget->objectName();
    const QVariant shown = widgetValue(widget);
    // Collected once before the loop, since the same bindings apply to every tool of the
    // selection.
    QList<const Binding*> changed;
    for (const Binding& b : qAsConst(m_bindings))
        if (b.widget == widget)
            changed.append(&b);
    // The edit goes to all served tools the host reports as selected, not just to the one loaded
    // in the form.
    for (ovMTBase* robot : servedSelection())
    {
        for (const Binding* b : qAsConst(changed))
        {
            QVariant value = shown;
            if (b->shown == Shown::Inverted)
                value = !shown.toBool();
            else if (b->shown == Shown::RatioIndex)
                value = shown.toInt() == 0;
            b->write(robot, value);
            afterWrite(robot, b->key);
        }
        // A widget without a binding has nothing to write, so the hook gets its object name in
        // place of a key.
        if (changed.isEmpty())
            afterWrite(robot, m_editing);
        // The field is written and repainted now, while inspection and saving wait for settle.
        touch(robot);
        robot->update();
    }
    refreshDependentWidgets();
    m_editing.clear();
    m_settleTimer->start();
}

void ovbParaPanel::settle()
{
    // settle is also called directly from setRobot; a timer left running would then fire once
    // more.
    m_settleTimer->stop();
    QList<ovMTBase*> edited;
    // Tools deleted since their edit have turned null in the list and are dropped.
    for (const QPointer<ovMTBase>& p : qAsConst(m_pending))
        if (p)
            edited.append(p.data());
    // Emptied before the inspections, so a setRobot call made during them does not settle the same
    // edits again.
    m_pending.clear();
    if (m_host)
    {
        // The hooks around the inspection may change editors; blocked, those changes do not count
        // as new edits.
        blockEditorSignals(true);
        for (ovMTBase* tool : qAsConst(edited))
        {
            // Tools that are no robots have nothing to inspect and are only repainted.
            if (auto* robot = qobject_cast<ovbRobot*>(tool))
            {
                beforeInspect(robot);
                m_host->inspectRobot(robot, false);
                afterInspect(robot);
            }
            tool->update();
        }
        // Runs once for the whole batch, after the last inspection and before the editors report
        // again.
        if (!edited.isEmpty())
            afterSettle(edited);
        blockEditorSignals(false);
        // Saved after the inspections, so that what they and the hooks changed in the tools is
        // included.
        if (!edited.isEmpty())
            m_host->saveEditedTools(edited);
        // Refreshed even when no edited tool is left, for instance after all of them were deleted.
        m_host->refreshInspectionImage();
    }
    // Sent on each settle, also without a host or without edits, so receivers cannot take it as
    // proof that something changed.
    emit sigSettled();
}
