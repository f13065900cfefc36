// Small tools and fixtures for the tests of scenes, views and the display framework.
#pragma once

#include "core/ovCore_ImageManager.h"
#include "core/ovCore_MTFactory.h"
#include "base/ovUserDatabase.h"
#include "image/ovImage.h"
#include "image/ovPixmapItem_Image.h"
#include "mtbase/ovMTBase.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovDisplayPeers.h"
#include "views/ovGraphicsView.h"
#include "views/ovSceneProcessingBase.h"
#include "views/ovViewsHooks.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QSettings>

// A rectangle region tool: vertices of a w x h box at the set-up position and a centre.
class ViewRect : public ovMTBase
{
    Q_OBJECT
public:
    static constexpr int kTypeId = 9101;
    ViewRect()
    {
        setTypeId(kTypeId);
        setTypeName(QStringLiteral("ViewRect"));
        setRegion(true);
    }
    ViewRect(const ViewRect& other) : ovMTBase(other)
    {
        for (ovMTPoint* p : other.points())
            addPoint(p->pos(), p->kind());
        setFinished();
    }
    void setupBox(QPointF pos, double w, double h)
    {
        addPoint(pos, ovMTPoint::Vertex);
        addPoint(pos + QPointF(w, 0), ovMTPoint::Vertex);
        addPoint(pos + QPointF(w, h), ovMTPoint::Vertex);
        addPoint(pos + QPointF(0, h), ovMTPoint::Vertex);
        setCenterPoint(addPoint(pos + QPointF(w / 2, h / 2), ovMTPoint::Center));
    }
    // Drawing ends when the test says so.
    void finishDrawing()
    {
        setFinished();
        emit sigDrawingFinished();
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override
    {
        ovMTBase::paint(painter, option, widget);
        QPolygonF box;
        for (ovMTPoint* p : points())
            if (p->kind() == ovMTPoint::Vertex)
                box << p->pos();
        applyPenAndBrush(painter);
        painter->drawPolygon(box);
    }
    QMap<QString, double> results() override
    {
        return {{QStringLiteral("Width"), width()}, {QStringLiteral("Height"), height()}};
    }
};

// A second drawable type, for switching types while drawing.
class ViewLine : public ViewRect
{
    Q_OBJECT
public:
    static constexpr int kTypeId = 9102;
    ViewLine()
    {
        setTypeId(kTypeId);
        setTypeName(QStringLiteral("ViewLine"));
        setRegion(false);
    }
    ViewLine(const ViewLine& other) : ViewRect(other) {}
};

// The polygon tool as the auto fit uses it: it takes its vertices through setPolygon.
class ViewPolygon : public ovMTBase
{
    Q_OBJECT
public:
    static constexpr int kTypeId = 11;
    ViewPolygon()
    {
        setTypeId(kTypeId);
        setTypeName(QStringLiteral("Polygon"));
        setRegion(true);
    }
    QPolygonF polygon;
    bool setPolygon(const QPolygonF& p) override
    {
        polygon = p;
        clearPoints();
        for (const QPointF& v : p)
            addPoint(v, ovMTPoint::Vertex);
        setFinished();
        return true;
    }
};

// The image manager's modal boxes recorded instead of shown.
class RecordingPeers : public ovDisplayPeers
{
public:
    QStringList warnings;
    void warningBox(const QString& title, const QString& text) override { warnings << title + QLatin1Char('|') + text; }
    int execDialog(QDialog*) override { return 0; }
    QStringList openFileNames(const QString&, const QString&, const QString&) override { return {}; }
};

namespace viewsTest
{
inline void registerTools()
{
    static ovMTRegistrar<ViewRect> rect(ViewRect::kTypeId, true);
    static ovMTRegistrar<ViewLine> line(ViewLine::kTypeId, true);
    static ovMTRegistrar<ViewPolygon> polygon(ViewPolygon::kTypeId, false);
}

inline RecordingPeers* installPeers()
{
    auto* peers = new RecordingPeers;
    ovCore_ImageManager::instance()->setPeers(peers);
    return peers;
}

inline void preparePasswordStore()
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("ORVI"),
                    QStringLiteral("ORVI_UserDatabase"));
    store.setValue(QStringLiteral("password_hash"), ovUserDatabase::hashPassword(QStringLiteral("views-pass"), 1000));
    store.sync();
}

// A finished rectangle tool of w x h at (x, y) on the image, made through the image manager.
inline ViewRect* addRect(ovImage* img, double x, double y, double w = 40, double h = 20)
{
    auto* tool = static_cast<ViewRect*>(ovCore_ImageManager::instance()->createMeasurementTool(img, ViewRect::kTypeId));
    if (!tool)
        return nullptr;
    tool->setupBox(QPointF(x, y), w, h);
    tool->setFinished();
    return tool;
}

// Registers an image with the manager (it owns it from then on) and returns it.
inline ovImage* newImage(const cv::Mat& pixels, const QString& name)
{
    ovImage* img = ovCore_ImageManager::instance()->newImageFromMat(pixels, name, QString());
    return img;
}

// Shows an image in the active view (the framework's ordinary road).
inline void show(ovImage* img)
{
    ovCore_ImageManager::instance()->setProcessingImage(img, true);
}

inline ovSceneProcessingBase* activeScene()
{
    return qobject_cast<ovSceneProcessingBase*>(ovCore_DisplayFramework::instance()->activeView()->viewScene());
}
} // namespace viewsTest
