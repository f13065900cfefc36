// The display framework: views, layouts, the main and the active view, and the relays between
// scenes, views and the image manager.

#include "views/ovCore_DisplayFramework.h"
#include "views/ovLogPanelLimits.h"

#include "core/ovCore_ImageManager.h"
#include "core/ovCore_PictureShowing.h"
#include "base/ovUserDatabase.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "base/ovLog.h"
#include "views/ovDisplayPeers.h"
#include "views/ovGraphicsView.h"
#include "views/ovSceneProcessingBase.h"
#include "views/ovViewsHooks.h"
#include "views/ovWebImageFetcher.h"

#include <QMetaObject>
#include <QSplitter>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <typeinfo>

namespace
{
// The two style sheets are how the user sees which view is active: slotSetActiveView gives the old
// view kInactiveStyle and the new one kActiveStyle. The constructor starts with View0 as the
// bright one.
const char* const kActiveStyle = "QGraphicsView {border:1px solid #808080;}";
const char* const kInactiveStyle = "QGraphicsView {border:1px solid #404040;}";
ovCore_DisplayFramework* s_framework = nullptr;

// The sizes a layout asks of a splitter, kept on it: the real sizes follow once the handles
// and the widgets' minimum sizes have had their say.
void requestSizes(QSplitter* splitter, const QList<int>& sizes)
{
    // A dynamic property holds the request because QSplitter::sizes() reports only what came out
    // of it. setSizes treats the numbers as weights when their sum differs from the space there
    // is, so the rounding losses of the callers' divisions do no harm.
    splitter->setProperty("ovRequestedSizes", QVariant::fromValue(sizes));
    splitter->setSizes(sizes);
}
} // namespace

// --- peers of the image manager

bool ovDisplayPeers::isDisplayHidden() const
{
    // The image library may take the image area's place; before the window shows anything the
    // area counts as shown.
    if (!ovCore_DisplayFramework::exists())
        return false;
    // instance() builds the framework when there is none, so exists() is asked first; a mere
    // question about visibility must not create the widget.
    ovCore_DisplayFramework* framework = ovCore_DisplayFramework::instance();
    return framework->window()->isVisible() && !framework->isVisible();
}

// Compares pointers over all four views, including those the current layout leaves out. The null
// test matters because a view without an image would otherwise match a null argument and the
// answer would be true.
bool ovDisplayPeers::isShownInAnyView(const ovImage* image) const
{
    if (!image || !ovCore_DisplayFramework::exists())
        return false;
    for (ovGraphicsView* view : ovCore_DisplayFramework::instance()->views())
        if (view->image() == image)
            return true;
    return false;
}

void ovDisplayPeers::clearLogPanel()
{
    if (ovCore_DisplayFramework::exists())
        ovCore_DisplayFramework::instance()->clearLogPanel();
}

// Repaints only the scene rectangle of the active view. Without a framework, an active view or a
// scene there is nothing to repaint and the call ends quietly.
void ovDisplayPeers::updateActiveScene()
{
    if (!ovCore_DisplayFramework::exists())
        return;
    ovGraphicsView* view = ovCore_DisplayFramework::instance()->activeView();
    if (view && view->scene())
        view->scene()->update(view->scene()->sceneRect());
}

// The hook is a pointer that may be unset; then the request is dropped.
void ovDisplayPeers::showImageLoadingAssistant(const QString& folder)
{
    if (ovViewsHooks::showImageLoadingAssistant)
        ovViewsHooks::showImageLoadingAssistant(folder);
}

// --- construction

ovCore_DisplayFramework* ovCore_DisplayFramework::instance()
{
    // Built on first use. The constructor stores itself in s_framework as its first step, so code
    // that runs during construction and calls instance() gets this same object instead of starting
    // a second one.
    if (!s_framework)
        s_framework = new ovCore_DisplayFramework;
    return s_framework;
}

// Turns false again in the destructor, after which the peers above fall back to their answers for
// a missing framework.
bool ovCore_DisplayFramework::exists()
{
    return s_framework != nullptr;
}

ovCore_DisplayFramework::ovCore_DisplayFramework() : QWidget(nullptr)
{
    s_framework = this;
    setupUi();
    setAttribute(Qt::WA_InputMethodEnabled);

    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    // typeid compares the exact class, which a dynamic_cast would not do: the default peers are
    // replaced, while peers of a derived class that are already set stay in place.
    if (typeid(*manager->peers()) == typeid(ovCore_ImageManagerPeers))
        manager->setPeers(new ovDisplayPeers);

    for (int i = 0; i < 4; ++i)
    {
        // The name belongs to the view object for life, whatever place slotSwitchView gives it
        // later, so "View0" need not be the main view.
        auto* view = new ovGraphicsView(this, QStringLiteral("View%1").arg(i));
        if (i > 0)
            view->setStyleSheet(QLatin1String(kInactiveStyle));
        m_allViews.append(view);
    }
    // Two rules start here and slotSwitchView keeps them: m_allViews[0] is m_mainView, and
    // m_otherViews[i] is m_allViews[i + 1]. The layouts use both lists interchangeably and rely on
    // this.
    m_otherViews = {m_allViews[1], m_allViews[2], m_allViews[3]};
    m_mainView = m_allViews[0];
    for (ovGraphicsView* view : qAsConst(m_allViews))
    {
        // These slots find the view they serve through sender() or an argument, so one set of
        // slots does for all four views.
        connect(view, &ovGraphicsView::sigMouseMovingEvent, this, &ovCore_DisplayFramework::slotMouseMoveEvent);
        connect(view, &ovGraphicsView::sigMousePressEvent, this, &ovCore_DisplayFramework::slotMousePressEvent);
        connect(view, &ovGraphicsView::sigMouseReleaseEvent, this, &ovCore_DisplayFramework::slotMouseReleaseEvent);
        connect(view, &ovGraphicsView::sigSwitchMe, this, &ovCore_DisplayFramework::slotSwitchView);
        connect(view, &ovGraphicsView::sigImageDisplayingHere, this,
                &ovCore_DisplayFramework::slotImageDisplayingInView);
        connect(view, &ovGraphicsView::sigSetActiveView, this, &ovCore_DisplayFramework::slotSetActiveView);
        // View0 gets no scene here; its scene comes through showScene. The other three keep one of
        // their own, recorded in m_ownScenes so that the destructor can delete it.
        if (view == m_allViews[0])
            continue;
        auto* scene = new ovSceneProcessingBase(QString(), QString());
        m_ownScenes.append(scene);
        connect(scene, &ovSceneBase::sigMTDrawingFinished, this, &ovCore_DisplayFramework::sigMTDrawingFinished);
        scene->activateScene();
        view->setViewScene(scene);
        connect(scene, &QGraphicsScene::selectionChanged, this, &ovCore_DisplayFramework::slotSelectionChanged);
    }
    m_activeView = m_allViews[0];
    m_activeView->setStyleSheet(QLatin1String(kActiveStyle));
    m_layout->addWidget(m_allViews[0]);

    // The splitters start without a parent because setDisplayLayout nests them differently from
    // layout to layout. Until the first call only View0 stands in m_layout.
    m_vertical = new QSplitter(Qt::Vertical);
    m_horizontalA = new QSplitter(Qt::Horizontal);
    m_horizontalB = new QSplitter(Qt::Horizontal);

    // The manager reports the image to work on, and slotSetProcessingImage puts it into the active
    // view.
    connect(manager, &ovCore_ImageManager::sigSetProcessingImage, this,
            &ovCore_DisplayFramework::slotSetProcessingImage);
    // A large picture drawn beside the window: the views say they are busy, and keep answering.
    connect(ovCore_PictureShowing::instance(), &ovCore_PictureShowing::sigShowingStarted, this,
            [this] { setCursor(Qt::BusyCursor); });
    connect(ovCore_PictureShowing::instance(), &ovCore_PictureShowing::sigShowingFinished, this,
            [this] { unsetCursor(); });

    // The panel is a child of this widget but not part of m_layout: it floats over the views, and
    // placeLogPanel sets its geometry by hand.
    m_logPanel = new QTextEdit(this);
    m_logPanel->setReadOnly(true);
    // Once the limit is reached, each new block pushes out the oldest one, so a long session
    // cannot make the document grow without end.
    m_logPanel->document()->setMaximumBlockCount(ovLogPanelLimits::kMaxLines);
    m_logPanel->hide();
    connect(ovLog::instance(), &ovLog::sigShowLogInfo, this, &ovCore_DisplayFramework::slotShowGeneralInfo);
    connect(ovLog::instance(), &ovLog::sigShowPopInfo, this, &ovCore_DisplayFramework::slotShowPopInfo);

    m_webFetcher = new ovWebImageFetcher(this);
    connect(m_webFetcher, &ovWebImageFetcher::sigImageFetched, this, [](cv::Mat pixels, QUrl url) {
        ovCore_ImageManager* im = ovCore_ImageManager::instance();
        // The image is built first and registered only if it has a pixmap item. One that fails
        // this test is deleted here, and deleting null is harmless when no image was made at all.
        ovImage* img = im->newImageFromMat(pixels, QStringLiteral("internet-image"), QString());
        if (img && img->existingPixmapItem())
        {
            im->addImage(img, false);
            return;
        }
        // Pixels of a kind no view draws: nothing was registered.
        delete img;
        ovLog::instance()->showLogInfo(
            tr("Web image not loaded [%1]: %2").arg(url.toDisplayString(), ovImage::tr("its pixels cannot be read")),
            2);
    });
    // A failed fetch ends as a log line with the address and the reason; no image is created.
    connect(m_webFetcher, &ovWebImageFetcher::sigFailed, this, [](QUrl url, QString reason) {
        ovLog::instance()->showLogInfo(tr("Web image not loaded [%1]: %2").arg(url.toDisplayString(), reason), 2);
    });
}

ovCore_DisplayFramework::~ovCore_DisplayFramework()
{
    // The scenes of View1..View3 outlive their views on purpose (images keep pointing at
    // them until the process ends); views go with the widget tree.
    for (ovGraphicsView* view : qAsConst(m_allViews))
        view->setScene(nullptr);
    // Views outside the current layout have no parent; the others go with their splitter or
    // with this widget.
    for (ovGraphicsView* view : qAsConst(m_allViews))
        if (!view->parent())
            delete view;
    delete m_vertical;
    delete m_horizontalA;
    delete m_horizontalB;
    // A QGraphicsView does not own its scene, so the three scenes built by the constructor need a
    // delete of their own. It comes after setScene(nullptr) has detached every view; a scene
    // handed in through showScene is not in this list and is left alone.
    for (ovSceneProcessingBase* scene : qAsConst(m_ownScenes))
        delete scene;
    if (s_framework == this)
        s_framework = nullptr;
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    // Takes back the constructor's peers only when they are exactly ovDisplayPeers; peers of
    // another class set in the meantime stay.
    if (typeid(*manager->peers()) == typeid(ovDisplayPeers))
        manager->setPeers(nullptr);
}

void ovCore_DisplayFramework::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovCore_DisplayFramework"));
    // This runs before m_logPanel exists, while resizeEvent uses that pointer. It works because Qt
    // holds back the resize event of a hidden widget until it is shown, so the widget must not be
    // shown during construction.
    resize(642, 447);
    m_layout = new QVBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("verticalLayout"));
    // Without spacing and margins the arranged widget fills the area to its edges, so width() and
    // height() are the very space that setDisplayLayout divides.
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    retranslateUi();
    QMetaObject::connectSlotsByName(this);
}

// Also called by changeEvent, so the title follows a language change at run time.
void ovCore_DisplayFramework::retranslateUi()
{
    setWindowTitle(tr("Display Frameowork"));
}

// Returns null when no view bears the name. The search goes by name since positions in m_allViews
// change with slotSwitchView.
ovGraphicsView* ovCore_DisplayFramework::viewByName(const QString& name) const
{
    for (ovGraphicsView* view : m_allViews)
        if (view->viewName() == name)
            return view;
    return nullptr;
}

bool ovCore_DisplayFramework::isEditingAllowed() const
{
    // Asked first, so an administrator may edit even when the active view is empty or shows a
    // template. For others an empty view means no.
    if (ovUserDatabase::instance()->isAdministrator())
        return true;
    ovImage* img = m_activeView ? m_activeView->image() : nullptr;
    return img && img->kind() == ovImage::KindImage;
}

// --- layouts

void ovCore_DisplayFramework::setDisplayLayout(int n)
{
    // Anything but the seven layouts would leave the image area empty.
    if (n < 1 || n > 7)
        return;
    // Everything is taken apart before anything is placed. m_otherViews and m_mainView together
    // are all four views, so none stays behind in a splitter of the old layout.
    for (ovGraphicsView* view : qAsConst(m_otherViews))
        view->setParent(nullptr);
    m_mainView->setParent(nullptr);
    for (QSplitter* s : {m_vertical, m_horizontalA, m_horizontalB})
    {
        // Layout 2 puts m_vertical into m_horizontalA and layout 3 does the reverse. Detaching all
        // three splitters first keeps one from becoming the child of its own child.
        s->setParent(nullptr);
        // An invalid QVariant removes the property, so a splitter unused by the new layout carries
        // no sizes of the old one.
        s->setProperty("ovRequestedSizes", QVariant());
    }
    m_logPanel->setParent(nullptr);
    m_currentLayout = n;

    // The shares are whole-number divisions. At the initial 642 by 447, layout 2 asks for 481 and
    // 160 across and 223 twice down; layout 3 asks for 214 three times across, and 298 and 149
    // down.
    const int w = width();
    const int h = height();
    QWidget* arranged = nullptr;
    switch (n)
    {
    case 1:
        // The single view is the active one, not the main one, so a user who enlarges a small view
        // sees the view last worked in.
        arranged = m_activeView;
        break;
    case 2:
        m_horizontalA->addWidget(m_allViews[0]);
        // The splitter goes in after the view and so stands to its right. Being nested gives it a
        // parent, by which the loop below knows to show it.
        m_horizontalA->addWidget(m_vertical);
        m_vertical->addWidget(m_allViews[1]);
        m_vertical->addWidget(m_allViews[2]);
        requestSizes(m_horizontalA, {3 * w / 4, w / 4});
        requestSizes(m_vertical, {h / 2, h / 2});
        arranged = m_horizontalA;
        break;
    case 3:
        // The main view takes the upper two thirds and the other three share the strip below.
        m_vertical->addWidget(m_mainView);
        m_vertical->addWidget(m_horizontalA);
        for (ovGraphicsView* view : qAsConst(m_otherViews))
            m_horizontalA->addWidget(view);
        requestSizes(m_horizontalA, {w / 3, w / 3, w / 3});
        requestSizes(m_vertical, {2 * h / 3, h / 3});
        arranged = m_vertical;
        break;
    case 4:
        // Two views side by side; the last two of m_otherViews stay without a parent and therefore
        // hidden.
        m_horizontalA->addWidget(m_mainView);
        m_horizontalA->addWidget(m_otherViews[0]);
        requestSizes(m_horizontalA, {w / 2, w / 2});
        arranged = m_horizontalA;
        break;
    case 5:
        // Like layout 2, but with all three small views in the right-hand column.
        m_horizontalA->addWidget(m_allViews[0]);
        m_horizontalA->addWidget(m_vertical);
        for (int i = 1; i < 4; ++i)
            m_vertical->addWidget(m_allViews[i]);
        requestSizes(m_horizontalA, {3 * w / 4, w / 4});
        requestSizes(m_vertical, {h / 3, h / 3, h / 3});
        arranged = m_horizontalA;
        break;
    case 6:
        // A two by two grid: each horizontal splitter is one row, and the main view is at the top
        // left.
        m_vertical->addWidget(m_horizontalA);
        m_vertical->addWidget(m_horizontalB);
        m_horizontalA->addWidget(m_mainView);
        m_horizontalA->addWidget(m_otherViews[0]);
        m_horizontalB->addWidget(m_otherViews[1]);
        m_horizontalB->addWidget(m_otherViews[2]);
        requestSizes(m_horizontalA, {w / 2, w / 2});
        requestSizes(m_horizontalB, {w / 2, w / 2});
        requestSizes(m_vertical, {h / 2, h / 2});
        arranged = m_vertical;
        break;
    case 7:
        m_vertical->addWidget(m_mainView);
        m_vertical->addWidget(m_otherViews[0]);
        requestSizes(m_vertical, {h / 2, h / 2});
        arranged = m_vertical;
        break;
    }
    // The loops below show only what has a parent again. A parentless widget that is shown becomes
    // a window of its own, so the views left out of the layout must be skipped.
    if (arranged)
    {
        arranged->setParent(this);
        m_layout->addWidget(arranged, 0);
        // Taking a widget out of its parent hides it; everything placed again is shown.
        for (ovGraphicsView* view : qAsConst(m_allViews))
            if (view->parent())
                view->show();
        for (QSplitter* s : {m_vertical, m_horizontalA, m_horizontalB})
            if (s->parent())
                s->show();
        arranged->show();
    }
    // Each layout change closes the log panel. The flag is reset together with hide(), so that the
    // next toggleLogPanel opens it instead of hiding it once more.
    m_logPanel->setParent(this);
    m_logPanel->hide();
    m_logPanelShown = false;
}

void ovCore_DisplayFramework::connectScene(ovSceneBase* scene)
{
    // showScene may bring the same scene many times; Qt::UniqueConnection keeps one tool from
    // being announced several times.
    connect(scene, &ovSceneBase::sigMTDrawingFinished, this, &ovCore_DisplayFramework::sigMTDrawingFinished,
            Qt::UniqueConnection);
    connect(scene, &QGraphicsScene::selectionChanged, this, &ovCore_DisplayFramework::slotSelectionChanged,
            Qt::UniqueConnection);
}

void ovCore_DisplayFramework::showScene(ovSceneBase* scene)
{
    if (!scene)
        return;
    // A layout number outside 1 to 7 leaves the present arrangement as it is, and the scene still
    // goes into the main view.
    setDisplayLayout(scene->displayLayout());
    m_mainView->setViewScene(scene);
    connectScene(scene);
}

ovSceneBase* ovCore_DisplayFramework::mainViewScene() const
{
    return m_mainView->viewScene();
}

void ovCore_DisplayFramework::slotSwitchView()
{
    // Works only as the answer to a signal: in a direct call sender() is null and nothing happens.
    // A request from the view already in the main place is ignored too.
    auto* view = qobject_cast<ovGraphicsView*>(sender());
    if (!view || view == m_allViews[0])
        return;
    ovGraphicsView* previousMain = m_allViews[0];
    const int index = m_allViews.indexOf(view);
    if (index < 0)
        return;
    // The view objects trade places and keep their names, scenes and images. If View2 asks while
    // the order is 0, 1, 2, 3, the order becomes 2, 1, 0, 3 and m_otherViews becomes 1, 0, 3. The
    // active view does not change.
    m_allViews[index] = previousMain;
    m_allViews[0] = view;
    const int other = m_otherViews.indexOf(view);
    if (other >= 0)
        m_otherViews[other] = previousMain;
    m_mainView = view;
    // The lists alone move nothing on screen; laying out the same number again puts the widgets
    // where the lists now say.
    setDisplayLayout(m_currentLayout);
}

void ovCore_DisplayFramework::slotSetActiveView(ovGraphicsView* view)
{
    if (!view || view == m_activeView)
        return;
    if (m_activeView)
    {
        m_activeView->setStyleSheet(QLatin1String(kInactiveStyle));
        // The old scene is told directly, without the isEditingAllowed test of this class's own
        // slotRemoveDrawingMT, so losing the active place clears a drawing whoever is logged in.
        // The cast gives null for a missing scene or one of another class.
        if (auto* scene = qobject_cast<ovSceneProcessingBase*>(m_activeView->viewScene()))
            scene->slotRemoveDrawingMT();
    }
    // Set before the manager is told: if it answers with sigSetProcessingImage,
    // slotSetProcessingImage finds the image already in the active view and stops there.
    m_activeView = view;
    view->setStyleSheet(QLatin1String(kActiveStyle));
    if (ovImage* img = view->image())
    {
        // The property is false only for the length of this call and then gets its former value
        // back. If it was not set before, the kept value is invalid and writing it back removes
        // the property again.
        const QVariant kept = img->property("_bUpdateSceneSize");
        img->setProperty("_bUpdateSceneSize", false);
        ovCore_ImageManager::instance()->setProcessingImage(img, true);
        img->setProperty("_bUpdateSceneSize", kept);
    }
}

void ovCore_DisplayFramework::slotMousePressEvent(QMouseEvent*)
{
    auto* view = qobject_cast<ovGraphicsView*>(sender());
    if (view && view != m_activeView)
        slotSetActiveView(view);
}

void ovCore_DisplayFramework::slotMouseMoveEvent(QMouseEvent*)
{
    // The mouse can be over one view only, so the pixel preview is switched off in the scenes of
    // all the others.
    QObject* from = sender();
    for (ovGraphicsView* view : qAsConst(m_allViews))
    {
        if (view == from)
            continue;
        if (auto* scene = qobject_cast<ovSceneProcessingBase*>(view->viewScene()))
            scene->slotShowPixelPreview(false);
    }
}

// --- images in views

void ovCore_DisplayFramework::slotSetProcessingImage(ovImage* img)
{
    // An image already in the active view is not shown again, which also ends the round trip
    // started by slotSetActiveView.
    if (!img || !m_activeView || img == m_activeView->image())
        return;
    if (img->kind() == ovImage::KindImage || img->kind() == ovImage::KindTemplate)
        m_activeView->showImage(img);
}

void ovCore_DisplayFramework::slotImageDisplayingInView(ovGraphicsView* view, ovImage* img)
{
    // Keeps an image in one view at a time. If View1 holds an image that is now displayed in
    // View0, View1 is emptied.
    for (ovGraphicsView* other : qAsConst(m_allViews))
        if (other != view && other->image() == img)
            other->showImage(nullptr);
}

void ovCore_DisplayFramework::slotRemoveVImage(ovImage* img)
{
    m_mainView->slotRemoveVImage(img);
    for (ovGraphicsView* view : qAsConst(m_otherViews))
        view->slotRemoveVImage(img);
}

void ovCore_DisplayFramework::refreshViewInfo()
{
    m_mainView->refreshInfo();
    for (ovGraphicsView* view : qAsConst(m_otherViews))
        view->refreshInfo();
}

// --- drawing and tools

ovMTBase* ovCore_DisplayFramework::slotDrawMeasurementTool(int type, MT_USAGE usage)
{
    // The caller must expect null: without an active view, without permission to edit, when the
    // scene is of another class, or when the scene makes no tool for this type.
    if (!m_activeView || !isEditingAllowed())
        return nullptr;
    auto* scene = qobject_cast<ovSceneProcessingBase*>(m_activeView->viewScene());
    if (!scene)
        return nullptr;
    ovMTBase* tool = scene->slotDrawMeasurementTool(type);
    if (!tool)
        return nullptr;
    // A plain measurement tool has no usage to name: the prompt then names the tool alone.
    const QString usageName = ovMTUsage::nameTexts(usage).trimmed();
    ovLog::instance()->showLogInfo(
        usageName.isEmpty() ? tr("Draw a %1. [Press 'ESC' to cancel it.]").arg(tool->typeName())
                            : tr("Draw a %1 for %2. [Press 'ESC' to cancel it.]").arg(tool->typeName(), usageName),
        1);
    // Held pixels give the tools no grey: they measure shapes on them, never values.
    if (const ovImage* image = scene->image(); image && image->holdsUndrawnPixels())
        ovLog::instance()->showLogInfo(
            tr("%1 gives no grey values to tools (%2): profiles, outlines and inspections need 8- or 16-bit grey.")
                .arg(image->name(), image->heldNote()),
            2);
    // Set before the tool is returned, so the caller receives it with its usage in place.
    tool->setUsage(usage);
    return tool;
}

void ovCore_DisplayFramework::slotRemoveDrawingMT()
{
    if (!m_activeView || !isEditingAllowed())
        return;
    if (auto* scene = qobject_cast<ovSceneProcessingBase*>(m_activeView->viewScene()))
        scene->slotRemoveDrawingMT();
}

void ovCore_DisplayFramework::slotSelectionChanged()
{
    QObject* from = sender();
    for (ovGraphicsView* view : qAsConst(m_allViews))
    {
        QGraphicsScene* scene = view->scene();
        if (!scene || scene == from)
            continue;
        // Without the block, clearing another scene would emit selectionChanged, run this slot
        // again with that scene as sender, and clear the selection the user has just made. The
        // former state is restored, so a scene blocked by someone else stays blocked.
        const bool blocked = scene->blockSignals(true);
        scene->clearSelection();
        scene->blockSignals(blocked);
    }
}

void ovCore_DisplayFramework::slotSwitchMTVisible(bool invis)
{
    // Acts on the main view's scene, not the active one. The property records the state and
    // setShiftTransparent applies it.
    if (auto* scene = qobject_cast<ovSceneProcessingBase*>(m_mainView->viewScene()))
    {
        scene->setProperty("MT_Invisible", invis);
        scene->setShiftTransparent(invis);
    }
}

void ovCore_DisplayFramework::slotSwitchMouseWheelBehavior(int b)
{
    ovSceneBase* scene = m_mainView->viewScene();
    if (!scene)
        return;
    // -1 toggles, 0 and 1 set the state, and other numbers leave it alone. A property never set
    // reads as false, so the first toggle turns image switching on.
    if (b == -1)
        scene->setProperty("MouseWheel_SwitchImage", !scene->property("MouseWheel_SwitchImage").toBool());
    else if (b == 0 || b == 1)
        scene->setProperty("MouseWheel_SwitchImage", b == 1);
    // Sent even when nothing changed, so a control that passed an odd value still learns the
    // present state.
    emit sigMouseWheelSwitchImages(scene->property("MouseWheel_SwitchImage").toBool() ? 1 : 0);
}

void ovCore_DisplayFramework::setShowGrid(bool on)
{
    // Views outside the current layout are included, so the grid is right when they come back.
    for (ovGraphicsView* view : qAsConst(m_allViews))
        if (auto* scene = qobject_cast<ovSceneProcessingBase*>(view->viewScene()))
            scene->setGridVisible(on);
}

void ovCore_DisplayFramework::addItemToActiveScene(ovMTBase* item)
{
    if (!m_activeView)
        return;
    if (auto* scene = qobject_cast<ovSceneProcessingBase*>(m_activeView->viewScene()))
        scene->addOverlayItem(item);
}

void ovCore_DisplayFramework::removeItemFromActiveScene(ovMTBase* item)
{
    if (!m_activeView)
        return;
    // The scene is looked up at the time of the call: the request goes to the view active now,
    // which need not be the one active when the item was added.
    if (auto* scene = qobject_cast<ovSceneProcessingBase*>(m_activeView->viewScene()))
        scene->removeOverlayItem(item);
}
