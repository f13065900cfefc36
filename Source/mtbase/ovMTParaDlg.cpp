/*
 * Floats a dock over an image view and shows the parameter panel that fits a tool. Makers are
 * registered per tool type with registerPanel(); setMeasurementTool() looks one up and swaps the
 * hosted panel. Once the constructor has made the view the parent, positions are view coordinates,
 * and both resizing and dragging limit them to a margin of one pixel. A drag needs the press
 * first, as it stores the grip point.
 */
#include "mtbase/ovMTParaDlg.h"

#include "mtbase/ovMTBase.h"
#include "mtbase/ovMTParaBase.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovGraphicsView.h"

#include <QGridLayout>
#include <QMetaObject>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace
{
// The map is created on the first call, so makers can be registered during static initialisation
// of other source files, whatever their order.
QMap<int, ovMTParaDlg::PanelMaker>& panelMakers()
{
    static QMap<int, ovMTParaDlg::PanelMaker> makers;
    return makers;
}
} // namespace

void ovMTParaDlg::registerPanel(int typeId, const PanelMaker& maker)
{
    panelMakers().insert(typeId, maker);
}

ovMTParaDlg::ovMTParaDlg(QWidget* parent) : QDockWidget(parent)
{
    setupUi();
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    setStyleSheet(QStringLiteral("QToolButton:hover "
                                 "{background-color:rgb(9,84,186);color:white;font:bold;border-radius:1px;}\t\t"
                                 "QToolButton:checked "
                                 "{background-color:rgb(9,84,186);color:white;font:bold;border-radius:1px;}"));
    // The dock lives in the main view, whichever view asked for it.
    ovGraphicsView* mainView = ovCore_DisplayFramework::instance()->mainView();
    QWidget* view0 = ovCore_DisplayFramework::instance()->viewByName(QStringLiteral("View0"));
    if (!view0)
        view0 = mainView;
    // If neither view is found the cast gives null, and the dock keeps its given parent and does
    // not follow any resizing.
    if (auto* gv = qobject_cast<ovGraphicsView*>(view0))
    {
        connect(gv, &ovGraphicsView::sigResized, this, &ovMTParaDlg::slotViewResized);
        setParent(gv);
        setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
        const QRect g = gv->geometry();
        move(g.width() - width() - 31, g.y() + 1);
    }
    setAllowedAreas(Qt::NoDockWidgetArea);
}

// Nothing to delete by hand: setWidget() made m_widget a child of the dock, and the layouts and
// the panel belong to m_widget.
ovMTParaDlg::~ovMTParaDlg() = default;

void ovMTParaDlg::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovMTParaDlg"));
    resize(344, 263);
    m_widget = new QWidget();
    m_widget->setObjectName(QStringLiteral("widget"));
    m_verticalLayout = new QVBoxLayout(m_widget);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(6);
    m_verticalLayout->setContentsMargins(11, 11, 11, 11);
    m_gridLayout = new QGridLayout();
    m_gridLayout->setObjectName(QStringLiteral("gridLayout_2"));
    m_gridLayout->setSpacing(6);
    m_verticalLayout->addLayout(m_gridLayout);
    setWidget(m_widget);
    retranslateUi();
    QMetaObject::connectSlotsByName(this);
}

void ovMTParaDlg::retranslateUi()
{
    setWindowTitle(tr("ovMTParaDlg"));
}

// A null tool leaves title and panel as they are. For a type without a maker the old panel is
// still deleted, so panel() returns null afterwards; pointers to the old panel are dead after this
// call.
void ovMTParaDlg::setMeasurementTool(ovMTBase* tool)
{
    if (!tool)
        return;
    if (m_panel)
    {
        m_verticalLayout->removeWidget(m_panel);
        delete m_panel;
        m_panel = nullptr;
    }
    setWindowTitle(tool->typeName());
    // An unknown type gives an empty function, which has to be tested because calling it would
    // throw.
    const PanelMaker maker = panelMakers().value(tool->typeId());
    if (maker)
    {
        m_panel = maker(tool, m_widget);
        if (m_panel)
        {
            m_verticalLayout->addWidget(m_panel);
            adjustSize();
        }
    }
}

void ovMTParaDlg::setVisible(bool visible)
{
    QDockWidget::setVisible(visible);
}

void ovMTParaDlg::slotViewResized(QSize newSize, QSize oldSize)
{
    int x = pos().x();
    int y = pos().y();
    const int w = width();
    const int h = height();
    const int oldX = x;
    const int oldY = y;
    // A dock that touched the old right margin stays on it: width 344 at x 655 in a view of 1000
    // moves to 855 when the view grows to 1200. The lower limit comes last, so in a view smaller
    // than the dock the top left corner stays visible.
    if (x > newSize.width() - w - 1 || x == oldSize.width() - w - 1)
        x = newSize.width() - w - 1;
    if (y > newSize.height() - h - 1 || y == oldSize.height() - h - 1)
        y = newSize.height() - h - 1;
    if (x <= 0)
        x = 1;
    if (y <= 0)
        y = 1;
    if (x != oldX || y != oldY)
        move(x, y);
}

void ovMTParaDlg::mousePressEvent(QMouseEvent* event)
{
    QDockWidget::mousePressEvent(event);
    m_pressX = event->pos().x();
    m_pressY = event->pos().y();
    m_dragging = true;
}

void ovMTParaDlg::mouseMoveEvent(QMouseEvent* event)
{
    QDockWidget::mouseMoveEvent(event);
    if (!m_dragging || !parentWidget())
        return;
    // Subtracting the grip point keeps the same spot of the dock under the cursor: gripped at 20
    // with the cursor at 125 in the parent, the dock goes to 105.
    const QPoint p = mapToParent(event->pos());
    int x = p.x() - m_pressX;
    int y = p.y() - m_pressY;
    if (x <= 0)
        x = 1;
    if (y <= 0)
        y = 1;
    const QWidget* parent = parentWidget();
    if (x > parent->width() - width() - 1)
        x = parent->width() - width() - 1;
    if (y > parent->height() - height() - 1)
        y = parent->height() - height() - 1;
    move(x, y);
}

void ovMTParaDlg::mouseReleaseEvent(QMouseEvent* event)
{
    QDockWidget::mouseReleaseEvent(event);
    m_dragging = false;
}

void ovMTParaDlg::closeEvent(QCloseEvent* event)
{
    QDockWidget::closeEvent(event);
}
