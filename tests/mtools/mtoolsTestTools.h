// Shared fixtures of the measurement-tool tests: an image shown in the processing scene of the
// display framework, a pointer that drives that scene the way a graphics view does, and
// reading a tool back from its template element.
#pragma once

#include "ovTestSupport.h"

#include "core/ovCore_ImageManager.h"
#include "core/ovCore_MTFactory.h"
#include "image/ovImage.h"
#include "image/ovPixmapItem_Image.h"
#include "mtbase/ovMTBase.h"
#include "mtbase/ovTextItem_Annotation.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovGraphicsView.h"
#include "views/ovSceneProcessingBase.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QGraphicsSceneMouseEvent>
#include <QImage>

namespace mtoolsTest {

inline ovCore_DisplayFramework* framework()
{
    return ovCore_DisplayFramework::instance();
}

inline void setUpFramework()
{
    framework()->resize(800, 600);
    framework()->show();
    framework()->slotSetActiveView(framework()->viewByName(QStringLiteral("View1")));
    framework()->setDisplayLayout(1);
}

inline ovSceneProcessingBase* scene()
{
    return qobject_cast<ovSceneProcessingBase*>(framework()->activeView()->viewScene());
}

// A grey image registered with the manager and shown in the active view.
inline ovImage* showImage(int rows = 400, int cols = 500, int value = 90)
{
    ovImage* img = ovCore_ImageManager::instance()->newImageFromMat(cv::Mat(rows, cols, CV_8UC1, cv::Scalar(value)),
                                                                    QStringLiteral("mtools"), QString());
    ovCore_ImageManager::instance()->setProcessingImage(img, true);
    return img;
}

inline void removeAllImages()
{
    ovCore_ImageManager::instance()->slotRemoveAllVImages();
}

// Starts drawing a tool of the type in the active view's scene (null when it is refused); a
// precision of 0 or more is set on the new tool.
inline ovMTBase* startDrawing(int typeId, int precision = -1)
{
    ovMTBase* tool = scene()->slotDrawMeasurementTool(typeId);
    if (tool && precision >= 0)
        tool->setPrecision(precision, false);
    return tool;
}

template <class Tool> Tool* startDrawing(int precision = -1)
{
    return qobject_cast<Tool*>(startDrawing(Tool::kTypeId, precision));
}

// The end of a test case: the images removed, the framework (and its views) deleted.
inline void tearDownFramework()
{
    removeAllImages();
    delete ovCore_DisplayFramework::instance();
}

// The scene rendered at scale 1, written as PNG `name` into a temporary folder (false when that
// fails) and into MTOOLS_RENDER_OUT as well when that is set, for looking at it.
inline bool renderScene(ovSceneProcessingBase* scene, const QString& name, QImage* picture)
{
    *picture = scene->renderToPixmap(1).toImage();
    if (!picture->save(QDir(ovTest::makeTempFolder()).filePath(name)))
        return false;
    const QString out = qEnvironmentVariable("MTOOLS_RENDER_OUT");
    if (!out.isEmpty())
        picture->save(QDir(out).filePath(name));
    return true;
}

// True when some pixel within `radius` of `p` is clearly green (the tools' default border).
inline bool greenNear(const QImage& picture, const QPointF& p, int radius = 2)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
        {
            const QPoint q = p.toPoint() + QPoint(dx, dy);
            if (!picture.rect().contains(q))
                continue;
            const QColor c = picture.pixelColor(q);
            if (c.green() > 150 && c.red() < 120 && c.blue() < 120)
                return true;
        }
    return false;
}

// Drives the processing scene with pointer events given in image pixel coordinates.
class Pointer
{
public:
    explicit Pointer(ovImage* image) : m_image(image) {}

    QPointF toScene(const QPointF& imagePos) const
    {
        ovPixmapItem_Image* item = m_image->existingPixmapItem();
        return item ? item->mapToScene(imagePos) : imagePos;
    }

    void press(const QPointF& p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        m_buttons = Qt::LeftButton;
        if (!m_pause)
        {
            send(QEvent::GraphicsSceneMousePress, p, Qt::LeftButton, mods);
            return;
        }
        // The double-click time is shortened for this one press and the pause made longer than
        // it: the press is a new one however busy the machine is, and the tests keep a long
        // double-click time so that the presses of a quick sequence stay within it.
        m_pause = false;
        const int interval = QApplication::doubleClickInterval();
        QApplication::setDoubleClickInterval(1);
        QTest::qWait(5);
        send(QEvent::GraphicsSceneMousePress, p, Qt::LeftButton, mods);
        QApplication::setDoubleClickInterval(interval);
    }
    // The user waits longer than a double click before the next press; what the events so far
    // left to the event loop is done meanwhile.
    void pause()
    {
        m_pause = true;
        QCoreApplication::processEvents();
    }
    void move(const QPointF& p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        send(QEvent::GraphicsSceneMouseMove, p, Qt::NoButton, mods);
    }
    void release(const QPointF& p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        m_buttons = Qt::NoButton;
        send(QEvent::GraphicsSceneMouseRelease, p, Qt::LeftButton, mods);
    }
    void click(const QPointF& p)
    {
        move(p);
        press(p);
        release(p);
    }
    // What a view delivers for a double click: press, release, double click, release.
    void doubleClick(const QPointF& p)
    {
        move(p);
        press(p);
        release(p);
        m_buttons = Qt::LeftButton;
        send(QEvent::GraphicsSceneMouseDoubleClick, p, Qt::LeftButton, Qt::NoModifier);
        release(p);
    }
    // Press at `from`, move in `steps` equal steps to `to` with the button held, release there.
    void drag(const QPointF& from, const QPointF& to, int steps = 4, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        move(from, mods);
        press(from, mods);
        for (int i = 1; i <= steps; ++i)
            move(from + (to - from) * (double(i) / steps), mods);
        release(to, mods);
    }

private:
    void send(QEvent::Type type, const QPointF& imagePos, Qt::MouseButton button, Qt::KeyboardModifiers mods)
    {
        const QPointF s = toScene(imagePos);
        QGraphicsSceneMouseEvent event(type);
        event.setScenePos(s);
        event.setScreenPos(s.toPoint());
        event.setLastScenePos(m_hasLast ? m_last : s);
        event.setLastScreenPos((m_hasLast ? m_last : s).toPoint());
        event.setButton(button);
        event.setButtons(m_buttons);
        if (type == QEvent::GraphicsSceneMousePress)
            m_down = s;
        event.setButtonDownScenePos(Qt::LeftButton, m_down);
        event.setButtonDownScreenPos(Qt::LeftButton, m_down.toPoint());
        event.setModifiers(mods);
        event.setAccepted(false);
        QCoreApplication::sendEvent(scene(), &event);
        m_last = s;
        m_hasLast = true;
    }

    ovImage* m_image;
    Qt::MouseButtons m_buttons = Qt::NoButton;
    QPointF m_last;
    QPointF m_down;
    bool m_hasLast = false;
    bool m_pause = false;
};

// The tool drawn last on the image.
inline ovMTBase* lastTool(ovImage* image)
{
    return image->measurementTools().isEmpty() ? nullptr : image->measurementTools().last();
}

// A tool of the same type read back from the element the template writer stores for `tool`.
// The caller owns the result.
inline ovMTBase* readBack(ovMTBase* tool)
{
    QDomDocument document;
    const QDomElement element = tool->toXmlElement(document);
    ovMTBase* copy = ovCore_MTFactory::instance()->create(tool->typeId());
    if (copy)
        copy->fromXml(element.attributes(), element);
    return copy;
}

// A tool of the type read from an element with the given attributes.
inline ovMTBase* readFrom(int typeId, const QString& tag, const QMap<QString, QString>& attributes)
{
    QDomDocument document;
    QDomElement element = document.createElement(tag);
    for (auto it = attributes.constBegin(); it != attributes.constEnd(); ++it)
        element.setAttribute(it.key(), it.value());
    ovMTBase* tool = ovCore_MTFactory::instance()->create(typeId);
    if (tool)
        tool->fromXml(element.attributes(), element);
    return tool;
}

inline QList<QPointF> positions(const ovMTBase* tool)
{
    QList<QPointF> list;
    for (const ovMTPoint* point : tool->points())
        list << point->pos();
    return list;
}

inline QList<int> kinds(const ovMTBase* tool)
{
    QList<int> list;
    for (const ovMTPoint* point : tool->points())
        list << point->kind();
    return list;
}

inline bool near(const QPointF& a, const QPointF& b, double tolerance = 1e-6)
{
    return std::fabs(a.x() - b.x()) <= tolerance && std::fabs(a.y() - b.y()) <= tolerance;
}

} // namespace mtoolsTest
