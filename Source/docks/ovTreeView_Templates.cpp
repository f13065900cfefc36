/*
 * Passes mouse events on as signals after the base class has handled them, runs a context menu
 * filled from outside, and lets keys through only for an administrator. setBuilding switches the
 * view between normal work and a disabled state in which a timer calls slotUpdateBuilding to
 * redraw the moving border. The event pointers in the signals are valid only during the emission,
 * so they need direct connections.
 */
#include "docks/ovTreeView_Templates.h"

#include "base/ovUserDatabase.h"
#include "base/ovStyles.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {
double g_buildingProgress = 0.0;

// The group every template folder has is kept under its English name in the index and in the
// model (everything finds it by that name); the tree shows it in the interface language.
const char* const kDefaultGroup = QT_TRANSLATE_NOOP("ovDock_Templates", "Default Group");

// Translates at painting time only; the model and the editor keep the English text that lookups
// need.
class TemplateNamesDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        if (value.userType() == QMetaType::QString && value.toString() == QLatin1String(kDefaultGroup))
            return QCoreApplication::translate("ovDock_Templates", kDefaultGroup);
        return QStyledItemDelegate::displayText(value, locale);
    }
};
} // namespace

ovTreeView_Templates::ovTreeView_Templates(QWidget* parent)
    : QTreeView(parent), m_menu(new QMenu(this)), m_progressTimer(new QTimer)
{
    // Parented to the view, the menu is found under the dock by screen readers and closes with
    // it, like the window's other menus.
    m_menu->setObjectName(QStringLiteral("templatesContextMenu"));
    setHeaderHidden(true);
    setExpandsOnDoubleClick(true);
    // By hand, only the platform's edit key starts a rename, and keyPressEvent passes that key on
    // for administrators only.
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    connect(m_progressTimer, &QTimer::timeout, this, &ovTreeView_Templates::slotUpdateBuilding);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &ovTreeView_Templates::slotShowContextMenu);
    setMouseTracking(true);
    setItemDelegate(new TemplateNamesDelegate(this));
}

ovTreeView_Templates::~ovTreeView_Templates()
{
    // The timer has no parent, so nothing else deletes it.
    delete m_progressTimer;
}

QString ovTreeView_Templates::normalStyle()
{
    return ovStyles::treeListStyle() +
           QStringLiteral("QTreeView {background-color:rgb(24,24,24); border: 1px solid #363636;}"
                          "QTreeView::branch:selected {background-color : rgb(120,50,50);}");
}

double ovTreeView_Templates::buildingProgress()
{
    return g_buildingProgress;
}

void ovTreeView_Templates::setBuilding(bool building)
{
    m_building = building;
    setEnabled(!building);
    setMouseTracking(!building);
    if (building)
    {
        m_progressTimer->start(100);
    }
    else
    {
        m_progressTimer->stop();
        // The last gradient would otherwise stay on the view after the timer stops.
        setStyleSheet(normalStyle());
    }
}

void ovTreeView_Templates::slotUpdateBuilding()
{
    // At 0.02 for each 100 ms tick, one sweep from 0 to 1 takes about five seconds.
    g_buildingProgress += 0.02;
    if (g_buildingProgress > 1.0)
        g_buildingProgress = 0.0;
    // The red peak stands at the current position between two black ends, so 0.5 puts it in the
    // middle of the border.
    setStyleSheet(QStringLiteral("QTreeView {border-bottom:5px solid qlineargradient(x1: 0, y1: 1, x2: 1, y2: 1, "
                                 "stop: 0 #000000, stop: %1 #FF0000, stop: 1 #000000);color:rgb(255,255,255);}")
                      .arg(g_buildingProgress));
}

void ovTreeView_Templates::slotShowContextMenu(const QPoint& pos)
{
    m_menu->exec(viewport()->mapToGlobal(pos));
}

void ovTreeView_Templates::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeView::mouseReleaseEvent(event);
    emit sigMouseReleased(event);
}

void ovTreeView_Templates::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeView::mouseDoubleClickEvent(event);
    emit sigMouseDoubleClicked();
}

void ovTreeView_Templates::mouseMoveEvent(QMouseEvent* event)
{
    QTreeView::mouseMoveEvent(event);
    emit sigMouseMoved(event);
}

// For other users the key is accepted without effect, so it does not travel on to the parent
// widgets either.
void ovTreeView_Templates::keyPressEvent(QKeyEvent* event)
{
    if (ovUserDatabase::instance()->isAdministrator())
        QTreeView::keyPressEvent(event);
    else
        event->accept();
}

void ovTreeView_Templates::keyReleaseEvent(QKeyEvent* event)
{
    if (ovUserDatabase::instance()->isAdministrator())
        QWidget::keyReleaseEvent(event);
    else
        event->accept();
}
