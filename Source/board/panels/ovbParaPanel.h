// The common machinery of the robot parameter panels. A panel is a table of bindings, each tying
// one editing widget to one parameter of a robot (a field of the robot or a dynamic property).
// Loading a robot fills the widgets with their signals blocked, so showing a robot never writes
// back. An edit writes only the parameter of the widget that changed onto every selected robot
// the panel serves: values a widget cannot show (outside its range, or absent) stay as stored on
// an unrelated edit. The re-inspection and the template write-back wait until the edits settle,
// so a spin box held down re-inspects and rewrites the template once, not once per step.
#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>

class ovbPanelHost;
class ovbRobot;
class ovMTBase;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTimer;

class ovbParaPanel : public QWidget
{
    Q_OBJECT
public:
    // How a widget shows its parameter.
    enum class Shown
    {
        Plain,       // check state, spin value or combo index as stored
        Inverted,    // a check box that shows the negation of a bool
        RatioIndex,  // a "Ratio"/"Pixel" combo: index 0 is the bool true
        FirstEntry,  // entry 0 of a per-section list
        LandEntries, // entries 0 and 2 of a per-section list (both lands of a chip share a limit)
    };

    struct Binding
    {
        QWidget* widget = nullptr;
        QString key; // parameter name as stored with the robot
        Shown shown = Shown::Plain;
        std::function<QVariant(ovMTBase*)> read;
        std::function<void(ovMTBase*, const QVariant&)> write;
        QVariant whenAbsent; // written onto a robot lacking the property before it is shown
    };

    explicit ovbParaPanel(const QString& context, QWidget* parent = nullptr);
    ~ovbParaPanel() override;

    void setDock(ovbPanelHost* host) { m_host = host; }
    ovbPanelHost* dock() const { return m_host; }

    // Loads a robot (or other tool) of a type the panel serves; others leave the widgets alone.
    virtual void setRobot(QObject* robot);
    ovMTBase* robot() const { return m_robot.data(); }
    virtual bool serves(const ovMTBase* tool) const;
    bool servesType(int typeId) const { return m_types.contains(typeId); }

    // Runs what waits for the edits to settle now: re-inspection of the edited robots, the
    // template write-back and the preview redraw. Loading another robot does it first.
    void settle();
    bool hasPendingEdits() const { return !m_pending.isEmpty(); }
    // Milliseconds of quiet after the last edit before the panel settles.
    void setSettleDelay(int ms);

    QWidget* editor(const QString& objectName) const;
    const QList<Binding>& bindings() const { return m_bindings; }

signals:
    // After the edited robots were re-inspected and written back.
    void sigSettled();

protected:
    void changeEvent(QEvent* event) override;

    // --- hooks of the panels
    // Every call, before the type check: rows shown only in debug mode and the like.
    virtual void prepare(ovMTBase* robot) { Q_UNUSED(robot); }
    // After the widgets were filled (signals still blocked).
    virtual void afterLoad(ovMTBase* robot) { Q_UNUSED(robot); }
    // After `key` was written onto `robot` (also for edits without a binding, key = object name).
    virtual void afterWrite(ovMTBase* robot, const QString& key)
    {
        Q_UNUSED(robot);
        Q_UNUSED(key);
    }
    // Before and after the re-inspection of one robot at settling.
    virtual void beforeInspect(ovbRobot* robot) { Q_UNUSED(robot); }
    virtual void afterInspect(ovbRobot* robot) { Q_UNUSED(robot); }
    // After the edited tools were re-inspected, before they are written back.
    virtual void afterSettle(const QList<ovMTBase*>& edited) { Q_UNUSED(edited); }
    // After any edit and after loading: suffixes and enabled states that depend on several widgets.
    virtual void refreshDependentWidgets() {}

    // --- building the form
    void serve(std::initializer_list<int> typeIds);
    QLabel* label(const char* name, const char* text);
    QCheckBox* check(const char* name, const char* text, bool checked = false);
    QRadioButton* radio(const char* name, const char* text, bool checked = false);
    QSpinBox* spin(const char* name, int min, int max, int value, const char* suffix = "", bool flat = true);
    QDoubleSpinBox* dspin(const char* name, double min, double max, double value, double step = 0.1, int decimals = 2);
    QComboBox* combo(const char* name, std::initializer_list<const char*> items);
    QGroupBox* group(const char* name, const char* title, bool checkable = false);
    void setText(QWidget* widget, const char* text);
    void setTip(QWidget* widget, const char* tip);
    // Lays out one grid row: null cells stay empty.
    static void row(QGridLayout* grid, int r, std::initializer_list<QWidget*> cells);
    // `control` checked enables (or, inverted, disables) the targets, at load and on toggle.
    void enables(QWidget* control, std::initializer_list<QWidget*> targets, bool inverted = false);
    void applyEnables();

    // --- bindings
    Binding& bindField(QWidget* widget, const QString& key, std::function<QVariant(ovMTBase*)> read,
                       std::function<void(ovMTBase*, const QVariant&)> write, Shown shown = Shown::Plain);
    Binding& bindProperty(QWidget* widget, const char* key, const QVariant& whenAbsent = QVariant(),
                          Shown shown = Shown::Plain);
    Binding& bindList(QWidget* widget, const char* key, QVector<int> ovbRobot::*list, Shown shown = Shown::FirstEntry);
    // Entry `index` of a per-section list (the list grows to hold it when written).
    Binding& bindEntry(QWidget* widget, const char* key, QVector<int> ovbRobot::*list, int index);
    // A named member of the robot class R (saved under its own name).
    template <class R, typename T>
    Binding& bindMember(QWidget* widget, const char* key, T R::*member, Shown shown = Shown::Plain)
    {
        return bindField(
            widget, QString::fromLatin1(key),
            [member](ovMTBase* t) -> QVariant {
                auto* r = qobject_cast<R*>(t);
                return r ? QVariant::fromValue(r->*member) : QVariant();
            },
            [member](ovMTBase* t, const QVariant& v) {
                if (auto* r = qobject_cast<R*>(t))
                    r->*member = v.value<T>();
            },
            shown);
    }
    // A widget that is not a parameter but still asks for a write (a button, the ring's degree).
    void watch(QWidget* widget);

    // Robots of the host's selection that this panel serves.
    QList<ovMTBase*> servedSelection() const;
    // Marks a robot for re-inspection and write-back at settling (for edits made by hooks).
    void touch(ovMTBase* robot);
    QString senderName() const { return m_editing; }

    void blockEditorSignals(bool block);
    static QVariant widgetValue(const QWidget* widget);
    static void setWidgetValue(QWidget* widget, const QVariant& value);

private:
    void editorChanged(QWidget* widget);
    void retranslateUi();
    void connectEditor(QWidget* widget);

    QString m_context;
    ovbPanelHost* m_host = nullptr;
    QPointer<ovMTBase> m_robot;
    QList<int> m_types;
    QList<Binding> m_bindings;
    QList<QWidget*> m_editors;
    QHash<QWidget*, QByteArray> m_texts;
    QHash<QWidget*, QByteArray> m_tips;
    QHash<QComboBox*, QList<QByteArray>> m_items;
    struct Enable
    {
        QWidget* control;
        QList<QWidget*> targets;
        bool inverted;
    };
    QList<Enable> m_enables;
    QList<QPointer<ovMTBase>> m_pending;
    QTimer* m_settleTimer = nullptr;
    QString m_editing;
};
